#pragma once
// The chart program's dialogs: every dialog of it goes through this
// interface, on the form kit's dialog seam, so that tests can hand in the
// answers and never wait on a modal dialog.

#include <QString>
#include <memory>

class QFileDialog;
class QPrintDialog;
class QPrinter;
class QWidget;

// The answers to a question whether to save.
enum class SaveAnswer
{
    Save,
    DontSave,
    Cancel,
};

class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // The open-file dialog; the empty text when the user cancels.
    virtual QString openFile(QWidget* parent) = 0;
    // The printer-setup dialog on the run's printer; choices act on it
    // directly when the user accepts them. It prints nothing.
    virtual void printerSetup(QWidget* parent, QPrinter& printer) = 0;
    // The save dialog of "Save chart as...": the name the user confirmed
    // (the dialog has asked before a file is replaced), or the empty text
    // when the user cancels.
    virtual QString saveChartFile(QWidget* parent) = 0;
    // A message box with an OK button.
    virtual void message(QWidget* parent, const QString& text, const QString& title) = 0;
    // A question with the buttons "Save", "Don't save" and "Cancel"; closing
    // the box is Cancel.
    virtual SaveAnswer saveQuestion(QWidget* parent, const QString& text, const QString& title)
    {
        (void)parent;
        (void)text;
        (void)title;
        return SaveAnswer::Save;
    }
};

// The platform's print dialog made into the printer-setup dialog: captioned
// "Printer setup", its accept button "OK" instead of "Print", and without
// the choices of what to print (page ranges, selection, collation), since
// setting up prints nothing. Printer, paper, orientation and an output file
// stay for the user to choose.
std::unique_ptr<QPrintDialog> makePrinterSetupDialog(QPrinter& printer, QWidget* parent);

// The open dialog of the import: one file, starting in the folder last
// opened from in this run or else the current folder, with the folder of
// the shipped sample data in its side bar.
std::unique_ptr<QFileDialog> makeImportOpenDialog(QWidget* parent);

// The dialogs in force: the real ones unless a test has handed in its own.
Dialogs& dialogs();
// Hands in other dialogs (not owned); nullptr gives the real ones back.
void setDialogs(Dialogs* replacement);
