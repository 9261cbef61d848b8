#include "entry/setting.h"

#include "entry/focusevents.h"
#include "entry/numericfield.h"
#include "numtext/numtext.h"
#include "render/chartcommands.h"
#include "render/graticule.h"
#include "shell/chartstate.h"
#include "shell/checkboxvalue.h"
#include "shell/dialogs.h"
#include "shell/formcontrols.h"
#include "shell/printer.h"
#include "shell/twips.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <utility>

namespace {

// The magnetic model shipped (WMM2025) is made for these years.
constexpr int MODEL_FIRST_YEAR = 2025;
constexpr int MODEL_LAST_YEAR = 2030;

constexpr double WINDOW_HEIGHT_TWIPS = 5835;

constexpr TwipsRect unitPlace(int row)
{
    return {120, 240.0 + 240 * row, 735, 255};
}

// A leader angle beyond +-90 degrees becomes 90 or -90, so the leader points
// to the right, straight up or straight down; within, the text stays as typed.
void limitAngle(QLineEdit& field)
{
    if (leadingNumber(field.text()) > 90)
        writeNumberText(field, QStringLiteral("90"));
    if (leadingNumber(field.text()) < -90)
        writeNumberText(field, QStringLiteral("-90"));
}

QByteArray indexedName(const char* name, std::size_t index)
{
    return QByteArray(name) + '[' + QByteArray::number(qulonglong(index)) + ']';
}

// A box of the window and its value in the chart model: set now and at every
// change; only a ticked box counts, grey does not.
void followBox(QCheckBox& box, bool& value)
{
    value = checkBoxValue(box) == 1;
    QObject::connect(&box, &QCheckBox::stateChanged, &box,
                     [&box, &value] { value = checkBoxValue(box) == 1; });
}

// A field of the window and its text in the chart model, set now and at
// every change, typed or set by the program.
void followText(QLineEdit& field, QString& text)
{
    text = field.text();
    QObject::connect(&field, &QLineEdit::textChanged, &field,
                     [&text](const QString& now) { text = now; });
}

// What stands beside the chart date: nothing for a date the magnetic model
// is made for.
QString chartDateNote(const QDate& date)
{
    if (!date.isValid())
        return QStringLiteral("Not a date: type it as 2026-05-14.");
    if (date < QDate(MODEL_FIRST_YEAR, 1, 1) || date > QDate(MODEL_LAST_YEAR, 1, 1))
        return QStringLiteral("Outside the magnetic model's years %1 to %2: the variation is "
                              "extrapolated and may be wrong.")
            .arg(MODEL_FIRST_YEAR)
            .arg(MODEL_LAST_YEAR);
    return QString();
}

// The lines a fitted grid draws: auxiliary lines only divide a 1-degree grid.
bool sameLines(const GridFit& a, const GridFit& b)
{
    const auto division = [](const GridFit& fit) {
        return fit.gridStepDeg == 1 ? fit.auxDivision : std::int16_t(1);
    };
    return a.gridStepDeg == b.gridStepDeg && division(a) == division(b);
}

// What the fitted grid leaves out, said once where the printed page and the
// Draw Box draw the same lines, and for each where they differ:
// "On paper, no auxiliary lines: 10' lines would be 0.4 mm apart".
QString gridFitNote(const GridFit& paper, const GridFit& screen)
{
    if (sameLines(paper, screen))
        return paper.note;
    const auto on = [](const QString& where, const GridFit& fit) {
        if (fit.note.isEmpty())
            return where + QStringLiteral(", every line as chosen");
        return where + QStringLiteral(", ") + fit.note.left(1).toLower() + fit.note.mid(1);
    };
    return on(QStringLiteral("On paper"), paper) + u'\n'
           + on(QStringLiteral("In the Draw Box"), screen);
}

std::size_t selectedIndex(const std::array<QRadioButton*, 4>& buttons)
{
    for (std::size_t i = 0; i < 3; ++i)
        if (buttons[i]->isChecked())
            return i;
    return 3;
}

} // namespace

setting::setting()
{
    setWindowTitle(QStringLiteral("Draw     Setting and Option"));
    removeCloseBox(*this);
    useFormLook(*this);
    moveWindowTwips(*this, 1020, 1740);
    // 840 twips taller than the form's 4995: 480 for the "Keep labels apart"
    // row of the navaid format frame, 360 for the grid note under the
    // interval buttons with "More >>" below it.
    setFixedSize(twipsToPixels(8040), twipsToPixels(WINDOW_HEIGHT_TWIPS));

    // Created in the order the focus moves with the Tab key.
    QGroupBox* range = makeFrame(*this, QStringLiteral("Draw Range"), {240, 120, 4095, 2295});
    Label4 = makeLabel(*range, "Label4", QStringLiteral("Height"), {240, 480, 615, 255});
    Ttakasa = makeTextBox(*range, "Ttakasa", QStringLiteral("10"), {960, 480, 1695, 270});
    const UnitButtons heightUnits =
        makeUnitFrame(*range, {2880, 120, 975, 975}, "Otakasadeg", "Otakasakm", "Otakasanm");
    Otakasadeg = heightUnits.deg;
    Otakasakm = heightUnits.km;
    Otakasanm = heightUnits.nm;
    Label5 = makeLabel(*range, "Label5", QStringLiteral("Width"), {240, 1560, 615, 255});
    Thaba = makeTextBox(*range, "Thaba", QStringLiteral("0"), {960, 1560, 1695, 270});
    const UnitButtons widthUnits =
        makeUnitFrame(*range, {2880, 1200, 975, 975}, "Ohabadeg", "Ohabakm", "Ohabanm");
    Ohabadeg = widthUnits.deg;
    Ohabakm = widthUnits.km;
    Ohabanm = widthUnits.nm;

    Command1 = makeCommandButton(*this, "Command1", QStringLiteral("Printer setup"),
                                 {4680, 120, 1335, 495});
    cclose = makeCommandButton(*this, "cclose", QStringLiteral("Close"), {6480, 120, 975, 495});

    // The nine buttons sit where the origin lies in the drawn rectangle.
    QGroupBox* origin =
        makeFrame(*this, QStringLiteral("Origin Position"), {4560, 960, 1335, 1455});
    auto* originGroup = new QButtonGroup(this);
    const auto originButton = [&](const char* name, double left, double top) {
        return makeOptionButton(*origin, *originGroup, name, QString(), {left, top, 255, 255});
    };
    olefttop = originButton("olefttop", 240, 360);
    otop = originButton("otop", 600, 360);
    orighttop = originButton("orighttop", 960, 360);
    oleft = originButton("oleft", 240, 720);
    ocenter = originButton("ocenter", 600, 720);
    oright = originButton("oright", 960, 720);
    oleftbtm = originButton("oleftbtm", 240, 1080);
    obtm = originButton("obtm", 600, 1080);
    orightbtm = originButton("orightbtm", 960, 1080);
    ocenter->setChecked(true);

    // The four boxes sit like the edges of a chart.
    QGroupBox* values =
        makeFrame(*this, QStringLiteral("Lat,Lon Value draw"), {6120, 960, 1695, 1095});
    Cktop = makeCheckBox(*values, "Cktop", QString(), {720, 240, 255, 255});
    Ckleft = makeCheckBox(*values, "Ckleft", QString(), {240, 480, 255, 255});
    Ckright = makeCheckBox(*values, "Ckright", QString(), {1200, 480, 255, 255});
    Ckbottom = makeCheckBox(*values, "Ckbottom", QString(), {720, 720, 255, 255});
    Ckscale = makeCheckBox(*this, "Ckscale", QStringLiteral("Scale draw"), {6360, 2160, 1215, 255});

    // The buttons and boxes without caption tell their place by their names.
    const std::array<std::pair<QWidget*, const char*>, 13> placeNames = {{
        {olefttop, "Left top"},
        {otop, "Top"},
        {orighttop, "Right top"},
        {oleft, "Left"},
        {ocenter, "Center"},
        {oright, "Right"},
        {oleftbtm, "Left bottom"},
        {obtm, "Bottom"},
        {orightbtm, "Right bottom"},
        {Cktop, "Top edge"},
        {Ckleft, "Left edge"},
        {Ckright, "Right edge"},
        {Ckbottom, "Bottom edge"},
    }};
    for (const auto& [control, name] : placeNames)
        control->setAccessibleName(QString::fromLatin1(name));

    static const std::array<QString, 4> intervalCaptions = {
        QStringLiteral(" 1 deg"), QStringLiteral(" 2 deg"), QStringLiteral(" 5 deg"),
        QStringLiteral("10 deg")};
    static const std::array<QString, 4> divisionCaptions = {
        QStringLiteral(" none"), QStringLiteral(" 2 ( 30' )"), QStringLiteral(" 3 ( 20' )"),
        QStringLiteral(" 6 ( 10' )")};
    QGroupBox* interval =
        makeFrame(*this, QStringLiteral("Lat,Lon interval"), {4560, 2880, 1455, 1335});
    QGroupBox* division =
        makeFrame(*this, QStringLiteral("Aux Line division"), {6240, 2880, 1575, 1335});
    auto* intervalGroup = new QButtonGroup(this);
    auto* divisionGroup = new QButtonGroup(this);
    for (std::size_t i = 0; i < 4; ++i) {
        const double top = 240.0 + 240 * i;
        Olineint[i] =
            makeOptionButton(*interval, *intervalGroup, indexedName("Olineint", i).constData(),
                             intervalCaptions[i], {120, top, 1215, 255});
        Oauxdiv[i] =
            makeOptionButton(*division, *divisionGroup, indexedName("Oauxdiv", i).constData(),
                             divisionCaptions[i], {120, top, 1335, 255});
    }
    Olineint[INITIAL_LINE_INTERVAL]->setChecked(true);
    Oauxdiv[INITIAL_AUX_DIVISION]->setChecked(true);

    QGroupBox* format = makeFrame(*this, QStringLiteral("Airport , VOR , NDB  draw  Format"),
                                  {240, 2640, 4095, 2655});
    Label1[0] =
        makeLabel(*format, "Label1[0]", QStringLiteral("Line Length"), {960, 240, 1020, 255});
    Label2 = makeLabel(*format, "Label2", QStringLiteral("Line Angle"), {2040, 240, 960, 255});
    Label3 = makeLabel(*format, "Label3", QStringLiteral("Font Size"), {3000, 360, 975, 255});
    Label6 = makeLabel(*format, "Label6", QStringLiteral("mm"), {1320, 480, 495, 255});
    Label7 = makeLabel(*format, "Label7", QStringLiteral("deg"), {2280, 480, 495, 255});
    struct Row
    {
        QCheckBox*& box;
        QLineEdit*& length;
        QLineEdit*& angle;
        QLineEdit*& fontSize;
        const char* boxName;
        const char* lengthName;
        const char* angleName;
        const char* fontSizeName;
        QString title;
        QString initialAngle;
    };
    const std::array<Row, 3> rows = {{
        {ckapt, llapt, laapt, fsapt, "ckapt", "llapt", "laapt", "fsapt", QStringLiteral("Airport"),
         QStringLiteral("30")},
        {ckvor, llvor, lavor, fsvor, "ckvor", "llvor", "lavor", "fsvor", QStringLiteral("VOR"),
         QStringLiteral("-30")},
        {ckndb, llndb, landb, fsndb, "ckndb", "llndb", "landb", "fsndb", QStringLiteral("NDB"),
         QStringLiteral("-30")},
    }};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const double top = 720.0 + 480 * i;
        row.box = makeCheckBox(*format, row.boxName, QString(), {120, top, 255, 255});
        Label1[i + 1] = makeLabel(*format, indexedName("Label1", i + 1).constData(), row.title,
                                  {480, top, 615, 255});
        row.length =
            makeTextBox(*format, row.lengthName, QStringLiteral("5"), {1200, top, 615, 270});
        row.angle = makeTextBox(*format, row.angleName, row.initialAngle, {2160, top, 615, 270});
        row.fontSize =
            makeTextBox(*format, row.fontSizeName, QStringLiteral("6"), {3120, top, 615, 270});
        // Each field is named by its row and its column title.
        row.box->setAccessibleName(QStringLiteral("Draw ") + row.title);
        row.length->setAccessibleName(row.title + u' ' + Label1[0]->text());
        row.angle->setAccessibleName(row.title + u' ' + Label2->text());
        row.fontSize->setAccessibleName(row.title + u' ' + Label3->text());
        makeNumericField(*row.length, KeyFilter::Decimal);
        makeNumericField(*row.angle, KeyFilter::SignedDecimal);
        makeNumericField(*row.fontSize, KeyFilter::Decimal);
        onNumberEntered(*row.angle, [field = row.angle] { limitAngle(*field); });
    }
    // One row further down, under the row boxes; ticked at start.
    const QString apartCaption = QStringLiteral("Keep labels apart");
    ckapart = makeCheckBox(*format, "ckapart", apartCaption, {120, 2160, 2295, 255});
    ckapart->setAccessibleName(apartCaption);
    ckapart->setChecked(true);

    for (QCheckBox* box : {Cktop, Ckleft, Ckright, Ckbottom, Ckscale, ckapt, ckvor, ckndb})
        box->setChecked(true);

    // The second page covers the whole window but for its buttons.
    morePage = new QWidget(this);
    morePage->setObjectName(QStringLiteral("morePage"));
    morePage->setAccessibleName(QStringLiteral("More options"));
    setGeometryTwips(*morePage, 0, 0, 8040, WINDOW_HEIGHT_TWIPS);
    morePage->setAutoFillBackground(true);
    moreCaption = makeLabel(*morePage, "moreCaption", QStringLiteral("More options of the chart"),
                            {240, 240, 4095, 255});
    QGroupBox* layers = makeFrame(*morePage, QStringLiteral("Chart layers"), {240, 600, 3735, 615});
    const QString baseMapCaption = QStringLiteral("Base map");
    ckbasemap = makeCheckBox(*layers, "ckbasemap", baseMapCaption, {120, 240, 1215, 255});
    ckbasemap->setAccessibleName(baseMapCaption);
    ckbasemap->setChecked(true);
    // The options added to the chart, each in a frame of its own.
    struct Option
    {
        QCheckBox*& box;
        const char* name;
        QString frame;
        QString caption;
    };
    const std::array<Option, 4> options = {{
        {cksymbols, "cksymbols", QStringLiteral("Navaid symbols"),
         QStringLiteral("Aeronautical symbols")},
        {ckhemisphere, "ckhemisphere", QStringLiteral("Lat,Lon values"),
         QStringLiteral("Hemisphere letters")},
        {ckroundscale, "ckroundscale", QStringLiteral("Scale bar"),
         QStringLiteral("Round scale bar")},
        {ckfitgrid, "ckfitgrid", QStringLiteral("Lat,Lon interval"),
         QStringLiteral("Fit grid to page")},
    }};
    for (std::size_t i = 0; i < options.size(); ++i) {
        const Option& option = options[i];
        QGroupBox* frame = makeFrame(*morePage, option.frame, {240, 1320.0 + 720 * i, 3735, 615});
        option.box = makeCheckBox(*frame, option.name, option.caption, {120, 240, 2295, 255});
        option.box->setAccessibleName(option.caption);
        option.box->setChecked(true);
    }
    makeMorePage();
    morePage->hide();
    // Under both grid frames, room for a line on paper and one on the screen.
    Lgridfit = makeLabel(*this, "Lgridfit", QString(), {4560, 4320, 3255, 855});
    Lgridfit->setWordWrap(true);
    Lgridfit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmore = makeCommandButton(*this, "cmore", QStringLiteral("More >>"), {6480, 5220, 975, 495});
    connect(cmore, &QPushButton::clicked, this, [this] { showPage(page() == 0 ? 1 : 0); });

    labelFor(*Label4, *Ttakasa);
    labelFor(*Label5, *Thaba);
    nameUnitFrames(heightUnits, widthUnits);
    makeNumericField(*Ttakasa, KeyFilter::Decimal);
    makeNumericField(*Thaba, KeyFilter::Decimal);
    // The grid note follows a range typed in. Focus handlers installed
    // earlier run later: these run once the range fields have taken the
    // number.
    for (QLineEdit* field : {Ttakasa, Thaba})
        onLostFocus(*field, [this] { showGridFit(); });
    m_range = std::make_unique<RangeFields>(
        RangeFields::Controls{Ttakasa, Otakasadeg, Otakasakm, Otakasanm, Thaba, Ohabadeg, Ohabakm,
                              Ohabanm},
        chartState.heightDeg, chartState.widthDeg, [] { return std::abs(chartState.originLat); });

    // A selection made by the program counts as much as a click, so the chart
    // state always follows the selected buttons.
    for (std::size_t i = 0; i < 4; ++i) {
        connect(Olineint[i], &QRadioButton::toggled, this, [i](bool selected) {
            if (selected)
                chartState.gridStepDeg = GRID_STEPS[i];
        });
        connect(Oauxdiv[i], &QRadioButton::toggled, this, [i](bool selected) {
            if (selected)
                chartState.auxDivision = AUX_DIVISIONS[i];
        });
    }

    // The chart model follows every other control of the window the moment
    // it changes: a text typed into a field is drawn as it stands, before the
    // field is left, as the drawing took it from the field itself.
    const std::array<std::pair<QRadioButton*, OriginPosition>, 9> originButtons = {{
        {olefttop, OriginPosition::LeftTop},
        {otop, OriginPosition::Top},
        {orighttop, OriginPosition::RightTop},
        {oleft, OriginPosition::Left},
        {ocenter, OriginPosition::Center},
        {oright, OriginPosition::Right},
        {oleftbtm, OriginPosition::LeftBottom},
        {obtm, OriginPosition::Bottom},
        {orightbtm, OriginPosition::RightBottom},
    }};
    for (const auto& [button, position] : originButtons) {
        connect(button, &QRadioButton::toggled, this, [position = position](bool selected) {
            if (selected)
                chartState.originPosition = position;
        });
        if (button->isChecked())
            chartState.originPosition = position;
    }
    EdgeLabels& edges = chartState.edgeLabels;
    followBox(*Cktop, edges.top);
    followBox(*Ckleft, edges.left);
    followBox(*Ckright, edges.right);
    followBox(*Ckbottom, edges.bottom);
    followBox(*Ckscale, chartState.scaleBar);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        NavaidFormat& format = chartState.navaidFormats[i];
        followBox(*rows[i].box, format.draw);
        followText(*rows[i].length, format.lineLength);
        followText(*rows[i].angle, format.lineAngle);
        followText(*rows[i].fontSize, format.fontSize);
    }
    followBox(*ckapart, chartState.keepLabelsApart);
    followBox(*ckbasemap, chartState.baseMap);
    followBox(*cksymbols, chartState.aeronauticalSymbols);
    followBox(*ckhemisphere, chartState.hemisphereLetters);
    followBox(*ckroundscale, chartState.roundScaleBar);
    followBox(*ckfitgrid, chartState.fitGrid);
    // The note follows the grid buttons and the box.
    for (QRadioButton* button : Olineint)
        connect(button, &QRadioButton::toggled, this, &setting::showGridFit);
    for (QRadioButton* button : Oauxdiv)
        connect(button, &QRadioButton::toggled, this, &setting::showGridFit);
    connect(ckfitgrid, &QCheckBox::stateChanged, this, &setting::showGridFit);
    showGridFit();

    connect(Command1, &QPushButton::clicked, this,
            [this] { dialogs().printerSetup(this, printer()); });
    connect(cclose, &QPushButton::clicked, this, &QWidget::hide);
}

void setting::showGridFit()
{
    QString note;
    if (chartState.fitGrid) {
        // A degree of arc on the printed page, and in the Draw Box.
        const double degreeMm = chartState.page.heightMm / chartState.heightDeg;
        const GridFit paper = fitGrid(chartState.gridStepDeg, chartState.auxDivision, degreeMm,
                                      FIT_GRID_PAPER_MM, QStringLiteral("mm"));
        const GridFit screen =
            fitGrid(chartState.gridStepDeg, chartState.auxDivision, drawBoxDegreePixels(chartState),
                    FIT_GRID_SCREEN_PX, QStringLiteral("px"));
        note = gridFitNote(paper, screen);
    }
    Lgridfit->setText(note);
    Lgridfit->setAccessibleName(note);
}

void setting::makeMorePage()
{
    QGroupBox* rings = makeFrame(*morePage, QStringLiteral("Range rings"), {4080, 1320, 3735, 735});
    Lrings = makeLabel(*rings, "Lrings", QStringLiteral("Rings every"), {240, 360, 1095, 255});
    Trings = makeTextBox(*rings, "Trings", QStringLiteral("0"), {1320, 360, 855, 270});
    makeLabel(*rings, "Lringsunit", QStringLiteral("NM (0 = none)"), {2280, 360, 1335, 255});
    Trings->setAccessibleName(Lrings->text());
    labelFor(*Lrings, *Trings);
    makeNumericField(*Trings, KeyFilter::Decimal);

    QGroupBox* variation =
        makeFrame(*morePage, QStringLiteral("Magnetic variation"), {4080, 2160, 3735, 1335});
    const QString isogonicCaption = QStringLiteral("Isogonic lines");
    ckisogonic = makeCheckBox(*variation, "ckisogonic", isogonicCaption, {240, 360, 2295, 255});
    ckisogonic->setAccessibleName(isogonicCaption);
    Ldate = makeLabel(*variation, "Ldate", QStringLiteral("Chart date"), {240, 720, 1215, 255});
    Tdate = makeTextBox(*variation, "Tdate", QString(), {1560, 720, 1335, 270});
    Tdate->setAccessibleName(Ldate->text());
    Tdate->setToolTip(QStringLiteral("Year-month-day, as 2026-05-14"));
    labelFor(*Ldate, *Tdate);
    Ldatenote = makeLabel(*variation, "Ldatenote", QString(), {240, 1020, 3375, 255});

    QGroupBox* paper = makeFrame(*morePage, QStringLiteral("Paper"), {4080, 3600, 3735, 735});
    const QString titleCaption = QStringLiteral("Title block");
    cktitle = makeCheckBox(*paper, "cktitle", titleCaption, {240, 360, 2295, 255});
    cktitle->setAccessibleName(titleCaption);
    cktitle->setChecked(true);

    if (!chartState.chartDate.isValid())
        chartState.chartDate = QDate::currentDate();
    showChartDate();
    connect(Trings, &QLineEdit::textChanged, this,
            [](const QString& text) { chartState.ringsEveryNm = leadingNumber(text); });
    connect(Tdate, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QDate date = QDate::fromString(text.trimmed(), Qt::ISODate);
        if (date.isValid())
            chartState.chartDate = date;
        Ldatenote->setText(chartDateNote(date));
    });
    followBox(*ckisogonic, chartState.isogonicLines);
    followBox(*cktitle, chartState.titleBlock);
}

void setting::showChartDate()
{
    Tdate->setText(chartState.chartDate.toString(Qt::ISODate));
    Ldatenote->setText(chartDateNote(chartState.chartDate));
}

int setting::page() const
{
    return morePage->isVisibleTo(this) ? 1 : 0;
}

void setting::showPage(int page)
{
    morePage->setVisible(page == 1);
    // The note belongs to the interval buttons of the first page.
    Lgridfit->setVisible(page == 0);
    const QString caption = page == 1 ? QStringLiteral("<< Back") : QStringLiteral("More >>");
    cmore->setText(caption);
    cmore->setAccessibleName(caption);
    for (QWidget* button : {static_cast<QWidget*>(Command1), static_cast<QWidget*>(cclose),
                            static_cast<QWidget*>(cmore)})
        button->raise();
}

setting::~setting()
{
    dropFocusHandlers(*this);
}

std::int16_t setting::selectedGridStep() const
{
    return GRID_STEPS[selectedIndex(Olineint)];
}

std::int16_t setting::selectedAuxDivision() const
{
    return AUX_DIVISIONS[selectedIndex(Oauxdiv)];
}

void setting::activated()
{
    m_range->showRange();
    showGridFit();
    reselectFocusedField(*this);
}

void setting::deactivated()
{
    fitRangeToPage(chartState.heightDeg, chartState.widthDeg);
    showGridFit();
}
