#include "converter/converter_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

// The program's texts break lines with a lone carriage return.
QString displayText(const QString& text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

} // namespace

std::optional<QStringList> QtConverterDialogs::openFiles(QWidget* parent, const QString& title,
                                                         const QString& filter)
{
    const QStringList files = QFileDialog::getOpenFileNames(parent, title, QString(), filter);
    if (files.isEmpty())
        return std::nullopt;
    return files;
}

std::optional<QString> QtConverterDialogs::saveFile(QWidget* parent, bool confirmReplace)
{
    // The dialog's own question about replacing an existing file.
    const QString file = QFileDialog::getSaveFileName(
        parent, QString(), QString(), QString(), nullptr,
        confirmReplace ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite);
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

void QtConverterDialogs::message(QWidget* parent, const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::NoIcon, title, displayText(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool QtConverterDialogs::askYesNo(QWidget* parent, const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::NoIcon, title, displayText(text),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
