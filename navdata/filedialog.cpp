/*
 * Runs the import window: its controls hold the settings, a chosen file is opened and read with
 * them, and the entries go to the pick list of the selected kind. importFile carries the whole
 * course from the file dialog to the report, while importRecords does the reading alone and
 * decides between GPX and delimited records. The column table is a second way to fill the same
 * settings: showColumns keeps the first lines of a file, fillColumns cuts them with the current
 * delimiter, and a click on a header passes through openColumnMenu and useColumn into the text
 * fields.
 */
#include "navdata/filedialog.h"

#include "entry/numericfield.h"
#include "navdata/columnpreview.h"
#include "navdata/gpximport.h"
#include "navdata/importinput.h"
#include "navdata/importreport.h"
#include "navdata/picklist.h"
#include "navdata/recordimport.h"
#include "numtext/numtext.h"
#include "render/routebox.h"
#include "shell/chartstate.h"
#include "shell/dialogs.h"
#include "shell/formcontrols.h"
#include "shell/hourglass.h"
#include "shell/twips.h"
#include "shell/windowregistry.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <cmath>
#include <optional>
#include <utility>

namespace {

constexpr double BUTTON_HEIGHT = 375;
constexpr double OPTION_HEIGHT = 255;
constexpr double FIELD_HEIGHT = 315;

const QString MESSAGE_TITLE = QStringLiteral("Kartovo");

// The window's outer size without and with the "Columns" table.
constexpr double WIDTH = 4605;
// In twips, 1440 to the inch, as setOuterSizeTwips takes them.
constexpr double HEIGHT = 4845;
// The table's width also derives from this: 9045 - 240 = 8805, which with its left edge at 120
// leaves 120 on the right.
constexpr double COLUMNS_WIDTH = 9045;
constexpr double COLUMNS_HEIGHT = 7785;

// A field setting as it enters the record reading: the integer part of the
// text's number, which must fit 16 bits.
std::optional<std::int16_t> fieldSetting(const QLineEdit& field)
{
    // "2.7" counts as 2, while "40000" gives no value because it is above 32767. importRecords
    // must therefore test the result before it uses it.
    return toInt16(std::trunc(leadingNumber(field.text())));
}

} // namespace

// The two button groups keep the choice of kind and the choice of delimiter independent: each
// group holds one checked button of its own.
Filedialog::Filedialog()
    : m_kindGroup(new QButtonGroup(this))
    , m_delimiterGroup(new QButtonGroup(this))
{
    setWindowTitle(QStringLiteral("File"));
    removeCloseBox(*this);
    useFormLook(*this);
    setOuterSizeTwips(*this, WIDTH, HEIGHT);

    Cfileopen = makeCommandButton(*this, "Cfileopen", QStringLiteral("Import"),
                                  {240, 240, 1215, BUTTON_HEIGHT});
    kindFrame = makeFrame(*this, QString(), {1680, 120, 2655, 615});
    Oairport = makeOptionButton(*kindFrame, *m_kindGroup, "Oairport", QStringLiteral("APT"),
                                {180, 240, 735, OPTION_HEIGHT});
    Ovor = makeOptionButton(*kindFrame, *m_kindGroup, "Ovor", QStringLiteral("VOR"),
                            {1020, 240, 735, OPTION_HEIGHT});
    Ondb = makeOptionButton(*kindFrame, *m_kindGroup, "Ondb", QStringLiteral("NDB"),
                            {1860, 240, 735, OPTION_HEIGHT});

    Cselect = makeCommandButton(*this, "Cselect", QStringLiteral("Record Select"),
                                {240, 960, 1455, BUTTON_HEIGHT});
    Cclose = makeCommandButton(*this, "Cclose", QStringLiteral("Close"),
                               {3120, 960, 1215, BUTTON_HEIGHT});
    Ccolumns = makeCommandButton(*this, "Ccolumns", QStringLiteral("Columns"),
                                 {1800, 960, 1215, BUTTON_HEIGHT});

    recordFormatFrame = makeFrame(*this, QStringLiteral("Record Format"), {120, 1680, 4245, 1920});
    delimitFrame = makeFrame(*recordFormatFrame, QStringLiteral("Delimit"), {120, 300, 1455, 1455});
    Odemic = makeOptionButton(*delimitFrame, *m_delimiterGroup, "Odemic", QStringLiteral("COMMA"),
                              {165, 330, 1155, OPTION_HEIGHT});
    Odemit = makeOptionButton(*delimitFrame, *m_delimiterGroup, "Odemit", QStringLiteral("TAB"),
                              {165, 690, 1155, OPTION_HEIGHT});
    Odemis = makeOptionButton(*delimitFrame, *m_delimiterGroup, "Odemis", QStringLiteral("SPACE"),
                              {165, 1050, 1155, OPTION_HEIGHT});

    fieldPositionFrame =
        makeFrame(*recordFormatFrame, QStringLiteral("Field position "), {1695, 300, 2430, 1455});
    Label1 = makeLabel(*fieldPositionFrame, "Label1", QStringLiteral("Lat position"),
                       {120, 360, 1335, OPTION_HEIGHT});
    Tidopos = makeTextBox(*fieldPositionFrame, "Tidopos", QStringLiteral("1"),
                          {1500, 330, 735, FIELD_HEIGHT});
    Label2 = makeLabel(*fieldPositionFrame, "Label2", QStringLiteral("Lon position"),
                       {120, 750, 1335, OPTION_HEIGHT});
    Tkeidopos = makeTextBox(*fieldPositionFrame, "Tkeidopos", QStringLiteral("2"),
                            {1500, 720, 735, FIELD_HEIGHT});
    Label3 = makeLabel(*fieldPositionFrame, "Label3", QStringLiteral("Field numbers"),
                       {120, 1140, 1335, OPTION_HEIGHT});
    Tfield = makeTextBox(*fieldPositionFrame, "Tfield", QStringLiteral("1"),
                         {1500, 1110, 735, FIELD_HEIGHT});

    Label4 = makeLabel(*this, "Label4", QStringLiteral("Label fields"),
                       {240, 3750, 1335, OPTION_HEIGHT});
    Tlabel = makeTextBox(*this, "Tlabel", QString(), {1815, 3720, 2235, FIELD_HEIGHT});
    Tlabel->setToolTip(QStringLiteral("The fields that make the label, in their order: 3,4 or "
                                      "3-5. Empty: every field after the coordinates."));

    Gcolumns = new QTableWidget(this);
    Gcolumns->setObjectName(QStringLiteral("Gcolumns"));
    Gcolumns->setAccessibleName(QStringLiteral("Columns"));
    Gcolumns->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Gcolumns->setSelectionMode(QAbstractItemView::NoSelection);
    Gcolumns->horizontalHeader()->setSectionsClickable(true);
    Gcolumns->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Gcolumns->setWordWrap(false);
    setGeometryTwips(*Gcolumns, 120, 4200, COLUMNS_WIDTH - 240, 2940);
    // Hidden explicitly, because isHidden() serves as the mark for "no file shown yet" in
    // showColumns and in the delimiter handler. It speaks of the table itself, so it stays false
    // for a shown table while the whole window is closed.
    Gcolumns->hide();
    m_columnMenu = new QMenu(this);
    m_columnMenu->setObjectName(QStringLiteral("columnMenu"));
    const std::pair<QString, ColumnUse> uses[] = {
        {QStringLiteral("Lat position"), ColumnUse::Latitude},
        {QStringLiteral("Lon position"), ColumnUse::Longitude},
        {QStringLiteral("Add to Label fields"), ColumnUse::LabelField},
    };
    // One menu serves every column: the action reads m_menuField when it is triggered, not when it
    // is connected. The use is copied into the lambda, since the array ends with the constructor.
    for (const auto& [caption, use] : uses)
        connect(m_columnMenu->addAction(caption), &QAction::triggered, this,
                [this, use = use] { useColumn(m_menuField, use); });
    connect(Gcolumns->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &Filedialog::openColumnMenu);

    labelFor(*Label1, *Tidopos);
    labelFor(*Label2, *Tkeidopos);
    labelFor(*Label3, *Tfield);
    labelFor(*Label4, *Tlabel);
    // The kind frame has no caption; a screen reader still names the group.
    kindFrame->setAccessibleName(QStringLiteral("Kind of file"));

    // Checked before the handlers are connected below, so getid() and getdemi() have an answer
    // from the start and no refill is set off.
    Oairport->setChecked(true);
    Odemic->setChecked(true);
    // Tlabel is left out on purpose of the digits filter, as its text needs commas and hyphens; it
    // gets no Return shortcut here either.
    for (QLineEdit* field : {Tidopos, Tkeidopos, Tfield}) {
        makeNumericField(*field, KeyFilter::Digits);
        // Return in a field presses Import.
        auto* import = new QAction(field);
        import->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
        import->setShortcutContext(Qt::WidgetShortcut);
        // The action must belong to the field for its widget shortcut to work. It acts only while
        // that field has the focus, so the same keys on three fields do not become ambiguous.
        field->addAction(import);
        connect(import, &QAction::triggered, Cfileopen, &QPushButton::click);
    }

    connect(Cfileopen, &QPushButton::clicked, this, &Filedialog::importFile);
    connect(Cselect, &QPushButton::clicked, this, [this] {
        if (PickListWindow* target = pickListWindow(getid()))
            showWindow(*target);
    });
    // Closing only hides the window, so its settings and the preview lines are still there when it
    // is shown again.
    connect(Cclose, &QPushButton::clicked, this, &QWidget::hide);
    connect(Ccolumns, &QPushButton::clicked, this, &Filedialog::chooseColumnsFile);
    // A change of delimiter toggles two buttons, the old one off and the new one on; testing `on`
    // gives one refill instead of two. The refill cuts the kept lines again and needs no file.
    connect(m_delimiterGroup, &QButtonGroup::buttonToggled, this,
            [this](QAbstractButton*, bool on) {
                if (on && !Gcolumns->isHidden())
                    fillColumns();
            });
}

QString Filedialog::labelFields() const
{
    return Tlabel->text();
}

void Filedialog::setLabelFields(const QString& text)
{
    // The text is taken unchecked. An unreadable one is refused only when importFile starts.
    Tlabel->setText(text);
}

void Filedialog::useColumn(int field, ColumnUse use)
{
    // Field numbers start at 1; 0 is the value of m_menuField before a header has been clicked.
    if (field < 1)
        return;
    const QString number = QString::number(field);
    switch (use) {
    case ColumnUse::Latitude:
        Tidopos->setText(number);
        break;
    case ColumnUse::Longitude:
        Tkeidopos->setText(number);
        break;
    case ColumnUse::LabelField: {
        const QString text = Tlabel->text().trimmed();
        // A label field is added, not replaced: "3-5" and column 7 give "3-5,7". Nothing filters
        // repeats, so choosing column 3 twice gives "3,3".
        Tlabel->setText(text.isEmpty() ? number : text + QLatin1Char(',') + number);
        break;
    }
    }
}

void Filedialog::openColumnMenu(int section)
{
    // Header sections count from 0 and fields from 1, so section 2 is field 3. The number must be
    // stored before the popup, which returns at once and reports the choice later through the
    // actions.
    m_menuField = section + 1;
    m_columnMenu->setTitle(QStringLiteral("Field %1").arg(m_menuField));
    const QHeaderView* header = Gcolumns->horizontalHeader();
    // The left edge of the column at the lower edge of the header, in viewport coordinates that
    // already allow for scrolling; popup() needs them as screen coordinates.
    const QPoint at(header->sectionViewportPosition(section), header->height());
    m_columnMenu->popup(header->viewport()->mapToGlobal(at));
}

void Filedialog::showColumns(QIODevice& file)
{
    // Only the lines are kept, not the device, so the caller may close the file as soon as this
    // returns.
    m_previewLines = previewLines(file);
    fillColumns();
    // The window grows only when the table first appears. Later files leave the size as it is, so
    // a size the user has chosen survives.
    if (Gcolumns->isHidden()) {
        Gcolumns->show();
        setOuterSizeTwips(*this, COLUMNS_WIDTH, COLUMNS_HEIGHT);
    }
}

void Filedialog::fillColumns()
{
    const ColumnPreview preview = columnPreview(m_previewLines, getdemi());
    Gcolumns->clear();
    // The column count is that of the longest line, so each field of each row has a cell. clear()
    // has removed old items and headers but not the dimensions, which are set anew here.
    Gcolumns->setColumnCount(int(preview.columns));
    Gcolumns->setRowCount(int(preview.rows.size()));
    QStringList headers;
    for (qsizetype c = 0; c < preview.columns; ++c) {
        // The names come from the first line, which can be shorter than the longest one, and there
        // are none without a header; hence the bounds test.
        const QString name = c < preview.names.size() ? preview.names[c] : QString();
        // Field 1 named "Lat" is headed "1 Lat", an unnamed field 3 just "3". The name is inserted
        // last, so a "%1" inside it is not taken for a placeholder.
        headers.append(name.isEmpty() ? QString::number(c + 1)
                                      : QStringLiteral("%1 %2").arg(c + 1).arg(name));
    }
    Gcolumns->setHorizontalHeaderLabels(headers);
    // This must follow setHorizontalHeaderLabels, which creates the header items; before that,
    // horizontalHeaderItem would return null.
    for (qsizetype c = 0; c < preview.columns; ++c)
        Gcolumns->horizontalHeaderItem(int(c))->setToolTip(
            QStringLiteral("Field %1: click to use it as latitude, longitude or label field")
                .arg(c + 1));
    // The inner loop goes by the row's own length, as rows may be shorter than the table; the
    // cells left over simply have no item. The table takes ownership of the new items.
    for (qsizetype r = 0; r < preview.rows.size(); ++r)
        for (qsizetype c = 0; c < preview.rows[r].size(); ++c)
            Gcolumns->setItem(int(r), int(c), new QTableWidgetItem(preview.rows[r][c]));
    // The widths are fitted first and then capped, at 2400 twips or one and two thirds inches, so
    // narrow columns keep their fitted width.
    Gcolumns->resizeColumnsToContents();
    // A long name or text does not take the whole table.
    for (int c = 0; c < Gcolumns->columnCount(); ++c)
        Gcolumns->setColumnWidth(c, std::min(Gcolumns->columnWidth(c), twipsToPixels(2400)));
}

void Filedialog::chooseColumnsFile()
{
    const QString fileName = dialogs().openFile(this);
    if (fileName.isEmpty())
        return;
    // The file lives only for this call and closes on return; changing the delimiter afterwards
    // works on the kept lines.
    QFile file;
    const QString refused = openInputFile(fileName, QDir::toNativeSeparators(fileName), file);
    if (!refused.isEmpty()) {
        dialogs().message(this, refused, MESSAGE_TITLE);
        return;
    }
    showColumns(file);
}

QString Filedialog::getid() const
{
    if (Oairport->isChecked())
        return QStringLiteral("1");
    if (Ovor->isChecked())
        return QStringLiteral("2");
    if (Ondb->isChecked())
        return QStringLiteral("3");
    return {};
}

QString Filedialog::getdemi() const
{
    if (Odemic->isChecked())
        return QStringLiteral(",");
    if (Odemit->isChecked())
        return QStringLiteral("\t");
    if (Odemis->isChecked())
        return QStringLiteral(" ");
    return {};
}

ImportCounts Filedialog::importRecords(QIODevice& file, PickListWindow& target, bool gpx)
{
    // Places left in the list, so the bound holds for the sum of several imports and not for each
    // one. It is zero when the list is full, and readGpx then stops before it reads anything.
    const qint64 room = IMPORT_ENTRIES_MAX - target.List1[0]->count();
    NavaidEntries entries;
    // Either the name or the content is enough, so a GPX file with another ending is still
    // recognised. The peek leaves the bytes for whichever reader follows.
    if (gpx || isGpxContent(file.peek(4096))) {
        std::vector<GpxRoutePoint> routePoints;
        const ImportCounts counts = readGpx(file, entries, room, &routePoints);
        // Appended whatever the counts say, so entries read before a failure or a stop are kept.
        target.appendToAll(std::move(entries));
        // A route of the file joins the route window's, after what it holds.
        if (!routePoints.empty()) {
            std::vector<RouteWaypoint> waypoints;
            for (const GpxRoutePoint& point : routePoints)
                waypoints.push_back({point.label, point.lat, point.lon});
            routebox& route = ::window<routebox>();
            route.append(waypoints);
            showWindow(route);
        }
        return counts;
    }

    const std::optional<std::int16_t> latPosition = fieldSetting(*Tidopos);
    const std::optional<std::int16_t> lonPosition = fieldSetting(*Tkeidopos);
    const std::optional<std::int16_t> fieldCount = fieldSetting(*Tfield);
    const std::optional<QList<std::int16_t>> labels = labelFieldNumbers(Tlabel->text());
    // A setting beyond 16 bits fails every record: the lines are read only to
    // be counted. So does a "Label fields" text that is no list of fields.
    std::optional<RecordLayout> layout;
    // Tests that each value is present, not that it is nonzero or that the label list has entries.
    if (latPosition && lonPosition && fieldCount && labels)
        layout = RecordLayout{*latPosition, *lonPosition, *fieldCount, getdemi(), *labels};

    const ImportCounts counts = readRecords(file, layout, entries, room);
    target.appendToAll(std::move(entries));
    return counts;
}

void Filedialog::importFile()
{
    // Checked before the file dialog, so nobody picks a file only to be refused. It therefore
    // holds for GPX files too, although their reading does not use the label fields. importRecords
    // parses the text again because it can be called without this method.
    if (!labelFieldNumbers(Tlabel->text())) {
        dialogs().message(this,
                          QStringLiteral("The label fields \"%1\" cannot be read: write field "
                                         "numbers from 1 as 3,4 or 3-5 (at most %2 of them).")
                              .arg(Tlabel->text())
                              .arg(LABEL_FIELDS_MAX),
                          MESSAGE_TITLE);
        return;
    }
    const QString fileName = dialogs().openFile(this);
    if (fileName.isEmpty())
        return;
    const QString shownName = QDir::toNativeSeparators(fileName);

    QFile file;
    const QString refused = openInputFile(fileName, shownName, file);
    // An empty text from openInputFile means that the file is open.
    if (!refused.isEmpty()) {
        dialogs().message(this, refused, MESSAGE_TITLE);
        return;
    }

    PickListWindow* target = pickListWindow(getid());
    ImportCounts counts;
    {
        // The block ends the hourglass before any of the message boxes below appears.
        Hourglass hourglass(*this);
        if (target)
            counts = importRecords(file, *target, isGpxName(fileName));
    }
    // Taken now, because the seek, the preview and the close below can replace the error text of
    // the file.
    const QString readError = file.errorString();
    // A header line names the fields: the table of columns shows them.
    if (counts.headerSkipped && file.seek(0))
        showColumns(file);
    file.close();

    // No return after this message: the entries kept still go through the stop text, the file list
    // and the report below.
    if (!counts.readComplete)
        dialogs().message(this,
                          QStringLiteral("Reading the file %1 failed:\n%2.\nThe entries read "
                                         "before the failure have been kept.")
                              .arg(shownName, readError),
                          MESSAGE_TITLE);
    if (!target)
        return;
    const QString stopped = importStopText(shownName, target->windowTitle(), counts);
    if (!stopped.isEmpty())
        dialogs().message(this, stopped, MESSAGE_TITLE);
    // A refused import leaves no trace beyond its message: the file is not listed for the chart
    // and the list window is not brought up.
    if (importRefused(counts))
        return;
    // The printed chart names the files its navaids came from.
    const QString name = QFileInfo(fileName).fileName();
    // Only the name without its folder is compared, so importing a file again adds nothing, and
    // equal names from two folders are listed once.
    if (!chartState.navaidFiles.contains(name))
        chartState.navaidFiles << name;
    target->showImportReport(importReportText(target->windowTitle(), counts));
    showWindow(*target);
}

// The codes must agree with those of getid(), as both the import and "Record Select" find their
// window here. A null result is a normal answer that callers have to test.
PickListWindow* pickListWindow(const QString& kindCode)
{
    if (kindCode == QLatin1String("1"))
        return &window<airportlist>();
    if (kindCode == QLatin1String("2"))
        return &window<vorlist>();
    if (kindCode == QLatin1String("3"))
        return &window<ndblist>();
    return nullptr;
}
