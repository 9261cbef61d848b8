#include "entry/axisinput.h"

#include "entry/focusevents.h"
#include "entry/numericfield.h"
#include "entry/originentry.h"
#include "numtext/numtext.h"
#include "render/chartscale.h"
#include "shell/chartstate.h"
#include "shell/formcontrols.h"
#include "shell/originconfirm.h"
#include "shell/printer.h"
#include "shell/twips.h"

#include <QAction>
#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

axisinput::axisinput()
{
    setWindowTitle(QStringLiteral("Coordinate"));
    removeCloseBox(*this);
    useFormLook(*this);
    moveWindowTwips(*this, 1050, 1815);
    setFixedSize(twipsToPixels(5955), twipsToPixels(4260));

    // Created in the order the focus moves with the Tab key.
    Label1 = makeLabel(*this, "Label1", QStringLiteral("Origin"), {360, 360, 615, 255});
    Label2 = makeLabel(*this, "Label2", QStringLiteral("Latitude"), {1440, 120, 615, 255});
    Label3 = makeLabel(*this, "Label3", QStringLiteral("Longitude"), {3120, 120, 855, 255});
    Tlat = makeTextBox(*this, "Tlat", QString::fromLatin1(INITIAL_LATITUDE), {1320, 360, 855, 285});
    Tlon =
        makeTextBox(*this, "Tlon", QString::fromLatin1(INITIAL_LONGITUDE), {3120, 360, 855, 270});

    QGroupBox* northSouth =
        makeFrame(*this, QStringLiteral("North orSouth"), {1080, 840, 1335, 855});
    auto* northSouthGroup = new QButtonGroup(this);
    Onorth = makeOptionButton(*northSouth, *northSouthGroup, "Onorth", QStringLiteral("North"),
                              {120, 240, 1095, 255});
    Osouth = makeOptionButton(*northSouth, *northSouthGroup, "Osouth", QStringLiteral("South"),
                              {120, 480, 1095, 255});
    Onorth->setChecked(true);

    QGroupBox* eastWest = makeFrame(*this, QStringLiteral("East or West"), {2880, 840, 1335, 855});
    auto* eastWestGroup = new QButtonGroup(this);
    Oeast = makeOptionButton(*eastWest, *eastWestGroup, "Oeast", QStringLiteral("East"),
                             {120, 240, 1095, 255});
    Owest = makeOptionButton(*eastWest, *eastWestGroup, "Owest", QStringLiteral("West"),
                             {120, 480, 1095, 255});
    Oeast->setChecked(true);

    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Plain);
    Line1->setGeometry(twipsToPixels(240), twipsToPixels(1920), twipsToPixels(4560 - 240), 1);

    Label4 = makeLabel(*this, "Label4", QStringLiteral("Height"), {480, 2400, 615, 255});
    Ttakasa =
        makeTextBox(*this, "Ttakasa", QString::fromLatin1(INITIAL_HEIGHT), {1200, 2400, 1695, 270});
    const UnitButtons heightUnits =
        makeUnitFrame(*this, {3120, 2040, 975, 975}, "Otakasadeg", "Otakasakm", "Otakasanm");
    Otakasadeg = heightUnits.deg;
    Otakasakm = heightUnits.km;
    Otakasanm = heightUnits.nm;

    Label5 = makeLabel(*this, "Label5", QStringLiteral("width"), {480, 3480, 615, 255});
    Thaba = makeTextBox(*this, "Thaba", QStringLiteral("0"), {1200, 3480, 1695, 270});
    const UnitButtons widthUnits =
        makeUnitFrame(*this, {3120, 3120, 975, 975}, "Ohabadeg", "Ohabakm", "Ohabanm");
    Ohabadeg = widthUnits.deg;
    Ohabakm = widthUnits.km;
    Ohabanm = widthUnits.nm;

    cchange = makeCommandButton(*this, "cchange", QStringLiteral("OK"), {4920, 360, 855, 495});
    ccancel = makeCommandButton(*this, "ccancel", QStringLiteral("Cancel"), {4920, 1200, 855, 495});
    Label6 = makeLabel(*this, "Label6", QStringLiteral("Scale 1:"), {4200, 2160, 1575, 255});
    Tscale = makeTextBox(*this, "Tscale", QString(), {4200, 2400, 1575, 270});
    Tscale->setAccessibleName(Label6->text());

    // A screen reader names each field after the caption beside or over it.
    labelFor(*Label2, *Tlat);
    labelFor(*Label3, *Tlon);
    labelFor(*Label4, *Ttakasa);
    labelFor(*Label5, *Thaba);
    labelFor(*Label6, *Tscale);
    nameUnitFrames(heightUnits, widthUnits);

    for (QLineEdit* field : {Tlat, Tlon, Ttakasa, Thaba, Tscale})
        makeNumericField(*field, KeyFilter::Decimal);
    onNumberEntered(*Tscale, [this] { scaleLeft(); });
    // A height typed or shown gives its scale at once.
    connect(Ttakasa, &QLineEdit::textChanged, this, [this] { showScale(); });
    connect(Otakasadeg, &QRadioButton::toggled, this, [this] { showScale(); });
    connect(Otakasakm, &QRadioButton::toggled, this, [this] { showScale(); });
    onNumberEntered(*Tlat, [this] { latitudeLeft(); });
    onNumberEntered(*Tlon, [this] { longitudeLeft(); });
    m_range = std::make_unique<RangeFields>(
        RangeFields::Controls{Ttakasa, Otakasadeg, Otakasakm, Otakasanm, Thaba, Ohabadeg, Ohabakm,
                              Ohabanm},
        entryHeightDeg, entryWidthDeg, [this] { return entryLat; });

    showScale();
    connect(cchange, &QPushButton::clicked, this, [this] { confirm(); });
    connect(ccancel, &QPushButton::clicked, this, &QWidget::hide);

    // Return presses OK and Escape Cancel, wherever the focus is in the window.
    const auto pressOnKeys = [this](QPushButton* button, QList<QKeySequence> keys) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, button, &QPushButton::click);
    };
    pressOnKeys(cchange, {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    pressOnKeys(ccancel, {QKeySequence(Qt::Key_Escape)});
}

void axisinput::showScale()
{
    if (m_settingScale)
        return;
    const double height = heightFrom(m_range->heightUnit(), leadingNumber(Ttakasa->text()));
    const double denominator = scaleDenominator(height, chartState.page.heightMm);
    writeNumberText(*Tscale, std::isfinite(denominator) && denominator > 0
                                 ? QString::number(std::llround(denominator))
                                 : QString());
}

void axisinput::scaleLeft()
{
    // Taken only when it holds another text than the one shown for the
    // height, so passing through the field changes nothing.
    const double denominator = leadingNumber(Tscale->text());
    if (!(denominator > 0) || !std::isfinite(denominator)) {
        showScale();
        return;
    }
    const PageMetrics& page = chartState.page;
    entryHeightDeg = heightForScale(denominator, page.heightMm);
    entryWidthDeg = pageWidthFor(entryHeightDeg, page.heightMm, page.widthMm);
    // The field keeps the scale as typed, not as the rounded height gives it.
    m_settingScale = true;
    m_range->showRange();
    m_settingScale = false;
}

axisinput::~axisinput()
{
    dropFocusHandlers(*this);
}

void axisinput::activated()
{
    const LatitudeEntry lat = latitudeEntry(chartState.originLat);
    writeNumberText(*Tlat, coordinateText(lat.degrees));
    (lat.north ? Onorth : Osouth)->setChecked(true);
    // The latitude as shown, rounded to four decimals.
    entryLat = leadingNumber(Tlat->text());

    const LongitudeEntry lon = longitudeEntry(chartState.originLon);
    writeNumberText(*Tlon, coordinateText(lon.degrees));
    (lon.east ? Oeast : Owest)->setChecked(true);
    entryLon = leadingNumber(Tlon->text());

    // A range the page has not given its width yet gets it now.
    pageMetrics();
    entryHeightDeg = chartState.heightDeg;
    entryWidthDeg = chartState.widthDeg;
    m_range->showRange();
    // The focus may have come back to a field before its text was rewritten.
    reselectFocusedField(*this);
}

void axisinput::latitudeLeft()
{
    entryLat = limitedLatitude(leadingNumber(Tlat->text()));
    writeNumberText(*Tlat, coordinateText(entryLat));
    // The width in chart units stays; its number in degrees of longitude
    // follows the new latitude, written here in the coordinate form.
    if (Ohabadeg->isChecked())
        writeNumberText(*Thaba, coordinateText(widthIn(RangeUnit::Deg, entryWidthDeg, entryLat)));
}

void axisinput::longitudeLeft()
{
    entryLon = limitedLongitude(leadingNumber(Tlon->text()));
    writeNumberText(*Tlon, coordinateText(entryLon));
}

void axisinput::confirm()
{
    // Return presses OK with the focus still in a field: it takes its number
    // first, as leaving it would.
    takeEnteredNumbers(*this);
    const double lat = originLatitude({entryLat, Onorth->isChecked()});
    const double lon = originLongitude({entryLon, Oeast->isChecked()});

    chartState.heightDeg = entryHeightDeg;
    chartState.widthDeg = entryWidthDeg;
    fitRangeToPage(chartState.heightDeg, chartState.widthDeg);

    // The table is built once per origin: an origin confirmed again unchanged
    // only takes the range.
    if (lat != chartState.originLat || lon != chartState.originLon || chartState.tableStale)
        confirmOrigin(*this, lat, lon);
    chartState.confirmedEntry = {true, chartState.originLat, chartState.originLon,
                                 chartState.heightDeg, chartState.widthDeg};
    hide();
}
