// The power-up settings read from and written to kvx2-sim over HTTP and over simulated USB:
// which lines a chassis gets, what crosses the link, and what is refused before any write.
#include "PowerUpRig.h"
#include "engine/device/PowerUpExchange.h"

#include <QtTest>

namespace {

// No slot holds code 8, so read() yields no attenuator line for this chassis.
const QList<int> NoAttenuators{1, 4, 12};
// Code 8 stands third and seventh, which gives the captions PELLAN:3 and PELLAN:7; the number is
// the slot, not a count of attenuators.
const QList<int> AttenuatorsIn3And7{1, 4, 8, 1, 1, 1, 8};

// Collects the captions in line order, so that a missing, extra or misplaced line fails in a
// single comparison.
QStringList captions(const PowerUpSettings& settings)
{
    QStringList all;
    for (const PowerUpAttenuator& line : settings.attenuators)
        all.append(line.caption);
    return all;
}

// Both strings do double duty: start() picks the link by them, and received() matches them against
// the front of each log line.
void addTransports()
{
    QTest::addColumn<QString>("transport");
    QTest::newRow("http") << QStringLiteral("http");
    QTest::newRow("usb") << QStringLiteral("usb");
}

}

class PowerUpExchangeTest : public QObject {
    Q_OBJECT

private slots:
    void withoutAttenuatorsOnlyTheSwitchLineIsSaved_data() { addTransports(); }
    void withoutAttenuatorsOnlyTheSwitchLineIsSaved()
    {
        QFETCH(QString, transport);
        PowerUpRig rig;
        QVERIFY(rig.start(transport, NoAttenuators));
        PowerUpExchange exchange(rig.f.core);
        PowerUpSettings settings = exchange.read();
        QVERIFY(settings.attenuators.isEmpty());
        QVERIFY(settings.restoreLastStates);  // the simulator starts with "L"
        // Without attenuators a read costs one query; a query for an absent PELLAN slot would show
        // up here.
        QCOMPARE(rig.received(), QStringList{QStringLiteral(":STARTUPSW:INDICATOR?")});

        rig.clearReceived();
        settings.restoreLastStates = false;
        QCOMPARE(exchange.save(settings).outcome, PowerUpExchange::SaveOutcome::Saved);
        // The whole series goes out twice, and here it is the one switch command, hence two equal
        // lines. A false flag is sent as N, a true one as L.
        QCOMPARE(rig.received(), QStringList(2, QStringLiteral(":STARTUPSW:INDICATOR:N")));
        QCOMPARE(rig.f.prompt.texts(), QStringList{QStringLiteral("Save Done !")});
        // Neither history nor log hears of it.
        QVERIFY(!rig.f.logText().contains(QLatin1String("STARTUP")));
    }

    void attenuatorsGetTheirLinesAndSaveSendsTheSeriesTwice_data() { addTransports(); }
    void attenuatorsGetTheirLinesAndSaveSendsTheSeriesTwice()
    {
        QFETCH(QString, transport);
        PowerUpRig rig;
        QVERIFY(rig.start(transport, AttenuatorsIn3And7));
        PowerUpExchange exchange(rig.f.core);
        PowerUpSettings settings = exchange.read();
        QCOMPARE(captions(settings), (QStringList{QStringLiteral("PELLAN:3"), QStringLiteral("PELLAN:7")}));

        rig.clearReceived();
        settings.restoreLastStates = true;
        settings.attenuators[0].mode = PowerUpMode::FixedValue;
        // Values are brought to two decimals on the way out: "30" is sent as 30.00, and " 12.5 "
        // loses its blanks and becomes 12.50.
        settings.attenuators[0].value = QStringLiteral("30");
        // Mode None sends no indicator command, so slot 7 contributes its value alone. That makes
        // four commands in the series and eight in the log.
        settings.attenuators[1].mode = PowerUpMode::None;
        settings.attenuators[1].value = QStringLiteral(" 12.5 ");
        QCOMPARE(exchange.save(settings).outcome, PowerUpExchange::SaveOutcome::Saved);
        const QStringList series{
            QStringLiteral(":STARTUPSW:INDICATOR:L"), QStringLiteral(":PELLAN:3:STARTUPATT:INDICATOR:F"),
            QStringLiteral(":PELLAN:3:STARTUPATT:VALUE:30.00"), QStringLiteral(":PELLAN:7:STARTUPATT:VALUE:12.50")};
        // The second pass follows the complete first one; repeating each command on the spot would
        // give another order and fail.
        QCOMPARE(rig.received(), series + series);
    }

    // What the chassis holds comes back as it is, a value longer than the box takes included.
    void readShowsWhatTheChassisHolds_data() { addTransports(); }
    void readShowsWhatTheChassisHolds()
    {
        QFETCH(QString, transport);
        PowerUpRig rig;
        QVERIFY(rig.start(transport, AttenuatorsIn3And7));
        // The reply "1" confirms that the simulator took the setting. setOnChassis() also clears
        // the log, so the list checked at the end starts with the first query of read().
        for (const char* command :
             {":STARTUPSW:INDICATOR:N", ":PELLAN:3:STARTUPATT:INDICATOR:N", ":PELLAN:3:STARTUPATT:VALUE:123.45",
              ":PELLAN:7:STARTUPATT:INDICATOR:F", ":PELLAN:7:STARTUPATT:VALUE:0.5"})
            QCOMPARE(rig.setOnChassis(QString::fromLatin1(command)), QStringLiteral("1"));

        const PowerUpSettings settings = PowerUpExchange(rig.f.core).read();
        QVERIFY(!settings.restoreLastStates);
        QCOMPARE(settings.attenuators.size(), 2);
        // The letter N differs by line: on the switch line it reads as "do not restore", on an
        // attenuator as Maximum.
        QCOMPARE(settings.attenuators[0].mode, PowerUpMode::Maximum);
        QCOMPARE(settings.attenuators[0].value, QStringLiteral("123.45"));
        QCOMPARE(settings.attenuators[1].mode, PowerUpMode::FixedValue);
        // 0.5 comes back with two decimals, the same form in which save() sends values.
        QCOMPARE(settings.attenuators[1].value, QStringLiteral("0.50"));
        // The switch is asked first, then indicator and value slot by slot: 1 + 2 x 2 = 5 queries.
        QCOMPARE(rig.received(),
                 (QStringList{
                     QStringLiteral(":STARTUPSW:INDICATOR?"), QStringLiteral(":PELLAN:3:STARTUPATT:INDICATOR?"),
                     QStringLiteral(":PELLAN:3:STARTUPATT:VALUE?"), QStringLiteral(":PELLAN:7:STARTUPATT:INDICATOR?"),
                     QStringLiteral(":PELLAN:7:STARTUPATT:VALUE?")}));
    }

    // Every line's value goes whatever its mode, so every line is checked before the first write.
    void refusedValuesSendNothing_data()
    {
        // Each row pairs one acceptable value with one bad value, and refusedLine is the
        // zero-based index of the bad one.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("refusedLine");
        // Together with the accepted 200 in the last row this pins the upper limit: 200 passes, a
        // hundredth more does not.
        QTest::newRow("above the range") << QStringLiteral("200.01") << QStringLiteral("30") << 0;
        QTest::newRow("below the range") << QStringLiteral("-0.5") << QStringLiteral("30") << 0;
        // The second character is the letter O, not a zero.
        QTest::newRow("not a number") << QStringLiteral("3O") << QStringLiteral("30") << 0;
        QTest::newRow("empty box") << QStringLiteral("30") << QString() << 1;
        // 1e2 would be 100, inside the range, so it is the notation that is refused.
        QTest::newRow("exponent") << QStringLiteral("30") << QStringLiteral("1e2") << 1;
        QTest::newRow("second line only, no mode chosen") << QStringLiteral("200") << QStringLiteral("201") << 1;
    }
    void refusedValuesSendNothing()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, refusedLine);
        PowerUpRig rig;
        QVERIFY(rig.start(QStringLiteral("http"), AttenuatorsIn3And7));
        // The lines are built from the chassis model without a read, which provides entries 0 and
        // 1 to overwrite and leaves the log empty for the last check.
        PowerUpSettings settings = PowerUpRules::attenuatorLines(rig.f.core.chassis);
        settings.attenuators[0] = {QStringLiteral("PELLAN:3"), PowerUpMode::FixedValue, first};
        settings.attenuators[1] = {QStringLiteral("PELLAN:7"), PowerUpMode::None, second};

        const PowerUpExchange::SaveResult result = PowerUpExchange(rig.f.core).save(settings);
        QCOMPARE(result.outcome, PowerUpExchange::SaveOutcome::Refused);
        QCOMPARE(result.refusedLine, refusedLine);
        QCOMPARE(rig.f.prompt.texts(), QStringList{QStringLiteral("Illegal value")});
        QVERIFY(rig.received().isEmpty());
    }

    void noReplyLeavesEverythingCleared_data() { addTransports(); }
    void noReplyLeavesEverythingCleared()
    {
        QFETCH(QString, transport);
        PowerUpRig rig;
        // With 0 the simulator falls silent before the first command, so what read() returns rests
        // on the chassis model and on cleared values.
        QVERIFY(rig.start(transport, AttenuatorsIn3And7, {QStringLiteral("--silent-after"), QStringLiteral("0")}));
        const PowerUpSettings settings = PowerUpExchange(rig.f.core).read();
        QVERIFY(!settings.restoreLastStates);
        // The captions survive because they come from the slot table; mode and value are what
        // depends on replies.
        QCOMPARE(captions(settings), (QStringList{QStringLiteral("PELLAN:3"), QStringLiteral("PELLAN:7")}));
        for (const PowerUpAttenuator& line : settings.attenuators) {
            QCOMPARE(line.mode, PowerUpMode::None);
            QCOMPARE(line.value, QStringLiteral("0.00"));
        }
        // A failed read is quiet, with no message and no exit request, unlike the failed write in
        // the next test.
        QVERIFY(rig.f.prompt.shown.isEmpty());
        QVERIFY(!rig.f.exit.requested());
    }

    // A write the chassis does not take stops the series: over Ethernet the application ends
    // as for every settings command, over USB the link is marked lost. Nothing says "Save Done !".
    void unansweredWriteStopsTheSeries_data() { addTransports(); }
    void unansweredWriteStopsTheSeries()
    {
        QFETCH(QString, transport);
        PowerUpRig rig;
        QVERIFY(rig.start(transport, AttenuatorsIn3And7));
        int disconnects = 0;
        // Counts the calls of the core's disconnect hook, which is how the test sees a lost USB
        // link.
        rig.f.core.showDisconnect = [&disconnects] { ++disconnects; };
        PowerUpExchange exchange(rig.f.core);
        const PowerUpSettings settings = exchange.read();
        // Silence begins after the read, so the settings are complete and pass the value check,
        // and the failure falls on the first write. The log is then cleared because the read's own
        // attenuator queries contain STARTUPATT and would spoil the last check.
        rig.bus.sim.control(QStringLiteral("set silent 1"));
        rig.clearReceived();

        QCOMPARE(exchange.save(settings).outcome, PowerUpExchange::SaveOutcome::Stopped);
        QVERIFY(!rig.f.prompt.texts().contains(QStringLiteral("Save Done !")));
        const bool ethernet = transport == QLatin1String("http");
        // One of two endings applies: HTTP requests the exit without a disconnect call, USB makes
        // one disconnect call without an exit request.
        QCOMPARE(rig.f.exit.requested(), ethernet);
        QCOMPARE(disconnects, ethernet ? 0 : 1);
        if (ethernet)
            QCOMPARE(rig.f.prompt.texts(),
                     QStringList{QStringLiteral("Error in Ethernet Connection , Check Cable and restart the program")});
        // Only the first command went out (over HTTP in its two tries).
        QVERIFY(!rig.received().isEmpty());
        // The first command of the series names STARTUPSW, so a STARTUPATT line would prove that
        // the series went on after the failure.
        QCOMPARE(rig.received().filter(QStringLiteral("STARTUPATT")), QStringList());
    }
};

QTEST_GUILESS_MAIN(PowerUpExchangeTest)
#include "tst_powerup_exchange.moc"
