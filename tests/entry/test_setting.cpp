// The draw-settings window: its controls as they start, the leader-angle
// limit, the grid options reaching the chart state, printer setup and Close;
// the 0/1/2 values of check boxes.

#include "entry/setting.h"
#include "entrywindows.h"
#include "shell/chartstate.h"
#include "shell/checkboxvalue.h"
#include "tests/shell/fakedialogs.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// Drives the draw-settings window with clicks and typed keys and checks that the shared chartState
// follows its controls. Buttons and text fields write to the model as they change, while leaving a
// field limits an angle, and leaving it or the window stores a typed range. Close then fits the
// range to the page. Since the tests share the window and chartState, each relies on init to
// restore the starting values.
class SettingTest : public QObject
{
    Q_OBJECT

private:
    // A member, so that it lives through the whole run; printerSetupOpensTheDialog reads its
    // count.
    FakeDialogs m_dialogs;

private slots:
    // Qt Test calls this once, before the first test, so the dispatcher is in place before a
    // window is shown.
    void initTestCase() { ActivationDispatcher::instance().install(); }
    void cleanupTestCase() { unloadEverything(); }
    // Qt Test runs this before each test and again before each data row, so a row does not inherit
    // what the row before it clicked or typed.
    void init() { freshStart(); }

    void controlsStartAsDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // Read only for buttons; a text field has no checked state, so its rows carry a plain
        // false.
        QTest::addColumn<bool>("set");
        QTest::newRow("printer setup") << "Command1"
                                       << "Printer setup" << false;
        QTest::newRow("close") << "cclose"
                               << "Close" << false;
        QTest::newRow("height unit") << "Otakasadeg"
                                     << "DEG" << true;
        QTest::newRow("width unit") << "Ohabadeg"
                                    << "DEG" << true;
        QTest::newRow("origin in the centre") << "ocenter"
                                              << "" << true;
        QTest::newRow("origin elsewhere") << "olefttop"
                                          << "" << false;
        QTest::newRow("edge values") << "Ckbottom"
                                     << "" << true;
        QTest::newRow("scale bar") << "Ckscale"
                                   << "Scale draw" << true;
        // The object name includes the index in brackets, and findChild needs it spelled exactly
        // so. The leading space of the caption also counts in the comparison.
        QTest::newRow("interval 1") << "Olineint[0]"
                                    << " 1 deg" << true;
        QTest::newRow("interval 10") << "Olineint[3]"
                                     << "10 deg" << false;
        QTest::newRow("no auxiliary lines") << "Oauxdiv[0]"
                                            << " none" << true;
        QTest::newRow("auxiliary 20 minutes") << "Oauxdiv[2]"
                                              << " 3 ( 20' )" << false;
        QTest::newRow("airports drawn") << "ckapt"
                                        << "" << true;
        QTest::newRow("NDBs drawn") << "ckndb"
                                    << "" << true;
        QTest::newRow("airport leader") << "llapt"
                                        << "5" << false;
        QTest::newRow("airport angle") << "laapt"
                                       << "30" << false;
        QTest::newRow("VOR angle") << "lavor"
                                   << "-30" << false;
        QTest::newRow("NDB font size") << "fsndb"
                                       << "6" << false;
        QTest::newRow("labels kept apart") << "ckapart"
                                           << "Keep labels apart" << true;
        QTest::newRow("aeronautical symbols") << "cksymbols"
                                              << "Aeronautical symbols" << true;
        QTest::newRow("hemisphere letters") << "ckhemisphere"
                                            << "Hemisphere letters" << true;
        QTest::newRow("round scale bar") << "ckroundscale"
                                         << "Round scale bar" << true;
        QTest::newRow("grid fitted to the page") << "ckfitgrid"
                                                 << "Fit grid to page" << true;
        QTest::newRow("base map drawn") << "ckbasemap"
                                        << "Base map" << true;
    }

    void controlsStartAsDesigned()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(bool, set);
        // The window is fetched without being shown, because the designed texts and states can be
        // read from hidden controls.
        setting& w = window<setting>();
        QWidget* control = w.findChild<QWidget*>(name);
        QVERIFY2(control, qPrintable(name));
        // Buttons and text fields share one table. A field is finished here, since the rest of the
        // test reads properties that only a button has.
        if (auto* field = qobject_cast<QLineEdit*>(control)) {
            QCOMPARE(field->text(), text);
            return;
        }
        auto* button = qobject_cast<QAbstractButton*>(control);
        QVERIFY(button);
        QCOMPARE(button->text(), text);
        QCOMPARE(button->isChecked(), set);
        // isChecked() alone would not tell ticked from grey; the 0/1/2 value does, so a box
        // starting at 2 would fail here.
        if (auto* box = qobject_cast<QCheckBox*>(control))
            QCOMPARE(checkBoxValue(*box), std::int16_t(set ? 1 : 0));
    }

    void windowIsPlacedWithoutCloseBox()
    {
        setting& w = window<setting>();
        QCOMPARE(w.windowTitle(), QStringLiteral("Draw     Setting and Option"));
        QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
        // Each option frame is one exclusive group.
        QVERIFY(w.ocenter->group() && w.ocenter->group()->exclusive());
        // The nine origin positions exclude each other, so choosing one clears the one chosen
        // before.
        QCOMPARE(w.ocenter->group()->buttons().size(), 9);
        QCOMPARE(w.Olineint[1]->group()->buttons().size(), 4);
        // In a common group, choosing an interval would clear the auxiliary division. The height
        // and width units are kept apart for the same reason.
        QVERIFY(w.Olineint[1]->group() != w.Oauxdiv[1]->group());
        QVERIFY(w.Otakasakm->group() != w.Ohabakm->group());
    }

    // The box sits on the second page in a group of its own, wholly inside
    // it, with its caption as its name; the model follows it.
    void baseMapBoxOnTheSecondPage()
    {
        setting& w = shownActive<setting>();
        QCheckBox* box = w.ckbasemap;
        QCOMPARE(box->accessibleName(), box->text());
        QWidget* group = box->parentWidget();
        QCOMPARE(group->parentWidget(), w.morePage);
        // A child's geometry is relative to its parent, so it is compared with the parent's own
        // rect(), which starts at 0, 0.
        QVERIFY(group->rect().contains(box->geometry()));
        QVERIFY(w.morePage->rect().contains(group->geometry()));
        QVERIFY(!group->geometry().intersects(w.moreCaption->geometry()));
        QVERIFY(chartState.baseMap);
        // Pages count from 0, so 1 is the second. isVisible() is true only when the parents are
        // shown as well, which is why the page must be opened before the box is checked and
        // clicked.
        w.showPage(1);
        QVERIFY(box->isVisible());
        clickOn(*box);
        QVERIFY(!chartState.baseMap);
        QVERIFY(setCheckBoxValue(*box, 2)); // grey is not ticked
        QVERIFY(!chartState.baseMap);
        QVERIFY(setCheckBoxValue(*box, 1));
        QVERIFY(chartState.baseMap);
        w.showPage(0);
        // The box itself was not hidden; it disappears with the page that holds it.
        QVERIFY(!box->isVisible());
    }

    // The box sits in the navaid format frame under its three rows, wholly
    // inside the frame and the frame inside the window; the drawing reads it.
    void keepLabelsApartSitsUnderTheNavaidRows()
    {
        setting& w = shownActive<setting>();
        QCheckBox* box = w.ckapart;
        QCOMPARE(box->accessibleName(), box->text());
        QWidget* frame = box->parentWidget();
        QCOMPARE(frame, w.ckndb->parentWidget());
        QVERIFY(frame->rect().contains(box->geometry()));
        QVERIFY(w.rect().contains(frame->geometry()));
        QVERIFY(box->geometry().top() > w.fsndb->geometry().bottom());
        QVERIFY(frame->geometry().bottom() < w.rect().bottom());
        QCOMPARE(box->x(), w.ckndb->x());
        // Only direct children are compared, since their geometry uses the same coordinates as the
        // box. Deeper children are placed relative to another parent, and comparing them would
        // mean nothing.
        for (QWidget* other : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(other == box || !other->geometry().intersects(box->geometry()),
                     qPrintable(other->objectName()));

        QVERIFY(chartState.keepLabelsApart);
        clickOn(*box);
        QCOMPARE(checkBoxValue(*box), std::int16_t(0));
        QVERIFY(!chartState.keepLabelsApart);
        clickOn(*box);
        QVERIFY(chartState.keepLabelsApart);
        // The box is ticked at this point, so the model has to change from true to false. A rule
        // that took any value but 0 as ticked would fail here.
        QVERIFY(setCheckBoxValue(*box, 2)); // grey is not ticked
        QVERIFY(!chartState.keepLabelsApart);
    }

    // The chart model follows every control the drawing reads the moment it
    // changes: a text typed and not yet confirmed by leaving its field is in
    // it, as the drawing used to read it from the field.
    void controlsWriteTheModelAsTheyChange()
    {
        freshStart();
        setting& w = shownActive<setting>();
        // Index 0 holds the airport format, 1 the VOR and 2 the NDB, as the writes below show.
        QCOMPARE(chartState.navaidFormats[0].lineAngle, QStringLiteral("30"));

        typeInto(*w.llvor, QStringLiteral("12"));
        // Checked while the focus is still in the field, so the model must have been written on
        // the text change and not on leaving.
        QCOMPARE(chartState.navaidFormats[1].lineLength, QStringLiteral("12"));
        typeInto(*w.fsndb, QStringLiteral("7.5"));
        QCOMPARE(chartState.navaidFormats[2].fontSize, QStringLiteral("7.5"));
        // The model takes 120 as typed although it is over the limit; the limit is applied only
        // when the field is left.
        typeInto(*w.laapt, QStringLiteral("120"));
        QCOMPARE(chartState.navaidFormats[0].lineAngle, QStringLiteral("120"));
        // This one click does two things: it takes the focus from the angle field, which brings
        // 120 down to 90, and it unticks the VOR box, which clears draw for index 1 alone.
        clickOn(*w.ckvor); // leaving the angle limits it
        QCOMPARE(chartState.navaidFormats[0].lineAngle, QStringLiteral("90"));
        QVERIFY(!chartState.navaidFormats[1].draw);
        QVERIFY(chartState.navaidFormats[0].draw && chartState.navaidFormats[2].draw);

        clickOn(*w.Cktop);
        clickOn(*w.Ckscale);
        clickOn(*w.orightbtm);
        QVERIFY(setCheckBoxValue(*w.Ckleft, 2)); // grey is not ticked
        const EdgeLabels& edges = chartState.edgeLabels;
        // Top was clicked off and left set to grey. Right and bottom were not touched, so they
        // show that one box does not write another's flag.
        QVERIFY(!edges.top && !edges.left && edges.right && edges.bottom);
        QVERIFY(!chartState.scaleBar);
        QCOMPARE(chartState.originPosition, OriginPosition::RightBottom);

        // What the program writes into a control goes the same way.
        w.lavor->setText(QStringLiteral("-45"));
        QCOMPARE(chartState.navaidFormats[1].lineAngle, QStringLiteral("-45"));
    }

    // The second page: hidden under the first until "More >>", which then
    // reads "<< Back"; the window's own buttons stay on top of both.
    void secondPageForTheOptionsBeyond()
    {
        setting& w = shownActive<setting>();
        QCOMPARE(w.page(), 0);
        QVERIFY(!w.morePage->isVisible());
        QCOMPARE(w.cmore->text(), QStringLiteral("More >>"));
        QVERIFY(w.rect().contains(w.cmore->geometry()));
        // No visible control of the first page may lie under the page button. The second page is
        // left out because it covers the whole window, the button included.
        for (QWidget* other : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(other == w.cmore || other == w.morePage || !other->isVisibleTo(&w)
                         || !other->geometry().intersects(w.cmore->geometry()),
                     qPrintable(other->objectName()));

        clickOn(*w.cmore);
        QCOMPARE(w.page(), 1);
        QVERIFY(w.morePage->isVisible());
        QCOMPARE(w.morePage->geometry(), w.rect());
        QCOMPARE(w.cmore->text(), QStringLiteral("<< Back"));
        QCOMPARE(w.cmore->accessibleName(), w.cmore->text());
        // childAt() returns the topmost visible widget at a point, so this checks the stacking
        // order: the page fills the window but must lie below these three buttons.
        for (QWidget* onTop : {static_cast<QWidget*>(w.Command1), static_cast<QWidget*>(w.cclose),
                               static_cast<QWidget*>(w.cmore)})
            QCOMPARE(w.childAt(onTop->geometry().center()), onTop);
        // Takes a point just inside the height field, in window coordinates. The page must cover
        // it, and childAt() may return a child of the page instead of the page itself, so both are
        // accepted.
        QWidget* over = w.childAt(w.Ttakasa->mapTo(&w, QPoint(2, 2)));
        QVERIFY(over == w.morePage || w.morePage->isAncestorOf(over));
        // The grid note of the first page does not show through.
        QVERIFY(!w.Lgridfit->isVisible());

        // The options of the page, each alone in a frame of the page, named
        // by its caption; the chart model follows each box.
        const std::array<std::pair<QCheckBox*, bool*>, 5> options{{
            {w.ckbasemap, &chartState.baseMap},
            {w.cksymbols, &chartState.aeronauticalSymbols},
            {w.ckhemisphere, &chartState.hemisphereLetters},
            {w.ckroundscale, &chartState.roundScaleBar},
            {w.ckfitgrid, &chartState.fitGrid},
        }};
        // Each box is paired with the address of its flag, so the loop reads the current value
        // after every click. Two clicks return the flag to true, which leaves the model as it was
        // for the next box.
        for (const auto& [box, value] : options) {
            QCOMPARE(box->accessibleName(), box->text());
            QVERIFY(box->isVisible());
            auto* frame = qobject_cast<QGroupBox*>(box->parentWidget());
            QVERIFY(frame && frame->parentWidget() == w.morePage);
            // Exactly one box in each frame keeps every option in a group of its own.
            QCOMPARE(frame->findChildren<QCheckBox*>().size(), qsizetype(1));
            QVERIFY(w.morePage->rect().contains(frame->geometry()));
            QVERIFY(!frame->geometry().intersects(w.cmore->geometry()));
            QVERIFY(*value);
            clickOn(*box);
            QVERIFY2(!*value, qPrintable(box->text()));
            clickOn(*box);
            QVERIFY(*value);
        }

        clickOn(*w.cmore);
        QCOMPARE(w.page(), 0);
        QVERIFY(!w.morePage->isVisible());
        QVERIFY(w.Lgridfit->isVisible());
        QCOMPARE(w.cmore->text(), QStringLiteral("More >>"));
    }

    // Under the interval buttons the window says what the fitted grid leaves
    // out of the printed page; nothing with the box clear.
    void gridFitIsSaidUnderTheIntervalButtons()
    {
        setting& w = shownActive<setting>();
        QVERIFY(w.Lgridfit->text().isEmpty());
        // The model is set directly to a range that already has the page proportions, 120 by about
        // 82.3, so fitting has nothing to enlarge.
        chartState.heightDeg = 120;
        chartState.page = PageMetrics{277, 190};
        chartState.widthDeg = 120 * 190 / 277.0;
        // The fourth button divides the 1 degree interval by 6, giving 10' lines. 120 degrees on
        // 277 mm is about 2.31 mm a degree, and a sixth of that is 0.385 mm, shown as 0.4.
        clickOn(*w.Oauxdiv[3]);
        QCOMPARE(w.Lgridfit->text(),
                 QStringLiteral("No auxiliary lines: 10' lines would be 0.4 mm apart"));
        QCOMPARE(w.Lgridfit->accessibleName(), w.Lgridfit->text());
        QVERIFY(w.Lgridfit->geometry().top() >= w.Olineint[3]->parentWidget()->geometry().bottom());
        QVERIFY(w.rect().contains(w.Lgridfit->geometry()));
        setCheckBoxValue(*w.ckfitgrid, 0);
        QVERIFY(w.Lgridfit->text().isEmpty());
        setCheckBoxValue(*w.ckfitgrid, 1);
        // Without auxiliary lines there is nothing to leave out: the 1 degree lines are about 2.3
        // mm apart and stay, so the note goes even with the box ticked.
        clickOn(*w.Oauxdiv[0]);
        QVERIFY(w.Lgridfit->text().isEmpty());
    }

    void leaderAngleIsLimitedOnLeaving_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("above 90") << "laapt"
                                  << "120"
                                  << "90";
        QTest::newRow("below -90") << "landb"
                                   << "-135"
                                   << "-90";
        QTest::newRow("within stays as typed") << "lavor"
                                               << "45.5"
                                               << "45.5";
        // A value at the limit keeps its text. Writing the number back would turn 90.0 into 90.
        QTest::newRow("90 itself") << "laapt"
                                   << "90.0"
                                   << "90.0";
        // A lone minus is no number to limit, so the text is left as it stands and not replaced by
        // 0.
        QTest::newRow("no number") << "lavor"
                                   << "-"
                                   << "-";
        // Unlike the lone minus, this text is read as a number above 90 and is limited.
        QTest::newRow("minus in the middle") << "landb"
                                             << "100-5"
                                             << "90";
    }

    void leaderAngleIsLimitedOnLeaving()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        setting& w = shownActive<setting>();
        auto* edit = w.findChild<QLineEdit*>(field);
        typeInto(*edit, typed);
        // The click moves the focus to another field; the limit acts on leaving, so without it the
        // typed text would still be there.
        clickOn(*w.fsapt);
        QCOMPARE(edit->text(), shown);
    }

    void lengthAndFontSizeAreNotTested()
    {
        setting& w = shownActive<setting>();
        typeInto(*w.llvor, QStringLiteral("500"));
        typeInto(*w.fsvor, QStringLiteral("0"));
        // Typing in the font size already left the length field, and this click leaves the font
        // size, so both have had their chance to be rewritten. The limit of 90 applies to the
        // angle fields alone.
        clickOn(*w.laapt);
        QCOMPARE(w.llvor->text(), QStringLiteral("500"));
        QCOMPARE(w.fsvor->text(), QStringLiteral("0"));
    }

    void gridOptionsFollowTheButtons_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("byProgram");
        QTest::addColumn<int>("gridStep");
        QTest::addColumn<int>("auxDivision");
        // The index is the button's position, not its value: position 2 stands for a 5 degree
        // interval and a division by 3.
        QTest::newRow("index 2 clicked") << 2 << false << 5 << 3;
        QTest::newRow("index 3 clicked") << 3 << false << 10 << 6;
        QTest::newRow("index 1 selected by the program") << 1 << true << 2 << 2;
        QTest::newRow("index 3 selected by the program") << 3 << true << 10 << 6;
    }

    void gridOptionsFollowTheButtons()
    {
        QFETCH(int, index);
        QFETCH(bool, byProgram);
        QFETCH(int, gridStep);
        QFETCH(int, auxDivision);
        setting& w = shownActive<setting>();
        QRadioButton* interval = w.Olineint[std::size_t(index)];
        QRadioButton* division = w.Oauxdiv[std::size_t(index)];
        // setChecked() does not emit clicked(), so the rows selected by the program fail if the
        // window listens only to clicks. Loaded settings arrive this way.
        if (byProgram) {
            interval->setChecked(true);
            division->setChecked(true);
        } else {
            clickOn(*interval);
            clickOn(*division);
        }
        QCOMPARE(chartState.gridStepDeg, gridStep);
        QCOMPARE(chartState.auxDivision, auxDivision);
        // The getters read the buttons and chartState holds the copy; both must agree after either
        // way of selecting.
        QCOMPARE(w.selectedGridStep(), gridStep);
        QCOMPARE(w.selectedAuxDivision(), auxDivision);

        // Back to the first: no auxiliary lines.
        clickOn(*w.Oauxdiv[0]);
        // A division of 1 leaves each interval whole, which is how "none" is stored.
        QCOMPARE(chartState.auxDivision, 1);
    }

    // Start-up reads the buttons after the settings load has set them.
    void startUpReadsTheGridButtons()
    {
        setting& w = window<setting>();
        w.Olineint[2]->setChecked(true);
        w.Oauxdiv[1]->setChecked(true);
        // Selecting the buttons has already written 5 and 2 to the model. Setting both values back
        // to 1 makes sure that the numbers checked below come from startUp() reading the buttons.
        chartState.gridStepDeg = 1;
        chartState.auxDivision = 1;
        startUp();
        QCOMPARE(chartState.gridStepDeg, 5);
        QCOMPARE(chartState.auxDivision, 2);
    }

    void printerSetupOpensTheDialog()
    {
        setting& w = shownActive<setting>();
        clickOn(*w.Command1);
        QCOMPARE(m_dialogs.printerSetups, 1);
        QVERIFY(w.isVisible());
    }

    // A typed height goes into the chart state when the field is left, also
    // for another window; Close hides the window and fits the range.
    void rangeIsStoredWithoutOk()
    {
        setting& w = shownActive<setting>();
        typeInto(*w.Ttakasa, QStringLiteral("20"));
        // Showing another window deactivates this one while the height field still has the focus;
        // that must be enough to store the typed 20. The width follows as 20 x 190 / 277, about
        // 13.7.
        QVERIFY(showActive(window<navimap>()));
        QCOMPARE(chartState.heightDeg, 20.0);
        QCOMPARE(chartState.widthDeg, 20.0 * 190 / 277);

        QVERIFY(showActive(w));
        QCOMPARE(w.Ttakasa->text(), QStringLiteral(" 20"));
        // The field that had the focus is selected again after the rewrite.
        QCOMPARE(w.Ttakasa->selectedText(), w.Ttakasa->text());
        // Moves the focus off the range fields before the model is changed directly, so that the
        // click on Close does not leave a range field.
        clickOn(*w.llapt);
        chartState.widthDeg = 40;
        clickOn(*w.cclose);
        QVERIFY(w.isHidden());
        // A height of 20 needs a width of only 13.7, so the width of 40 stays and the height is
        // enlarged to 40 x 277 / 190, about 58.3.
        QCOMPARE(chartState.widthDeg, 40.0);
        QCOMPARE(chartState.heightDeg, 40.0 * 277 / 190);
        QVERIFY(chartState.tableStale);
    }

    void checkBoxValuesMapExplicitly_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("state");
        QTest::newRow("clear") << 0 << int(Qt::Unchecked);
        // Qt numbers its states differently: Qt::Checked is 2 and Qt::PartiallyChecked is 1. A
        // plain cast would therefore swap ticked and grey, so the values need an explicit mapping.
        QTest::newRow("ticked") << 1 << int(Qt::Checked);
        QTest::newRow("grey") << 2 << int(Qt::PartiallyChecked);
    }

    void checkBoxValuesMapExplicitly()
    {
        QFETCH(int, value);
        QFETCH(int, state);
        QCheckBox* box = window<setting>().Ckscale;
        QVERIFY(setCheckBoxValue(*box, std::int16_t(value)));
        QCOMPARE(int(box->checkState()), state);
        QCOMPARE(checkBoxValue(*box), std::int16_t(value));
    }

    void checkBoxRefusesOtherValuesAndLosesGreyToTheUser()
    {
        setting& w = shownActive<setting>();
        QCheckBox* box = w.ckvor;
        // A value outside 0 to 2 is refused with false, and the box keeps the state it had, still
        // 1 after both calls.
        QVERIFY(!setCheckBoxValue(*box, 3));
        QVERIFY(!setCheckBoxValue(*box, -1));
        QCOMPARE(checkBoxValue(*box), std::int16_t(1));

        QVERIFY(setCheckBoxValue(*box, 2));
        // From grey, the first click ticks the box, and later clicks only switch between 0 and 1.
        // Grey can be set by the program but not reached by clicking.
        const std::int16_t expected[] = {1, 0, 1, 0};
        for (const std::int16_t value : expected) {
            clickOn(*box);
            QCOMPARE(checkBoxValue(*box), value);
        }
    }
};

// The tests show real widgets, so this main creates an application object, unlike the tests of
// plain functions.
QTEST_MAIN(SettingTest)
#include "test_setting.moc"
