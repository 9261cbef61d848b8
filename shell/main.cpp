/*
 * Creates the application and installs the activation dispatcher before the first window exists,
 * then starts up with the bar and runs the event loop.
 */
#include "shell/activation.h"
#include "shell/lifecycle.h"
#include "shell/navimap.h"
#include "shell/windowregistry.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kartovo"));
    ActivationDispatcher::instance().install();

    navimap& bar = window<navimap>();
    bar.setAttribute(Qt::WA_DeleteOnClose);
    startUpShowing(bar);
    return app.exec();
}
