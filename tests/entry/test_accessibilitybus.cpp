// The coordinate window driven through the accessibility bus, as a dictation
// or automation tool drives it from its own process: the tool sets the
// height field's text with AT-SPI's SetTextContents and presses the buttons
// with DoAction, each a D-Bus call on the accessibility bus answered by Qt's
// own bridge in this program.
//
// Qt's bridge is there only when an accessibility bus is: the test runs
// under scripts/a11y-session (Xvfb, a D-Bus session and the AT-SPI bus).

#include "entry/axisinput.h"
#include "entrywindows.h"
#include "render/drawbox.h"
#include "tests/shell/fakedialogs.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>

namespace {

// The name under which Qt's bridge connects to the accessibility bus.
const QString BRIDGE_CONNECTION = QStringLiteral("a11y");

} // namespace

class AccessibilityBusTest : public QObject
{
    Q_OBJECT

private:
    FakeDialogs m_dialogs;
    // The tool's own connection to the accessibility bus.
    std::unique_ptr<QDBusConnection> m_tool;
    QString m_program;

    // The object path under which the bridge shows a control.
    static QString pathOf(QWidget& control)
    {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&control);
        return QStringLiteral("/org/a11y/atspi/accessible/")
               + QString::number(QAccessible::uniqueId(iface));
    }

    // A call of the tool, answered by this program's event loop, which runs
    // until the answer is in.
    QDBusMessage callOver(QWidget& control, const QString& interface, const QString& method,
                          const QVariantList& arguments)
    {
        QDBusMessage call =
            QDBusMessage::createMethodCall(m_program, pathOf(control), interface, method);
        call.setArguments(arguments);
        QDBusPendingCall pending = m_tool->asyncCall(call, 5000);
        const QDeadlineTimer deadline(6000);
        while (!pending.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        pending.waitForFinished();
        return pending.reply();
    }

    void setTextOver(QLineEdit& field, const QString& text)
    {
        const QDBusMessage reply = callOver(field, QStringLiteral("org.a11y.atspi.EditableText"),
                                            QStringLiteral("SetTextContents"), {text});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(reply.arguments().value(0).toBool(), true);
    }

    // What a screen reader reads of a field that gets the focus.
    QString textOver(QLineEdit& field)
    {
        const QDBusMessage reply = callOver(field, QStringLiteral("org.a11y.atspi.Text"),
                                            QStringLiteral("GetText"), {0, -1});
        return reply.arguments().value(0).toString();
    }

    // The button shows itself pressed for a moment and clicks after it.
    void pressOver(QPushButton& button)
    {
        const QDBusMessage reply = callOver(button, QStringLiteral("org.a11y.atspi.Action"),
                                            QStringLiteral("DoAction"), {0});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    }

private slots:
    void initTestCase()
    {
        // The bus answers Qt's question whether a reader is there once
        // events are handled.
        const QDeadlineTimer deadline(10000);
        while (!QAccessible::isActive() && !deadline.hasExpired())
            QTest::qWait(20);
        if (!QAccessible::isActive())
            QSKIP("Qt's accessibility is not active: no accessibility bus could be reached "
                  "(run under scripts/a11y-session)");
        QDBusConnection bridge(BRIDGE_CONNECTION);
        while (!bridge.isConnected() && !deadline.hasExpired()) {
            QTest::qWait(20);
            bridge = QDBusConnection(BRIDGE_CONNECTION);
        }
        QVERIFY2(bridge.isConnected(), "Qt's bridge is not on the accessibility bus");
        m_program = bridge.baseService();

        // Where the accessibility bus is, as a tool asks the session bus.
        const QDBusMessage address =
            QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
                QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
        QCOMPARE(address.type(), QDBusMessage::ReplyMessage);
        m_tool = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(
            address.arguments().value(0).toString(), QStringLiteral("tool")));
        QVERIFY(m_tool->isConnected());
        ActivationDispatcher::instance().install();
    }
    void cleanupTestCase()
    {
        m_tool.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("tool"));
        unloadEverything();
    }
    void init() { freshStart(); }

    // The height set by the tool, OK and Display pressed by it: the chart
    // is drawn at the height shown, not at the 10 degrees of the start.
    void heightSetByAToolIsDrawn()
    {
        axisinput& w = shownActive<axisinput>();
        w.Tlat->setFocus();
        setTextOver(*w.Ttakasa, QStringLiteral("120"));
        QCOMPARE(w.Ttakasa->text(), QStringLiteral(" 120"));
        pressOver(*w.cchange);
        QTRY_VERIFY(w.isHidden());
        QCOMPARE(chartState.heightDeg, 120.0);

        navimap& bar = window<navimap>();
        QVERIFY(bar.Cdrawdisplay->isEnabled());
        pressOver(*bar.Cdrawdisplay);
        QTRY_VERIFY(isLoaded<drawbox>() && !window<drawbox>().image().isNull());
        QCOMPARE(chartState.heightDeg, 120.0);
        QCOMPARE(chartState.widthDeg, 120.0 * 190 / 277);
    }

    // A reader that reads each field as the focus passes through it with
    // Tab changes nothing: the held height, which the field shows rounded,
    // stays to the last bit through OK.
    void passingThroughWithTabChangesNothing()
    {
        chartState.heightDeg = 10.0 / 3;
        chartState.widthDeg = chartState.heightDeg * 190 / 277;
        axisinput& w = shownActive<axisinput>();
        w.Tlat->setFocus(Qt::TabFocusReason);
        bool passedHeight = false;
        for (int step = 0; step < 20 && !w.cchange->hasFocus(); ++step) {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused);
            if (auto* field = qobject_cast<QLineEdit*>(focused)) {
                QCOMPARE(textOver(*field), field->text());
                passedHeight = passedHeight || field == w.Ttakasa;
            }
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        QVERIFY(passedHeight);
        QVERIFY(w.cchange->hasFocus());
        pressOver(*w.cchange);
        QTRY_VERIFY(w.isHidden());
        QCOMPARE(chartState.heightDeg, 10.0 / 3);
    }
};

QTEST_MAIN(AccessibilityBusTest)
#include "test_accessibilitybus.moc"
