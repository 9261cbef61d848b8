#include "converter/converter_dialogs.h"
#include "converter/form1.h"

#include <QApplication>

#include <csignal>

int main(int argc, char* argv[])
{
    // A pipe whose reader has gone then fails its write with a reason that is
    // shown, instead of ending the program.
    std::signal(SIGPIPE, SIG_IGN);
    QApplication app(argc, argv);
    Form1 form(converterDialogs());
    form.show();
    // Closing the one window ends the program.
    return app.exec();
}
