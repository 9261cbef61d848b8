#include "shell/lifecycle.h"

#include "entry/axisinput.h"
#include "entry/setting.h"
#include "numtext/numtext.h"
#include "render/navmathlibrary.h"
#include "settings/settings.h"
#include "shell/chartstate.h"
#include "shell/dialogs.h"
#include "shell/navimap.h"
#include "shell/originconfirm.h"
#include "shell/printer.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

// The number in a field of the coordinate window. A window not loaded yet
// would come up holding `initial`, so start-up does not load it for that:
// it stays unloaded until it is shown or the settings load refers to it.
double coordinateField(QLineEdit* axisinput::*field, const char* initial)
{
    return leadingNumber(isLoaded<axisinput>() ? (window<axisinput>().*field)->text()
                                               : QString::fromLatin1(initial));
}

// The height the range had before the settings load, and whether the load
// put the range back; the width follows from the page unless it did. And
// whether it put an origin back, which is confirmed with the page.
struct RangeBeforeLoad
{
    double heightDeg;
    bool restored;
    bool originRestored;
};

// Everything of start-up but the measure of the page. The width of the
// range depends on the page only where the settings load does not put the
// range back; it is set at the page's first measure, whoever asks for it
// first (a drawing, a range conversion, the save) or, when nobody does, right
// after the bar is on the screen.
RangeBeforeLoad startUpWithoutPage()
{
    // The navigation-math library is loaded at its first use, after this; a
    // library or routine it lacks is reported in a message box.
    setNavMathFailureReport([](const QString& message) {
        dialogs().message(nullptr, message, QStringLiteral("Kartovo"));
    });

    // The coordinate window's initial texts; its North/East options are not
    // applied.
    chartState.originLat = coordinateField(&axisinput::Tlat, axisinput::INITIAL_LATITUDE);
    chartState.originLon = coordinateField(&axisinput::Tlon, axisinput::INITIAL_LONGITUDE);
    chartState.heightDeg = coordinateField(&axisinput::Ttakasa, axisinput::INITIAL_HEIGHT);
    chartState.tableStale = true;
    const double heightDeg = chartState.heightDeg;

    // The draw-settings window's initial interval and auxiliary lines,
    // unless the settings load puts others back.
    chartState.gridStepDeg = GRID_STEPS[setting::INITIAL_LINE_INTERVAL];
    chartState.auxDivision = AUX_DIVISIONS[setting::INITIAL_AUX_DIVISION];
    // May replace origin and range and select other buttons in the windows.
    loadSettings();
    // A restart carries on where the last run ended: the origin put back is
    // ready to be drawn. The bar comes up with Display and Print enabled;
    // the table is filled with the page, before any press is handled.
    const bool originRestored = settingsGroupLoaded(SettingsGroup::Origin);
    if (originRestored)
        enableDrawingButtons();

    // A draw-settings window loaded already shows what the chart draws.
    if (isLoaded<setting>()) {
        const setting& settings = window<setting>();
        chartState.gridStepDeg = settings.selectedGridStep();
        chartState.auxDivision = settings.selectedAuxDivision();
    }
    const RangeBeforeLoad range{heightDeg, settingsGroupLoaded(SettingsGroup::Range),
                                originRestored};
    // The width of the range on the page as the coordinate window's height
    // gives it, unless the settings load put the range back; and the origin
    // the load put back confirmed as OK confirms one, before any press is
    // handled.
    whenPageMeasured([range] {
        if (!range.restored)
            chartState.widthDeg =
                range.heightDeg * chartState.page.widthMm / chartState.page.heightMm;
        if (range.originRestored)
            confirmOrigin(window<navimap>(), chartState.originLat, chartState.originLon);
    });
    return range;
}

// Events that bring a window up on the screen. None of the program's own
// code that reads the page or the range runs on them.
bool bringsWindowUp(QEvent::Type type)
{
    switch (type) {
    case QEvent::Show:
    case QEvent::ShowToParent:
    case QEvent::Polish:
    case QEvent::PolishRequest:
    case QEvent::ChildAdded:
    case QEvent::ChildPolished:
    case QEvent::ChildRemoved:
    case QEvent::LayoutRequest:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::PlatformSurface:
    case QEvent::WinIdChange:
    case QEvent::Expose:
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
    case QEvent::Paint:
    case QEvent::CursorChange:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::ContentsRectChange:
    case QEvent::DynamicPropertyChange:
    case QEvent::WindowTitleChange:
    case QEvent::WindowIconChange:
    case QEvent::WindowStateChange:
    case QEvent::WindowActivate:
    case QEvent::ActivationChange:
    case QEvent::ApplicationActivate:
    case QEvent::ApplicationStateChange:
    case QEvent::FocusAboutToChange:
    case QEvent::FocusIn:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove:
        return true;
    default:
        return false;
    }
}

// Measures the page right after the bar's first paint, or before the first
// event that does not bring a window up, whichever comes first.
class PageAfterFirstPaint final : public QObject
{
public:
    explicit PageAfterFirstPaint(QWidget& bar)
        : QObject(qApp)
        , m_bar(&bar)
    {
        qApp->installEventFilter(this);
    }

    void measure()
    {
        if (m_measured)
            return;
        m_measured = true;
        qApp->removeEventFilter(this);
        pageMetrics(); // unless something asked for it first
        deleteLater();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_measured)
            return false;
        if (bringsWindowUp(event->type())) {
            if (event->type() == QEvent::Paint && watched == m_bar && !m_queued) {
                // Runs when the event loop takes its next event: after the
                // bar and its buttons are drawn and handed to the screen.
                m_queued = true;
                QMetaObject::invokeMethod(
                    this, [this] { measure(); }, Qt::QueuedConnection);
            }
            return false;
        }
        // The call queued above measures as it is delivered, after every
        // other filter has seen it.
        if (watched != this)
            measure();
        return false;
    }

private:
    QPointer<QWidget> m_bar;
    bool m_queued = false;
    bool m_measured = false;
};

// The measure still waiting for the bar; a new start-up drops it.
QPointer<PageAfterFirstPaint>& pendingPage()
{
    static QPointer<PageAfterFirstPaint> pending;
    return pending;
}

void dropPendingPage()
{
    delete pendingPage().data();
}

} // namespace

void startUp()
{
    dropPendingPage();
    startUpWithoutPage();
    readPageMetrics();
}

void startUpShowing(QWidget& bar)
{
    dropPendingPage();
    startUpWithoutPage();
    pendingPage() = new PageAfterFirstPaint(bar);
    bar.show();
}

bool shutDown()
{
    // The save measures the page itself where it is still waiting.
    dropPendingPage();
    // Before any window is unloaded: the save reads their controls.
    if (!saveSettings())
        return false;
    unloadWindows();
    return true;
}
