/*
 * Checks the command pick lists and the text helpers without a window. Most tests create their own
 * CoreFixture, describe the chassis or write a settings file, run an update and compare
 * core.manual.lists. UpdateManualCommands() rebuilds the switch commands, state queries and
 * counter queries from the slot table and the LED names, while UpdateAdditionalCommands() appends
 * to the system queries. The chassis and the files therefore have to be in place before the update
 * is called. The last tests use AddToCommand(), MergeSeparators() and the recent lines directly.
 */
#include "engine/ChassisConfigReader.h"
#include "engine/CommandLists.h"
#include "fixtures/CoreFixture.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

// The pick lists built from the chassis configuration and the settings files,
// and the helpers that compose the command box text.
class CommandListsTest : public QObject {
    Q_OBJECT

private:
    // Fills the slot table from index 0 and names the slots from 1. Entries beyond the new count
    // keep their old content, so readers must go by SwitchCount.
    static void configure(AppCore& core, const QStringList& types)
    {
        core.chassis.SwitchCount = static_cast<qint16>(types.size());
        for (int i = 0; i < types.size(); ++i)
            core.chassis.SlotTable[static_cast<size_t>(i)] = {QString::number(i + 1), types.at(i)};
    }

private slots:
    void demoConfigurationLists()
    {
        CoreFixture f;
        // Set before the configuration is read, so that the demo chassis is the one read.
        f.core.conn.DemoMode = True;
        QVERIFY(ReadChassisConfig(f.core));
        UpdateManualCommands(f.core);
        const CommandLists& lists = f.core.manual.lists;

        // SPDT, SP4T, MTS, SP6T, SP8T four times, then SPDT, SP4T, MTS, SP6T.
        QCOMPARE(lists.switchCommands().size(), 4 * (2 + 5 + 2 + 7 + 9) + (2 + 5 + 2 + 7) + 1);
        QCOMPARE(lists.switchCommands().mid(0, 4),
                 QStringList({":SPDT:1:STATE:1", ":SPDT:1:STATE:2", ":SP4T:2:STATE:0", ":SP4T:2:STATE:1"}));
        // ":ClearAll" stands last, so the final command of slot 24 is the one before it.
        QCOMPARE(lists.switchCommands().at(lists.switchCommands().size() - 2), QStringLiteral(":SP6T:24:STATE:6"));
        QCOMPARE(lists.switchCommands().last(), QStringLiteral(":ClearAll"));  // the LED names file is empty
        QCOMPARE(lists.stateQueries().size(), 24);
        // Index 4 is slot 5, as slots count from 1; the fifth type in the series is SP8T.
        QCOMPARE(lists.stateQueries().at(4), QStringLiteral(":SP8T:5:STATE?"));
        QCOMPARE(lists.counterQueries().size(), 24);
        QCOMPARE(lists.counterQueries().at(2), QStringLiteral(":MTS:3:SCOUNTER?"));
    }

    void perTypeCommands()
    {
        CoreFixture f;
        // The fifth slot has an empty type and must not add anything to any of the three lists.
        configure(f.core, {"SPDT", "SP8T", "PELLAN", "AMP", ""});
        UpdateManualCommands(f.core);
        const CommandLists& lists = f.core.manual.lists;
        QStringList expected{":SPDT:1:STATE:1", ":SPDT:1:STATE:2"};
        // State 0 counts as well, so an SP8T gives nine commands, whereas SPDT above starts at 1.
        for (int n = 0; n <= 8; ++n)
            expected << QStringLiteral(":SP8T:2:STATE:%1").arg(n);
        expected << ":PELLAN:3:Att:20" << ":AMP:4:STATE:0" << ":AMP:4:STATE:1" << ":ClearAll";
        QCOMPARE(lists.switchCommands(), expected);
        QCOMPARE(lists.stateQueries(), QStringList({":SPDT:1:STATE?", ":SP8T:2:STATE?", ":PELLAN:3:ATT?", ":AMP:4:STATE?"}));
        // PELLAN has a state query but no counter query, so the same index can mean different
        // slots in the two lists.
        QCOMPARE(lists.counterQueries(), QStringList({":SPDT:1:SCOUNTER?", ":SP8T:2:SCOUNTER?", ":AMP:4:SCOUNTER?"}));
    }

    void twoGroupModelAddressesSlotsAsAandB()
    {
        CoreFixture f;
        f.core.display.setModelName(QStringLiteral("KV-22SP6T-90"));
        // Nine slots reach past the first group: index 6 is still A7 and index 8 is already B2, so
        // the eighth slot starts group B.
        configure(f.core, QStringList(9, QStringLiteral("SP6T")));
        UpdateManualCommands(f.core);
        QCOMPARE(f.core.manual.lists.stateQueries().at(6), QStringLiteral(":SP6T:A7:STATE?"));
        QCOMPARE(f.core.manual.lists.stateQueries().at(8), QStringLiteral(":SP6T:B2:STATE?"));
        QCOMPARE(f.core.manual.lists.switchCommands().first(), QStringLiteral(":SP6T:A1:STATE:0"));
    }

    void rebuildReplacesTheLists()
    {
        CoreFixture f;
        configure(f.core, {"SPDT"});
        UpdateManualCommands(f.core);
        // The table still holds the SPDT entry after this; only the count is zero. An update that
        // ignored the count would list it again.
        configure(f.core, {});
        // Attached after the first update, so it counts the second one alone: one signal for the
        // whole rebuild, not one for each list.
        QSignalSpy changed(&f.core.manual.lists, &CommandLists::switchListsChanged);
        UpdateManualCommands(f.core);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(f.core.manual.lists.switchCommands(), QStringList({":ClearAll"}));
        QVERIFY(f.core.manual.lists.stateQueries().isEmpty());
    }

    // Each name gives a pair of commands, "=0" and "=1". Only a truly empty line is skipped;
    // spaces are kept as part of a name.
    void ledNames_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("ledCommands");
        QTest::newRow("names, empty line skipped") << QByteArray("LED1\r\n\r\nLED2\r\n") << QStringList{"LED1=0", "LED1=1", "LED2=0", "LED2=1"};
        QTest::newRow("line of spaces is a name") << QByteArray("  \r\n") << QStringList{"  =0", "  =1"};
        QTest::newRow("last name without line break") << QByteArray("A\r\nB") << QStringList{"A=0", "A=1", "B=0", "B=1"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
    }
    void ledNames()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, ledCommands);
        CoreFixture f;
        f.writeFile(QStringLiteral("settings/LedNames.txt"), file);
        UpdateManualCommands(f.core);
        // No slots are configured, so ":ClearAll" comes first and the LED commands follow it.
        QCOMPARE(f.core.manual.lists.switchCommands(), QStringList{":ClearAll"} + ledCommands);
    }

    void missingLedNamesFileAddsNothing()
    {
        CoreFixture f;
        // Fails if the fixture did not provide the file, as the test would then not show that a
        // removed file is handled.
        QVERIFY(QFile::remove(f.core.paths.LedNamesFile));
        UpdateManualCommands(f.core);
        // The missing file is logged, yet the rest of the list is still built.
        QCOMPARE(f.core.manual.lists.switchCommands(), QStringList({":ClearAll"}));
        QVERIFY(f.logText().contains(QStringLiteral("Error: Configuration file:") + f.core.paths.LedNamesFile + " Not found!"));
    }

    // Unlike the last LED name, a command counts only once its line break is reached:
    // ":SN?\r\n:MN?" gives ":SN?" alone.
    void systemQueries_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("queries");
        QTest::newRow("every line ended") << QByteArray(":SN?\r\n\r\n:MN?\r\n") << QStringList{":SN?", ":MN?"};
        QTest::newRow("last command without line break is lost") << QByteArray(":SN?\r\n:MN?") << QStringList{":SN?"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
    }
    void systemQueries()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, queries);
        CoreFixture f;
        f.writeFile(QStringLiteral("settings/AdditionalCommands.txt"), file);
        UpdateAdditionalCommands(f.core);
        QCOMPARE(f.core.manual.lists.systemQueries(), queries);
    }

    void installedSystemQueriesAreAppendedNotReplaced()
    {
        CoreFixture f;
        UpdateAdditionalCommands(f.core);
        const QStringList once = f.core.manual.lists.systemQueries();
        // Only the first three are compared, so the installed file can list more.
        QCOMPARE(once.mid(0, 3), QStringList({":SN?", ":MN?", ":Firmware?"}));
        UpdateAdditionalCommands(f.core);
        // A second call doubles the list, so a caller that wants each query once must call the
        // function once.
        QCOMPARE(f.core.manual.lists.systemQueries(), once + once);
    }

    // A switch command is joined to the box with a separator, which is left out when the box is
    // empty. A query replaces the whole box, because the last step that finds a choice decides.
    void addToCommand_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("choices");  // switch command, state, counter, system query
        QTest::addColumn<QString>("result");
        QTest::newRow("switch command into empty box") << "" << QStringList{":SPDT:1:STATE:1", "", "", ""} << ":SPDT:1:STATE:1";
        QTest::newRow("switch commands join") << ":SPDT:1:STATE:1" << QStringList{":SP4T:2:STATE:3", "", "", ""}
                                              << ":SPDT:1:STATE:1;:SP4T:2:STATE:3";
        QTest::newRow("state query replaces") << ":SPDT:1:STATE:1" << QStringList{"", ":SPDT:1:STATE?", "", ""} << ":SPDT:1:STATE?";
        QTest::newRow("counter query replaces") << "a;b" << QStringList{"", "", ":SPDT:1:SCOUNTER?", ""} << ":SPDT:1:SCOUNTER?";
        QTest::newRow("system query replaces") << "a" << QStringList{"", "", "", ":SN?"} << ":SN?";
        // The switch command is handled first and gives "a;b", then the state query replaces that
        // with ":X?".
        QTest::newRow("later choice wins") << "a" << QStringList{"b", ":X?", "", ""} << ":X?";
        QTest::newRow("chosen text trimmed") << "a" << QStringList{"  b  ", "", "", ""} << "a;b";
        QTest::newRow("nothing chosen") << "a;b" << QStringList{"", "", "", ""} << "a;b";
    }
    void addToCommand()
    {
        QFETCH(QString, box);
        QFETCH(QStringList, choices);
        QFETCH(QString, result);
        // The four choices are passed in the order of the test column, which is also the order in
        // which they take effect.
        QCOMPARE(AddToCommand(box, {choices[0], choices[1], choices[2], choices[3]}), result);
    }

    void mergeSeparators_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow(";;") << ";;" << ";";
        // One pass that turns each pair into a single separator would stop at "a;;b"; the whole
        // run has to shrink to one.
        QTest::newRow("three in a row") << "a;;;b" << "a;b";
        QTest::newRow("two pairs") << "a;;b;;c" << "a;b;c";
        QTest::newRow("single separator kept") << "a;b;" << "a;b;";
    }
    void mergeSeparators()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(MergeSeparators(typed), kept);
    }

    void recentLinesKeepTenNewestFirstWithoutCaseDuplicates()
    {
        CommandLists lists;
        // Eleven lines for ten places: ":sn1?" is the oldest and drops out, which leaves ":sn11?"
        // to ":sn2?".
        for (int i = 1; i <= 11; ++i)
            lists.addRecentLine(QStringLiteral(":sn%1?").arg(i));
        QCOMPARE(lists.recentLines().size(), 10);
        QCOMPARE(lists.recentLines().first(), QStringLiteral(":sn11?"));
        QCOMPARE(lists.recentLines().last(), QStringLiteral(":sn2?"));

        lists.addRecentLine(QStringLiteral(":SN5?"));  // equal but for case: kept where it is
        QCOMPARE(lists.recentLines().size(), 10);
        QCOMPARE(lists.recentLines().first(), QStringLiteral(":sn11?"));
        // An empty line is ignored and must not push out the oldest entry.
        lists.addRecentLine(QString());
        QCOMPARE(lists.recentLines().size(), 10);

        // The stored spelling is still the first one, ":sn5?". Removing it leaves nine; the line
        // dropped earlier does not return.
        lists.removeRecentLine(QStringLiteral(":sn5?"));
        QVERIFY(!lists.recentLines().contains(QStringLiteral(":sn5?")));
        QCOMPARE(lists.recentLines().size(), 9);
    }
};

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(CommandListsTest)
#include "tst_command_lists.moc"
