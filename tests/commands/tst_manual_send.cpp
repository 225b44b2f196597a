/*
 * Sends lines through ManualSend() and checks what they leave in the history, the demo switch
 * states, the recent lines and the log. The line is trimmed and split at semicolons; each part
 * runs by itself, while the recent list keeps the line whole.
 */
#include "engine/ChassisConfigReader.h"
#include "engine/ManualSend.h"
#include "fixtures/CoreFixture.h"

#include <QtTest>

// The manual SEND on the demo chassis: every part of the line is one recorded manual command.
class ManualSendTest : public QObject {
    Q_OBJECT

private:
    static QStringList historyLines(const AppCore& core)
    {
        // Splitting an empty text would give one empty string, so an empty history would count as
        // one line.
        return core.history.text().isEmpty() ? QStringList() : core.history.text().split(QStringLiteral("\r\n"));
    }

private slots:
    void init()
    {
        fixture = std::make_unique<CoreFixture>();
        fixture->core.conn.DemoMode = True;
        QVERIFY(ReadChassisConfig(fixture->core));
    }
    void cleanup() { fixture.reset(); }

    void twoCommandsGiveTwoManualHistoryLinesInOrder()
    {
        AppCore& core = fixture->core;
        ManualSend(core, QStringLiteral("  :SP4T:2:STATE:3;:SP6T:4:STATE:5  "));
        QCOMPARE(core.engine.CommandSource, CommandEngine::ManualCommandSource);
        const QStringList lines = historyLines(core);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].contains(QStringLiteral(" [Manual Comm]  SCPI: :SP4T:2:STATE:3          Result: ")));
        QVERIFY(lines[1].contains(QStringLiteral(" [Manual Comm]  SCPI: :SP6T:4:STATE:5          Result: ")));
        // States are indexed from 0: slot 2 is element 1, slot 4 element 3.
        QCOMPARE(core.engine.demo.DemoStates[1], qint16(3));
        QCOMPARE(core.engine.demo.DemoStates[3], qint16(5));
        QCOMPARE(core.manual.lists.recentLines(), QStringList({":SP4T:2:STATE:3;:SP6T:4:STATE:5"}));
    }

    void lineEndingInSeparatorLogsOneEmptyCommand()
    {
        AppCore& core = fixture->core;
        ManualSend(core, QStringLiteral(":SP4T:2:STATE:1;"));
        // The part after the semicolon is empty, so it reaches the log but not the history.
        QCOMPARE(historyLines(core).size(), 1);
        QCOMPARE(fixture->logText().count(QStringLiteral("The Run command empty")), 1);
    }

    void emptyLineSendsNothing()
    {
        AppCore& core = fixture->core;
        // Trimmed to nothing, the line stops before any part runs, so even the empty-command
        // message is absent.
        ManualSend(core, QStringLiteral("   "));
        QVERIFY(core.history.text().isEmpty());
        QVERIFY(core.manual.lists.recentLines().isEmpty());
        QVERIFY(!fixture->logText().contains(QStringLiteral("The Run command empty")));
    }

private:
    std::unique_ptr<CoreFixture> fixture;
};

QTEST_GUILESS_MAIN(ManualSendTest)
#include "tst_manual_send.moc"
