/*
 * Checks the manual command frame against a demo-mode core by pressing keys, clicking buttons and
 * reading back what the core recorded. Text reaches the command box from a pick list and its add
 * button or from typed keys; a send then splits it at semicolons, and the results show up in the
 * history, the demo switch states, the recent lines and the log. Some tests call sendCommandText
 * directly where the keyboard path is not the point. Every test starts with a core and frame built
 * by init, because the tests change rights, connection state and lists.
 */
#include "engine/ChassisConfigReader.h"
#include "engine/CommandLists.h"
#include "fixtures/ControlLookup.h"
#include "fixtures/CoreFixture.h"
#include "model/Palette.h"
#include "ui/main/ManualCommandFrame.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QSignalSpy>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

// The manual command frame driven like an operator would, on the demo chassis.
class ManualCommandsTest : public QObject {
    Q_OBJECT

private:
    // The frame is built on this fixture's core, so the fixture is declared first: members are
    // destroyed in reverse order and the frame goes before the core it uses.
    std::unique_ptr<CoreFixture> fixture;
    std::unique_ptr<ManualCommandFrame> frame;

    AppCore& core() { return fixture->core; }
    // The default argument is evaluated at the call, so `where` is the place that asked for the
    // control. The leading :: in the body picks the free lookup function; without it the name
    // would resolve to this member.
    template <typename T>
    T* control(const char* name, const std::source_location& where = std::source_location::current())
    {
        return ::control<T>(frame.get(), QString::fromLatin1(name), where);
    }
    QComboBox* list(const char* name) { return control<QComboBox>(name); }
    QComboBox* commandBox() { return list("ComplexCommandCombo"); }
    QPushButton* sendButton() { return control<QPushButton>("CommandManSend"); }
    // Skipping empty parts makes the size equal to the number of entries: a closing line break
    // adds none, and an empty history gives an empty list instead of one empty string.
    QStringList historyLines() { return core().history.text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }
    // Rows of the drop-down from top to bottom, newest line first. The text being edited in the
    // box is not among them.
    QStringList recentItems()
    {
        QStringList items;
        for (int i = 0; i < commandBox()->count(); ++i)
            items << commandBox()->itemText(i);
        return items;
    }
    // Picks the next item of a pick list with the keyboard.
    void pickNext(QComboBox* pickList)
    {
        // With nothing chosen yet, the first Down selects row 0; after that, each Down moves one
        // row on.
        pickList->setFocus();
        QTest::keyClick(pickList, Qt::Key_Down);
    }
    // Does not clear the box first, so a second call continues the line: "x" typed after ":A;:B;"
    // gives ":A;:B;x". Only a selection, such as the one left by a send, gets replaced.
    void type(const QString& text)
    {
        commandBox()->lineEdit()->setFocus();
        QTest::keyClicks(commandBox()->lineEdit(), text);
    }

private slots:
    // QtTest runs this before each test function and each data row, and skips the test body if a
    // check here fails. The fixture has to come first because core() dereferences it; the command
    // lists are filled before the frame is built on them.
    void init()
    {
        fixture = std::make_unique<CoreFixture>();
        core().conn.DemoMode = True;
        // rebuiltListsDropThePendingChoice counts on this number: it expects 24 rows in
        // ComboStates.
        core().chassis.SwitchCount = 24;
        QVERIFY(ReadChassisConfig(core()));
        core().login.ManualCommandsAllowed = True;
        UpdateManualCommands(core());
        UpdateAdditionalCommands(core());
        frame = std::make_unique<ManualCommandFrame>(core());
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    }
    void cleanup()
    {
        // The frame must go while the core it refers to still exists.
        frame.reset();
        fixture.reset();
    }

    void controlsCarryTheirNames()
    {
        for (const char* name : {"ComboCommandsM", "ComboStates", "ComboCounters", "ComboAdditionalCommands", "ComplexCommandCombo"})
            QVERIFY(list(name)->isVisible());
        for (const char* name : {"CommandButton1", "CommandButton2", "CommandButton3", "CommandClearHistory"}) {
            QToolButton* button = control<QToolButton>(name);
            QVERIFY(!button->accessibleName().isEmpty());
            QCOMPARE(button->accessibleName(), button->toolTip());
        }
        QCOMPARE(sendButton()->text(), QStringLiteral("SEND"));
        // The lookup still finds these two controls; they exist in the frame but stay hidden.
        QVERIFY(!list("ComboPellan2")->isVisible());
        QVERIFY(!control<QLineEdit>("PellanText2")->isVisible());
        // Equal counts mean the pick list has no extra blank row; "nothing chosen" is the absence
        // of a current row.
        QCOMPARE(list("ComboCommandsM")->count(), core().manual.lists.switchCommands().size());
        QCOMPARE(list("ComboAdditionalCommands")->itemText(0), QStringLiteral(":SN?"));
    }

    void choosingAnItemClearsTheOtherLists()
    {
        // One choice is held across the pick lists: the pick in ComboCounters empties
        // ComboCommandsM, and the pick in ComboAdditionalCommands then empties ComboCounters.
        pickNext(list("ComboCommandsM"));
        pickNext(list("ComboCounters"));
        QCOMPARE(list("ComboCounters")->currentText(), QStringLiteral(":SPDT:1:SCOUNTER?"));
        QVERIFY(list("ComboCommandsM")->currentText().isEmpty());
        pickNext(list("ComboAdditionalCommands"));
        QVERIFY(list("ComboCounters")->currentText().isEmpty());
        QCOMPARE(list("ComboAdditionalCommands")->currentText(), QStringLiteral(":SN?"));
    }

    void switchCommandsJoinAndSendAsTwoManualCommands()
    {
        QComboBox* commands = list("ComboCommandsM");
        auto* add = control<QToolButton>("CommandButton2");
        commands->setFocus();
        // Starting from no choice, three presses pass rows 0, 1 and 2. Adding keeps the list's
        // choice, so the fourth press goes on to row 3 instead of starting over.
        QTest::keyClick(commands, Qt::Key_Down);
        QTest::keyClick(commands, Qt::Key_Down);
        QTest::keyClick(commands, Qt::Key_Down);  // :SP4T:2:STATE:0
        QTest::mouseClick(add, Qt::LeftButton);
        QTest::keyClick(commands, Qt::Key_Down);  // :SP4T:2:STATE:1
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(commandBox()->currentText(), QStringLiteral(":SP4T:2:STATE:0;:SP4T:2:STATE:1"));

        QVERIFY(sendButton()->isEnabled());
        // Attached just before the send so that earlier redraws are not counted. Two commands in
        // one line must still cause a single redraw.
        QSignalSpy statusRefreshed(&core().statusGrid, &StatusGridModel::redrawn);
        QTest::mouseClick(sendButton(), Qt::LeftButton);
        const QStringList lines = historyLines();
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].contains(QStringLiteral(" [Manual Comm]  SCPI: :SP4T:2:STATE:0")));
        QVERIFY(lines[1].contains(QStringLiteral(" [Manual Comm]  SCPI: :SP4T:2:STATE:1")));
        // The array counts from 0, so switch 2 is index 1. The line sets it to 0 and then to 1;
        // finding 1 shows that the parts ran in order.
        QCOMPARE(core().engine.demo.DemoStates[1], qint16(1));
        // The recent list keeps the joined line as one entry, although the history has one entry
        // per command.
        QCOMPARE(recentItems(), QStringList{":SP4T:2:STATE:0;:SP4T:2:STATE:1"});
        QCOMPARE(statusRefreshed.count(), 1);
        QCOMPARE(QApplication::focusWidget(), commandBox());  // ready for the next line

        // A query chosen afterwards replaces the line.
        pickNext(list("ComboStates"));
        QTest::mouseClick(control<QToolButton>("CommandButton3"), Qt::LeftButton);
        QCOMPARE(commandBox()->currentText(), QStringLiteral(":SPDT:1:STATE?"));
    }

    void typedDoubleSeparatorLeavesOne()
    {
        // Of the nine typed characters six remain: the second separator after :A and the last two
        // after :B are dropped. The cursor has to end up behind all six, or the next key would
        // land inside the line.
        type(QStringLiteral(":A;;:B;;;"));
        QCOMPARE(commandBox()->currentText(), QStringLiteral(":A;:B;"));
        QCOMPARE(commandBox()->lineEdit()->cursorPosition(), 6);
        type(QStringLiteral("x"));
        QCOMPARE(commandBox()->currentText(), QStringLiteral(":A;:B;x"));
    }

    void sendEnabledOnlyWithTextAndAChassis()
    {
        QVERIFY(!sendButton()->isEnabled());  // empty box
        type(QStringLiteral(":SN?"));
        QVERIFY(sendButton()->isEnabled());

        // The flag changes before the status is announced, so a refresh set off by the
        // announcement already sees the new value.
        core().conn.DemoMode = False;
        core().display.setConnectionStatus(QStringLiteral("Not Connected"), Palette::AlarmColor);
        QVERIFY(!sendButton()->isEnabled());
        // More text must not switch SEND back on while there is no chassis.
        type(QStringLiteral(";:MN?"));
        QVERIFY(!sendButton()->isEnabled());

        // DemoMode is still False here, so a real connection alone is enough to enable SEND.
        core().conn.IsConnected = True;
        core().display.setConnectionStatus(QStringLiteral("Connected"), Palette::ConnectedColor);
        QVERIFY(sendButton()->isEnabled());

        core().login.ManualCommandsAllowed = False;  // a profile without manual commands
        // No connection status change goes with the withdrawn right, so the frame is told to
        // refresh directly. Without the right the command box and the pick lists are disabled too,
        // not just SEND.
        frame->refreshEnabling();
        QVERIFY(!sendButton()->isEnabled());
        QVERIFY(!commandBox()->isEnabled());
        QVERIFY(!list("ComboStates")->isEnabled());
    }

    // Enter in the command box sends the line as SEND would, and only when SEND could.
    void enterInTheCommandBoxSends_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("pressed");
        QTest::addColumn<bool>("chassis");
        // An empty list stands for "SEND is disabled", whether for lack of text or of a chassis;
        // the test derives the expected button state, recent lines and redraw count from it.
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("Return sends") << ":SP4T:2:STATE:2" << int(Qt::Key_Return) << true
                                      << QStringList{":SP4T:2:STATE:2"};
        // Qt reports the keypad key as Key_Enter and the main one as Key_Return, so both codes
        // need a row.
        QTest::newRow("keypad Enter sends both parts") << ":SPDT:1:STATE:2;:SP4T:2:STATE:1" << int(Qt::Key_Enter) << true
                                                       << QStringList{":SPDT:1:STATE:2", ":SP4T:2:STATE:1"};
        QTest::newRow("empty box sends nothing") << "" << int(Qt::Key_Return) << true << QStringList{};
        QTest::newRow("no chassis, nothing sent") << ":SP4T:2:STATE:2" << int(Qt::Key_Return) << false << QStringList{};
    }
    void enterInTheCommandBoxSends()
    {
        QFETCH(QString, line);
        QFETCH(int, pressed);
        QFETCH(bool, chassis);
        QFETCH(QStringList, sent);
        if (!chassis) {
            core().conn.DemoMode = False;
            core().display.setConnectionStatus(QStringLiteral("Not Connected"), Palette::AlarmColor);
        }
        type(line);
        QCOMPARE(sendButton()->isEnabled(), !sent.isEmpty());
        QSignalSpy statusRefreshed(&core().statusGrid, &StatusGridModel::redrawn);
        // The key goes where the keyboard focus is, as the operator's would.
        QWidget* focused = QApplication::focusWidget();
        // The line edit of an editable combo box can hand its focus to the combo box, so either
        // widget counts as the box having focus.
        QVERIFY(focused == commandBox() || focused == commandBox()->lineEdit());
        QTest::keyClick(focused, Qt::Key(pressed));
        const QStringList lines = historyLines();
        QCOMPARE(lines.size(), sent.size());
        // The trailing space pins the end of the command: an entry holding the unsplit two-part
        // line would have a semicolon there and fail.
        for (int i = 0; i < sent.size(); ++i)
            QVERIFY2(lines[i].contains(QStringLiteral(" [Manual Comm]  SCPI: ") + sent[i] + QLatin1Char(' ')), qPrintable(lines[i]));
        QCOMPARE(recentItems(), sent.isEmpty() ? QStringList{} : QStringList{line});
        QCOMPARE(statusRefreshed.count(), sent.isEmpty() ? 0 : 1);
        // Enter on an empty box must not run an empty command, which would leave this message in
        // the log.
        QVERIFY(!fixture->logText().contains(QStringLiteral("The Run command empty")));
        QCOMPARE(commandBox()->currentText(), line);  // the line stays for the next change
    }

    // After a send the line stays in the box, selected: what is typed next replaces it, and
    // Enter sends it once more. The same after SEND clicked and after Enter.
    void sentLineIsSelectedForTheNext_data()
    {
        QTest::addColumn<bool>("sendByEnter");
        QTest::addColumn<QString>("typedAfter");  // empty: Enter is pressed instead
        QTest::addColumn<QString>("boxAfter");
        QTest::addColumn<QStringList>("sent");
        const QString line = QStringLiteral(":SP4T:2:STATE:2");
        QTest::newRow("SEND, then typing replaces the line") << false << ":SN?"
                                                             << ":SN?" << QStringList{line};
        QTest::newRow("Enter, then typing replaces the line") << true << ":MN?"
                                                              << ":MN?" << QStringList{line};
        QTest::newRow("SEND, then Enter sends the line again") << false << "" << line << QStringList{line, line};
        QTest::newRow("Enter, then Enter sends the line again") << true << "" << line << QStringList{line, line};
    }
    void sentLineIsSelectedForTheNext()
    {
        QFETCH(bool, sendByEnter);
        QFETCH(QString, typedAfter);
        QFETCH(QString, boxAfter);
        QFETCH(QStringList, sent);
        type(QStringLiteral(":SP4T:2:STATE:2"));
        if (sendByEnter)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else
            QTest::mouseClick(sendButton(), Qt::LeftButton);
        // Read again after the send, because clicking SEND can take the focus and the frame has to
        // bring it back to the box.
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused == commandBox() || focused == commandBox()->lineEdit());
        // The whole line must be selected; otherwise the keys typed next would be added to it
        // instead of replacing it.
        QCOMPARE(commandBox()->lineEdit()->selectedText(), QStringLiteral(":SP4T:2:STATE:2"));
        if (typedAfter.isEmpty())
            QTest::keyClick(focused, Qt::Key_Return);
        else
            QTest::keyClicks(focused, typedAfter);
        QCOMPARE(commandBox()->currentText(), boxAfter);
        const QStringList lines = historyLines();
        QCOMPARE(lines.size(), sent.size());
        for (int i = 0; i < sent.size(); ++i)
            QVERIFY2(lines[i].contains(QStringLiteral(" SCPI: ") + sent[i] + QLatin1Char(' ')), qPrintable(lines[i]));
    }

    void recentLinesKeepTheTenNewest()
    {
        for (int i = 1; i <= 11; ++i)
            frame->sendCommandText(QStringLiteral(":SPDT:%1:STATE:1").arg(i));
        frame->sendCommandText(QStringLiteral(":spdt:11:state:1"));  // same line, other case
        const QStringList items = recentItems();
        QCOMPARE(items.size(), 10);
        QCOMPARE(items.first(), QStringLiteral(":SPDT:11:STATE:1"));
        QCOMPARE(items.last(), QStringLiteral(":SPDT:2:STATE:1"));
        QCOMPARE(commandBox()->currentText(), QStringLiteral(":spdt:11:state:1"));  // the box keeps what was sent
    }

    void lineEndingInSeparatorLogsOneEmptyCommand()
    {
        // The split yields the command and an empty part. The empty part gets its log message but
        // no history entry, hence one of each.
        frame->sendCommandText(QStringLiteral(":SP4T:2:STATE:2;"));
        QCOMPARE(historyLines().size(), 1);
        QCOMPARE(fixture->logText().count(QStringLiteral("The Run command empty")), 1);
    }

    void deleteKeyInTheOpenListAsksBeforeRemoving()
    {
        // Newest first, the rows become :SPDT:3:STATE:1, :SPDT:1:STATE:2 and :SPDT:1:STATE:1, so
        // row 1 below is the middle one.
        frame->sendCommandText(QStringLiteral(":SPDT:1:STATE:1"));
        frame->sendCommandText(QStringLiteral(":SPDT:1:STATE:2"));
        frame->sendCommandText(QStringLiteral(":SPDT:3:STATE:1"));
        QCOMPARE(recentItems().size(), 3);

        // Opens the drop-down, makes the row current in its view and sends Delete to that view,
        // not to the edit line, where the key would edit text.
        const auto pressDeleteOn = [this](int row) {
            commandBox()->showPopup();
            QAbstractItemView* view = commandBox()->view();
            QTRY_VERIFY(view->isVisible());
            view->setCurrentIndex(view->model()->index(row, 0));
            QTest::keyClick(view, Qt::Key_Delete);
        };
        // The answer is queued before the key press because the question comes up while the key is
        // being handled.
        fixture->prompt.answers = {PromptAnswer::No};
        pressDeleteOn(1);
        QCOMPARE(recentItems().size(), 3);
        QCOMPARE(fixture->prompt.shown.size(), 1);
        QCOMPARE(fixture->prompt.shown[0].text, QStringLiteral("Are you sure you want to delete \r\nthe selected line?"));
        QCOMPARE(fixture->prompt.shown[0].icon, PromptIcon::Exclamation);
        QCOMPARE(fixture->prompt.shown[0].buttons, PromptButtons::YesNo);

        fixture->prompt.answers = {PromptAnswer::Yes};
        pressDeleteOn(1);
        QCOMPARE(recentItems(), QStringList({":SPDT:3:STATE:1", ":SPDT:1:STATE:1"}));
        // The removal must reach the core's list as well as the drop-down.
        QCOMPARE(core().manual.lists.recentLines(), recentItems());
    }

    void clearCommandAndClearHistory()
    {
        frame->sendCommandText(QStringLiteral(":SPDT:1:STATE:1"));
        QVERIFY(!core().history.text().isEmpty());
        QTest::mouseClick(control<QToolButton>("CommandButton1"), Qt::LeftButton);
        QVERIFY(commandBox()->currentText().isEmpty());
        // Emptying the box has to disable SEND again, just as an empty box does at the start.
        QVERIFY(!sendButton()->isEnabled());
        QTest::mouseClick(control<QToolButton>("CommandClearHistory"), Qt::LeftButton);
        QVERIFY(core().history.text().isEmpty());
        QVERIFY(fixture->logText().contains(QStringLiteral(":SPDT:1:STATE:1")));  // the log keeps it
    }

    void rebuiltListsDropThePendingChoice()
    {
        pickNext(list("ComboStates"));
        QVERIFY(!list("ComboStates")->currentText().isEmpty());
        // The same call as in init, now with a frame showing the lists. They must be replaced, not
        // added to: 24 rows again and not 48, with none chosen.
        UpdateManualCommands(core());
        QVERIFY(list("ComboStates")->currentText().isEmpty());
        QCOMPARE(list("ComboStates")->count(), 24);
    }
};

// Supplies main with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(ManualCommandsTest)
#include "tst_manual_commands.moc"
