// The command path: demo simulation, link choice, recording and failure paths.
#include "engine/ChassisConfigReader.h"
#include "fixtures/CoreFixture.h"
#include "fixtures/FakeChassis.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// Sends single commands through RunCommand and checks what comes back, what the chassis received,
// and what reached the history box and the log. Demo cases run on a bare CoreFixture and check the
// simulated slot states. Cases that need a chassis use LinkedCore, whose links lead to fake
// chassis that give prepared replies and keep what was sent. A test therefore sets mode, link and
// replies first, runs the command next, and only then reads the records. Stamp is the pattern for
// the time in front of a recorded line, ending in one blank.
const QString Stamp = QStringLiteral(R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] )");

// A core whose links reach one fake chassis; the poll's own Telnet link reaches a second one.
struct LinkedCore : CoreFixture {
    FakeChassis chassis;
    // Kept apart from `chassis` so that a test can tell by the reply which of the two links
    // carried a command.
    FakeChassis pollChassis;
    int disconnects = 0;

    // Both lambdas hold `this`, so a LinkedCore has to stay where it was built; a copy or a moved
    // object would leave them pointing at the old one.
    LinkedCore()
    {
        chassis.attachTo(core.links);
        core.links.setPollEthernetFactory([this] { return pollChassis.ethernetLink(); });
        // Replaces the disconnect notice with a counter, so tests can tell a lost link (1) from a
        // command that merely gave no result (0).
        core.showDisconnect = [this] { ++disconnects; };
    }
    // A chassis attached over USB under `sn` and chosen as the current one; the link starts closed.
    void useUsb(const QString& sn = QStringLiteral("11912290001"))
    {
        // With an empty `sn` the fake chassis keeps its own serial and no USB device is listed
        // under a new one, while CurrentSN still becomes empty. usbWithoutSerialSendsNothing
        // depends on that.
        if (!sn.isEmpty()) {
            chassis.serial = sn;
            chassis.usbSerials = {sn};
        }
        core.conn.CurrentSN = sn;
        // Called for its effect only; the serial is already set by then, and the returned link is
        // not used.
        core.links.usb();
    }
    // The address, port and password set here are the ones pollChannelRouting expects to find
    // again on the poll link, so change them in both places.
    void useEthernet(qint16 protocol)
    {
        core.conn.EthernetMode = True;
        core.links.eth().PreferedProtocol = protocol;
        core.links.eth().DeviceIPAddress = QStringLiteral("127.0.0.1");
        core.links.eth().DeviceTelnetPort = QStringLiteral("23");
        core.links.eth().DevicePWD = QStringLiteral("secret");
    }
};

}

// QtTest runs each private slot as a test, except that a slot ending in _data only fills the table
// for the test of the same name, which then runs once per row. Each test builds its own fixture,
// so no state passes from one to the next.
class CommandEngineTest : public QObject {
    Q_OBJECT
private slots:
    void demoStateCommands_data();
    void demoStateCommands();
    void demoRejectsNonStateCommands_data();
    void demoRejectsNonStateCommands();
    void demoClearAllSetsEveryState();
    void demoTouchesNoLink();

    void historyLineFormats_data();
    void historyLineFormats();
    void passwordMarkerIsNotRecorded();
    void usbUpperCasesAndEthernetKeepsCase();
    void usbWithoutSerialSendsNothing();
    void usbReopensClosedLinkFirst();
    void silentUsbChassisIsALostLink();
    void universalFirmwareTurnsSilenceIntoSuccess();
    void unrecognizedCommand_data();
    void unrecognizedCommand();
    void noReplyWithLiveLinkIsRecordedAsFailed();
    void emptyCommandFails();
    void pollChannelRouting_data();
    void pollChannelRouting();
};

void CommandEngineTest::demoStateCommands_data()
{
    // QFETCH finds a column by its name and type, so a column renamed or retyped here must be
    // changed in the test as well; the compiler does not notice a mismatch.
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("state");
    QTest::newRow("sp6t slot 4 state 3") << ":SP6T:4:STATE:3" << 4 << 3;
    QTest::newRow("lower case, padded") << "  :sp4t:11:state:4  " << 11 << 4;
    // 2.5 lies midway between 2 and 3 and goes to the even one, 2; rounding halves up would give
    // 3.
    QTest::newRow("half rounds to even") << ":SPDT:2:STATE:2.5" << 2 << 2;
    // Slot 24 is the highest one accepted; demoRejectsNonStateCommands covers 25.
    QTest::newRow("last slot") << ":SPDT:24:STATE:1" << 24 << 1;
}

void CommandEngineTest::demoStateCommands()
{
    QFETCH(QString, command);
    QFETCH(int, slot);
    QFETCH(int, state);
    CoreFixture f;
    f.core.conn.DemoMode = True;

    QCOMPARE(f.core.RunCommand(1, command, true), QStringLiteral(" 1 - Success      (! Demo Mode )"));
    // DemoStates counts from 0 and Switches from 1: slot 4 is DemoStates[3] but Switches(4).
    QCOMPARE(f.core.engine.demo.DemoStates[slot - 1], state);
    QCOMPARE(f.core.chassis.Switches(slot).CurrentState, state);
    QCOMPARE(f.core.engine.SelectedSwitch, slot);
    const QString line = f.core.history.text();
    // The Return part belongs to lines recorded for a real link, as in historyLineFormats; a demo
    // line ends with the reply itself.
    QVERIFY(!line.contains(QLatin1String(" Return: ")));
    // Anchored at both ends, so the history holds this one line and nothing else. \S+ directly
    // after the single blank also proves that the padded command was trimmed before it was
    // recorded.
    QVERIFY(QRegularExpression(QLatin1Char('^') + Stamp + QStringLiteral(R"( \[Other Settings\]  SCPI: \S+ {10}Result:  1 - Success      \(! Demo Mode \)$)"))
                .match(line).hasMatch());
    // The recorded command keeps the case it was typed in, although the lower-case row is
    // understood like the others.
    QVERIFY(line.contains(command.trimmed()));
}

void CommandEngineTest::demoRejectsNonStateCommands_data()
{
    QTest::addColumn<QString>("command");
    // Each row breaks one condition: a query names no slot or state, 0 and 25 lie just outside
    // slots 1 to 24, and 99999 does not fit a signed 16-bit number, whose top is 32767.
    QTest::newRow("query") << ":SN?";
    QTest::newRow("slot zero") << ":SPDT:0:STATE:1";
    QTest::newRow("slot 25") << ":SPDT:25:STATE:1";
    QTest::newRow("state overflow") << ":SPDT:1:STATE:99999";
}

void CommandEngineTest::demoRejectsNonStateCommands()
{
    QFETCH(QString, command);
    CoreFixture f;
    f.core.conn.DemoMode = True;
    QCOMPARE(f.core.RunCommand(1, command, true), QStringLiteral("Failed"));
    // A refused demo command leaves its trace in the log alone, with the same message an empty
    // command gets in emptyCommandFails.
    QVERIFY(QRegularExpression(Stamp + QStringLiteral("The Run command empty\r\n$")).match(f.logText()).hasMatch());
    QVERIFY(f.core.history.text().isEmpty());
}

void CommandEngineTest::demoClearAllSetsEveryState()
{
    CoreFixture f;
    f.core.conn.DemoMode = True;
    // Moves slot 2 away from 1 first, so that the loop below can see the clearing put it back: 4
    // becomes 1.
    f.core.RunCommand(1, QStringLiteral(":SP4T:2:STATE:4"), false);
    // One command does two things in this order: the clearing sets every entry to 1, then the
    // fields are read as slot 1, state 0. The other way round, entry 0 would end as 1.
    QCOMPARE(f.core.RunCommand(1, QStringLiteral(":CLEARALL:1:X:0"), false), QString::fromLatin1(DemoSimulation::Reply));
    for (int i = 0; i < 25; ++i)
        QCOMPARE(f.core.engine.demo.DemoStates[i], i == 0 ? 0 : 1);  // slot 1 set to 0 by the same command
    // The plain form fails after clearing: it names no slot.
    QCOMPARE(f.core.RunCommand(1, QStringLiteral(":ClearAll"), false), QStringLiteral("Failed"));
    // Entry 0 was 0 after the previous command, so the 1 found here shows that the clearing took
    // effect even though the reply was Failed.
    QCOMPARE(f.core.engine.demo.DemoStates[0], 1);
}

void CommandEngineTest::demoTouchesNoLink()
{
    LinkedCore f;
    f.core.conn.DemoMode = True;
    // Ethernet is switched on as well, to show that demo mode is decided before any link is
    // chosen.
    f.core.conn.EthernetMode = True;
    f.core.RunCommand(1, QStringLiteral(":SPDT:1:STATE:2"), true);
    // Channel 2 is the poll's channel, which could otherwise bring up a second Ethernet link.
    f.core.RunCommand(2, QStringLiteral(":SPDT:1:STATE:1"), false);
    QVERIFY(!f.core.links.hasEth() && !f.core.links.hasEth2() && !f.core.links.hasUsb());
}

void CommandEngineTest::historyLineFormats_data()
{
    QTest::addColumn<int>("source");
    // The tag follows the command source (3 gives Manual Comm, 0 gives Other Settings) and does
    // not depend on the link. Each pattern starts with a blank of its own, so two blanks follow
    // the time stamp.
    QTest::addColumn<bool>("ethernet");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("manual over usb") << 3 << false
        << R"( \[Manual Comm\]  SCPI: :SN\? {10}Result: 11912290001 Return: 1$)";
    QTest::newRow("other over usb") << 0 << false
        << R"( \[Other Settings\]  SCPI: :SN\? {10}Result: 11912290001 Return: 1$)";
    QTest::newRow("manual over ethernet") << 3 << true
        << R"( \[Manual Comm\]  SCPI: :SN\? {10}Result: 11912290001 Return: 1$)";
}

void CommandEngineTest::historyLineFormats()
{
    QFETCH(int, source);
    QFETCH(bool, ethernet);
    QFETCH(QString, pattern);
    LinkedCore f;
    f.chassis.replies.insert(QStringLiteral(":SN?"), QStringLiteral("11912290001"));
    ethernet ? f.useEthernet(ProtocolHttp) : f.useUsb();
    // The source is read while the command is being recorded, so it has to be set before
    // RunCommand.
    f.core.engine.CommandSource = static_cast<qint16>(source);

    QCOMPARE(f.core.RunCommand(1, QStringLiteral(":SN?"), true), QStringLiteral("11912290001"));
    QVERIFY2(QRegularExpression(QLatin1Char('^') + Stamp + pattern).match(f.core.history.text()).hasMatch(),
             qPrintable(f.core.history.text()));
    // The log receives the same text plus a line end. Only its end is compared, so earlier log
    // lines do not matter.
    QVERIFY(f.logText().endsWith(f.core.history.text() + QStringLiteral("\r\n")));
}

// The chassis must receive the command whole, while history and log get it without the part from
// ";PWD=" on. The ten blanks following "STATE:2" directly show that the marker is cut out, not
// masked.
void CommandEngineTest::passwordMarkerIsNotRecorded()
{
    LinkedCore f;
    f.useEthernet(ProtocolHttp);
    f.chassis.otherwise = QStringLiteral("1");
    f.core.RunCommand(1, QStringLiteral(":SP4T:1:STATE:2;PWD=;"), true);
    QCOMPARE(f.chassis.sent, QStringList{QStringLiteral(":SP4T:1:STATE:2;PWD=;")});
    QVERIFY(f.core.history.text().contains(QLatin1String("SCPI: :SP4T:1:STATE:2          Result: 1")));
    QVERIFY(!f.logText().contains(QLatin1String("PWD=")));
}

// Both links get the command without its outer blanks, but only USB turns it into upper case. Two
// separate fixtures keep the two `sent` lists apart.
void CommandEngineTest::usbUpperCasesAndEthernetKeepsCase()
{
    LinkedCore usb;
    usb.useUsb();
    usb.chassis.otherwise = QStringLiteral("1");
    usb.core.RunCommand(1, QStringLiteral(" :sp4t:1:state:2 "), false);
    QCOMPARE(usb.chassis.sent, QStringList{QStringLiteral(":SP4T:1:STATE:2")});

    LinkedCore eth;
    eth.useEthernet(ProtocolTelnet);
    eth.chassis.otherwise = QStringLiteral("1");
    eth.core.RunCommand(1, QStringLiteral(" :sp4t:1:State:2 "), false);
    QCOMPARE(eth.chassis.sent, QStringList{QStringLiteral(":sp4t:1:State:2")});
}

// With no current serial the command ends before anything is sent: the result is empty, nothing is
// recorded although showing was asked for, and it does not count as a lost link.
void CommandEngineTest::usbWithoutSerialSendsNothing()
{
    LinkedCore f;
    f.useUsb(QString());
    QCOMPARE(f.core.RunCommand(1, QStringLiteral(":SN?"), true), QString());
    QVERIFY(f.chassis.sent.isEmpty());
    QVERIFY(f.core.history.text().isEmpty());
    QCOMPARE(f.disconnects, 0);
}

void CommandEngineTest::usbReopensClosedLinkFirst()
{
    LinkedCore f;
    f.useUsb(QStringLiteral("SN42"));
    // Pins the starting point: without a closed link, the Connect entry below would prove nothing
    // about reopening.
    QCOMPARE(f.core.links.usb().GetConnectionStatus(), 0);
    f.chassis.replies.insert(QStringLiteral(":MN?"), QStringLiteral("KV-X2-24"));
    QCOMPARE(f.core.RunCommand(1, QStringLiteral(":MN?"), false), QStringLiteral("KV-X2-24"));
    // Exactly one entry, made with the current serial: the closed link is opened once and the same
    // RunCommand call then still delivers its reply.
    QCOMPARE(f.chassis.usbCalls, QStringList{QStringLiteral("Connect SN42")});
}

void CommandEngineTest::silentUsbChassisIsALostLink()
{
    LinkedCore f;
    f.useUsb();
    // A chassis marked lost ends in the disconnect notice and an empty result. One that is present
    // but has no reply is the case of universalFirmwareTurnsSilenceIntoSuccess.
    f.chassis.lost = true;
    QCOMPARE(f.core.RunCommand(1, QStringLiteral(":SN?"), true), QString());
    QCOMPARE(f.disconnects, 1);
    QVERIFY(f.core.history.text().isEmpty());
}

void CommandEngineTest::universalFirmwareTurnsSilenceIntoSuccess()
{
    LinkedCore f;
    f.useUsb();  // the chassis has no reply to the command
    f.core.conn.UniversalFirmware = True;
    // With UniversalFirmware set, a missing reply is read as "0" and recorded with Return: 1, so
    // neither the notice nor a failure follows.
    QCOMPARE(f.core.RunCommand(1, QStringLiteral(":SPDT:1:STATE:1"), true), QStringLiteral("0"));
    QCOMPARE(f.disconnects, 0);
    QVERIFY(f.core.history.text().endsWith(QLatin1String("Result: 0 Return: 1")));
}

void CommandEngineTest::unrecognizedCommand_data()
{
    QTest::addColumn<bool>("show");
    QTest::newRow("shown") << true;
    QTest::newRow("not shown") << false;
}

// The caller gets an empty string in both rows. The message is logged with a time stamp either
// way, but reaches the history, unstamped, only when `show` is true.
void CommandEngineTest::unrecognizedCommand()
{
    QFETCH(bool, show);
    LinkedCore f;
    f.useEthernet(ProtocolHttp);
    f.chassis.otherwise = QStringLiteral("Unrecognized Command");
    QCOMPARE(f.core.RunCommand(1, QStringLiteral(":FOO?"), show), QString());
    const QString text = QStringLiteral("Error: The command: :FOO? is incorrect for this KV model");
    // The text contains a question mark, which the pattern would take as an operator if it were
    // not escaped.
    QVERIFY(QRegularExpression(Stamp + QRegularExpression::escape(text)).match(f.logText()).hasMatch());
    QCOMPARE(f.core.history.text(), show ? text : QString());
}

void CommandEngineTest::noReplyWithLiveLinkIsRecordedAsFailed()
{
    // An Ethernet link reports status 1 with its reply untouched when it has nothing to give.
    class MuteLink final : public EthernetLink {
    public:
        // Success without a reply: the caller's string stays as it was, which is how the engine
        // comes to report Failed.
        int Send_SCPI(const QString&, QString&) override { return 1; }
        QString GetSN() override { return {}; }
        QString GetMN() override { return {}; }
        QString GetFirmware() override { return {}; }
        bool isBusy() const override { return false; }
    };
    CoreFixture f;
    f.core.links.setEthernetFactory([] { return std::make_unique<MuteLink>(); });
    f.core.conn.EthernetMode = True;
    QCOMPARE(f.core.RunCommand(1, QStringLiteral(":SN?"), false), QStringLiteral("Failed"));
    // This line is recorded although the last argument is false. It has no source tag, only four
    // blanks before Result, and no Return part.
    QVERIFY(QRegularExpression(QLatin1Char('^') + Stamp + QStringLiteral(R"( SCPI: :SN\?    Result: Failed$)"))
                .match(f.core.history.text()).hasMatch());
}

void CommandEngineTest::emptyCommandFails()
{
    CoreFixture f;
    f.core.conn.DemoMode = True;
    QCOMPARE(f.core.RunCommand(1, QString(), true), QStringLiteral("Failed"));
    QVERIFY(f.logText().contains(QLatin1String("The Run command empty")));
}

void CommandEngineTest::pollChannelRouting_data()
{
    // Of these pairs only Telnet with channel 2 goes to the separate poll link; HTTP and SSH share
    // the main link even for the poll.
    QTest::addColumn<int>("protocol");
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("viaPollLink");
    QTest::newRow("telnet poll") << int(ProtocolTelnet) << 2 << true;
    QTest::newRow("telnet operator") << int(ProtocolTelnet) << 1 << false;
    QTest::newRow("http poll") << int(ProtocolHttp) << 2 << false;
    QTest::newRow("ssh poll") << int(ProtocolSsh) << 2 << false;
}

void CommandEngineTest::pollChannelRouting()
{
    QFETCH(int, protocol);
    QFETCH(int, channel);
    QFETCH(bool, viaPollLink);
    LinkedCore f;
    f.useEthernet(static_cast<qint16>(protocol));
    f.chassis.otherwise = QStringLiteral("main");
    f.pollChassis.otherwise = QStringLiteral("poll");

    QCOMPARE(f.core.RunCommand(static_cast<qint16>(channel), QStringLiteral("TS0?"), false),
             viaPollLink ? QStringLiteral("poll") : QStringLiteral("main"));
    // The poll link exists only once a command has needed it, so in the other rows there must be
    // none.
    QCOMPARE(f.core.links.hasEth2(), viaPollLink);
    if (viaPollLink) {
        // The poll link takes over the main link's settings, so the poll reaches the same device
        // without being configured itself.
        QCOMPARE(f.core.links.eth2().PreferedProtocol, qint16(ProtocolTelnet));
        QCOMPARE(f.core.links.eth2().DeviceIPAddress, QStringLiteral("127.0.0.1"));
        QCOMPARE(f.core.links.eth2().DeviceTelnetPort, QStringLiteral("23"));
        QCOMPARE(f.core.links.eth2().DevicePWD, QStringLiteral("secret"));
    }
}

// Runs the tests under a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(CommandEngineTest)
#include "tst_command_engine.moc"
