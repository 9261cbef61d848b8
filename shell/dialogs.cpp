#include "shell/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace {

class RealDialogs final : public Dialogs
{
public:
    QString openFile(QWidget* parent) override { return QFileDialog::getOpenFileName(parent); }

    void printerSetup(QWidget* parent, QPrinter& printer) override
    {
        QPrintDialog dialog(&printer, parent);
        dialog.exec();
    }

    void message(QWidget* parent, const QString& text, const QString& title) override
    {
        QMessageBox::warning(parent, title, text);
    }
};

Dialogs* replacementDialogs = nullptr;

} // namespace

Dialogs& dialogs()
{
    static RealDialogs real;
    return replacementDialogs ? *replacementDialogs : real;
}

void setDialogs(Dialogs* replacement)
{
    replacementDialogs = replacement;
}
