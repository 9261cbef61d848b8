#include "settings/optionbox.h"

#include "shell/checkboxvalue.h"
#include "shell/formcontrols.h"
#include "shell/twips.h"

#include <algorithm>

namespace {

struct GroupRow
{
    const char* caption; // two leading blanks, as the window shows them
    double width;        // twips
};

constexpr std::array<GroupRow, 10> groupRows = {{
    {"  Origin", 975},
    {"  File : Kind of import file", 2295},
    {"  File : Record format of file", 2775},
    {"  Draw : Range", 1455},
    {"  Draw : origin position", 2295},
    {"  Draw : Lat and Lon value", 2535},
    {"  Draw : Scale", 1935},
    {"  Draw : Lat and Lon interval", 2655},
    {"  Draw : Auxiliary Line", 2175},
    {"  Draw : Airport , VOR , NDB format", 3135},
}};

constexpr double LOAD_COLUMN_LEFT = 360;
constexpr double SAVE_COLUMN_LEFT = 840;
constexpr double FIRST_ROW_TOP = 360;
constexpr double ROW_STEP = 360;
constexpr double BOX_HEIGHT = 255;
constexpr double LOAD_BOX_WIDTH = 255;
constexpr double WINDOWS_ROW_TOP = 4080;
constexpr double LAYERS_ROW_TOP = WINDOWS_ROW_TOP + ROW_STEP;
// The pick lists' row, below the chart layers'.
constexpr double LISTS_ROW_TOP = LAYERS_ROW_TOP + ROW_STEP;
constexpr double BOTTOM_MARGIN = 120;

QCheckBox* makeBox(QWidget* parent, const QString& name, const QString& caption, double left,
                   double top, double width, std::int16_t value)
{
    QCheckBox* box =
        makeCheckBox(*parent, name.toLatin1().constData(), caption, {left, top, width, BOX_HEIGHT});
    setCheckBoxValue(*box, value);
    return box;
}

// The boxes of a row named for a screen reader after the row's group: the
// "Load" box has no caption of its own, and the column words stand only over
// the first row.
void nameRow(QCheckBox& load, QCheckBox& save)
{
    const QString group = save.text().trimmed();
    load.setAccessibleName(QStringLiteral("Load ") + group);
    save.setAccessibleName(QStringLiteral("Save ") + group);
}

} // namespace

optionbox::optionbox()
{
    removeCloseBox(*this);
    setWindowTitle(QStringLiteral("Option"));
    useFormLook(*this);
    setWindowGeometryTwips(*this, 3675, 1830, 5190, 4485);
    // The window positions' row stands below the line, and the rows of the
    // chart layers and the pick lists below it, near the bottom edge: the
    // client area grows to hold them (also where a window frame is taller
    // than the one the size was made for).
    const int neededHeight = twipsToPixels(LISTS_ROW_TOP + BOX_HEIGHT + BOTTOM_MARGIN);
    if (height() < neededHeight)
        resize(width(), neededHeight);

    Label1 = new QLabel(QStringLiteral("Load   save"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    setGeometryTwips(*Label1, 240, 120, 2295, 255);

    for (int i = 0; i < 10; ++i) {
        const double top = FIRST_ROW_TOP + ROW_STEP * i;
        Cl[i] = makeBox(this, QStringLiteral("Cl[%1]").arg(i), QString(), LOAD_COLUMN_LEFT, top,
                        LOAD_BOX_WIDTH, 0);
        C[i] =
            makeBox(this, QStringLiteral("C[%1]").arg(i), QString::fromLatin1(groupRows[i].caption),
                    SAVE_COLUMN_LEFT, top, groupRows[i].width, 1);
        nameRow(*Cl[i], *C[i]);
    }

    // A horizontal line from 240 to 4080 twips at 3960, one pixel thick.
    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameStyle(QFrame::HLine | QFrame::Plain);
    Line1->setLineWidth(1);
    Line1->setGeometry(twipsToPixels(240), twipsToPixels(3960),
                       twipsToPixels(4080) - twipsToPixels(240), 1);

    Clwindow = makeBox(this, QStringLiteral("Clwindow"), QString(), LOAD_COLUMN_LEFT,
                       WINDOWS_ROW_TOP, LOAD_BOX_WIDTH, 0);
    Cswindow = makeBox(this, QStringLiteral("Cswindow"), QStringLiteral("  Windows position"),
                       SAVE_COLUMN_LEFT, WINDOWS_ROW_TOP, 1815, 0);
    nameRow(*Clwindow, *Cswindow);
    Cllayers = makeBox(this, QStringLiteral("Cllayers"), QString(), LOAD_COLUMN_LEFT,
                       LAYERS_ROW_TOP, LOAD_BOX_WIDTH, 0);
    Cslayers = makeBox(this, QStringLiteral("Cslayers"), QStringLiteral("  Chart layers"),
                       SAVE_COLUMN_LEFT, LAYERS_ROW_TOP, 1575, 1);
    nameRow(*Cllayers, *Cslayers);
    Cllist = makeBox(this, QStringLiteral("Cllist"), QString(), LOAD_COLUMN_LEFT, LISTS_ROW_TOP,
                     LOAD_BOX_WIDTH, 1);
    Cslist = makeBox(this, QStringLiteral("Cslist"), QStringLiteral("  Pick lists"),
                     SAVE_COLUMN_LEFT, LISTS_ROW_TOP, 1215, 1);
    nameRow(*Cllist, *Cslist);

    Cclose = new QPushButton(QStringLiteral("Close"), this);
    Cclose->setObjectName(QStringLiteral("Cclose"));
    setGeometryTwips(*Cclose, 3960, 240, 855, 495);
    connect(Cclose, &QPushButton::clicked, this, &QWidget::hide);
}
