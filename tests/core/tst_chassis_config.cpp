// Decoding the slot configuration, the key-name file, and the display labels.
#include "engine/ChassisConfigReader.h"
#include "fixtures/CoreFixture.h"
#include "fixtures/FakeChassis.h"

#include <QFile>
#include <QtTest>

namespace {

// The same message is expected when the file is missing, when it is empty and when the reply
// cannot be stored, so it does not tell these cases apart.
const QString SwitchTypesMessage =
    QStringLiteral("Error: Switch Types File not found or empty.\r\nPlease run Setup Package and try again");

// A core that counts as connected over Ethernet to a fake chassis. The fixture is the base class,
// so the core and its links exist before the chassis is attached to them.
struct ConfiguredCore : CoreFixture {
    FakeChassis chassis;
    ConfiguredCore()
    {
        chassis.attachTo(core.links);
        core.conn.EthernetMode = True;
        core.conn.IsConnected = True;
    }
    // An empty `reply` stands for a chassis that does not answer.
    bool readWithReply(const QString& reply)
    {
        // A reply scripted by an earlier call has to be removed, or the chassis would still answer
        // with it.
        if (reply.isEmpty())
            chassis.replies.remove(QStringLiteral(":Config:App?"));
        else
            chassis.replies.insert(QStringLiteral(":Config:App?"), reply);
        return ReadChassisConfig(core);
    }
};

}

// Scripts the reply to ":Config:App?", reads the configuration and checks the slot table together
// with the labels made from it. A false result from the read means that start-up cannot go on.
class ChassisConfigTest : public QObject {
    Q_OBJECT
private slots:
    void decodesConfigurationReplies_data();
    void decodesConfigurationReplies();
    void unknownCodeLeavesTheSlotWithoutAType();
    void tooManyFieldsEndsStartUp();
    void missingOrEmptySwitchTypesEndsStartUp_data();
    void missingOrEmptySwitchTypesEndsStartUp();
    void demoConfiguration();
    void chassisWithoutFans();
    void keyNamesBecomeToolTips();
    void emptyKeyFileIsTreatedAsMissing();
    void switchDisplayLabel_data();
    void switchDisplayLabel();
    void portLabel_data();
    void portLabel();
    void slotAddressText_data();
    void slotAddressText();
};

// Each row pairs a reply with the types and codes expected for its slots, in slot order.
void ChassisConfigTest::decodesConfigurationReplies_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QList<qint16>>("codes");
    // The first four characters are dropped and the rest is split at the semicolons, so 1, 8 and
    // 20 become slots 1 to 3.
    QTest::newRow("three slots") << "APP=1;8;20" << QStringList{"SPDT", "PELLAN", "AMP"} << QList<qint16>{1, 8, 20};
    // The four leading characters are not compared with anything: "xxxx44" gives 44 just as
    // "APP=44" would. Several codes share a type, such as 4 and 44 for SP4T.
    QTest::newRow("alternative codes") << "xxxx44;55;13;12;4;5;11" << QStringList{"SP4T", "MTS", "SP6T", "SP8T", "SP4T", "MTS", "SP6T"}
                                      << QList<qint16>{44, 55, 13, 12, 4, 5, 11};
    QTest::newRow("code 3 has no type") << "APP=3" << QStringList{""} << QList<qint16>{3};
    // The type is looked up by the field's text, and " 4" is not "4". The number conversion skips
    // the blank, so the stored code is still 4.
    QTest::newRow("leading space matches no code") << "APP= 4" << QStringList{""} << QList<qint16>{4};
    // A field that is not a number is stored as code 0, and the fields after it are decoded as
    // usual.
    QTest::newRow("non-numeric field") << "APP=abc;1" << QStringList{"", "SPDT"} << QList<qint16>{0, 1};
    QTest::newRow("no answer") << "" << QStringList{} << QList<qint16>{};
    QTest::newRow("shorter than prefix") << "AP" << QStringList{} << QList<qint16>{};
    // "Failed" loses its first four characters like any other reply. The "ed" that remains counts
    // as one slot with no type and code 0.
    QTest::newRow("failed") << "Failed" << QStringList{""} << QList<qint16>{0};
}

void ChassisConfigTest::decodesConfigurationReplies()
{
    QFETCH(QString, reply);
    QFETCH(QStringList, types);
    QFETCH(QList<qint16>, codes);
    ConfiguredCore f;
    // Succeeds for every row, the silent chassis included: a strange reply does not end start-up.
    QVERIFY(f.readWithReply(reply));
    QCOMPARE(f.core.chassis.SwitchCount, types.size());
    for (int i = 0; i < types.size(); ++i) {
        QCOMPARE(f.core.chassis.SlotTable[i].slotNumber, QString::number(i + 1));
        QCOMPARE(f.core.chassis.SlotTable[i].typeName, types.at(i));
        QCOMPARE(f.core.chassis.TypeCodes[i], codes.at(i));
    }
    QVERIFY(f.prompt.shown.isEmpty());
}

// Reads twice, the second time with fewer slots. Slot 1 must lose the SP4T of the first read,
// while slot 2 keeps its old entry, so code that walks the table has to stop at SwitchCount.
void ChassisConfigTest::unknownCodeLeavesTheSlotWithoutAType()
{
    ConfiguredCore f;
    QVERIFY(f.readWithReply(QStringLiteral("APP=4;1")));
    QVERIFY(f.readWithReply(QStringLiteral("APP=3")));
    QCOMPARE(f.core.chassis.SwitchCount, qint16(1));
    QCOMPARE(f.core.chassis.SlotTable[0].typeName, QString());
    QCOMPARE(f.core.chassis.TypeCodes[0], qint16(3));
    QCOMPARE(f.core.chassis.SlotTable[1].typeName, QStringLiteral("SPDT"));  // beyond the count, kept
}

void ChassisConfigTest::tooManyFieldsEndsStartUp()
{
    ConfiguredCore f;
    QStringList fields;
    // 52 fields are more than the reader accepts, and it must refuse them before writing past its
    // tables.
    for (int i = 0; i < 52; ++i)
        fields.append(QStringLiteral("1"));
    QVERIFY(!f.readWithReply(QStringLiteral("APP=") + fields.join(QLatin1Char(';'))));
    QCOMPARE(f.prompt.texts(), QStringList{SwitchTypesMessage});

    ConfiguredCore overflow;
    // 99999999 does not fit a qint16, whose largest value is 32767, so the whole read is refused
    // although the first field is good.
    QVERIFY(!overflow.readWithReply(QStringLiteral("APP=1;99999999")));
}

void ChassisConfigTest::missingOrEmptySwitchTypesEndsStartUp_data()
{
    QTest::addColumn<bool>("exists");
    QTest::newRow("missing") << false;
    QTest::newRow("empty") << true;
}

// Both rows remove the fixture's file first; the second then writes an empty one in its place. The
// message must reach the operator and the log.
void ChassisConfigTest::missingOrEmptySwitchTypesEndsStartUp()
{
    QFETCH(bool, exists);
    ConfiguredCore f;
    QFile::remove(f.core.paths.SwitchTypesFile);
    if (exists)
        f.writeFile(QStringLiteral("settings/SwitchTypes.txt"), QByteArray());
    QVERIFY(!f.readWithReply(QStringLiteral("APP=1")));
    QCOMPARE(f.prompt.texts(), QStringList{SwitchTypesMessage});
    QCOMPARE(f.prompt.shown.first().buttons, PromptButtons::Ok);
    QVERIFY(f.logText().contains(QStringLiteral("] ") + SwitchTypesMessage + QStringLiteral("\r\n")));
    QVERIFY(f.chassis.sent.isEmpty());  // the chassis is not asked
}

// Demo mode needs no chassis, so none is attached. The five types repeat over the 24 slots: slot 6
// has index 5, and 5 % 5 is 0, so it is SPDT again.
void ChassisConfigTest::demoConfiguration()
{
    CoreFixture f;
    f.core.conn.DemoMode = True;
    QVERIFY(ReadChassisConfig(f.core));
    QCOMPARE(f.core.chassis.SwitchCount, qint16(24));
    const QStringList cycle{"SPDT", "SP4T", "MTS", "SP6T", "SP8T"};
    for (int i = 0; i < 24; ++i)
        QCOMPARE(f.core.chassis.SlotTable[i].typeName, cycle.at(i % 5));
    QCOMPARE(f.core.chassis.NoFans, False);
}

// The reply "N" means that there are no fans. The second read shows that the flag is worked out
// anew each time and does not stick.
void ChassisConfigTest::chassisWithoutFans()
{
    ConfiguredCore f;
    f.chassis.replies.insert(QStringLiteral("FanState?"), QStringLiteral("N"));
    QVERIFY(f.readWithReply(QStringLiteral("APP=1")));
    QCOMPARE(f.core.chassis.NoFans, True);
    f.chassis.replies.insert(QStringLiteral("FanState?"), QStringLiteral("1"));
    QVERIFY(f.readWithReply(QStringLiteral("APP=1")));
    QCOMPARE(f.core.chassis.NoFans, False);
}

// The two header lines are skipped, so KEY0 is the first key. A name is all that follows the first
// comma, which keeps "Rx, spare" whole, and a line without a comma is used as it stands. Key 4 has
// no line and gets no tool tip.
void ChassisConfigTest::keyNamesBecomeToolTips()
{
    ConfiguredCore f;
    f.core.paths.KeyFolder = f.appFolder() + QStringLiteral("/keys");
    f.writeFile(QStringLiteral("keys/KeyConfig.txt"),
                "KVX2 KeyFile Version: 1\r\n\r\nKEY0,Antenna A\r\nKEY1,Rx, spare\r\nno comma here\r\n");
    QVERIFY(f.readWithReply(QStringLiteral("APP=1")));
    QCOMPARE(f.core.display.keyToolTip(0), QStringLiteral("SW1: Antenna A"));
    QCOMPARE(f.core.display.keyToolTip(1), QStringLiteral("SW2: Rx, spare"));
    QCOMPARE(f.core.display.keyToolTip(2), QStringLiteral("SW3: no comma here"));
    QCOMPARE(f.core.display.keyToolTip(3), QStringLiteral("SW4: "));  // the final empty line
    QCOMPARE(f.core.display.keyToolTip(4), QString());
}

// An empty key file is no error: the existing tool tips stay, no prompt appears and the slots are
// still read.
void ChassisConfigTest::emptyKeyFileIsTreatedAsMissing()
{
    ConfiguredCore f;
    f.core.paths.KeyFolder = f.appFolder() + QStringLiteral("/keys");
    f.writeFile(QStringLiteral("keys/KeyConfig.txt"), QByteArray());
    f.core.display.setKeyToolTip(0, QStringLiteral("as before"));
    QVERIFY(f.readWithReply(QStringLiteral("APP=1;4")));
    QCOMPARE(f.core.display.keyToolTip(0), QStringLiteral("as before"));
    QCOMPARE(f.core.chassis.SwitchCount, qint16(2));
    QVERIFY(f.prompt.shown.isEmpty());
}

void ChassisConfigTest::switchDisplayLabel_data()
{
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("profileName");
    QTest::addColumn<QString>("label");
    // The built-in demo configuration is used as a reply here, so slots 1 to 5 are SPDT, SP4T,
    // MTS, SP6T and SP8T.
    const QString demo = QString::fromLatin1(DemoConfiguration);
    QTest::newRow("sp8t has no space") << demo << "KV-X2-24" << 5 << "" << "SP8T :5";
    QTest::newRow("spdt") << demo << "KV-X2-24" << 1 << "" << "SPDT : 1";
    QTest::newRow("mts") << demo << "KV-X2-24" << 3 << "" << "MTS : 3";
    // A name from the profile replaces the whole label, type and number included.
    QTest::newRow("profile name wins") << demo << "KV-X2-24" << 2 << "Rx path" << "Rx path";
    // On the two-group model the label shows the group and the place in it, and leaves out the
    // type. Group A ends at slot 7, so slot 8 is B1.
    QTest::newRow("two-group model, A") << demo << "KV-22SP6T-90" << 3 << "" << "Switch A3";
    QTest::newRow("two-group model, B") << demo << "KV-22SP6T-90" << 8 << "" << "Switch B1";
    QTest::newRow("amp and pellan") << "1;20;8" << "KV-X2-24" << 2 << "" << "AMP : 2";
    QTest::newRow("pellan") << "1;20;8" << "KV-X2-24" << 3 << "" << "PELLAN : 3";
    QTest::newRow("no type") << "3" << "KV-X2-24" << 1 << "" << "Switch 1";
}

void ChassisConfigTest::switchDisplayLabel()
{
    QFETCH(QString, codes);
    QFETCH(QString, model);
    QFETCH(int, slot);
    QFETCH(QString, profileName);
    QFETCH(QString, label);
    ConfiguredCore f;
    QVERIFY(f.readWithReply(QStringLiteral("APP=") + codes));
    // Slots count from 1 here, whereas SlotTable is indexed from 0.
    f.core.chassis.Switches(slot).Name = profileName;
    QCOMPARE(f.core.chassis.SwitchDisplayLabel(slot, model), label);
}

// The state selects the text, and a name from the profile takes the place of the standard one.
void ChassisConfigTest::portLabel_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("port1");
    QTest::addColumn<QString>("port2");
    QTest::addColumn<QString>("label");
    QTest::newRow("mts 5 state 1") << "5" << "1" << "" << "" << "1<>3 / 2<>4";
    QTest::newRow("mts 5 state 2") << "5" << "2" << "" << "" << "1<>2 / 3<>4";
    // Codes 5 and 55 are both MTS, but their states are swapped: state 1 of one joins the same
    // ports as state 2 of the other. The label therefore has to come from the code, not from the
    // type name.
    QTest::newRow("mts 55 state 1") << "55" << "1" << "" << "" << "1<>2 / 3<>4";
    QTest::newRow("mts 55 state 2") << "55" << "2" << "" << "" << "1<>3 / 2<>4";
    QTest::newRow("amp off") << "20" << "0" << "" << "" << "OFF";
    QTest::newRow("amp on") << "20" << "1" << "" << "" << "ON";
    // An AMP uses the first name for state 0 and the second for state 1, one place off from the
    // switches, where state 1 takes the first name.
    QTest::newRow("amp named off") << "20" << "0" << "Standby" << "Active" << "Standby";
    QTest::newRow("amp named on") << "20" << "1" << "Standby" << "Active" << "Active";
    // State 0 of a switch means that no port is connected, so a port's name must not be shown for
    // it.
    QTest::newRow("state 0 ignores profile") << "4" << "0" << "Named" << "" << "Disconnected";
    QTest::newRow("sp4t port 1 named") << "4" << "1" << "Antenna" << "" << "Antenna";
    QTest::newRow("sp4t port 2") << "4" << "2" << "" << "" << "Port 2";
    QTest::newRow("sp8t port 8") << "12" << "8" << "" << "" << "Port 8";
    // A state beyond the eight ports gives an empty label, not "Port 9".
    QTest::newRow("unknown state") << "12" << "9" << "" << "" << "";
    QTest::newRow("empty state") << "12" << "" << "" << "" << "";
}

void ChassisConfigTest::portLabel()
{
    QFETCH(QString, code);
    QFETCH(QString, state);
    QFETCH(QString, port1);
    QFETCH(QString, port2);
    QFETCH(QString, label);
    ConfiguredCore f;
    QVERIFY(f.readWithReply(QStringLiteral("APP=") + code));
    f.core.chassis.Switches(1).PortName[0] = port1;
    f.core.chassis.Switches(1).PortName[1] = port2;
    QCOMPARE(f.core.chassis.PortLabel(1, state), label);
}

// Group A covers slots 1 to 7 and group B counts on from there, so slot 22 is B15, because 22 - 7
// = 15.
void ChassisConfigTest::slotAddressText_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("address");
    QTest::newRow("plain") << "KV-X2-24" << 11 << "11";
    QTest::newRow("group A") << "KV-22SP6T-90" << 7 << "A7";
    QTest::newRow("group B") << "KV-22SP6T-90" << 8 << "B1";
    QTest::newRow("group B later") << "KV-22SP6T-90" << 22 << "B15";
}

// The address depends on nothing but the slot and the model, so no core or chassis is needed.
void ChassisConfigTest::slotAddressText()
{
    QFETCH(QString, model);
    QFETCH(int, slot);
    QFETCH(QString, address);
    QCOMPARE(SlotAddressText(slot, model), address);
}

QTEST_GUILESS_MAIN(ChassisConfigTest)
#include "tst_chassis_config.moc"
