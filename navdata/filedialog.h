#pragma once
// The import window "File": the kind of navaid a file holds, its delimiter and
// where latitude and longitude stand in each record line. "Import" reads a
// file and appends every readable line as an entry to the all-list of that
// kind's pick-list window, which is then shown.

#include "navdata/recordimport.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QWidget>

class PickListWindow;
class QIODevice;

class Filedialog final : public QWidget
{
public:
    static constexpr char windowName[] = "Filedialog";

    Filedialog();

    // Kind of the file, in a frame without caption right of "Import".
    QRadioButton* Oairport; // "APT", code "1"
    QRadioButton* Ovor;     // "VOR", code "2"
    QRadioButton* Ondb;     // "NDB", code "3"
    // Delimiter, in the frame "Delimit".
    QRadioButton* Odemic; // "COMMA"
    QRadioButton* Odemit; // "TAB"
    QRadioButton* Odemis; // "SPACE"
    // Field positions, in the frame "Field position "; digits only.
    QLineEdit* Tidopos;   // first latitude field
    QLineEdit* Tkeidopos; // first longitude field
    QLineEdit* Tfield;    // fields each coordinate occupies
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* Cfileopen; // "Import"
    QPushButton* Cselect;   // "Record Select": shows the chosen kind's pick list
    QPushButton* Cclose;    // "Close": hides the window

    QGroupBox* kindFrame;
    QGroupBox* recordFormatFrame;
    QGroupBox* delimitFrame;
    QGroupBox* fieldPositionFrame;

    // The kind code of the selected kind option: "1" airport, "2" VOR, "3"
    // NDB; the empty text when none is selected.
    QString getid() const;
    // The delimiter of the selected delimiter option: ",", the tab character
    // or " "; the empty text when none is selected.
    QString getdemi() const;

    // Reads `file` to its end and appends an entry for every line whose
    // latitude and longitude can be read to the all-list of `target`, with
    // the field settings of this window at the start. When a read fails, the
    // entries of the lines read before it are appended all the same.
    ImportCounts importRecords(QIODevice& file, PickListWindow& target);

private:
    void importFile();

    QButtonGroup* m_kindGroup;
    QButtonGroup* m_delimiterGroup;
};

// The pick-list window of a kind code: "1" airportlist, "2" vorlist, "3"
// ndblist; nullptr for any other code.
PickListWindow* pickListWindow(const QString& kindCode);
