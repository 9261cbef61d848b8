/*
 * Collects the live settings from the windows and chartState and passes them as plain values to
 * the drawing functions. The wrappers at the end share their names with the functions they call
 * and differ only in their parameters. Since each reader asks its window anew, a changed box or
 * pick takes effect at the next drawing without any notification.
 */
#include "render/drawsettings.h"

#include "entry/setting.h"
#include "navdata/picklist.h"
#include "render/graticule.h"
#include "render/navmathlibrary.h"
#include "render/projectiontable.h"
#include "shell/chartstate.h"
#include "shell/checkboxvalue.h"
#include "shell/windowregistry.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

bool ticked(const QCheckBox& box)
{
    // Only the value 1 counts as ticked; whatever else checkBoxValue returns reads as off.
    return checkBoxValue(box) == 1;
}

// A pick-list window's picked entries, read where they stand.
class PickedEntries final : public NavaidSource
{
public:
    // Keeps a reference, so the window must outlive this object. Indexes go to the window as
    // given, without a range check here.
    explicit PickedEntries(const PickListWindow& window)
        : m_window(window)
    {}
    int count() const override { return m_window.pickedCount(); }
    QString label(int i) const override { return m_window.pickedLabel(i); }
    QString latText(int i) const override { return m_window.pickedLatText(i); }
    QString lonText(int i) const override { return m_window.pickedLonText(i); }

private:
    const PickListWindow& m_window;
};

} // namespace

OriginPosition originPositionSetting()
{
    const setting& window = ::window<setting>();
    // Pairs each button with its position, so a new position needs just one more row.
    const std::pair<const QRadioButton*, OriginPosition> buttons[] = {
        {window.olefttop, OriginPosition::LeftTop},      {window.otop, OriginPosition::Top},
        {window.orighttop, OriginPosition::RightTop},    {window.oleft, OriginPosition::Left},
        {window.ocenter, OriginPosition::Center},        {window.oright, OriginPosition::Right},
        {window.oleftbtm, OriginPosition::LeftBottom},   {window.obtm, OriginPosition::Bottom},
        {window.orightbtm, OriginPosition::RightBottom},
    };
    for (const auto& [button, position] : buttons)
        if (button->isChecked())
            return position;
    // Reached when no button is checked; the origin then sits in the centre.
    return OriginPosition::Center;
}

EdgeLabels edgeLabelSettings()
{
    const setting& window = ::window<setting>();
    // Passed by position as top, left, right, bottom; this order has to match what EdgeLabels
    // expects.
    return {ticked(*window.Cktop), ticked(*window.Ckleft), ticked(*window.Ckright),
            ticked(*window.Ckbottom)};
}

bool scaleBarSetting()
{
    return ticked(*::window<setting>().Ckscale);
}

std::array<NavaidFormat, 3> navaidFormatSettings()
{
    const setting& window = ::window<setting>();
    // The order airport, VOR, NDB is relied on by drawNavaids, which picks the rows by index. The
    // texts go on as typed, without being parsed here.
    return {{
        {ticked(*window.ckapt), window.llapt->text(), window.laapt->text(), window.fsapt->text()},
        {ticked(*window.ckvor), window.llvor->text(), window.lavor->text(), window.fsvor->text()},
        {ticked(*window.ckndb), window.llndb->text(), window.landb->text(), window.fsndb->text()},
    }};
}

bool keepLabelsApartSetting()
{
    return ticked(*::window<setting>().ckapart);
}

ChartFrame computeFrame()
{
    // The three arguments select the other overload, so this is no recursion.
    return computeFrame(chartState.heightDeg, chartState.widthDeg, originPositionSetting());
}

std::vector<QRectF> drawGraticule(DrawingSurface& surface, const ChartFrame& frame)
{
    const GraticuleOptions options{chartState.gridStepDeg, chartState.auxDivision,
                                   edgeLabelSettings()};
    // The routine is looked up once for the whole drawing.
    return drawGraticule(surface, frame, options, projectionTable(), hanteiRoutine());
}

QFont drawNavaids(DrawingSurface& surface, const ChartFrame& frame, const ChartView& view,
                  std::span<const QRectF> valueBoxes, const QRectF& scaleBar)
{
    // The formats and the three readers below are named locals that live until the final call
    // returns, so kinds can refer to them during the drawing.
    const std::array<NavaidFormat, 3> formats = navaidFormatSettings();
    const PickedEntries airports(::window<airportlist>());
    const PickedEntries vors(::window<vorlist>());
    const PickedEntries ndbs(::window<ndblist>());
    // Each list must meet the format of its own kind: index 0 airports, 1 VORs, 2 NDBs.
    const std::array<NavaidKindDrawing, 3> kinds{NavaidKindDrawing{airports, formats[0]},
                                                 NavaidKindDrawing{vors, formats[1]},
                                                 NavaidKindDrawing{ndbs, formats[2]}};
    return drawNavaids(surface, frame, view, kinds,
                       LabelSpacing{keepLabelsApartSetting(), valueBoxes, scaleBar});
}
