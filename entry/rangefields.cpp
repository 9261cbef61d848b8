#include "entry/rangefields.h"

#include "entry/focusevents.h"
#include "entry/numericfield.h"
#include "numtext/numtext.h"
#include "shell/chartstate.h"
#include "shell/printer.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

RangeUnit unitOf(const QRadioButton* km, const QRadioButton* nm)
{
    if (km->isChecked())
        return RangeUnit::Km;
    if (nm->isChecked())
        return RangeUnit::Nm;
    return RangeUnit::Deg;
}

// The number typed into a range field; nothing, zero or less becomes 1, so the
// range is never empty. The field shows what was taken.
double takeTyped(QLineEdit& field)
{
    const double typed = takenRangeNumber(leadingNumber(field.text()));
    writeNumberText(field, plainNumberText(typed));
    return typed;
}

} // namespace

void fitRangeToPage(double& height, double& width)
{
    const PageMetrics& page = readPageMetrics();
    fitRangeToPage(height, width, page.heightMm, page.widthMm);
}

RangeFields::RangeFields(const Controls& controls, double& heldHeight, double& heldWidth,
                         std::function<double()> referenceLat)
    : m_controls(controls)
    , m_height(heldHeight)
    , m_width(heldWidth)
    , m_referenceLat(std::move(referenceLat))
{
    onNumberEntered(*controls.Ttakasa, [this] { heightEntered(); });
    onNumberEntered(*controls.Thaba, [this] { widthEntered(); });

    // A unit button rewrites its field in its own unit the moment it gets the
    // focus; a click gives it the focus before it is selected, and the field
    // left for it has already taken the typed value in the old unit.
    const auto showHeightIn = [this](RangeUnit unit) {
        return [this, unit] { writeNumberText(*m_controls.Ttakasa, heightText(unit)); };
    };
    const auto showWidthIn = [this](RangeUnit unit) {
        return [this, unit] { writeNumberText(*m_controls.Thaba, widthText(unit)); };
    };
    onGotFocus(*controls.Otakasadeg, showHeightIn(RangeUnit::Deg));
    onGotFocus(*controls.Otakasakm, showHeightIn(RangeUnit::Km));
    onGotFocus(*controls.Otakasanm, showHeightIn(RangeUnit::Nm));
    onGotFocus(*controls.Ohabadeg, showWidthIn(RangeUnit::Deg));
    onGotFocus(*controls.Ohabakm, showWidthIn(RangeUnit::Km));
    onGotFocus(*controls.Ohabanm, showWidthIn(RangeUnit::Nm));

    // A button can have the focus without becoming selected (the mouse
    // pressed on it and released elsewhere): once it lets the focus go
    // unselected, its field shows the selected unit again, so that the
    // number on display is always the one a leaving of the field would read.
    for (QRadioButton* button : {controls.Otakasadeg, controls.Otakasakm, controls.Otakasanm})
        onLostFocus(*button, [this, button] {
            if (!button->isChecked())
                writeNumberText(*m_controls.Ttakasa, heightText(heightUnit()));
        });
    for (QRadioButton* button : {controls.Ohabadeg, controls.Ohabakm, controls.Ohabanm})
        onLostFocus(*button, [this, button] {
            if (!button->isChecked())
                writeNumberText(*m_controls.Thaba, widthText(widthUnit()));
        });
}

void RangeFields::showRange()
{
    // A range the page has not given its width yet gets it now.
    pageMetrics();
    writeNumberText(*m_controls.Ttakasa, heightText(heightUnit()));
    writeNumberText(*m_controls.Thaba, widthText(widthUnit()));
}

RangeUnit RangeFields::heightUnit() const
{
    return unitOf(m_controls.Otakasakm, m_controls.Otakasanm);
}

RangeUnit RangeFields::widthUnit() const
{
    return unitOf(m_controls.Ohabakm, m_controls.Ohabanm);
}

// A field takes its number only when its text is not the one the program
// wrote: focus that passes through a field keeps the held values to the
// last bit (the number shown may be rounded).
void RangeFields::heightEntered()
{
    m_height = heightFrom(heightUnit(), takeTyped(*m_controls.Ttakasa));
    const PageMetrics& page = readPageMetrics();
    m_width = pageWidthFor(m_height, page.heightMm, page.widthMm);
    writeNumberText(*m_controls.Thaba, widthText(widthUnit()));
}

void RangeFields::widthEntered()
{
    m_width = widthFrom(widthUnit(), takeTyped(*m_controls.Thaba), m_referenceLat());
    const PageMetrics& page = readPageMetrics();
    m_height = pageHeightFor(m_width, page.heightMm, page.widthMm);
    writeNumberText(*m_controls.Ttakasa, heightText(heightUnit()));
}

QString RangeFields::heightText(RangeUnit unit) const
{
    return plainNumberText(heightIn(unit, m_height));
}

QString RangeFields::widthText(RangeUnit unit) const
{
    return plainNumberText(widthIn(unit, m_width, m_referenceLat()));
}

UnitButtons makeUnitFrame(QWidget& parent, TwipsRect place, const char* degName, const char* kmName,
                          const char* nmName)
{
    // Inside a 975 x 975 frame the buttons stand one under the other.
    const auto row = [](int i) { return TwipsRect{120, 240.0 + 240 * i, 735, 255}; };
    QGroupBox* frame = makeFrame(parent, QStringLiteral("Unit"), place);
    auto* group = new QButtonGroup(frame);
    const UnitButtons buttons{
        makeOptionButton(*frame, *group, degName, QStringLiteral("DEG"), row(0)),
        makeOptionButton(*frame, *group, kmName, QStringLiteral("Km"), row(1)),
        makeOptionButton(*frame, *group, nmName, QStringLiteral("NM"), row(2))};
    buttons.deg->setChecked(true);
    return buttons;
}

void nameUnitFrames(const UnitButtons& heightUnits, const UnitButtons& widthUnits)
{
    heightUnits.deg->parentWidget()->setAccessibleName(QStringLiteral("Height unit"));
    widthUnits.deg->parentWidget()->setAccessibleName(QStringLiteral("Width unit"));
}
