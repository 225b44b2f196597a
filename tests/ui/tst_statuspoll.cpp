/*
 * Drives StatusPoll one tick() at a time against a scripted chassis and checks what comes out: fan
 * grid cells, the queries sent, prompts, log text and button signals. A case first sets the
 * chassis replies and the connection flags, then calls tick() itself and reads the results
 * straight afterwards, so nothing waits for the timer. Replies are keyed by the exact query text,
 * and a query with no entry falls back to the chassis's general answer. Table-driven cases get
 * their rows from the slot of the same name ending in _data, and each row builds a fresh bench or
 * core, so no state passes from one row to the next.
 */
#include "engine/ChassisLoss.h"
#include "engine/ConnectionManager.h"
#include "engine/StatusPoll.h"
#include "fixtures/CoreFixture.h"
#include "fixtures/FakeChassis.h"
#include "model/Palette.h"
#include "ui/main/FanGridFormatting.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Red marks an overheat and a failed fan 1; Black marks a fan that is not fitted and every failure
// text of fan 2. The healthy colours are taken from Palette instead.
const QColor Red{255, 0, 0};
const QColor Black{0, 0, 0};

// A core connected over HTTP to a chassis that answers every poll query; the grid shows the
// poll's readings as the main window's does.
struct PollBench {
    // The order of these members matters: poll and formatting are built from fx.core, so fx has to
    // come first. Destruction runs the other way round, so both are gone before the core they
    // refer to.
    CoreFixture fx;
    FakeChassis chassis;
    StatusPoll poll{fx.core};
    FanGridFormatting formatting{fx.core.fanGrid};

    PollBench()
    {
        // Must come before the first tick, because the cells the tests read are filled from the
        // readings that formatting follows.
        formatting.follow(poll);
        // The answer to any query without an entry in replies. Removing one entry therefore makes
        // just that function unsupported, while resetting this value makes the chassis silent
        // instead.
        chassis.otherwise = QStringLiteral("Unrecognized");
        chassis.attachTo(fx.core.links);
        // Connected over HTTP, as the connection manager leaves it.
        fx.core.conn.EthernetMode = True;
        fx.core.conn.IsConnected = True;
        fx.core.display.setConnectionStatus(QStringLiteral("Connected"), Palette::ConnectedColor);
        // With all six sensors at 30 the temperature cell reads 30.00, the value that cases
        // without sensor replies of their own rely on.
        answerSensors({"30", "30", "30", "30", "30", "30"});
        chassis.replies.insert(QStringLiteral("HeatAlarm?"), QStringLiteral("0"));
        chassis.replies.insert(QStringLiteral("FanState?"), QStringLiteral("1"));
        chassis.replies.insert(QStringLiteral("FanAlarm?"), QStringLiteral("0"));
        chassis.replies.insert(QStringLiteral(":FANS:FAN1EXIST?"), QStringLiteral("1"));
        chassis.replies.insert(QStringLiteral(":FANS:FAN2EXIST?"), QStringLiteral("1"));
    }
    // The position in the list gives the sensor number: {"26", "24.25"} answers TS0? with 26 and
    // TS1? with 24.25. Existing replies are overwritten, and a list shorter than six leaves the
    // remaining sensors as they were.
    void answerSensors(const QStringList& values)
    {
        for (int i = 0; i < values.size(); ++i)
            chassis.replies.insert(QStringLiteral("TS%1?").arg(i), values.at(i));
    }
    // Column 0 holds the heading and column 1 the value. Row 0 is the temperature, rows 1 and 2
    // are the two fans, and row 3 is the fan state.
    const FanGridCell& cell(int row, int column) const { return fx.core.fanGrid.cell(row, column); }
};

}

class TestStatusPoll : public QObject {
    Q_OBJECT
private slots:
    void timerIsTimer1AtOneSecond()
    {
        PollBench bench;
        QCOMPARE(bench.poll.timer().objectName(), QStringLiteral("Timer1"));
        QCOMPARE(bench.poll.timer().interval(), 1000);
    }

    void temperature_data()
    {
        QTest::addColumn<QStringList>("sensors");
        QTest::addColumn<QString>("heat");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        // The two readings other than 25 are 31.5 and 28, and the higher one is shown with two
        // decimals.
        QTest::newRow("sensors at 25 are left out") << QStringList{"25", "31.5", "25", "28", "25", "25"} << "0"
                                                    << QString::fromUtf8(" 31.50\u00B0C ") << Palette::OkColor;
        // When leaving out the 25s would leave no sensor at all, the result is 25 and not 0.
        QTest::newRow("all at 25 reads 25") << QStringList{"25", "25", "25", "25", "25", "25"} << "0"
                                            << QString::fromUtf8(" 25.00\u00B0C ") << Palette::OkColor;
        // 40.125 lies exactly halfway between two results, and the expected 40.13 fixes that it is
        // rounded up, not to the even digit.
        QTest::newRow("highest wins") << QStringList{"26", "24.25", "40.125", "25", "12", "39"} << "0"
                                      << QString::fromUtf8(" 40.13\u00B0C ") << Palette::OkColor;
        // The silent sensor counts as 0, and the five others are left out for reading 25. That
        // leaves 0 as the highest value, although 25 is the larger number.
        QTest::newRow("a silent sensor reads 0") << QStringList{"", "25", "25", "25", "25", "25"} << "0"
                                                 << QString::fromUtf8(" 0.00\u00B0C ") << Palette::OkColor;
        // The heat alarm changes the wording as well as the colour, and the padding spaces of the
        // normal text go. The number is still the highest sensor, here 71.5.
        QTest::newRow("overheat in red") << QStringList{"25", "71.5", "25", "25", "25", "25"} << "1"
                                         << QString::fromUtf8("Overheat ( 71.50\u00B0C )") << Red;
    }
    void temperature()
    {
        QFETCH(QStringList, sensors);
        QFETCH(QString, heat);
        QFETCH(QString, text);
        QFETCH(QColor, color);
        PollBench bench;
        // Replaces the bench's default readings; this has to be done before the tick, which
        // queries the chassis and fills the grid before it returns.
        bench.answerSensors(sensors);
        bench.chassis.replies.insert(QStringLiteral("HeatAlarm?"), heat);
        bench.poll.tick();
        QCOMPARE(bench.cell(0, 0).text, QStringLiteral("Temperature"));
        QCOMPARE(bench.cell(0, 1).text, text);
        QCOMPARE(bench.cell(0, 1).color, color);
        QCOMPARE(bench.fx.core.fanGrid.layout().rows, 4);
    }

    // In these rows the lowest bit of the alarm code goes with fan 1 and the next bit with fan 2:
    // 252 ends in binary 00, so both are well, while 253 ends in 01, so fan 1 failed. This does
    // not hold for any number at all: 7 is treated as an unknown code in a later test.
    void fans_data()
    {
        QTest::addColumn<QString>("alarm");
        QTest::addColumn<QString>("fan1Exists");
        QTest::addColumn<QString>("fan2Exists");
        QTest::addColumn<QString>("fan1");
        QTest::addColumn<QColor>("fan1Color");
        QTest::addColumn<QString>("fan2");
        QTest::addColumn<QColor>("fan2Color");
        QTest::newRow("0 all well") << "0" << "1" << "1" << "OK" << Palette::OkColor << "OK" << Palette::OkColor;
        QTest::newRow("252 all well") << "252" << "1" << "1" << "OK" << Palette::OkColor << "OK" << Palette::OkColor;
        QTest::newRow("1 fan 1 failed") << "1" << "1" << "1" << "Failed" << Red << "OK" << Palette::OkColor;
        // The two fans are worded differently on failure: fan 1 reads "Failed" in red, fan 2 reads
        // "Failed/Not available" in black.
        QTest::newRow("2 fan 2 failed") << "2" << "1" << "1" << "OK" << Palette::OkColor << "Failed/Not available" << Black;
        QTest::newRow("15 both failed") << "15" << "1" << "1" << "Failed" << Red << "Failed/Not available" << Black;
        // The answer on whether a fan is fitted outranks the alarm code: 255 reports both fans
        // failed, yet fan 1 reads "Not available" in black.
        QTest::newRow("255 fan 1 not fitted") << "255" << "0" << "1" << "Not available" << Black << "Failed/Not available" << Black;
        // The same rule for fan 2, this time with its alarm bit clear: without the fitted query it
        // would read "OK".
        QTest::newRow("253 fan 2 not fitted") << "253" << "1" << "0" << "Failed" << Red << "Not available" << Black;
    }
    void fans()
    {
        QFETCH(QString, alarm);
        QFETCH(QString, fan1Exists);
        QFETCH(QString, fan2Exists);
        QFETCH(QString, fan1);
        QFETCH(QColor, fan1Color);
        QFETCH(QString, fan2);
        QFETCH(QColor, fan2Color);
        PollBench bench;
        bench.chassis.replies.insert(QStringLiteral("FanAlarm?"), alarm);
        bench.chassis.replies.insert(QStringLiteral(":FANS:FAN1EXIST?"), fan1Exists);
        bench.chassis.replies.insert(QStringLiteral(":FANS:FAN2EXIST?"), fan2Exists);
        bench.poll.tick();
        QCOMPARE(bench.cell(1, 0).text, QStringLiteral("Fan1 operation"));
        QCOMPARE(bench.cell(1, 1).text, fan1);
        QCOMPARE(bench.cell(1, 1).color, fan1Color);
        QCOMPARE(bench.cell(2, 1).text, fan2);
        QCOMPARE(bench.cell(2, 1).color, fan2Color);
        // No row changes FanState?, so the bench's default reply of 1 applies and the state reads
        // "ON" whatever the alarm code says.
        QCOMPARE(bench.cell(3, 1).text, QStringLiteral("ON"));
        QCOMPARE(bench.cell(3, 1).color, Palette::ConnectedColor);
    }

    // The first tick puts known values in the rows, chosen to differ from the healthy defaults, so
    // that the second tick has something recognisable to leave alone.
    void unknownCodesLeaveTheFanRowsAsTheyWere()
    {
        PollBench bench;
        bench.chassis.replies.insert(QStringLiteral("FanAlarm?"), QStringLiteral("1"));
        bench.chassis.replies.insert(QStringLiteral("FanState?"), QStringLiteral("0"));
        bench.poll.tick();
        QCOMPARE(bench.cell(1, 1).text, QStringLiteral("Failed"));
        QCOMPARE(bench.cell(3, 1).text, QStringLiteral("OFF"));

        // Forgets the first tick's queries, so the count at the end covers the second tick alone.
        bench.chassis.sent.clear();
        // Binary 111 has both fan bits set. If the code were simply split into bits, fan 2 would
        // turn to its failure text; the "OK" checked below shows that it is not.
        bench.chassis.replies.insert(QStringLiteral("FanAlarm?"), QStringLiteral("7"));
        bench.chassis.replies.insert(QStringLiteral("FanState?"), QStringLiteral("5"));
        bench.poll.tick();
        QCOMPARE(bench.cell(1, 1).text, QStringLiteral("Failed"));
        QCOMPARE(bench.cell(2, 1).text, QStringLiteral("OK"));
        QCOMPARE(bench.cell(3, 1).text, QStringLiteral("OFF"));
        // With an unknown alarm code the poll does not go on to ask whether fan 1 is fitted.
        QCOMPARE(bench.chassis.count(QStringLiteral(":FANS:FAN1EXIST?")), 0);
    }

    // While the alarm lasts, each tick flips the visibility, starting with visible. When the alarm
    // ends, the warning is hidden at the next tick.
    void heatAlarmBlinksTheWarning()
    {
        PollBench bench;
        QSignalSpy spy(&bench.formatting, &FanGridFormatting::alarmVisibilityChanged);
        bench.chassis.replies.insert(QStringLiteral("HeatAlarm?"), QStringLiteral("1"));
        QList<bool> seen;
        for (int i = 0; i < 4; ++i) {
            bench.poll.tick();
            seen.append(bench.formatting.alarmVisible());
        }
        QCOMPARE(seen, (QList<bool>{true, false, true, false}));
        // After four ticks the warning is hidden again. This fifth one makes it visible, so that
        // the end of the alarm has something to switch off.
        bench.poll.tick();
        QVERIFY(bench.formatting.alarmVisible());
        bench.chassis.replies.insert(QStringLiteral("HeatAlarm?"), QStringLiteral("0"));
        bench.poll.tick();
        QVERIFY(!bench.formatting.alarmVisible());
        // One signal for each change: five ticks with the alarm and one that clears it.
        QCOMPARE(spy.count(), 6);
    }

    // With NoFans set, the poll skips the fan queries altogether, the grid shrinks to the
    // temperature row, and the heading is hidden. The second half checks that this is undone for a
    // chassis with fans.
    void chassisWithoutFans()
    {
        PollBench bench;
        bench.fx.core.chassis.NoFans = True;
        QSignalSpy height(&bench.formatting, &FanGridFormatting::gridHeightRequested);
        bench.poll.tick();
        QCOMPARE(bench.chassis.count(QStringLiteral("FanState?")), 0);
        QCOMPARE(bench.chassis.count(QStringLiteral("FanAlarm?")), 0);
        QCOMPARE(bench.fx.core.fanGrid.layout().rows, 1);
        QCOMPARE(bench.cell(0, 1).text, QString::fromUtf8(" 30.00\u00B0C "));
        QVERIFY(!bench.formatting.temperatureLabelVisible());
        // The height is requested once, and its two arguments are checked in the order in which
        // the signal carries them.
        QCOMPARE(height.count(), 1);
        QCOMPARE(height.first().at(0).toInt(), 400);
        QCOMPARE(height.first().at(1).toInt(), 300);

        // Another chassis, with fans: the heading and the fan rows come back.
        QSignalSpy restored(&bench.formatting, &FanGridFormatting::fanGridRestored);
        // Called between the two ticks, so that the next reading is laid out as that of a new
        // chassis. The spy is created before it, so its count covers both this call and the tick.
        bench.formatting.forgetChassis();
        bench.fx.core.chassis.NoFans = False;
        bench.poll.tick();
        QVERIFY(bench.formatting.temperatureLabelVisible());
        QCOMPARE(restored.count(), 1);
        QCOMPARE(bench.fx.core.fanGrid.layout().rows, 4);
    }

    // The third column tells how the grid ends up: a missing heat alarm leaves one "Not Supported"
    // cell, a missing fan function leaves no cells. The log lines are matched literally, and the
    // one for FanState? names StateAlarm.
    void unsupportedFunctions_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("logLine");
        QTest::addColumn<bool>("notSupportedGrid");
        QTest::newRow("heat alarm") << "HeatAlarm?" << "Error: HeatAlarm function is not supported" << true;
        QTest::newRow("fan state") << "FanState?" << "Error: StateAlarm function is not supported" << false;
        QTest::newRow("fan alarm") << "FanAlarm?" << "Error: FanAlarm function is not supported" << false;
    }
    void unsupportedFunctions()
    {
        QFETCH(QString, query);
        QFETCH(QString, logLine);
        QFETCH(bool, notSupportedGrid);
        PollBench bench;
        bench.chassis.replies.remove(query);  // the chassis answers "Unrecognized"
        // Two ticks, because the log line is expected from each of them and not just the first
        // time.
        bench.poll.tick();
        bench.poll.tick();
        QCOMPARE(bench.fx.logText().count(logLine), 2);  // every tick
        if (notSupportedGrid) {
            QCOMPARE(bench.fx.core.fanGrid.layout().rows, 1);
            QCOMPARE(bench.fx.core.fanGrid.layout().columns, 1);
            QCOMPARE(bench.cell(0, 0).text, QStringLiteral("Not Supported"));
        } else {
            // Not even the temperature is shown, although the heat alarm and the sensors are
            // queried before the fans and did answer.
            QVERIFY(bench.fx.core.fanGrid.cells().isEmpty());
        }
    }

    // A tick that meets a busy link is dropped, not put off: after the link is free, one further
    // tick sends the heat alarm query once, not twice.
    void busyLinkSkipsTheTick()
    {
        PollBench bench;
        bench.chassis.busy = true;
        bench.poll.tick();
        QVERIFY(bench.chassis.sent.isEmpty());
        bench.chassis.busy = false;
        bench.poll.tick();
        QVERIFY(bench.chassis.count(QStringLiteral("HeatAlarm?")) == 1);
    }

    // With Telnet as the main link's protocol, a tick brings a second link into being, and that
    // link carries the same port and protocol as the main one.
    void telnetPollsOverTheSecondLink()
    {
        PollBench bench;
        EthernetLink& main = bench.fx.core.links.eth();
        main.PreferedProtocol = ProtocolTelnet;
        main.DeviceIPAddress = QStringLiteral("127.0.0.1");
        main.DeviceTelnetPort = QStringLiteral("2323");
        bench.poll.tick();
        QVERIFY(bench.fx.core.links.hasEth2());
        QCOMPARE(bench.fx.core.links.eth2().DeviceTelnetPort, QStringLiteral("2323"));
        // The cast gives both sides of the comparison the same type, since the constant itself
        // need not have the field's type.
        QCOMPARE(bench.fx.core.links.eth2().PreferedProtocol, qint16(ProtocolTelnet));
    }

    // The chassis is gone before the first tick, so the link check fails and no reading is asked
    // for. Of the three ticks only the first may show the message. The two lambdas record what the
    // window had been told before that message appeared.
    void lostEthernetChassisIsReportedOnce()
    {
        PollBench bench;
        bench.chassis.lost = true;
        QSignalSpy buttons(&bench.poll, &StatusPoll::buttonsUpdated);
        // While the message waits for the operator, the window already shows the chassis gone.
        QStringList statusWhenAsked;
        connect(&bench.fx.core.display, &DisplayState::connectionChanged, this, [&] {
            // An empty list of shown prompts means the message has not come up yet, so just the
            // status changes made ahead of it are collected.
            if (bench.fx.prompt.shown.isEmpty())
                statusWhenAsked.append(bench.fx.core.display.connectionStatus());
        });
        bool buttonsOffWhenAsked = false;
        connect(&bench.poll, &StatusPoll::buttonsUpdated, this, [&](bool notConnected) {
            // Once true, the flag stays true: later signals, sent after the message, cannot undo
            // what was seen before it.
            buttonsOffWhenAsked = buttonsOffWhenAsked || (notConnected && bench.fx.prompt.shown.isEmpty());
        });
        bench.poll.tick();
        bench.poll.tick();
        bench.poll.tick();
        QCOMPARE(bench.fx.prompt.texts(), QStringList{QStringLiteral("Device is not found!")});
        QCOMPARE(bench.fx.core.display.connectionStatus(), QStringLiteral("Not Connected"));
        QVERIFY(statusWhenAsked.contains(QStringLiteral("Not Connected")));
        QVERIFY(buttonsOffWhenAsked);
        QVERIFY(!isSet(bench.fx.core.conn.EthernetMode));
        QVERIFY(!isSet(bench.fx.core.conn.IsConnected));
        // The loss was found by the link check, before the first reading query.
        QCOMPARE(bench.chassis.count(QStringLiteral("HeatAlarm?")), 0);
        QCOMPARE(buttons.last().at(0).toBool(), true);  // later ticks keep the buttons off
    }

    void chassisPolledAgainAfterALossIsNoLongerLastKnown_data()
    {
        QTest::addColumn<bool>("heatAlarmSupported");
        QTest::newRow("temperatures and fans read") << true;
        QTest::newRow("heat alarm not supported") << false;
    }
    // A loss marks the grid's values as last known. Any new poll result has to remove that mark,
    // including one that finds the heat alarm unsupported and replaces the whole grid.
    void chassisPolledAgainAfterALossIsNoLongerLastKnown()
    {
        QFETCH(bool, heatAlarmSupported);
        PollBench bench;
        bench.poll.tick();
        // Records the loss directly, without a failing tick, so the chassis keeps answering and
        // can be polled again below.
        ChassisLoss::record(bench.fx.core, QStringLiteral("11912290001 over HTTP"));
        QVERIFY(bench.fx.core.fanGrid.lastKnown());

        // Chosen again from the device list: the poll reads the chassis anew.
        bench.fx.core.conn.IsConnected = True;
        if (!heatAlarmSupported)
            bench.chassis.replies.insert(QStringLiteral("HeatAlarm?"), QStringLiteral("Unrecognized"));
        bench.poll.tick();
        const QString firstCell = heatAlarmSupported ? QStringLiteral("Temperature") : QStringLiteral("Not Supported");
        QCOMPARE(bench.cell(0, 0).text, firstCell);
        QVERIFY(!bench.fx.core.fanGrid.lastKnown());
    }

    // Covers a loss in the middle of a tick over USB: the values from the tick before must stay in
    // the grid, marked as last known, and silence must not be logged as a missing function.
    void chassisLostDuringATickKeepsItsLastKnownValues()
    {
        PollBench bench;
        ConnectionManager connections(bench.fx.core);
        bench.fx.core.conn.EthernetMode = False;
        bench.fx.core.conn.CurrentSN = bench.chassis.serial;
        bench.chassis.usbSerials = {bench.chassis.serial};
        // The USB link has to be open before the tick, and a result of 1 means that it is.
        QCOMPARE(bench.fx.core.links.usb().Connect(bench.chassis.serial), 1);
        // Over USB the commands go in capitals.
        for (const char* command :
             {"HEATALARM?", "TS0?", "TS1?", "TS2?", "TS3?", "TS4?", "TS5?", "FANSTATE?", "FANALARM?"})
            bench.chassis.replies.insert(QString::fromLatin1(command), QStringLiteral("0"));
        // Comes after the loop, which has set every sensor to 0. It makes TS0 the highest, so the
        // value remembered below is a real reading and not 0.
        bench.chassis.replies.insert(QStringLiteral("TS0?"), QStringLiteral("30"));
        bench.poll.tick();
        QCOMPARE(bench.cell(0, 0).text, QStringLiteral("Temperature"));
        const QString before = bench.cell(0, 1).text;

        // It passes the connection check, then answers nothing.
        bench.chassis.replies.remove(QStringLiteral("HEATALARM?"));
        // Removing the entry alone would bring the answer "Unrecognized", which means an
        // unsupported function. Without a general answer either, the query gets no reply.
        bench.chassis.otherwise.reset();
        bench.poll.tick();
        QVERIFY(!isSet(bench.fx.core.conn.IsConnected));
        QVERIFY(bench.fx.core.fanGrid.lastKnown());
        QCOMPARE(bench.cell(0, 0).text, QStringLiteral("Temperature"));
        QCOMPARE(bench.cell(0, 1).text, before);
        QVERIFY(!bench.fx.logText().contains(QStringLiteral("not supported")));
    }

    // Unlike the loss over USB above, the serial-number check still succeeds here, so the chassis
    // stays connected. The unanswered queries must neither change the grid nor be logged as
    // unsupported functions.
    void ethernetChassisSilentAfterTheLinkCheckKeepsItsLastValues()
    {
        PollBench bench;
        // Collects the value column of all four rows, so that one comparison covers the
        // temperature, both fans and the fan state.
        const auto shown = [&bench] {
            QStringList texts;
            for (int row = 0; row < 4; ++row)
                texts << bench.cell(row, 1).text;
            return texts;
        };
        bench.poll.tick();
        const QStringList before = shown();
        // Makes sure there are real values to keep; otherwise two empty grids would compare equal.
        QVERIFY2(before.first().contains(QStringLiteral("30.00")), qPrintable(before.first()));

        // It still answers the serial-number check, then nothing: every query reads "-1".
        bench.chassis.replies.clear();
        bench.chassis.otherwise.reset();
        bench.poll.tick();
        // One query from each tick, which shows that the second tick got past the link check and
        // did ask.
        QCOMPARE(bench.chassis.count(QStringLiteral("HeatAlarm?")), 2);
        QVERIFY(isSet(bench.fx.core.conn.IsConnected));
        QCOMPARE(shown(), before);
        QVERIFY(!bench.fx.logText().contains(QStringLiteral("not supported")));
    }

    // A chassis that stops answering after the link check is found gone at its first unanswered
    // query: the link is checked again at once, and nothing more is asked of it.
    void chassisSilentMidTickIsLostAtOnce_data()
    {
        QTest::addColumn<QString>("silentFrom");
        // The queries after the opening :SN?. Each list ends with the unanswered query and a
        // second :SN?. A chassis silent from TS2? is thus never asked for TS3? or for its fans.
        QTest::addColumn<QStringList>("sentAfterCheck");
        QTest::newRow("heat alarm") << "HeatAlarm?" << QStringList{"HeatAlarm?", ":SN?"};
        QTest::newRow("third sensor") << "TS2?" << QStringList{"HeatAlarm?", "TS0?", "TS1?", "TS2?", ":SN?"};
        QTest::newRow("fan alarm") << "FanAlarm?"
                                   << QStringList{"HeatAlarm?", "TS0?", "TS1?", "TS2?", "TS3?", "TS4?", "TS5?",
                                                  "FanState?", "FanAlarm?", ":SN?"};
    }
    void chassisSilentMidTickIsLostAtOnce()
    {
        QFETCH(QString, silentFrom);
        PollBench bench;
        bench.poll.tick();
        const QString before = bench.cell(0, 1).text;
        // Leaves the list empty for the second tick, whose queries are compared in full and in
        // order.
        bench.chassis.sent.clear();
        // The hook runs before the reply is given, so the very query that sets the chassis to lost
        // already goes unanswered.
        bench.chassis.beforeAnswer = [&bench, silentFrom](const QString& command) {
            if (command == silentFrom)
                bench.chassis.lost = true;
        };
        bench.poll.tick();
        QFETCH(QStringList, sentAfterCheck);
        QCOMPARE(bench.chassis.sent, QStringList{QStringLiteral(":SN?")} + sentAfterCheck);
        QVERIFY(!isSet(bench.fx.core.conn.IsConnected));
        QCOMPARE(bench.fx.prompt.texts(), QStringList{QStringLiteral("Device is not found!")});
        // The second tick broke off, so the temperature still comes from the first.
        QCOMPARE(bench.cell(0, 1).text, before);
        QVERIFY(!bench.fx.logText().contains(QStringLiteral("not supported")));
    }

    // A reply that is no number is "Not Supported" only while the chassis answers its link check.
    void noNumberFromAChassisThatIsGoneIsALoss()
    {
        PollBench bench;
        bench.poll.tick();
        const QString before = bench.cell(0, 1).text;
        // It passes the link check, answers the heat alarm with nothing, then is gone.
        bench.chassis.replies.insert(QStringLiteral("HeatAlarm?"), QString());
        int checks = 0;
        bench.chassis.beforeAnswer = [&bench, &checks](const QString& command) {
            // The count rises for :SN? alone, as the left side of the condition is tested first.
            // The first check opens the tick and passes. The second follows the useless heat alarm
            // reply, and there the chassis is gone.
            if (command == QLatin1String(":SN?") && ++checks == 2)
                bench.chassis.lost = true;
        };
        bench.poll.tick();
        QVERIFY(!isSet(bench.fx.core.conn.IsConnected));
        QCOMPARE(bench.fx.prompt.texts(), QStringList{QStringLiteral("Device is not found!")});
        QCOMPARE(bench.cell(0, 1).text, before);
        QVERIFY(!bench.fx.logText().contains(QStringLiteral("not supported")));
    }

    void usbLinkCheck_data()
    {
        QTest::addColumn<bool>("universal");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<bool>("polled");
        QTest::addColumn<bool>("lost");
        QTest::newRow("answering chassis is polled") << false << true << true << false;
        QTest::newRow("silent chassis is lost") << false << false << false << true;
        // Universal firmware is neither polled nor reported as lost, although the chassis would
        // answer.
        QTest::newRow("universal firmware is never polled") << true << true << false << false;
    }
    void usbLinkCheck()
    {
        QFETCH(bool, universal);
        QFETCH(bool, answers);
        QFETCH(bool, polled);
        QFETCH(bool, lost);
        PollBench bench;
        bench.fx.core.conn.EthernetMode = False;
        bench.fx.core.conn.CurrentSN = bench.chassis.serial;
        bench.fx.core.conn.UniversalFirmware = toFlag(universal);
        // Opened over USB as the connection manager leaves it, before the chassis may go silent.
        bench.chassis.usbSerials = {bench.chassis.serial};
        // Opening must succeed in every row, also for the silent chassis, so the chassis is set to
        // lost only on the next line.
        QCOMPARE(bench.fx.core.links.usb().Connect(bench.chassis.serial), 1);
        bench.chassis.lost = !answers;
        bench.poll.tick();
        // Over USB the query is sent in capitals, so the mixed-case spelling would count 0 even
        // for a chassis that was polled.
        QCOMPARE(bench.chassis.count(QStringLiteral("HEATALARM?")) == 1, polled);
        QCOMPARE(bench.fx.prompt.texts().contains(QStringLiteral("Device is not found!")), lost);
        QCOMPARE(isSet(bench.fx.core.conn.IsConnected), !lost);
    }

    // Uses a bare core without a scripted chassis. The tick must not create a link of either kind,
    // yet it still sends its one button update, with the chassis not reported as disconnected and
    // profile management enabled.
    void demoModeQueriesNothing()
    {
        CoreFixture fx;
        fx.core.conn.DemoMode = True;
        fx.core.display.setConnectionStatus(QStringLiteral("Demo Mode"), Palette::DemoColor);
        StatusPoll poll(fx.core);
        QSignalSpy buttons(&poll, &StatusPoll::buttonsUpdated);
        fx.core.login.CurrentProfileName = QStringLiteral("Admin");
        poll.tick();
        QVERIFY(!fx.core.links.hasEth() && !fx.core.links.hasUsb());
        QCOMPARE(buttons.count(), 1);
        QCOMPARE(buttons.first().at(0).toBool(), false);
        QCOMPARE(buttons.first().at(1).toBool(), true);
    }

    // "Profile Management" needs a profile; under profile control, one that logged in.
    void profileManagementFollowsTheLogIn_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("profiles");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("logged in") << "Bench" << true << true << true;
        // The profile name is not empty here, so it is the missing log-in that disables the
        // button.
        QTest::newRow("log-in window closed without a log-in") << "0" << true << false << false;
        // Without profile control the log-in flag has no say, and the name alone enables the
        // button.
        QTest::newRow("no profile control") << "Admin" << false << false << true;
        QTest::newRow("no profile name") << "" << false << true << false;
    }
    void profileManagementFollowsTheLogIn()
    {
        QFETCH(QString, profile);
        QFETCH(bool, profiles);
        QFETCH(bool, loggedIn);
        QFETCH(bool, enabled);
        CoreFixture fx;
        fx.core.conn.DemoMode = True;
        fx.core.display.setConnectionStatus(QStringLiteral("Demo Mode"), Palette::DemoColor);
        fx.core.login.CurrentProfileName = profile;
        fx.core.login.ProfilesExist = toFlag(profiles);
        fx.core.login.ProfileLoggedIn = toFlag(loggedIn);
        StatusPoll poll(fx.core);
        QSignalSpy buttons(&poll, &StatusPoll::buttonsUpdated);
        poll.tick();
        // The second argument of the signal is the state of "Profile Management"; the first is the
        // not-connected flag.
        QCOMPARE(buttons.last().at(1).toBool(), enabled);
    }
};

// Supplies main() and runs the private slots as test cases. The include below it is needed because
// the Q_OBJECT class is defined in a .cpp file, so its generated code has to be compiled in here.
QTEST_MAIN(TestStatusPoll)
#include "tst_statuspoll.moc"
