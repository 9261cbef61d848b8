#include "converter/converter_dialogs.h"
#include "converter/form1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Form1 form(converterDialogs());
    form.show();
    // Closing the one window ends the program.
    return app.exec();
}
