/*
 * Drives the main window through a MainFormBench, mostly by clicking and typing on its real
 * widgets, then checks what the widgets show, what the core holds and what the chassis was sent. A
 * bench starts either with the demo chassis or over Ethernet with a chassis whose replies the test
 * sets. Whatever has to be present during the start, such as replies, files or the log-in hook, is
 * therefore set before startDemo() or startEthernet(). Every test builds a new bench, so no switch
 * state, history or prompt passes from one to the next.
 */
#include "MainFormBench.h"
#include "fixtures/DesktopViewerStandIn.h"
#include "ui/help/HelpForm.h"
#include "ui/sequences/SequenceForm1.h"

#include "engine/Startup.h"
#include "engine/StatusPoll.h"
#include "ui/main/SwitchPanelSet.h"

#include <QAccessible>
#include <QCheckBox>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableWidget>

namespace {

// True when the button is painted with the current-state mark: its face, away
// from the caption, comes out clearly green (the mark colour is 0xC0, 0xFF,
// 0xC0; the plain face is a neutral grey).
bool paintedAsCurrent(QPushButton* button)
{
    const QColor face = button->grab().toImage().pixelColor(5, 5);
    // The mark gives 255 - 192 = 63, while a neutral grey has equal channels and gives 0. The
    // limit of 40 lies between the two and leaves room for some shading of the face.
    return face.green() - qMax(face.red(), face.blue()) > 40;
}

}

// Keys, grid rows and DemoStates count from 0, but slots, as in Switches() and the commands, count
// from 1: key(1), grid row 1 and DemoStates[1] all belong to slot 2, which is addressed as
// ":SP4T:2". Keep the two counts apart when adding a case.
class TestMainForm : public QObject {
    Q_OBJECT
private slots:
    void firstActivationInDemoMode()
    {
        MainFormBench bench;
        // The key file counts from 0 and the tooltips from 1, so KEY0 ends up on the key that
        // reads "SW1". The file is written before the start because the names are checked right
        // after the first activation.
        bench.fx.writeFile(QStringLiteral("Config/KeyConfig.txt"), "KVX2 KeyFile Version: 1\r\n\r\nKEY0,Antenna\r\nKEY1,Filter bank\r\n");
        bench.startDemo();

        QCOMPARE(bench.find<QLabel>("SN_Label")->text(), QStringLiteral("DEMO"));
        QCOMPARE(bench.find<QLabel>("ModelName")->text(), QStringLiteral("KVX2"));
        auto* status = bench.find<QLineEdit>("ConnectionStatusBox");
        QCOMPARE(status->text(), QStringLiteral("Demo Mode"));
        QCOMPARE(status->palette().color(QPalette::Text), Palette::DemoColor);
        QCOMPARE(bench.fx.core.statusGrid.rows().size(), 24);
        QCOMPARE(bench.gridCell(1, 2), QStringLiteral("SP4T"));
        QCOMPARE(bench.key(1)->text(), QStringLiteral("SP4T : 2"));
        QVERIFY(bench.key(23)->isEnabled());
        QCOMPARE(bench.key(0)->toolTip(), QStringLiteral("SW1: Antenna"));
        QCOMPARE(bench.key(1)->toolTip(), QStringLiteral("SW2: Filter bank"));
        QCOMPARE(bench.fx.core.fanGrid.cell(0, 1).text, QStringLiteral("Normal"));
        QCOMPARE(bench.logins, 1);
        QCOMPARE(bench.find<QLabel>("Label30")->text(), QStringLiteral("  User: Admin  "));
        QVERIFY(bench.form->poll().isRunning());
        QVERIFY(bench.find<QTabBar>("SSTab2")->isEnabled());
        QVERIFY(!bench.find<QPushButton>("CommandEthConfig")->isEnabled());
        QVERIFY(!bench.find<QPushButton>("CommandFw")->isEnabled());
        // isHidden() asks about the widget's own state. Unlike !isVisible(), it is not true merely
        // because a parent is not shown.
        QVERIFY(bench.find<QPushButton>("CommandOnPowerup")->isHidden());
        QVERIFY(bench.find<QPushButton>("CommandDiagram")->isHidden());
        QVERIFY(bench.find("ComboListSN")->isHidden());
        QCOMPARE(bench.fx.core.display.deviceList(),
                 (QStringList{QStringLiteral("Demo Mode"), QStringLiteral("Prompt Ethernet Connection")}));

        // Later activations refresh but never select (nor log in) again.
        bench.form->activate();
        QCOMPARE(bench.logins, 1);
    }

    void windowIsSizedFromTwips()
    {
        MainFormBench bench;
        bench.startDemo();
        // A twip is 1/1440 inch, which makes 15 twips a pixel at 96 dots per inch: 1173 x 705
        // pixels correspond to 17595 x 10575 twips.
        QCOMPARE(bench.form->size(), QSize(1173, 705));
        // Without this check, two empty strings would satisfy the comparison of title and caption
        // below.
        QVERIFY(!bench.fx.core.display.caption().isEmpty());
        QCOMPARE(bench.form->windowTitle(), bench.fx.core.display.caption());
    }

    void stateClickSendsAndRefreshes()
    {
        MainFormBench bench;
        bench.startDemo();
        QPushButton* key = bench.key(1);  // slot 2, an SP4T
        QTest::mouseClick(key, Qt::LeftButton);
        QWidget* panel = bench.find("SwitchFrame_SP4T");
        QVERIFY(!panel->isHidden());
        // The panel hangs 3 pixels under the lower left corner of its key. The point is mapped
        // into the form's coordinates because the key's own position is relative to its parent:
        // for a key 40 pixels high it is (0, 43) before mapping.
        QCOMPARE(panel->pos(), key->mapTo(bench.form.get(), QPoint(0, key->height() + 3)));
        QCOMPARE(bench.find<QLabel>("Label33_0")->text(), QStringLiteral("Disconnected"));
        QCOMPARE(bench.find<QLabel>("Label33_4")->text(), QStringLiteral("Port 4"));

        // The command and the refresh after it are one busy stretch: the window
        // yields between them, and nothing else may start there.
        QSignalSpy busy(&bench.fx.core.activity, &ChassisActivity::busyChanged);
        QTest::mouseClick(bench.stateButton(18), Qt::LeftButton);  // state 3
        QCOMPARE(busy.size(), 2);
        QCOMPARE(busy.at(0).at(0).toBool(), true);
        QCOMPARE(busy.at(1).at(0).toBool(), false);
        QVERIFY(panel->isHidden());
        QVERIFY(bench.fx.core.history.text().contains(QStringLiteral(" [Other Settings]  SCPI: :SP4T:2:State:3          Result: ")));
        // The grid must show the new state without another activation or poll call from the test:
        // column 3 holds the state and column 4 the name of the connected port.
        QCOMPARE(bench.gridCell(1, 3), QStringLiteral("3"));
        QCOMPARE(bench.gridCell(1, 4), QStringLiteral("Port 3"));

        // Open again: the new state is highlighted; a second click closes the panel.
        QTest::mouseClick(key, Qt::LeftButton);
        QVERIFY(!panel->isHidden());
        QVERIFY(bench.stateButton(18)->property("highlighted").toBool());
        QVERIFY(!bench.stateButton(15)->property("highlighted").toBool());
        QTest::mouseClick(key, Qt::LeftButton);
        QVERIFY(panel->isHidden());
    }

    // Qt Test calls the _data function first and then runs the test once for each row. State
    // buttons are numbered across panels, so the button is the panel's first number plus the
    // state: SP8T counts from 0, SPDT and MTS from 10, SP4T from 15 and SP6T from 20. SP6T in
    // state 6 is thus button 26.
    void highlightOfTheCurrentState_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<int>("highlighted");  // -1: none
        QTest::newRow("SPDT state 2") << 0 << 2 << "SwitchFrame2" << 12;
        QTest::newRow("MTS state 1") << 2 << 1 << "SwitchFrame2" << 11;
        QTest::newRow("SP6T state 6") << 3 << 6 << "SwitchFrame_SP6T" << 26;
        QTest::newRow("SP8T state 0") << 4 << 0 << "SwitchFrame" << 0;
        QTest::newRow("SP8T state 8") << 4 << 8 << "SwitchFrame" << 8;
        // An SP4T has states 0 to 4 on buttons 15 to 19. State 7 would lead to 15 + 7 = 22, which
        // is not on this panel, so no button may be marked.
        QTest::newRow("SP4T out of range") << 1 << 7 << "SwitchFrame_SP4T" << -1;
    }
    void highlightOfTheCurrentState()
    {
        QFETCH(int, key);
        QFETCH(int, state);
        QFETCH(QString, panel);
        QFETCH(int, highlighted);
        MainFormBench bench;
        bench.startDemo();
        // The state is written straight into the chassis data, with no command and no refresh. The
        // panel therefore has to read it at the moment it opens. It is set after the start, which
        // fills in the states itself.
        bench.fx.core.chassis.Switches(key + 1).CurrentState = static_cast<qint16>(state);
        QTest::mouseClick(bench.key(key), Qt::LeftButton);
        QWidget* frame = bench.find(panel);
        QVERIFY(!frame->isHidden());
        QCOMPARE(bench.form->panels().openPanel(), frame);
        const QList<QPushButton*> buttons = frame->findChildren<QPushButton*>();
        for (QPushButton* button : buttons) {
            // For -1 the name becomes "SCommand_-1", which no button has, so every button on the
            // panel is expected to be plain.
            const bool expected = button->objectName() == QStringLiteral("SCommand_%1").arg(highlighted);
            QCOMPARE(button->property("highlighted").toBool(), expected);
            QCOMPARE(paintedAsCurrent(button), expected);
            // The colour is not the only cue: the current state also reads in bold.
            QCOMPARE(button->font().bold(), expected);
        }
    }

    // One panel serves every slot of its type: opening it for another slot
    // leaves no mark of the slot it was open for before.
    void onlyTheOpenSlotsStateIsMarked_data()
    {
        QTest::addColumn<int>("firstKey");
        QTest::addColumn<int>("firstState");
        QTest::addColumn<int>("secondKey");
        QTest::addColumn<int>("secondState");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<int>("marked");  // -1: none
        // The values are zero-based keys while the row names give slots: key 4 is slot 5 and key
        // 19 is slot 20.
        QTest::newRow("SP8T 5 in 3, then SP8T 20 in 1") << 4 << 3 << 19 << 1 << "SwitchFrame" << 1;
        QTest::newRow("SP4T 2 in 4, then SP4T 7 in 0") << 1 << 4 << 6 << 0 << "SwitchFrame_SP4T" << 15;
        // Two different switch types share this panel, so the mark has to move from button 12 to
        // button 11 even though the type changes as well.
        QTest::newRow("SPDT 1 in 2, then MTS 3 in 1") << 0 << 2 << 2 << 1 << "SwitchFrame2" << 11;
        // The second slot has no valid state. Nothing new gets marked here, so the old mark must
        // be removed for its own sake and not just moved.
        QTest::newRow("SP6T 4 in 6, then SP6T 9 out of range") << 3 << 6 << 8 << 7 << "SwitchFrame_SP6T" << -1;
        // Both slots are in the same state: the mark belongs on the same button again and must not
        // be lost when the panel changes slots.
        QTest::newRow("SP8T 10 in 8, then SP8T 5 in 8") << 9 << 8 << 4 << 8 << "SwitchFrame" << 8;
    }
    void onlyTheOpenSlotsStateIsMarked()
    {
        QFETCH(int, firstKey);
        QFETCH(int, firstState);
        QFETCH(int, secondKey);
        QFETCH(int, secondState);
        QFETCH(QString, panel);
        QFETCH(int, marked);
        MainFormBench bench;
        bench.startDemo();
        // Both states are in place before the first click, so between the two clicks nothing
        // changes but the slot the panel is open for.
        bench.fx.core.chassis.Switches(firstKey + 1).CurrentState = static_cast<qint16>(firstState);
        bench.fx.core.chassis.Switches(secondKey + 1).CurrentState = static_cast<qint16>(secondState);
        QTest::mouseClick(bench.key(firstKey), Qt::LeftButton);
        // The first panel is still open here; it is not closed by a second click on its own key,
        // so the panel passes directly from one slot to the other.
        QTest::mouseClick(bench.key(secondKey), Qt::LeftButton);
        QWidget* frame = bench.find(panel);
        QCOMPARE(bench.form->panels().openPanel(), frame);
        int marks = 0;
        const QList<QPushButton*> buttons = frame->findChildren<QPushButton*>();
        for (QPushButton* button : buttons) {
            const bool expected = button->objectName() == QStringLiteral("SCommand_%1").arg(marked);
            QVERIFY2(paintedAsCurrent(button) == expected, qPrintable(button->objectName()));
            QCOMPARE(button->font().bold(), expected);
            marks += paintedAsCurrent(button) ? 1 : 0;
        }
        // The count catches what the loop alone would miss: if the panel had no button with the
        // expected name, each button would be expected plain and the loop would pass with no mark
        // at all.
        QCOMPARE(marks, marked < 0 ? 0 : 1);
    }

    // The keyboard does what the mouse does: Escape closes the open panel the
    // way a second click on its key does, Enter on a state button chooses it.
    void keyboardOnAnOpenPanel_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<int>("focused");  // state button that takes the key; -1: where the focus is
        QTest::addColumn<int>("pressed");
        QTest::addColumn<QString>("sent");  // command the history names; empty: nothing sent
        QTest::newRow("Escape closes SP4T") << true << 1 << "SwitchFrame_SP4T" << -1 << int(Qt::Key_Escape) << "";
        QTest::newRow("Escape closes SP8T") << true << 4 << "SwitchFrame" << -1 << int(Qt::Key_Escape) << "";
        // The focus is moved to a state button first, to show that Escape works from there and not
        // just from the widget that gets the focus on opening.
        QTest::newRow("Escape from another state button") << true << 0 << "SwitchFrame2" << 12 << int(Qt::Key_Escape) << "";
        // This row needs the Ethernet chassis, which has a PELLAN in slot 3; the demo chassis has
        // an MTS there.
        QTest::newRow("Escape closes PELLAN") << false << 2 << "PELLANFrame" << -1 << int(Qt::Key_Escape) << "";
        QTest::newRow("Return chooses SP4T 3") << true << 1 << "SwitchFrame_SP4T" << 18 << int(Qt::Key_Return)
                                               << ":SP4T:2:State:3";
        QTest::newRow("keypad Enter chooses SP8T 7") << true << 4 << "SwitchFrame" << 7 << int(Qt::Key_Enter)
                                                     << ":SP8T:5:State:7";
        // The amplifier panel starts at button 9, which is state 0, so "off" is a real command and
        // not the absence of one.
        QTest::newRow("Return chooses AMP off") << false << 3 << "SwitchFrame_AMP" << 9 << int(Qt::Key_Return)
                                                << ":AMP:4:State:0";
    }
    void keyboardOnAnOpenPanel()
    {
        QFETCH(bool, demo);
        QFETCH(int, key);
        QFETCH(QString, panel);
        QFETCH(int, focused);
        QFETCH(int, pressed);
        QFETCH(QString, sent);
        MainFormBench bench;
        if (demo)
            bench.startDemo();
        else
            bench.startEthernet();
        bench.form->activateWindow();
        // QApplication::focusWidget() is null while no window of the program is active, so the
        // focus checks below depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(bench.form.get()));
        QTest::mouseClick(bench.key(key), Qt::LeftButton);
        QWidget* frame = bench.find(panel);
        QVERIFY(!frame->isHidden());
        // Cleared after the panel has opened, so that the last check sees only what the key press
        // adds.
        bench.fx.core.history.clear();
        // With -1 the test takes whatever widget got the focus when the panel opened. The ancestor
        // check below then proves that opening moved the focus into the panel; if it had stayed on
        // the key, the test would stop there.
        QWidget* target = focused < 0 ? QApplication::focusWidget() : bench.stateButton(focused);
        QVERIFY(target);
        QVERIFY(frame->isAncestorOf(target));
        target->setFocus();
        QTest::keyClick(target, Qt::Key(pressed));
        QVERIFY(frame->isHidden());
        QCOMPARE(bench.form->panels().openPanel(), nullptr);
        // Closing hands the focus back to the key that opened the panel, whether Escape closed it
        // or a state was chosen, so keyboard users go on from where they were.
        QCOMPARE(QApplication::focusWidget(), bench.key(key));
        const QString history = bench.fx.core.history.text();
        if (sent.isEmpty())
            QVERIFY2(history.isEmpty(), qPrintable(history));
        else
            QVERIFY2(history.contains(sent), qPrintable(history));
    }

    void anotherKeyClosesTheOpenPanel()
    {
        MainFormBench bench;
        bench.startDemo();
        QTest::mouseClick(bench.key(4), Qt::LeftButton);  // SP8T
        QVERIFY(!bench.find("SwitchFrame")->isHidden());
        QTest::mouseClick(bench.key(5), Qt::LeftButton);  // SPDT
        QVERIFY(bench.find("SwitchFrame")->isHidden());
        QVERIFY(!bench.find("SwitchFrame2")->isHidden());
        // SelectedSwitch holds the slot, counted from 1: key(5) selects 6.
        QCOMPARE(bench.fx.core.engine.SelectedSwitch, qint16(6));
    }

    void emptyKeyAreaClosesOnlyTheSp8tPanel()
    {
        MainFormBench bench;
        bench.startDemo();
        QWidget* keys = bench.find("Frame7");
        QTest::mouseClick(bench.key(4), Qt::LeftButton);
        QTest::mouseClick(keys, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(bench.find("SwitchFrame")->isHidden());

        // The same steps with the same spot clicked, so the type of the open panel is the only
        // difference between the two halves.
        QTest::mouseClick(bench.key(1), Qt::LeftButton);
        QTest::mouseClick(keys, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(!bench.find("SwitchFrame_SP4T")->isHidden());
    }

    void profileLabelLosesItsTailAfterAStateChange()
    {
        MainFormBench bench;
        // The name is set in the log-in hook so that it is already there when the keys are first
        // labelled during the start.
        bench.onLogin = [&bench] { bench.fx.core.chassis.Switches(1).Name = QStringLiteral("RX path=A"); };
        bench.startDemo();
        QCOMPARE(bench.key(0)->text(), QStringLiteral("RX path=A"));
        QTest::mouseClick(bench.key(0), Qt::LeftButton);
        QTest::mouseClick(bench.stateButton(11), Qt::LeftButton);
        // The label is cut at the "=": "RX path=A" becomes "RX path", since the part after it
        // described the state before the change. Button 11 is state 1 of the SPDT in slot 1.
        QCOMPARE(bench.key(0)->text(), QStringLiteral("RX path"));
    }

    void initialStatesAreSentAfterLogIn()
    {
        MainFormBench bench;
        // The hook plays the part of a log-in with a profile: slot 3 is active and is to start in
        // state 2, slot 4 is switched off by the profile.
        bench.onLogin = [&bench] {
            bench.fx.core.login.PermissionFilePath = bench.fx.appFolder() + QStringLiteral("/users.db");
            bench.fx.core.chassis.Switches(3).SwitchActive = True;
            bench.fx.core.chassis.Switches(3).InitialState = 2;
            bench.fx.core.chassis.Switches(4).SwitchActive = False;
            bench.fx.core.chassis.Switches(4).InitialState = -1;
        };
        bench.startDemo();
        // Slot 3 is entry 2 of DemoStates and row 2 of the grid. The first check shows that the
        // initial state reached the demo chassis, the second that the grid was filled after it was
        // sent.
        QCOMPARE(bench.fx.core.engine.demo.DemoStates[2], qint16(2));
        QCOMPARE(bench.gridCell(2, 3), QStringLiteral("2"));
        QVERIFY(bench.fx.core.history.text().isEmpty());  // sent without a history line
        // With profile control a slot whose profile entry is not active reads "No Switch".
        QCOMPARE(bench.key(3)->text(), QStringLiteral("No Switch"));
        QVERIFY(!bench.key(3)->isEnabled());
        QVERIFY(bench.key(2)->isEnabled());
    }

    void ethernetStartShowsTheChassis()
    {
        MainFormBench bench;
        // Set before the start because the firmware reply decides whether the power-up button is
        // shown: here ID101-B shows it, and in powerUpButtonFollowsTheFirmware() A12 hides it.
        bench.chassis.replies.insert(QStringLiteral(":Firmware?"), QStringLiteral("FIRMWARE=ID101-B"));
        bench.startEthernet();
        QCOMPARE(bench.find<QLabel>("SN_Label")->text(), QStringLiteral("SN12345"));
        QCOMPARE(bench.find<QLineEdit>("TexProtocol")->text(), QStringLiteral("HTTP"));
        QCOMPARE(bench.find<QLineEdit>("TextIP")->text(), QStringLiteral("127.0.0.1"));
        auto* password = bench.find<QLineEdit>("TextPsw");
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        // The password box is hidden and would also mask its text if it were ever shown; the two
        // are checked separately because either could change alone.
        QVERIFY(password->isHidden());
        QVERIFY(!bench.find<QPushButton>("CommandOnPowerup")->isHidden());
        QVERIFY(bench.find<QPushButton>("CommandEthConfig")->isEnabled());
        QVERIFY(!bench.find<QPushButton>("CommandFw")->isEnabled());
        QCOMPARE(bench.key(4)->text(), QStringLiteral("MTS : 5"));
        // Slot 6 is empty in this chassis, so its key has to say so and must not react to clicks.
        QCOMPARE(bench.key(5)->text(), QStringLiteral("No Switch"));
        QVERIFY(!bench.key(5)->isEnabled());
        QCOMPARE(bench.gridCell(1, 5), QStringLiteral("7"));  // SP4T in state 3: third counter
    }

    void powerUpButtonFollowsTheFirmware()
    {
        MainFormBench bench;
        bench.chassis.replies.insert(QStringLiteral(":Firmware?"), QStringLiteral("FIRMWARE=A12"));
        bench.startEthernet();
        QVERIFY(bench.find<QPushButton>("CommandOnPowerup")->isHidden());
        // Every activation asks again.
        bench.chassis.replies.insert(QStringLiteral(":Firmware?"), QStringLiteral("FIRMWARE=ID101-C"));
        // The reply was changed after the start, so the button can appear only if the activation
        // asks the chassis again instead of using the first answer.
        bench.form->activate();
        QVERIFY(!bench.find<QPushButton>("CommandOnPowerup")->isHidden());
    }

    void portLabelsOfAmplifierAndTransferSwitch()
    {
        MainFormBench bench;
        bench.startEthernet();
        QTest::mouseClick(bench.key(3), Qt::LeftButton);  // AMP in slot 4
        QCOMPARE(bench.find<QLabel>("Label35_0")->text(), QStringLiteral("OFF"));
        QCOMPARE(bench.find<QLabel>("Label35_1")->text(), QStringLiteral("ON"));
        // The amplifier is off, which is state 0 on button 9, the first button of its panel.
        QVERIFY(bench.stateButton(9)->property("highlighted").toBool());
        QTest::mouseClick(bench.key(4), Qt::LeftButton);  // MTS code 55 in slot 5
        QCOMPARE(bench.find<QLabel>("Label32_1")->text(), QStringLiteral("1<>2 / 3<>4"));
        QCOMPARE(bench.find<QLabel>("Label32_2")->text(), QStringLiteral("1<>3 / 2<>4"));
        QTest::mouseClick(bench.stateButton(12), Qt::LeftButton);
        // Button 12 is 10 + 2, state 2. The count must be exactly 1: a click that sent its command
        // twice would fail here, while a plain contains() would pass.
        QCOMPARE(bench.chassis.count(QStringLiteral(":MTS:5:State:2")), 1);
    }

    void pellanEntry_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("pressed");  // 0: a click on "O.K"; else the key pressed in the box
        QTest::addColumn<QString>("sent");  // empty: refused
        // The limits 0 and 200 are both allowed. 200.01 exceeds the upper one by the smallest step
        // that two decimals can show, so a value rounded or cut before the check would be let
        // through and fail this row.
        QTest::newRow("200 accepted") << "200" << 0 << ":PELLAN:3:Att:200.00";
        QTest::newRow("200.01 refused") << "200.01" << 0 << "";
        QTest::newRow("below 0 refused") << "-0.5" << 0 << "";
        QTest::newRow("0 accepted") << "0" << 0 << ":PELLAN:3:Att:0.00";
        QTest::newRow("two decimals") << "31.25" << 0 << ":PELLAN:3:Att:31.25";
        QTest::newRow("not a number refused") << "abc" << 0 << "";
        // A lenient conversion would take the leading 12 and send it; the entry must be a number
        // as a whole.
        QTest::newRow("number with a tail refused") << "12abc" << 0 << "";
        QTest::newRow("empty box refused") << "" << 0 << "";
        QTest::newRow("Return sends") << "31.25" << int(Qt::Key_Return) << ":PELLAN:3:Att:31.25";
        QTest::newRow("keypad Enter sends") << "7" << int(Qt::Key_Enter) << ":PELLAN:3:Att:7.00";
        QTest::newRow("Return refuses text") << "abc" << int(Qt::Key_Return) << "";
    }
    void pellanEntry()
    {
        QFETCH(QString, entry);
        QFETCH(int, pressed);
        QFETCH(QString, sent);
        MainFormBench bench;
        bench.startEthernet();
        QTest::mouseClick(bench.key(2), Qt::LeftButton);
        QVERIFY(!bench.find("PELLANFrame")->isHidden());
        QCOMPARE(bench.find<QLabel>("Label27")->text(), QStringLiteral("Set PELLAN 3 Att. (dB):"));
        auto* value = bench.find<QLineEdit>("Text1");
        QCOMPARE(value->text(), QStringLiteral("12.5"));
        // Opening the panel asks the chassis for the present value, once, and puts the answer into
        // the box.
        QCOMPARE(bench.chassis.count(QStringLiteral(":PELLAN:3:Att?")), 1);
        // The box tells what it takes and is read out under its caption.
        QVERIFY2(value->placeholderText().contains(QStringLiteral("200")), qPrintable(value->placeholderText()));
        QVERIFY2(value->toolTip().contains(QStringLiteral("0 to 200 dB")), qPrintable(value->toolTip()));
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(value);
        QVERIFY(spoken);
        QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("Set PELLAN 3 Att. (dB):"));

        // Typing adds to what the box holds, so the old 12.5 has to go first. The row with the
        // empty entry depends on it too: it types nothing and would otherwise submit 12.5.
        value->clear();
        QTest::keyClicks(value, entry);
        bench.chassis.replies.insert(QStringLiteral(":PELLAN:3:Att:200.00"), QStringLiteral("OK"));
        // Drops the query made when the panel opened, so that the first message in the list is the
        // one caused by the entry.
        bench.chassis.sent.clear();
        if (pressed == 0)
            QTest::mouseClick(bench.find<QPushButton>("Command10"), Qt::LeftButton);
        else
            QTest::keyClick(value, Qt::Key(pressed));
        if (sent.isEmpty()) {
            // value() returns an empty string for an index outside the list, so if no prompt came
            // at all this fails as a normal comparison instead of reading outside the list.
            QCOMPARE(bench.fx.prompt.texts().value(bench.fx.prompt.texts().size() - 1), QStringLiteral("Illegal value"));
            // A refused value causes no traffic whatsoever: neither the command nor a refresh
            // after it.
            QVERIFY2(bench.chassis.sent.isEmpty(), qPrintable(bench.chassis.sent.join(QLatin1Char(' '))));
        } else {
            QCOMPARE(bench.chassis.sent.value(0), sent);
            QVERIFY(!bench.fx.prompt.texts().contains(QStringLiteral("Illegal value")));
        }
        QVERIFY(!bench.find("PELLANFrame")->isHidden());  // stays open
        QTest::mouseClick(bench.find<QPushButton>("Command11"), Qt::LeftButton);
        QVERIFY(bench.find("PELLANFrame")->isHidden());
    }

    // The attenuator panel addresses its slot the way the status refresh and the
    // command lists do: in two groups on the model that has them.
    void pellanAddressesItsSlotLikeTheRefresh_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("configuration");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("address");
        // The configuration lists one type code per slot, separated by semicolons. The 8 stands in
        // ninth place and puts the PELLAN into slot 9, which is key 8.
        QTest::newRow("numbered model") << "KV-8SPX" << "APP=1;1;1;1;1;1;1;1;8" << 8 << "9";
        QTest::newRow("two groups, group A") << "KV-22SP6T-90" << "APP=1;1;8" << 2 << "A3";
        // Slot 9 is addressed as B2, so group B begins at slot 8 and the number starts again from
        // 1. On the numbered model the same slot is simply 9.
        QTest::newRow("two groups, group B") << "KV-22SP6T-90" << "APP=1;1;1;1;1;1;1;1;8" << 8 << "B2";
    }
    void pellanAddressesItsSlotLikeTheRefresh()
    {
        QFETCH(QString, model);
        QFETCH(QString, configuration);
        QFETCH(int, key);
        QFETCH(QString, address);
        MainFormBench bench;
        bench.chassis.model = model;
        const QString prefix = QStringLiteral(":PELLAN:") + address;
        // Replies exist only under the expected address. A query sent to any other address would
        // not bring the 12.5 that is checked below.
        bench.chassis.replies.insert(prefix + QStringLiteral(":Att?"), QStringLiteral("12.5"));
        bench.chassis.replies.insert(prefix + QStringLiteral(":Att:30.00"), QStringLiteral("OK"));
        bench.chassis.replies.insert(QStringLiteral(":Config:App?"), configuration);
        bench.startEthernet();
        // Checks the row itself: if the configuration did not put a PELLAN behind this key, the
        // checks below would fail for a misleading reason.
        QCOMPARE(bench.fx.core.chassis.typeOf(key + 1), QStringLiteral("PELLAN"));
        bench.chassis.sent.clear();
        QTest::mouseClick(bench.key(key), Qt::LeftButton);
        QCOMPARE(bench.chassis.sent.value(0), prefix + QStringLiteral(":Att?"));
        auto* value = bench.find<QLineEdit>("Text1");
        QCOMPARE(value->text(), QStringLiteral("12.5"));
        value->setText(QStringLiteral("30"));
        QTest::mouseClick(bench.find<QPushButton>("Command10"), Qt::LeftButton);
        QVERIFY(bench.chassis.sent.contains(prefix + QStringLiteral(":Att:30.00")));
        // The refresh that follows asks the same address.
        QVERIFY(bench.chassis.sent.contains(prefix + QStringLiteral(":ATT?")));
    }

    void lostChassisEmptiesTheKeys()
    {
        MainFormBench bench;
        bench.startEthernet();
        // The timer is stopped so that the two tick() calls below are the only polls. An extra one
        // in between would blur the check that the loss is reported once.
        bench.form->poll().stop();
        QVERIFY(bench.key(0)->isEnabled());
        bench.chassis.lost = true;
        bench.form->poll().tick();
        bench.form->poll().tick();
        // Two polls meet the lost chassis but the user gets one message; a prompt at each poll
        // would make the window unusable.
        QCOMPARE(bench.fx.prompt.texts().count(QStringLiteral("Device is not found!")), 1);
        QCOMPARE(bench.find<QLineEdit>("ConnectionStatusBox")->text(), QStringLiteral("Not Connected"));
        for (int k = 0; k < 24; ++k) {
            QCOMPARE(bench.key(k)->text(), QStringLiteral("No Switch"));
            QVERIFY(!bench.key(k)->isEnabled());
        }
        QVERIFY(!bench.find<QPushButton>("Command6")->isEnabled());
        QVERIFY(!bench.find<QPushButton>("Command7")->isEnabled());
        // The window keeps working: an activation refreshes without a chassis.
        bench.form->activate();
        QCOMPARE(bench.key(0)->text(), QStringLiteral("No Switch"));
    }

    void closingSavesOperationData_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::newRow("connected chassis") << true;
        QTest::newRow("demo mode") << false;
    }
    void closingSavesOperationData()
    {
        QFETCH(bool, connected);
        MainFormBench bench;
        if (connected)
            bench.startEthernet();
        else
            bench.startDemo();
        // Taken before closing and compared afterwards: the save command goes out without adding a
        // line to the history.
        const QString historyBefore = bench.fx.core.history.text();
        bench.form->close();
        QCOMPARE(bench.chassis.count(QStringLiteral(":OPERATIONDATA:SAVE")), connected ? 1 : 0);
        QCOMPARE(bench.fx.core.history.text(), historyBefore);
        QVERIFY(bench.fx.exit.requested());
    }

    // With a firmware update running, closing the window still saves the operation data, but the
    // program must not be told to exit, as the update would end with it.
    void firmwareUpdateOutlivesTheWindow()
    {
        MainFormBench bench;
        bench.startEthernet();
        bench.fx.core.FirmwareUpdating = True;
        bench.form->close();
        QCOMPARE(bench.chassis.count(QStringLiteral(":OPERATIONDATA:SAVE")), 1);
        QVERIFY(!bench.fx.exit.requested());
    }

    void plainButtons()
    {
        MainFormBench bench;
        bench.startDemo();
        bench.form->poll().tick();  // enables the chassis buttons
        QSignalSpy options(bench.form.get(), &MainForm::connectionOptionsRequested);
        QTest::mouseClick(bench.find<QPushButton>("Command9"), Qt::LeftButton);
        QCOMPARE(options.count(), 1);
        // "Command8" opens the button editor (tst_buttons_editor_in_main_window), "CommandHelp" the help window.
        QTest::mouseClick(bench.find<QPushButton>("Command7"), Qt::LeftButton);
        // The start logged in once, and the button logs in again, so the total is 2.
        QCOMPARE(bench.logins, 2);
        QTest::mouseClick(bench.find<QPushButton>("Command4"), Qt::LeftButton);
        QVERIFY(bench.form->profileWindow());
        // Closed before the next button is pressed, because the main window has to be enabled
        // again to take the click.
        QVERIFY(bench.form->profileWindow()->close());
        QVERIFY(bench.form->isEnabled());

        // "Sequence..." opens the sequence window and leaves this one disabled until it closes.
        QTest::mouseClick(bench.find<QPushButton>("Command6"), Qt::LeftButton);
        QVERIFY(bench.form->sequenceWindow());
        QVERIFY(!bench.form->isEnabled());
        QVERIFY(bench.form->sequenceWindow()->close());
        QVERIFY(bench.form->isEnabled());
    }

    // "Help" opens the help window for the model known at the time; pressed again while it is
    // open, that same window comes forward with the model known then.
    void helpOpensOneWindow()
    {
        MainFormBench bench;
        bench.startDemo();
        auto* help = bench.find<QPushButton>("CommandHelp");
        QTest::mouseClick(help, Qt::LeftButton);
        // A QPointer becomes null when its object is deleted, which lets the test see later that
        // the closed window is really gone. A plain pointer would be left dangling.
        QPointer<HelpForm> first = bench.form->helpWindow();
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QVERIFY(!first->isModal());
        QCOMPARE(first->windowTitle(), bench.fx.core.conn.ModelFilter + QStringLiteral("  Help      ( Ver. A3X11 )"));

        bench.fx.core.conn.ModelFilter = QStringLiteral("KV-8SPX");
        QTest::mouseClick(help, Qt::LeftButton);
        QCOMPARE(bench.form->helpWindow(), first.data());
        int shown = 0;
        // topLevelWidgets() also lists hidden windows, so only visible help windows are counted.
        for (QWidget* window : QApplication::topLevelWidgets())
            shown += qobject_cast<HelpForm*>(window) && window->isVisible() ? 1 : 0;
        QCOMPARE(shown, 1);
        QCOMPARE(first->windowTitle(), QStringLiteral("KV-8SPX  Help      ( Ver. A3X11 )"));
        QCOMPARE(bench.fx.prompt.texts(), QStringList());

        // Closed, it is gone; the next press opens a new one.
        QVERIFY(first->close());
        // The window may be deleted only once events are processed after close(), so the check is
        // repeated for a while instead of being made once.
        QTRY_VERIFY(first.isNull());
        QTest::mouseClick(help, Qt::LeftButton);
        QVERIFY(bench.form->helpWindow());
        QVERIFY(bench.form->helpWindow()->isVisible());
    }

    // The button of the two-group model opens the diagram of the model the window shows.
    void blockDiagramButtonOpensTheShownModelsDiagram()
    {
        MainFormBench bench;
        bench.chassis.model = QStringLiteral("KV-22SP6T-90");
        bench.fx.writeFile(QStringLiteral("images/KV-22SP6T-90_Block_Diagram.pdf"), "%PDF-1.4\n");
        bench.startEthernet();
        auto* diagram = bench.find<QPushButton>("CommandDiagram");
        QVERIFY(diagram->isVisible());
        // Records the files handed to the desktop, so that no real viewer is started; it has to
        // exist before the button is clicked.
        DesktopViewerStandIn desktop;
        // Forgets prompts from the start, so the comparisons below see only what the clicks on the
        // button bring.
        bench.fx.prompt.shown.clear();
        QTest::mouseClick(diagram, Qt::LeftButton);
        QCOMPARE(desktop.opened,
                 QStringList{bench.fx.appFolder() + QStringLiteral("/images/KV-22SP6T-90_Block_Diagram.pdf")});
        QCOMPARE(bench.fx.prompt.texts(), QStringList());

        // The file was there at the start and at the first click. Removing it now shows that its
        // presence is checked at each press; the list of opened files stays at one entry.
        QVERIFY(QFile::remove(bench.fx.appFolder() + QStringLiteral("/images/KV-22SP6T-90_Block_Diagram.pdf")));
        QTest::mouseClick(diagram, Qt::LeftButton);
        QCOMPARE(desktop.opened.size(), 1);
        QCOMPARE(bench.fx.prompt.texts(), QStringList{QStringLiteral("Block Diagram file not exist")});

        // The model becomes known after the activation that shows the window, and changes with
        // the next chassis chosen: the button follows the model shown, without a new activation.
        bench.fx.core.display.setModelName(QStringLiteral("KV-X2-24"));
        QVERIFY(!diagram->isVisible());
        bench.fx.core.display.setModelName(QStringLiteral("KV-22SP6T-90"));
        QVERIFY(diagram->isVisible());
    }

    // A sequence moves the switches while this window sleeps; once it closes, the grid shows
    // where the sequence left them, not the states from before it ran.
    void gridShowsTheStatesASequenceLeft()
    {
        MainFormBench bench;
        bench.startDemo();
        QCOMPARE(bench.gridCell(1, 2), QStringLiteral("SP4T"));
        const QString before = bench.gridCell(1, 3);
        // Picks a state that differs from the present one: 3 becomes 4, anything else becomes 3.
        // With an equal state the last check would pass even if the grid were never refreshed.
        const QString after = before == QStringLiteral("3") ? QStringLiteral("4") : QStringLiteral("3");

        bench.form->openSequenceWindow();
        SequenceForm1* sequence = bench.form->sequenceWindow();
        QVERIFY(sequence);
        sequence->table().setCell(1, SequenceTable::CommandColumn, QStringLiteral(":SP4T:2:State:") + after);
        sequence->table().setCell(1, SequenceTable::DwellColumn, QStringLiteral("0"));
        sequence->table().setCell(1, SequenceTable::UnitColumn, QStringLiteral("ms"));
        // One cycle, not continuous, with a dwell of 0 ms keeps the run finite and short. The demo
        // state is checked right after the click, without waiting, so the step must be carried out
        // before the click returns.
        control<QCheckBox>(sequence, QStringLiteral("CheckContinuous"))->setChecked(false);
        control<QLineEdit>(sequence, QStringLiteral("TextCycles"))->setText(QStringLiteral("1"));
        QTest::mouseClick(control<QPushButton>(sequence, QStringLiteral("CommandRun")), Qt::LeftButton);
        QCOMPARE(bench.fx.core.engine.demo.DemoStates[1], after.toShort());
        // Nothing is read while the sequence window holds this one, even when it is activated.
        QApplication::setActiveWindow(bench.form.get());
        // The chassis already holds the new state while the grid still shows the old one, so the
        // change seen after closing can be put down to the refresh that follows it.
        QCOMPARE(bench.gridCell(1, 3), before);
        QApplication::setActiveWindow(sequence);

        QVERIFY(sequence->close());
        QTRY_COMPARE(bench.gridCell(1, 3), after);
        QVERIFY(bench.form->isEnabled());
    }

    // Rows drawn while the window is disabled (a sequence or another window holds it) take the
    // normal text colour again once it is enabled, rather than keeping the disabled grey.
    void gridsDrawnWhileDisabledAreNotLeftGrey()
    {
        MainFormBench bench;
        bench.startDemo();
        bench.form->setEnabled(false);
        // Both grids are drawn again with the content they already have, which writes their cells
        // while the form is disabled without changing the data.
        bench.fx.core.statusGrid.redraw(bench.fx.core.statusGrid.rows());
        bench.fx.core.fanGrid.show(bench.fx.core.fanGrid.layout(), bench.fx.core.fanGrid.cells());
        bench.form->setEnabled(true);
        for (const char* name : {"MSFlexGrid1", "MSFlexGrid3"}) {
            auto* grid = bench.find<QTableWidget>(QString::fromLatin1(name));
            const QColor normal = grid->palette().color(QPalette::Active, QPalette::Text);
            // If the normal and the disabled colour were equal, the comparison below could not
            // tell a grey cell from a normal one.
            QVERIFY2(normal != grid->palette().color(QPalette::Disabled, QPalette::Text), name);
            QTableWidgetItem* cell = grid->item(0, 0);
            QVERIFY2(cell, name);
            const QVariant set = cell->data(Qt::ForegroundRole);
            // A cell without a colour of its own is painted from the palette and follows the
            // window's enabled state, so it counts as normal. A cell with a colour set keeps it,
            // and that colour must then equal the normal one.
            const QColor shown = set.isValid() ? set.value<QBrush>().color() : normal;
            QCOMPARE(shown, normal);
        }
    }

    void tabsSwapTheKeysForTheCustomPage()
    {
        MainFormBench bench;
        bench.startDemo();
        auto* tabs = bench.find<QTabBar>("SSTab2");
        // Tab 2 is the custom page and tab 0 the keys. Going there and back shows that each frame
        // is both hidden and shown again.
        tabs->setCurrentIndex(2);
        QVERIFY(!bench.find("Frame7")->isVisible());
        QVERIFY(bench.find("Frame8")->isVisible());
        tabs->setCurrentIndex(0);
        QVERIFY(bench.find("Frame7")->isVisible());
        QVERIFY(!bench.find("Frame8")->isVisible());
    }
};

QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
