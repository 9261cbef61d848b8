#pragma once
// The converter's one window, "BGL to TEXT Converter": the kinds of stations
// wanted, append or over write, "Execute", and the progress list.

#include <QWidget>

class ConverterDialogs;
class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;

class Form1 : public QWidget
{
    Q_OBJECT

public:
    explicit Form1(ConverterDialogs& dialogs, QWidget* parent = nullptr);

    QGroupBox* Frame1;
    QCheckBox* Check1; // VOR
    QCheckBox* Check2; // ILS
    QCheckBox* Check3; // Airport
    QCheckBox* Check4; // NDB
    QGroupBox* Frame2;
    QRadioButton* Option1; // append
    QRadioButton* Option2; // over write
    QPushButton* Command1; // Execute
    QListWidget* List1;    // progress log

    // Command1's click: choose scenery files and the output file, and write
    // every station of the ticked kinds as one line.
    void execute();

    // Tells of over writes that an earlier run began and never finished, and
    // where the former contents of each file are. Done once the window is
    // first shown.
    void reportInterruptedConversions();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void addListLine(const QString& line);

    ConverterDialogs& m_dialogs;
    bool m_placed = false;
};
