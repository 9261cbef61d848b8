/*
 * Puts Qt's modal file dialogs and message boxes behind the ConverterDialogs interface. Message
 * texts pass through displayText() before a box shows them, and a cancelled file dialog comes back
 * as nullopt instead of Qt's empty result.
 */
#include "converter/converter_dialogs.h"

#include "shell/dialogseam.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

// The program's texts break lines with a lone carriage return.
QString displayText(const QString& text)
{
    QString shown = text;
    // Pairs go first: "a\r\nb" becomes "a\nb", whereas replacing lone returns first would give
    // "a\n\nb", with an empty line between.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

class RealConverterDialogs final : public ConverterDialogs
{
public:
    std::optional<QStringList> openFiles(QWidget* parent, const QString& title,
                                         const QString& filter) override;
    std::optional<QString> saveFile(QWidget* parent, bool confirmReplace) override;
    void message(QWidget* parent, const QString& text, const QString& title) override;
    bool askYesNo(QWidget* parent, const QString& text, const QString& title) override;
};

} // namespace

std::optional<QStringList> RealConverterDialogs::openFiles(QWidget* parent, const QString& title,
                                                           const QString& filter)
{
    const QStringList files = QFileDialog::getOpenFileNames(parent, title, QString(), filter);
    if (files.isEmpty())
        return std::nullopt;
    return files;
}

std::optional<QString> RealConverterDialogs::saveFile(QWidget* parent, bool confirmReplace)
{
    // The dialog's own question about replacing an existing file.
    const QString file = QFileDialog::getSaveFileName(
        parent, QString(), QString(), QString(), nullptr,
        confirmReplace ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite);
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

void RealConverterDialogs::message(QWidget* parent, const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::NoIcon, title, displayText(text), QMessageBox::Ok, parent);
    // By default Qt guesses the format, and a path or error text that looks like HTML would be
    // rendered as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool RealConverterDialogs::askYesNo(QWidget* parent, const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::NoIcon, title, displayText(text),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    // Escape or closing the box counts as No, so exec() returns Yes only when that button is
    // chosen.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

ConverterDialogs& converterDialogs()
{
    static RealConverterDialogs real;
    // Declared after real, the seam is built once real exists and is destroyed before it; both are
    // made on the first call.
    static const DialogSeam<ConverterDialogs> seam(real);
    return seam.current();
}
