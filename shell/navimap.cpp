/*
 * Builds the row of buttons, wires them to the windows and chart commands they open, and makes
 * closing the bar save the settings and unload the other windows first. Display and Print start
 * disabled and are opened through enableDrawingButtons. While a DrawingButtonsLock lives, five of
 * the buttons are disabled; its end gives them back their earlier states.
 */
#include "shell/navimap.h"

#include "entry/axisinput.h"
#include "entry/setting.h"
#include "navdata/filedialog.h"
#include "render/chartcommands.h"
#include "render/routebox.h"
#include "settings/optionbox.h"
#include "shell/formcontrols.h"
#include "shell/lifecycle.h"
#include "shell/twips.h"
#include "shell/windowregistry.h"

#include <QCloseEvent>

namespace {

QPushButton* makeButton(QWidget& bar, const char* name, const QString& caption, double left,
                        double width)
{
    return makeCommandButton(bar, name, caption, {left, 0, width, 375});
}

} // namespace

navimap::navimap()
    : Caxisinput(makeButton(*this, "Caxisinput", QStringLiteral("Coordinate"), 0, 975))
    , cfile(makeButton(*this, "cfile", QStringLiteral("File"), 960, 975))
    , Csetting(makeButton(*this, "Csetting", QStringLiteral("Setting"), 1920, 975))
    , Cdrawdisplay(makeButton(*this, "Cdrawdisplay", QStringLiteral("Display"), 2880, 975))
    , Cdrawprinter(makeButton(*this, "Cdrawprinter", QStringLiteral("Print"), 3840, 975))
    , Croute(makeButton(*this, "Croute", QStringLiteral("Route"), 4800, 975))
    , Coption(makeButton(*this, "Coption", QStringLiteral("Option"), 5760, 855))
    , Command1(makeButton(*this, "Command1", QStringLiteral("Close"), 6600, 855))
{
    setWindowTitle(QStringLiteral("Kartovo"));
    useFormFont(*this);
    // The last button ends at 6600 + 855 = 7455, so the client area just holds the row: 497 by 25
    // pixels at 96 DPI. Neighbouring buttons overlap by 15 twips.
    setFixedSize(twipsToPixels(7455), twipsToPixels(375));
    moveWindowTwips(*this, 1050, 945);

    Cdrawdisplay->setEnabled(false);
    Cdrawprinter->setEnabled(false);

    // The leading :: is needed: inside this class plain window would find QWidget::window()
    // instead of the registry's template.
    connect(Caxisinput, &QPushButton::clicked, this, [] { showWindow(::window<axisinput>()); });
    connect(cfile, &QPushButton::clicked, this, [] { showWindow(::window<Filedialog>()); });
    connect(Csetting, &QPushButton::clicked, this, [] { showWindow(::window<setting>()); });
    connect(Cdrawdisplay, &QPushButton::clicked, this, [] { displayCommand(); });
    connect(Cdrawprinter, &QPushButton::clicked, this, [] { printChart(); });
    connect(Croute, &QPushButton::clicked, this, [] { showWindow(::window<routebox>()); });
    connect(Coption, &QPushButton::clicked, this, [] { showWindow(::window<optionbox>()); });
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
}

// Once shutDown() has succeeded the flag stays set, so a further close event is accepted without
// saving and unloading again.
void navimap::closeEvent(QCloseEvent* event)
{
    if (!m_shutDown) {
        m_shutDown = true;
        if (!shutDown()) {
            // The user cancelled at the settings' question: the program
            // goes on.
            m_shutDown = false;
            event->ignore();
            return;
        }
    }
    event->accept();
}

// Each state is read before the button is disabled, so a Print button that was disabled stays so
// afterwards. The pointers are plain ones: the bar must outlive the lock.
DrawingButtonsLock::DrawingButtonsLock(navimap& bar)
    : m_buttons{bar.Caxisinput, bar.cfile, bar.Csetting, bar.Cdrawdisplay, bar.Cdrawprinter}
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        m_enabled[i] = m_buttons[i]->isEnabled();
        m_buttons[i]->setEnabled(false);
    }
}

DrawingButtonsLock::~DrawingButtonsLock()
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setEnabled(m_enabled[i]);
}

void enableDrawingButtons()
{
    navimap& bar = window<navimap>();
    bar.Cdrawdisplay->setEnabled(true);
    bar.Cdrawprinter->setEnabled(true);
}
