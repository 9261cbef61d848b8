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
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QTableWidget>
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
    // The fields that make the label lines ("3,4", "3-5"); empty: every
    // field the coordinates leave, in its order.
    QLabel* Label4;
    QLineEdit* Tlabel;
    // "Columns": shows the first lines of a chosen file in a table under the
    // fields, with the field numbers and a header's names; a click on a
    // column chooses it as latitude, longitude or label field.
    QPushButton* Ccolumns;
    QTableWidget* Gcolumns; // hidden until there is a file to show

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
    // A GPX file (`gpx`, or a device whose first bytes say so) gives its
    // waypoints and route points instead.
    ImportCounts importRecords(QIODevice& file, PickListWindow& target, bool gpx = false);

    // The "Label fields" text, as the settings keep it.
    QString labelFields() const;
    void setLabelFields(const QString& text);

    // What a click on a column of the "Columns" table can make of it.
    enum class ColumnUse
    {
        Latitude,
        Longitude,
        LabelField,
    };
    // Field `field` (from 1) as that: its number into "Lat position" or "Lon
    // position", or added at the end of "Label fields".
    void useColumn(int field, ColumnUse use);
    // The menu a click on the header of column `field` opens, or nullptr.
    QMenu* columnMenu() const { return m_columnMenu; }
    // Fills the "Columns" table from the first lines of `file` and shows it.
    void showColumns(QIODevice& file);

private:
    void importFile();
    void chooseColumnsFile();
    void fillColumns();
    void openColumnMenu(int section);

    QButtonGroup* m_kindGroup;
    QButtonGroup* m_delimiterGroup;
    QStringList m_previewLines; // the lines the "Columns" table shows
    QMenu* m_columnMenu = nullptr;
    int m_menuField = 0;
};

// The pick-list window of a kind code: "1" airportlist, "2" vorlist, "3"
// ndblist; nullptr for any other code.
PickListWindow* pickListWindow(const QString& kindCode);
