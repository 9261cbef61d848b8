#pragma once
// Every dialog and message box of the converter goes through this interface:
// the program uses the real dialogs, tests hand in the answers.

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

class ConverterDialogs
{
public:
    virtual ~ConverterDialogs() = default;

    // The open dialog with several files at once: the chosen files as whole
    // paths in the dialog's order, or nothing when the user cancels.
    virtual std::optional<QStringList> openFiles(QWidget* parent, const QString& title,
                                                 const QString& filter) = 0;

    // The save dialog, without a title or filter of its own: the chosen path,
    // or nothing when the user cancels. With confirmReplace, choosing an
    // existing file asks first whether it is to be replaced, and No returns to
    // the dialog.
    virtual std::optional<QString> saveFile(QWidget* parent, bool confirmReplace) = 0;

    // A message with an OK button. A carriage return in text starts a new line.
    virtual void message(QWidget* parent, const QString& text, const QString& title) = 0;

    // A question with Yes and No, No being the default: true for Yes.
    virtual bool askYesNo(QWidget* parent, const QString& text, const QString& title) = 0;
};

// The converter's dialogs in force, held by the form kit's dialog seam: the
// real ones, QFileDialog and QMessageBox. Tests hand theirs to the window.
ConverterDialogs& converterDialogs();
