/*
 * Puts up the program's real dialogs and lets others stand in for them. Callers go through
 * dialogs(), which asks the seam on each call, so a replacement counts from the next call on. The
 * two make functions only build and configure a dialog, and RealDialogs runs it, so a dialog can
 * be examined without being shown. The folder last opened from is shared between openFile() and
 * makeImportOpenDialog().
 */
#include "shell/dialogs.h"

#include "shell/datafolder.h"
#include "shell/dialogseam.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>

namespace {

// The folder the import last opened a file from in this run.
QString& lastOpenFolder()
{
    static QString folder;
    return folder;
}

class RealDialogs final : public Dialogs
{
public:
    QString openFile(QWidget* parent) override
    {
        const std::unique_ptr<QFileDialog> dialog = makeImportOpenDialog(parent);
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return {};
        // Stored only after a file was accepted, so a cancelled dialog leaves the next starting
        // folder as it was.
        lastOpenFolder() = dialog->directory().absolutePath();
        return dialog->selectedFiles().constFirst();
    }
    QString saveChartFile(QWidget* parent) override
    {
        QString filter = QStringLiteral("PDF (*.pdf)");
        const QString path = QFileDialog::getSaveFileName(
            parent, QStringLiteral("Save chart as"), QStringLiteral("kartovo-chart.pdf"),
            QStringLiteral("PDF (*.pdf);;SVG (*.svg);;PNG (*.png)"), &filter);
        // A name typed without its ending takes the kind chosen.
        if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
            return path;
        // The ending is cut from the chosen filter: in "PDF (*.pdf)" the star is at index 5,
        // mid(6) gives ".pdf)" and chopped(1) drops the bracket. A new filter must keep this form,
        // with one pattern at the end.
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

    SaveAnswer saveQuestion(QWidget* parent, const QString& text, const QString& title) override
    {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
        QPushButton* save = box.addButton(QStringLiteral("Save"), QMessageBox::AcceptRole);
        QPushButton* dontSave =
            box.addButton(QStringLiteral("Don't save"), QMessageBox::DestructiveRole);
        QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
        box.setDefaultButton(save);
        box.setEscapeButton(cancel);
        // With buttons of its own the box returns no usable code from exec(), so the answer is
        // read from clickedButton().
        box.exec();
        if (box.clickedButton() == save)
            return SaveAnswer::Save;
        if (box.clickedButton() == dontSave)
            return SaveAnswer::DontSave;
        return SaveAnswer::Cancel;
    }
};

DialogSeam<Dialogs>& seam()
{
    // Must stand before the seam, which keeps a reference to it.
    static RealDialogs real;
    static DialogSeam<Dialogs> dialogs(real);
    return dialogs;
}

} // namespace

std::unique_ptr<QFileDialog> makeImportOpenDialog(QWidget* parent)
{
    const QString start = lastOpenFolder().isEmpty() ? QDir::currentPath() : lastOpenFolder();
    auto dialog = std::make_unique<QFileDialog>(parent, QString(), start);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // The side bar is the program's own dialog's: a desktop's dialog takes
    // no places from the program.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    const QString samples = dataFolder();
    if (!samples.isEmpty()) {
        QList<QUrl> places = dialog->sidebarUrls();
        const QUrl place = QUrl::fromLocalFile(samples);
        if (!places.contains(place))
            places.append(place);
        // This call replaces the whole list, so the places already there are read first and passed
        // back with the new one.
        dialog->setSidebarUrls(places);
    }
    return dialog;
}

std::unique_ptr<QPrintDialog> makePrinterSetupDialog(QPrinter& printer, QWidget* parent)
{
    auto dialog = std::make_unique<QPrintDialog>(&printer, parent);
    dialog->setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    dialog->setWindowTitle(QStringLiteral("Printer setup"));
    // The button box is found inside Qt's own dialog. If there is none, or it has no Ok button,
    // the caption stays as it is.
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
