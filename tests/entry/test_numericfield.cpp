// Number fields of the entry windows: the key filters, the editing keys and
// pasting, selection of the whole text on focus, and which focus changes
// count.

#include "entry/axisinput.h"
#include "entry/numericfield.h"
#include "entry/setting.h"
#include "entrywindows.h"
#include "tests/shell/fakedialogs.h"

#include <QAccessible>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <array>
#include <functional>
#include <memory>

class NumericFieldTest : public QObject
{
    Q_OBJECT

private:
    FakeDialogs m_dialogs;

    // A field outside the two windows, for the digits-only filter of the
    // import window's fields.
    std::unique_ptr<QWidget> m_digitsWindow;
    QLineEdit* m_digits = nullptr;

    QLineEdit* shownField(const QString& windowName, const QString& name)
    {
        QWidget* w = nullptr;
        if (windowName == QLatin1String("axisinput"))
            w = &window<axisinput>();
        else if (windowName == QLatin1String("setting"))
            w = &window<setting>();
        else
            w = m_digitsWindow.get();
        if (!showActive(*w))
            qFatal("window %s did not become active", qPrintable(windowName));
        return w->findChild<QLineEdit*>(name);
    }

    enum class ControlForm
    {
        Character, // a real keyboard: the control character
        Synthetic, // QTest's own key click
        NoText,    // a platform that sends no text with it
    };

    static void controlKey(QLineEdit& field, Qt::Key key, ControlForm form,
                           Qt::KeyboardModifiers extra = {})
    {
        const Qt::KeyboardModifiers modifiers = Qt::ControlModifier | extra;
        if (form == ControlForm::Synthetic) {
            QTest::keyClick(&field, key, modifiers);
            return;
        }
        const QString text = form == ControlForm::Character
                                 ? QString(QChar(char16_t(key - Qt::Key_A + 1)))
                                 : QString();
        // Shortcuts are looked up before the key reaches the field, as the
        // platform does with a real key.
        QKeyEvent shortcut(QEvent::ShortcutOverride, key, modifiers, text);
        QApplication::sendEvent(&field, &shortcut);
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(&field, &press);
        QApplication::sendEvent(&field, &release);
    }

private slots:
    void initTestCase()
    {
        ActivationDispatcher::instance().install();
        m_digitsWindow = std::make_unique<QWidget>();
        m_digitsWindow->setObjectName(QStringLiteral("digits"));
        auto* layout = new QVBoxLayout(m_digitsWindow.get());
        m_digits = new QLineEdit(QStringLiteral("1"));
        m_digits->setObjectName(QStringLiteral("Tidopos"));
        layout->addWidget(m_digits);
        layout->addWidget(new QLineEdit);
        makeNumericField(*m_digits, KeyFilter::Digits);
    }
    void cleanupTestCase()
    {
        unloadEverything();
        m_digitsWindow.reset();
    }
    void init() { freshStart(); }

    void keyFilterLetsOnlyNumberCharactersThrough_data()
    {
        QTest::addColumn<QString>("windowName");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("decimal latitude") << "axisinput"
                                          << "Tlat"
                                          << "a1,2 3-4.5"
                                          << "1234.5";
        QTest::newRow("decimal height") << "axisinput"
                                        << "Ttakasa"
                                        << "x9.9.9E"
                                        << "9.9.9";
        QTest::newRow("decimal width in settings") << "setting"
                                                   << "Thaba"
                                                   << "-2+5"
                                                   << "25";
        QTest::newRow("decimal font size") << "setting"
                                           << "fsapt"
                                           << "-6pt"
                                           << "6";
        QTest::newRow("signed angle") << "setting"
                                      << "laapt"
                                      << "-1-2e"
                                      << "-1-2";
        QTest::newRow("signed angle, blank and comma") << "setting"
                                                       << "landb"
                                                       << "- 4,5"
                                                       << "-45";
        QTest::newRow("digits only") << "digits"
                                     << "Tidopos"
                                     << "1.2-3a"
                                     << "123";
    }

    void keyFilterLetsOnlyNumberCharactersThrough()
    {
        QFETCH(QString, windowName);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QLineEdit* edit = shownField(windowName, field);
        QVERIFY(edit);
        typeInto(*edit, typed);
        QCOMPARE(edit->text(), shown);
    }

    void keysWithoutCharacterPass()
    {
        QLineEdit* edit = shownField(QStringLiteral("setting"), QStringLiteral("llapt"));
        typeInto(*edit, QStringLiteral("1234"));
        QTest::keyClick(edit, Qt::Key_Left);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QStringLiteral("124"));
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClick(edit, Qt::Key_Delete);
        QCOMPARE(edit->text(), QStringLiteral("24"));
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QStringLiteral("2"));
    }

    // Text dragged onto a field enters it only when the key filter would let
    // every character through, as typing it would.
    void droppedTextFollowsTheKeyFilter_data()
    {
        QTest::addColumn<QString>("windowName");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("decimal, a number") << "axisinput"
                                           << "Tlat"
                                           << "35.5" << true;
        QTest::newRow("decimal, a letter") << "axisinput"
                                           << "Tlat"
                                           << "35.5N" << false;
        QTest::newRow("decimal, a minus sign") << "setting"
                                               << "Ttakasa"
                                               << "-3" << false;
        QTest::newRow("signed, a minus sign") << "setting"
                                              << "laapt"
                                              << "-45" << true;
        QTest::newRow("signed, a blank") << "setting"
                                         << "landb"
                                         << "- 45" << false;
        QTest::newRow("digits, a point") << "digits"
                                         << "Tidopos"
                                         << "1.5" << false;
        QTest::newRow("digits, a line end") << "digits"
                                            << "Tidopos"
                                            << "15\n"
                                            << false;
        QTest::newRow("digits, a backspace character") << "digits"
                                                       << "Tidopos"
                                                       << "1\b5" << false;
        QTest::newRow("digits") << "digits"
                                << "Tidopos"
                                << "15" << true;
    }

    void droppedTextFollowsTheKeyFilter()
    {
        QFETCH(QString, windowName);
        QFETCH(QString, field);
        QFETCH(QString, dropped);
        QFETCH(bool, accepted);
        QLineEdit* edit = shownField(windowName, field);
        QVERIFY(edit);
        writeNumberText(*edit, QString());
        QMimeData data;
        data.setText(dropped);
        const QPoint at(2, edit->height() / 2);

        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(edit, &enter);
        QCOMPARE(enter.isAccepted(), accepted);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(edit, &move);
        QCOMPARE(move.isAccepted(), accepted);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(edit, &drop);
        QCOMPARE(edit->text(), accepted ? dropped : QString());
    }

    // A number dropped on a field without the focus is taken at once: no
    // leaving of the field would come to take it before OK.
    void droppedOnAFieldWithoutTheFocusIsTaken()
    {
        axisinput& w = shownActive<axisinput>();
        w.Onorth->setFocus();
        writeNumberText(*w.Ttakasa, QString());
        QMimeData data;
        data.setText(QStringLiteral("120"));
        const QPoint at(2, w.Ttakasa->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(w.Ttakasa, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(w.Ttakasa, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(w.Ttakasa, &drop);
        QVERIFY(!w.Ttakasa->hasFocus());
        QCOMPARE(w.Ttakasa->text(), QStringLiteral(" 120"));
        w.cchange->click();
        QCOMPARE(chartState.heightDeg, 120.0);
    }

    // The desktop's editing keys work from a keyboard (control characters)
    // and from synthetic input alike; any other Control letter still types
    // nothing.
    void editingKeysWork_data()
    {
        QTest::addColumn<int>("form");
        QTest::newRow("from a keyboard") << int(ControlForm::Character);
        QTest::newRow("from synthetic input") << int(ControlForm::Synthetic);
        QTest::newRow("without text") << int(ControlForm::NoText);
    }

    void editingKeysWork()
    {
        QFETCH(int, form);
        const auto key = [form](QLineEdit& field, Qt::Key k, Qt::KeyboardModifiers extra = {}) {
            controlKey(field, k, ControlForm(form), extra);
        };
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(QStringLiteral("77"));
        QLineEdit* edit = shownField(QStringLiteral("axisinput"), QStringLiteral("Tlon"));
        typeInto(*edit, QStringLiteral("12"));

        key(*edit, Qt::Key_A);
        QCOMPARE(edit->selectedText(), QStringLiteral("12"));
        key(*edit, Qt::Key_C);
        QCOMPARE(clipboard->text(), QStringLiteral("12"));
        key(*edit, Qt::Key_X);
        QCOMPARE(edit->text(), QString());
        key(*edit, Qt::Key_Z);
        QCOMPARE(edit->text(), QStringLiteral("12"));
        key(*edit, Qt::Key_Z, Qt::ShiftModifier);
        QCOMPARE(edit->text(), QString());
        clipboard->setText(QStringLiteral("35.5"));
        key(*edit, Qt::Key_V);
        QCOMPARE(edit->text(), QStringLiteral("35.5"));

        key(*edit, Qt::Key_D);
        key(*edit, Qt::Key_B);
        QCOMPARE(edit->text(), QStringLiteral("35.5"));
    }

    // Pasting, by Ctrl+V, Shift+Insert or the context menu (its action calls
    // paste()), puts a text in only when the key filter would let every
    // character of it through; otherwise the field stays as it was. The rows
    // are those of dropping.
    void pastedTextFollowsTheKeyFilter_data() { droppedTextFollowsTheKeyFilter_data(); }

    void pastedTextFollowsTheKeyFilter()
    {
        QFETCH(QString, windowName);
        QFETCH(QString, field);
        QFETCH(QString, dropped);
        QFETCH(bool, accepted);
        const QString pasted = dropped;
        QLineEdit* edit = shownField(windowName, field);
        QVERIFY(edit);
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(pasted);
        const std::array<std::function<void()>, 3> ways = {
            [edit] { QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier); },
            [edit] { QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier); },
            [edit] { edit->paste(); },
        };
        for (const auto& paste : ways) {
            // What the program wrote stands around the insertion: its blank
            // does not make the pasting fail.
            writeNumberText(*edit, QStringLiteral(" 7"));
            edit->setFocus(Qt::TabFocusReason);
            edit->setCursorPosition(2);
            paste();
            QCOMPARE(edit->text(), accepted ? QStringLiteral(" 7") + pasted : QStringLiteral(" 7"));
        }
    }
    // A text an assistive tool sets (as AT-SPI's setTextContents does,
    // through the field's accessible text interface) is the field's as much
    // as a typed one: what the field shows is what OK and the drawing take.
    void fieldTakesWhatAToolSets_data()
    {
        QTest::addColumn<QString>("windowName");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("coordinate height") << "axisinput"
                                           << "Ttakasa"
                                           << "120"
                                           << " 120"
                                           << "height" << 120.0;
        QTest::newRow("coordinate latitude") << "axisinput"
                                             << "Tlat"
                                             << "95"
                                             << "90.0"
                                             << "latitude" << 90.0;
        QTest::newRow("coordinate longitude") << "axisinput"
                                              << "Tlon"
                                              << "200"
                                              << "180.0"
                                              << "longitude" << 180.0;
        QTest::newRow("draw-settings height") << "setting"
                                              << "Ttakasa"
                                              << "120"
                                              << " 120"
                                              << "height" << 120.0;
        QTest::newRow("leader angle") << "setting"
                                      << "laapt"
                                      << "120"
                                      << "90"
                                      << "none" << 0.0;
    }

    void fieldTakesWhatAToolSets()
    {
        QFETCH(QString, windowName);
        QFETCH(QString, field);
        QFETCH(QString, set);
        QFETCH(QString, shown);
        QFETCH(QString, value);
        QFETCH(double, expected);
        QLineEdit* edit = shownField(windowName, field);
        QVERIFY(edit);
        // The tool works without the focus: another control has it.
        window<axisinput>().Onorth->setFocus();
        window<setting>().Command1->setFocus();
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(iface && iface->editableTextInterface() && iface->textInterface());
        iface->editableTextInterface()->replaceText(0, iface->textInterface()->characterCount(),
                                                    set);
        QCOMPARE(edit->text(), shown);
        if (windowName == QLatin1String("axisinput"))
            window<axisinput>().cchange->click();
        if (value == QLatin1String("height"))
            QCOMPARE(chartState.heightDeg, expected);
        else if (value == QLatin1String("latitude"))
            QCOMPARE(chartState.originLat, expected);
        else if (value == QLatin1String("longitude"))
            QCOMPARE(chartState.originLon, expected);
    }

    // Only a text other than the one the program wrote is taken: focus
    // passing through a field, or an edit undone by hand, keeps the held
    // height to the last bit although the field shows it rounded.
    void onlyANewTextIsTaken()
    {
        chartState.heightDeg = 10.0 / 3;
        axisinput& w = shownActive<axisinput>();
        w.Ttakasa->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.Ttakasa, Qt::Key_Tab);
        QCOMPARE(w.entryHeightDeg, 10.0 / 3);
        w.Ttakasa->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.Ttakasa, Qt::Key_End);
        QTest::keyClick(w.Ttakasa, Qt::Key_Backspace);
        QTest::keyClick(w.Ttakasa, Qt::Key_3);
        QVERIFY(w.Ttakasa->isModified());
        QTest::keyClick(w.Ttakasa, Qt::Key_Tab);
        QCOMPARE(w.entryHeightDeg, 10.0 / 3);
        typeInto(*w.Ttakasa, QStringLiteral("4"));
        QTest::keyClick(w.Ttakasa, Qt::Key_Tab);
        QCOMPARE(w.entryHeightDeg, 4.0);
    }

    // Return presses OK with the number just typed taken; Escape presses
    // Cancel.
    void returnAndEscapeInTheCoordinateWindow()
    {
        axisinput& w = shownActive<axisinput>();
        typeInto(*w.Ttakasa, QStringLiteral("20"));
        QTest::keyClick(w.Ttakasa, Qt::Key_Return);
        QVERIFY(w.isHidden());
        QCOMPARE(chartState.heightDeg, 20.0);
        QVERIFY(window<navimap>().Cdrawdisplay->isEnabled());

        QVERIFY(showActive(w));
        typeInto(*w.Tlat, QStringLiteral("45"));
        QTest::keyClick(w.Tlat, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(w.isHidden());
        QCOMPARE(chartState.originLat, 45.0);

        QVERIFY(showActive(w));
        typeInto(*w.Ttakasa, QStringLiteral("30"));
        QTest::keyClick(w.Ttakasa, Qt::Key_Escape);
        QVERIFY(w.isHidden());
        QCOMPARE(chartState.heightDeg, 20.0);
    }

    void focusByTabSelectsTheWholeText()
    {
        axisinput& w = window<axisinput>();
        QVERIFY(showActive(w));
        w.Tlat->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.Tlat, Qt::Key_Tab);
        QVERIFY(w.Tlon->hasFocus());
        QCOMPARE(w.Tlon->selectedText(), QStringLiteral("0.0"));
        QTest::keyClicks(w.Tlon, QStringLiteral("5"));
        QCOMPARE(w.Tlon->text(), QStringLiteral("5"));
    }

    void focusByMouseSelectsTheWholeText()
    {
        setting& w = window<setting>();
        QVERIFY(showActive(w));
        clickOn(*w.Thaba);
        QVERIFY(w.Thaba->hasFocus());
        QCOMPARE(w.Thaba->selectedText(), w.Thaba->text());
        QTest::keyClicks(w.Thaba, QStringLiteral("5"));
        QCOMPARE(w.Thaba->text(), QStringLiteral("5"));

        // A click into the field that has the focus already places the cursor.
        w.Thaba->selectAll();
        clickOn(*w.Thaba);
        QVERIFY(!w.Thaba->hasSelectedText());
    }

    // A number the program writes shows from its first character, however
    // it comes: the window's activation, a unit button, the field next to
    // one the user left, a restored setting. What the user types keeps its
    // cursor where the typing put it until the field is left.
    void numberWrittenByTheProgramShowsFromItsStart()
    {
        setting& w = window<setting>();
        QVERIFY(showActive(w));
        QVERIFY(w.Thaba->text().startsWith(QStringLiteral(" 6.8592057761732")));
        QCOMPARE(w.Thaba->cursorPosition(), 0);

        clickOn(*w.Ohabakm);
        QVERIFY(w.Thaba->text().startsWith(QStringLiteral(" 762.05776173285")));
        QCOMPARE(w.Thaba->cursorPosition(), 0);

        typeInto(*w.Ttakasa, QStringLiteral("12.5"));
        QCOMPARE(w.Ttakasa->cursorPosition(), 4);
        clickOn(*w.Thaba);
        QCOMPARE(w.Ttakasa->text(), QStringLiteral(" 12.5"));
        QCOMPARE(w.Ttakasa->cursorPosition(), 0);

        // The field that has the focus shows its whole text selected, from
        // its start.
        QVERIFY(w.Thaba->hasFocus());
        QCOMPARE(w.Thaba->selectedText(), w.Thaba->text());
        QCOMPARE(w.Thaba->cursorPosition(), 0);

        // Passing on with Tab, to the unit button that writes the same
        // number again.
        QTest::keyClick(w.Thaba, Qt::Key_Tab);
        QVERIFY(w.Ohabakm->hasFocus());
        QCOMPARE(w.Thaba->cursorPosition(), 0);

        w.llapt->setText(QStringLiteral("123456789012345678901234567890"));
        QCOMPARE(w.llapt->cursorPosition(), 0);
        typeInto(*w.llapt, QStringLiteral("12345678901234567890"));
        QCOMPARE(w.llapt->cursorPosition(), 20);
        clickOn(*w.fsapt);
        QCOMPARE(w.llapt->cursorPosition(), 0);
    }

    // A context menu takes the focus for a moment only: its opening is no
    // LostFocus, so the typed height is not taken then.
    void contextMenuFocusChangeDoesNotCount()
    {
        setting& w = window<setting>();
        QVERIFY(showActive(w));
        typeInto(*w.Ttakasa, QStringLiteral("30"));
        QFocusEvent popupOut(QEvent::FocusOut, Qt::PopupFocusReason);
        QApplication::sendEvent(w.Ttakasa, &popupOut);
        QCOMPARE(chartState.heightDeg, 10.0);
        clickOn(*w.Thaba);
        QCOMPARE(chartState.heightDeg, 30.0);
    }
};

QTEST_MAIN(NumericFieldTest)
#include "test_numericfield.moc"
