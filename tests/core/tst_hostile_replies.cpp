// Replies no chassis should send, given to the status refresh, its counters and the poll:
// each must leave sound values on screen, never undefined behaviour.
#include "engine/ChassisConfigReader.h"
#include "engine/StatusPoll.h"
#include "engine/StatusRefresh.h"
#include "fixtures/CoreFixture.h"
#include "fixtures/FakeChassis.h"
#include "model/Palette.h"
#include "ui/main/FanGridFormatting.h"

#include <QtTest>

namespace {

// Feeds malformed replies to the status refresh and the poll, and compares the grid cells they
// leave behind. One shared list of replies is crossed with several slot types to make the test
// rows. HostileBench connects a fake chassis, has the slot types read from its configuration, and
// then lets a test set the reply to one query. The other queries get ordinary replies, so a wrong
// cell can be traced to the one bad value.
struct HostileReply {
    const char* name;
    QString text;
};

QList<HostileReply> hostileReplies()
{
    // The binary entries give their length because one holds a zero byte, at which a plain C
    // string would end. 1e999 is beyond a double, 1e300 fits a double but not a float, and -32769
    // is one below the lowest signed 16-bit number.
    return {
        {"huge negative", QStringLiteral("-1e30")},
        {"huge", QStringLiteral("1e30")},
        {"beyond double", QStringLiteral("1e999")},
        {"beyond float", QStringLiteral("-1e300")},
        {"negative", QStringLiteral("-1")},
        {"negative whole", QStringLiteral("-32769")},
        {"nan", QStringLiteral("nan")},
        {"inf", QStringLiteral("inf")},
        {"binary bytes", QString::fromLatin1(QByteArray("\x01\x80\xfe\x7f\x00\x9b", 6))},
        {"5000 digits", QString(5000, QLatin1Char('7'))},
        {"5000 letters", QString(5000, QLatin1Char('A'))},
        {"telnet options", QString::fromLatin1(QByteArray("\xff\xfb\x01\xff\xfd\x03", 6))},
        {"unrecognized", QStringLiteral("Unrecognized Command")},
        {"no-reply marker", QStringLiteral("999")},
        {"state after colon, huge", QStringLiteral("STATE:-1e30")},
    };
}

// A chassis over HTTP with the given slot codes, slot 1 the one under test.
struct HostileBench : CoreFixture {
    FakeChassis chassis;

    // The configuration reply must be in place before ReadChassisConfig asks for it. Codes "4;1"
    // become "APP=4;1" and give an SP4T in slot 1 and an SPDT in slot 2.
    explicit HostileBench(const QString& codes)
    {
        chassis.attachTo(core.links);
        core.conn.EthernetMode = True;
        core.conn.IsConnected = True;
        core.display.setConnectionStatus(QStringLiteral("Connected"), Palette::ConnectedColor);
        chassis.replies.insert(QStringLiteral(":Config:App?"), QStringLiteral("APP=") + codes);
        ReadChassisConfig(core);
    }
    QString type(int slot) const { return core.chassis.typeOf(slot); }
    // Builds the query from the type already read for the slot: slot 1 with code 4 and ":STATE?"
    // gives ":SP4T:1:STATE?". It therefore works only after the constructor has read the
    // configuration.
    void answer(int slot, const char* query, const QString& reply)
    {
        chassis.replies.insert(QStringLiteral(":%1:%2%3").arg(type(slot)).arg(slot).arg(QLatin1String(query)), reply);
    }
};

}

class HostileRepliesTest : public QObject {
    Q_OBJECT
private slots:
    void stateReplyLeavesTheSlotUnread_data();
    void stateReplyLeavesTheSlotUnread();
    void counterReplyShowsNoCount_data();
    void counterReplyShowsNoCount();
    void sensorReplyIsNoReading_data();
    void sensorReplyIsNoReading();
};

void HostileRepliesTest::stateReplyLeavesTheSlotUnread_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("reply");
    // Pairs the type name, used for the row title, with the code the chassis reports for it. Four
    // types times fifteen replies make 60 rows.
    const QList<std::pair<const char*, const char*>> types{
        {"SP4T", "4"}, {"SPDT", "1"}, {"PELLAN", "8"}, {"AMP", "20"}};
    for (const auto& [type, code] : types)
        for (const HostileReply& hostile : hostileReplies())
            QTest::addRow("%s, %s", type, hostile.name) << QString::fromLatin1(code) << hostile.text;
}

// The slot shows its number but no state or port, and its switch keeps the state known before.
// Its counter is still asked; a switch counted per port has no field to show and ends the
// refresh there, so the slot after it is not read and shows only its number, marked as not
// current; after any other slot the refresh goes on.
void HostileRepliesTest::stateReplyLeavesTheSlotUnread()
{
    QFETCH(QString, code);
    QFETCH(QString, reply);
    HostileBench f(code + QStringLiteral(";1"));
    f.core.chassis.Switches(1).CurrentState = 1;
    f.answer(1, ":STATE?", reply);
    f.answer(1, ":ATT?", reply);
    f.answer(1, ":SCOUNTER?", QStringLiteral("5;6;7;8"));
    f.answer(2, ":STATE?", QStringLiteral("2"));
    f.answer(2, ":SCOUNTER?", QStringLiteral("5"));

    const StatusRefreshOutcome outcome = UpdateStatusGrid(f.core);
    const QVector<QStringList>& rows = f.core.statusGrid.rows();
    // Over the network "-1" is the link's own word for no answer, and a reply left as the
    // no-reply marker is none either: the chassis is given up there.
    const bool silent = reply == QLatin1String("-1") || reply == QLatin1String("999");
    const bool perPort = f.type(1) == QLatin1String("SP4T");
    const bool ends = silent || perPort;
    const QString count = f.type(1) == QLatin1String("PELLAN") && !silent ? QStringLiteral("-") : QString();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0), (QStringList{"01", f.core.chassis.SwitchDisplayLabel(1, {}), f.type(1), "", "", count}));
    if (ends) {
        QCOMPARE(rows.at(1), (QStringList{"02", "SPDT : 2", "SPDT", "", "", ""}));
        QVERIFY(!f.core.statusGrid.isCurrent(1));
        QCOMPARE(outcome.end, silent ? StatusRefreshOutcome::End::GaveUp : StatusRefreshOutcome::End::EndedByRule);
    } else {
        QCOMPARE(rows.at(1), (QStringList{"02", "SPDT : 2", "SPDT", "2", "Port 2", "5"}));
    }
    const bool counterAsked = !silent && f.type(1) != QLatin1String("PELLAN");
    QCOMPARE(f.chassis.count(QStringLiteral(":%1:1:SCOUNTER?").arg(f.type(1))), counterAsked ? 1 : 0);
    QCOMPARE(f.core.chassis.Switches(1).CurrentState, qint16(1));
    QCOMPARE(outcome.slotsAsked, 2);
    QCOMPARE(outcome.slotsUnread, ends ? 2 : 1);
    QCOMPARE(outcome.bySlot.at(0).result, silent ? SlotRefresh::Result::NotAnswered : SlotRefresh::Result::NoState);
}

void HostileRepliesTest::counterReplyShowsNoCount_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QStringList>("row");
    const QList<std::pair<const char*, const char*>> types{{"SP4T", "4"}, {"SPDT", "1"}, {"AMP", "20"}};
    for (const auto& [type, code] : types) {
        const QString name = QString::fromLatin1(type);
        const QString label = name + QStringLiteral(" : 1");
        // State 1 is shown as ON for an amplifier and as Port 1 for the switches. Only the last
        // cell, the count, is expected to be empty.
        const QString port = name == QLatin1String("AMP") ? QStringLiteral("ON") : QStringLiteral("Port 1");
        const QStringList row{"01", label, name, "1", port, ""};
        for (const HostileReply& hostile : hostileReplies())
            QTest::addRow("%s, %s", type, hostile.name) << QString::fromLatin1(code) << hostile.text << row;
    }
}

void HostileRepliesTest::counterReplyShowsNoCount()
{
    QFETCH(QString, code);
    QFETCH(QString, reply);
    QFETCH(QStringList, row);
    HostileBench f(code);
    // The state is good here and only the counter is bad, the reverse of the test above: the state
    // and port must stay visible.
    f.answer(1, ":STATE?", QStringLiteral("1"));
    f.answer(1, ":SCOUNTER?", reply);

    UpdateStatusGrid(f.core);
    QCOMPARE(f.core.statusGrid.rows().size(), 1);
    QCOMPARE(f.core.statusGrid.rows().at(0), row);
}

void HostileRepliesTest::sensorReplyIsNoReading_data()
{
    QTest::addColumn<QString>("reply");
    for (const HostileReply& hostile : hostileReplies())
        QTest::addRow("%s", hostile.name) << hostile.text;
}

// One sensor answers what no sensor measures: the others' highest reading is shown.
void HostileRepliesTest::sensorReplyIsNoReading()
{
    QFETCH(QString, reply);
    HostileBench f(QStringLiteral("1"));
    StatusPoll poll(f.core);
    FanGridFormatting formatting(f.core.fanGrid);
    formatting.follow(poll);
    f.chassis.otherwise = QStringLiteral("Unrecognized");
    f.chassis.replies.insert(QStringLiteral("HeatAlarm?"), QStringLiteral("0"));
    f.chassis.replies.insert(QStringLiteral("FanState?"), QStringLiteral("1"));
    f.chassis.replies.insert(QStringLiteral("FanAlarm?"), QStringLiteral("0"));
    f.chassis.replies.insert(QStringLiteral(":FANS:FAN1EXIST?"), QStringLiteral("1"));
    f.chassis.replies.insert(QStringLiteral(":FANS:FAN2EXIST?"), QStringLiteral("1"));
    for (int sensor = 1; sensor < 6; ++sensor)
        f.chassis.replies.insert(QStringLiteral("TS%1?").arg(sensor), QStringLiteral("30"));
    f.chassis.replies.insert(QStringLiteral("TS0?"), reply);

    poll.tick();
    QCOMPARE(f.core.fanGrid.cell(0, 1).text, QString::fromUtf8(" 30.00\u00B0C "));
    QCOMPARE(f.core.fanGrid.cell(0, 1).color, Palette::OkColor);
}

QTEST_GUILESS_MAIN(HostileRepliesTest)
#include "tst_hostile_replies.moc"
