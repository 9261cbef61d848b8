// What a screen reader reads for the controls of the coordinate, draw-settings,
// File, option and pick-list windows: every text box, check box and list has
// a name, the one of the caption beside it or of its place.

#include "entry/axisinput.h"
#include "entry/setting.h"
#include "entrywindows.h"
#include "navdata/filedialog.h"
#include "navdata/picklist.h"
#include "settings/optionbox.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Looks up controls by object name in seven windows and checks the name and role that Qt's
// accessibility interface reports for them. The data rows carry windows and controls as strings;
// windowNamed turns the first into a window reference and findChild finds the control inside it.
// Two further tests sweep whole windows for unnamed fields and follow one field back to its label.
// The windows are set up once and shared by the tests, which only read them, so their order does
// not matter.
QWidget& windowNamed(const QString& name)
{
    if (name == QLatin1String("axisinput"))
        return window<axisinput>();
    if (name == QLatin1String("setting"))
        return window<setting>();
    if (name == QLatin1String("Filedialog"))
        return window<Filedialog>();
    if (name == QLatin1String("optionbox"))
        return window<optionbox>();
    if (name == QLatin1String("airportlist"))
        return window<airportlist>();
    if (name == QLatin1String("vorlist"))
        return window<vorlist>();
    // The fallback: a name not matched above ends here too, so a new window needs its own branch
    // before a row can use it.
    return window<ndblist>();
}

} // namespace

class AccessibleNamesTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, not per row, which is enough because no test here types, clicks or changes the
    // chart state.
    void initTestCase() { freshStart(); }
    void cleanupTestCase() { unloadEverything(); }

    // Qt Test pairs this with controlIsNamed by the _data suffix and runs that once per row. The
    // column names and types must match its QFETCH lines.
    void controlIsNamed_data()
    {
        QTest::addColumn<QString>("windowName");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        const int text = QAccessible::EditableText;
        const int box = QAccessible::CheckBox;
        const int list = QAccessible::List;
        // The window name is part of the row's tag because windows share object names: Ttakasa and
        // Thaba exist in both axisinput and setting.
        const auto row = [](const char* w, const char* control, const char* name, int role) {
            QTest::addRow("%s %s", w, control)
                << QString::fromLatin1(w) << QString::fromLatin1(control)
                << QString::fromLatin1(name) << role;
        };
        row("axisinput", "Tlat", "Latitude", text);
        row("axisinput", "Tlon", "Longitude", text);
        row("axisinput", "Ttakasa", "Height", text);
        // The comparison is exact, case included: "width" is expected here but "Width" in the
        // setting window.
        row("axisinput", "Thaba", "width", text);
        row("setting", "Ttakasa", "Height", text);
        row("setting", "Thaba", "Width", text);
        row("setting", "llapt", "Airport Line Length", text);
        row("setting", "laapt", "Airport Line Angle", text);
        row("setting", "fsapt", "Airport Font Size", text);
        row("setting", "llvor", "VOR Line Length", text);
        row("setting", "lavor", "VOR Line Angle", text);
        row("setting", "fsvor", "VOR Font Size", text);
        row("setting", "llndb", "NDB Line Length", text);
        row("setting", "landb", "NDB Line Angle", text);
        row("setting", "fsndb", "NDB Font Size", text);
        row("setting", "Cktop", "Top edge", box);
        row("setting", "Ckleft", "Left edge", box);
        row("setting", "Ckright", "Right edge", box);
        row("setting", "Ckbottom", "Bottom edge", box);
        row("setting", "Ckscale", "Scale draw", box);
        row("setting", "ckapt", "Draw Airport", box);
        row("setting", "ckvor", "Draw VOR", box);
        row("setting", "ckndb", "Draw NDB", box);
        row("setting", "ocenter", "Center", QAccessible::RadioButton);
        row("setting", "orightbtm", "Right bottom", QAccessible::RadioButton);
        row("Filedialog", "Tidopos", "Lat position", text);
        row("Filedialog", "Tkeidopos", "Lon position", text);
        row("Filedialog", "Tfield", "Field numbers", text);
        // The brackets belong to the object name. findChild compares the whole string, so "Cl[0]"
        // is not an index into anything.
        row("optionbox", "Cl[0]", "Load Origin", box);
        row("optionbox", "C[0]", "Save Origin", box);
        row("optionbox", "Cl[1]", "Load File : Kind of import file", box);
        row("optionbox", "C[9]", "Save Draw : Airport , VOR , NDB format", box);
        row("optionbox", "Clwindow", "Load Windows position", box);
        row("optionbox", "Cswindow", "Save Windows position", box);
        // Both lists of a window carry the same title, so the part after the colon is what tells a
        // reader which one has the focus.
        row("airportlist", "List1[0]", "Airport List: all entries", list);
        row("airportlist", "List2[0]", "Airport List: picked entries", list);
        row("vorlist", "List1[0]", "VOR List: all entries", list);
        row("vorlist", "List2[0]", "VOR List: picked entries", list);
        row("ndblist", "List1[0]", "NDB List: all entries", list);
        row("ndblist", "List2[0]", "NDB List: picked entries", list);
    }

    void controlIsNamed()
    {
        QFETCH(QString, windowName);
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(int, role);
        // Searches all descendants, not just direct children, and gives null when no object has
        // that name; the check below then ends the row before the pointer is used.
        auto* widget = windowNamed(windowName).findChild<QWidget*>(control);
        QVERIFY(widget);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(iface);
        // Qt returns an accessible name set on the widget, or else derives one, for example from a
        // buddy label or a check box's own text. Either source satisfies this check.
        QCOMPARE(iface->text(QAccessible::Name), name);
        QCOMPARE(int(iface->role()), role);
    }

    // No text box or check box of these windows goes without a name, and a
    // field's label tells a reader which field it labels.
    void everyTextBoxAndCheckBoxHasAName_data()
    {
        QTest::addColumn<QString>("windowName");
        // The pick-list windows are not swept here; their lists are checked by the rows of
        // controlIsNamed_data.
        for (const char* w : {"axisinput", "setting", "Filedialog", "optionbox"})
            QTest::newRow(w) << QString::fromLatin1(w);
    }

    void everyTextBoxAndCheckBoxHasAName()
    {
        QFETCH(QString, windowName);
        QWidget& w = windowNamed(windowName);
        QList<QWidget*> controls;
        for (QLineEdit* field : w.findChildren<QLineEdit*>())
            controls.append(field);
        for (QCheckBox* box : w.findChildren<QCheckBox*>())
            controls.append(box);
        // Without this a window in which no control was found would pass, as the loop below would
        // have nothing to check.
        QVERIFY(!controls.isEmpty());
        for (QWidget* control : controls) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
            QVERIFY(iface);
            // A name of blanks counts as missing. The object name is the failure message, since
            // the row's tag tells only the window.
            QVERIFY2(!iface->text(QAccessible::Name).trimmed().isEmpty(),
                     qPrintable(control->objectName()));
        }
    }

    void fieldKnowsItsLabel()
    {
        axisinput& w = window<axisinput>();
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(w.Tlat);
        const auto labels = field->relations(QAccessible::Label);
        // Exactly one label is expected; the check also guards the first() below against an empty
        // list.
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first->object(), w.Label2);
    }
};

// The windows are widgets, so the main function generated here has to create a full QApplication.
QTEST_MAIN(AccessibleNamesTest)
#include "test_accessiblenames.moc"
