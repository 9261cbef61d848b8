#include "shell/dialogs.h"

#include "shell/dialogseam.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace {

class RealDialogs final : public Dialogs
{
public:
    QString openFile(QWidget* parent) override { return QFileDialog::getOpenFileName(parent); }
    QString saveChartFile(QWidget* parent) override
    {
        QString filter = QStringLiteral("PDF (*.pdf)");
        const QString path = QFileDialog::getSaveFileName(
            parent, QStringLiteral("Save chart as"), QStringLiteral("kartovo-chart.pdf"),
            QStringLiteral("PDF (*.pdf);;SVG (*.svg);;PNG (*.png)"), &filter);
        // A name typed without its ending takes the kind chosen.
        if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
            return path;
        return path + filter.mid(filter.indexOf(u'*') + 1).chopped(1);
    }

    void printerSetup(QWidget* parent, QPrinter& printer) override
    {
        makePrinterSetupDialog(printer, parent)->exec();
    }

    void message(QWidget* parent, const QString& text, const QString& title) override
    {
        QMessageBox::warning(parent, title, text);
    }
};

DialogSeam<Dialogs>& seam()
{
    static RealDialogs real;
    static DialogSeam<Dialogs> dialogs(real);
    return dialogs;
}

} // namespace

std::unique_ptr<QPrintDialog> makePrinterSetupDialog(QPrinter& printer, QWidget* parent)
{
    auto dialog = std::make_unique<QPrintDialog>(&printer, parent);
    dialog->setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    dialog->setWindowTitle(QStringLiteral("Printer setup"));
    if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
        if (QPushButton* accept = buttons->button(QDialogButtonBox::Ok))
            accept->setText(QStringLiteral("OK"));
    return dialog;
}

Dialogs& dialogs()
{
    return seam().current();
}

void setDialogs(Dialogs* replacement)
{
    seam().replace(replacement);
}
