// What the command path refuses before any link is used: line breaks, characters outside the
// code page, a switch the profile marks inactive; and the rights that guard the settings windows.
#include "base/CodePage.h"
#include "engine/ChassisRights.h"
#include "engine/CommandGate.h"
#include "fixtures/CoreFixture.h"
#include "fixtures/FakeChassis.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

using Slots = QList<int>;

// A core reaching one fake chassis over the chosen link, with slots 1..4 typed SPDT, SP4T, SP4T, PELLAN.
struct GatedCore : CoreFixture {
    FakeChassis chassis;

    explicit GatedCore(const QString& link)
    {
        chassis.attachTo(core.links);
        chassis.otherwise = QStringLiteral("1");
        const QStringList types{"SPDT", "SP4T", "SP4T", "PELLAN"};
        for (int slot = 1; slot <= types.size(); ++slot) {
            // SlotTable counts from 0 and Switches from 1: the SP4T of slot 2 is in element 1. The
            // row carries the slot number as text beside the type.
            core.chassis.SlotTable[static_cast<size_t>(slot - 1)] = {QString::number(slot), types.at(slot - 1)};
            core.chassis.Switches(slot).SwitchActive = True;
        }
        core.chassis.SwitchCount = static_cast<qint16>(types.size());
        // Names other than "demo", "usb" and "telnet" end in the last branch as HTTP, so a
        // misspelt link name would not fail here.
        if (link == QLatin1String("demo")) {
            core.conn.DemoMode = True;
        } else if (link == QLatin1String("usb")) {
            // The serial offered on USB and the one chosen in the connection state have to agree,
            // so both are taken from the fake chassis.
            chassis.usbSerials = {chassis.serial};
            core.conn.CurrentSN = chassis.serial;
        } else {
            core.conn.EthernetMode = True;
            core.links.eth().PreferedProtocol = link == QLatin1String("telnet") ? ProtocolTelnet : ProtocolHttp;
            core.links.eth().DeviceIPAddress = QStringLiteral("127.0.0.1");
        }
    }
    // Profile control with `inactive` switched off, as a log-in of a restricted profile leaves it.
    void restrict(const Slots& inactive)
    {
        // These two values put profile control in force. The inactive flags alone refuse nothing,
        // as inactiveSwitch checks before it calls this.
        core.login.PermissionFilePath = QStringLiteral("/tmp/profiles.mdb");
        core.login.CurrentProfileName = QStringLiteral("operator");
        for (const int slot : inactive)
            core.chassis.Switches(slot).SwitchActive = False;
    }
    // What reached the chassis, without the identity queries a link makes on its own.
    QStringList commandsSent() const
    {
        // Works on a copy, so the fake keeps its full record. A test that sends one of these two
        // queries itself would not find it in the result.
        QStringList sent = chassis.sent;
        sent.removeAll(QStringLiteral(":SN?"));
        sent.removeAll(QStringLiteral(":MN?"));
        return sent;
    }
};

}

// The slotsChanged and textRefusal tests call the gate's functions directly with text. The
// refused-text and inactive-switch tests send the command through RunCommand on a GatedCore and
// look at the link, the reply, the prompt and the history. The rights test needs no chassis, only
// a log-in state.
class CommandGateTest : public QObject {
    Q_OBJECT
private slots:
    void slotsChanged_data();
    void slotsChanged();
    void textRefusal_data();
    void textRefusal();
    void refusedTextReachesNoLink_data();
    void refusedTextReachesNoLink();
    void inactiveSwitch_data();
    void inactiveSwitch();
    void usbCapitalsStayInTheCodePage();
    void rights_data();
    void rights();
};

// Expected are the slots whose setting a command would change. Queries and commands that address
// no known switch give an empty list, which is why an inactive switch can still be queried.
void CommandGateTest::slotsChanged_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("model");
    QTest::addColumn<Slots>("changed");
    const QString plain = QStringLiteral("KV-X2-24");
    const QString twoGroups = QString::fromLatin1(TwoGroupModel);
    // Slot 11 is reported although the test passes a switch count of 4. The count matters for the
    // clear-all row, which must list 1 to 4.
    QTest::newRow("state command") << ":SP4T:11:STATE:4" << plain << Slots{11};
    QTest::newRow("lower case, no colon") << "sp4t:3:state:1" << plain << Slots{3};
    QTest::newRow("leading zero") << ":SP4T:03:STATE:1" << plain << Slots{3};
    QTest::newRow("state query") << ":SP4T:3:STATE?" << plain << Slots{};
    QTest::newRow("counter query") << ":SP4T:3:SCOUNTER?" << plain << Slots{};
    QTest::newRow("attenuation") << ":PELLAN:4:Att:20" << plain << Slots{4};
    QTest::newRow("attenuation query") << ":PELLAN:4:ATT?" << plain << Slots{};
    // Parts are separated by a semicolon and each is examined, so a second part cannot hide behind
    // a harmless first one.
    QTest::newRow("two parts") << ":SPDT:1:STATE:2;:SP4T:3:STATE:1" << plain << Slots{1, 3};
    QTest::newRow("system query") << ":SN?" << plain << Slots{};
    QTest::newRow("LED") << "LED1=1" << plain << Slots{};
    QTest::newRow("unknown type word") << ":XYZ:3:STATE:1" << plain << Slots{};
    QTest::newRow("slot beyond the chassis") << ":SP4T:25:STATE:1" << plain << Slots{};
    QTest::newRow("clear all") << ":ClearAll" << plain << Slots{1, 2, 3, 4};
    // The sequence prefix comes before a complete command, hence the double colon. The slot must
    // be found in the command behind it.
    QTest::newRow("loaded sequence step") << "SEQ:COMMAND::SP4T:3:STATE:2" << plain << Slots{3};
    QTest::newRow("group A") << ":SP6T:A3:State:2" << twoGroups << Slots{3};
    // Group A covers slots 1 to 7 and group B goes on from there: B2 is 7 + 2 = 9, while A3 is
    // simply 3. A8 would run into group B and therefore addresses nothing.
    QTest::newRow("group B") << ":SP6T:B2:State:2" << twoGroups << Slots{9};
    QTest::newRow("group A beyond 7") << ":SP6T:A8:State:2" << twoGroups << Slots{};
    QTest::newRow("plain number on the two-group model") << ":SP6T:9:State:2" << twoGroups << Slots{9};
    // Group letters count only with the two-group model; on another model B2 is not a slot number.
    QTest::newRow("group letters elsewhere") << ":SP6T:B2:State:2" << plain << Slots{};
}

void CommandGateTest::slotsChanged()
{
    QFETCH(QString, command);
    QFETCH(QString, model);
    QFETCH(Slots, changed);
    // The 4 is the switch count, the same for every row.
    QCOMPARE(CommandGate::slotsChanged(command, model, 4), changed);
}

// An empty refusal means that the text may be sent. The full messages are compared, so a change of
// wording has to be made here too.
void CommandGateTest::textRefusal_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("plain") << ":SN?" << QString();
    // The ÿ is U+00FF, the last Latin-1 character, and must still pass.
    QTest::newRow("Latin-1 letters") << QStringLiteral(":NAME:caf\u00E9 \u00B5s \u00FF") << QString();
    // The message writes the line break as <CR><LF>, so it stays on one line itself.
    QTest::newRow("CR LF") << ":SN?\r\nTS1?"
                           << "The command \":SN?<CR><LF>TS1?\" holds a line break (CR or LF) and was not sent: "
                              "one command is one line.";
    QTest::newRow("LF") << "a\nb"
                        << "The command \"a<LF>b\" holds a line break (CR or LF) and was not sent: "
                           "one command is one line.";
    QTest::newRow("euro sign") << QStringLiteral(":NAME:\u20AC5")
                               << QStringLiteral(
                                      "The command \":NAME:\u20AC5\" holds the character \"\u20AC\" (U+20AC), "
                                      "which the chassis cannot receive: only Latin-1 characters can be sent.");
    // QString stores this character as two UTF-16 units. The message must name the whole
    // character, U+1F600, and not one half of the pair.
    QTest::newRow("outside the basic plane")
        << QStringLiteral("x\U0001F600")
        << QStringLiteral("The command \"x\U0001F600\" holds the character \"\U0001F600\" (U+1F600), "
                          "which the chassis cannot receive: only Latin-1 characters can be sent.");
}

void CommandGateTest::textRefusal()
{
    QFETCH(QString, command);
    QFETCH(QString, refusal);
    QCOMPARE(CommandGate::textRefusal(command), refusal);
}

void CommandGateTest::refusedTextReachesNoLink_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("named");  // what the message names
    // The refusal must not depend on the link, so every kind gets the same three commands. A
    // carriage return alone counts as a line break too.
    for (const char* link : {"usb", "http", "telnet", "demo"}) {
        QTest::addRow("%s, CR LF", link) << link << ":SPDT:1:STATE:2\r\n:SPDT:1:STATE:1"
                                         << "line break";
        QTest::addRow("%s, CR", link) << link << ":SPDT:1:STATE:2\r:SPDT:1:STATE:1"
                                      << "line break";
        QTest::addRow("%s, euro", link) << link << QStringLiteral(":SPDT:1:STATE:2\u20AC") << "\"\u20AC\" (U+20AC)";
    }
}

void CommandGateTest::refusedTextReachesNoLink()
{
    QFETCH(QString, link);
    QFETCH(QString, command);
    QFETCH(QString, named);
    GatedCore f(link);
    QCOMPARE(f.core.RunCommand(1, command, false), QStringLiteral("Failed"));
    QCOMPARE(f.commandsSent(), QStringList());
    // The demo link does not go through the fake chassis, so for it an empty list of sent commands
    // proves nothing. Slot 1 still at 0 shows that neither half of the command was carried out.
    QCOMPARE(f.core.engine.demo.DemoStates[0], 0);
    QCOMPARE(f.prompt.shown.size(), 1);
    QVERIFY2(f.prompt.shown.first().text.contains(named), qPrintable(f.prompt.shown.first().text));
    // One history line (and log line) however many lines the command held.
    const QString history = f.core.history.text();
    QVERIFY2(!history.contains(QLatin1Char('\n')) && !history.contains(QLatin1Char('\r')), qPrintable(history));
    QVERIFY2(history.contains(QStringLiteral("    Result: Refused - ")), qPrintable(history));
    // The log must hold the same text as the history, not a wording of its own.
    QVERIFY(f.logText().contains(history));
    // The history spells the foreign character as its code, whereas the message shown to the user
    // contains the character itself.
    if (named.contains(QChar(0x20AC)))
        QVERIFY2(history.contains(QStringLiteral(":SPDT:1:STATE:2<U+20AC>")), qPrintable(history));
}

// The column "sent" tells whether the command may pass once the listed slots are inactive. Only
// commands that change such a slot are held back; queries pass.
void CommandGateTest::inactiveSwitch_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<Slots>("inactive");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("sent");
    for (const char* link : {"usb", "telnet", "demo"}) {
        QTest::addRow("%s, state of an inactive switch", link) << link << Slots{3} << ":SP4T:3:STATE:1" << false;
        QTest::addRow("%s, state of an active switch", link) << link << Slots{3} << ":SP4T:2:STATE:1" << true;
        // Clearing all would also change slot 3, so one inactive switch is enough to refuse the
        // whole command.
        QTest::addRow("%s, clear all with one inactive", link) << link << Slots{3} << ":CLEARALL:1:X:0" << false;
    }
    QTest::newRow("query of an inactive switch") << "telnet" << Slots{3} << ":SP4T:3:STATE?" << true;
    QTest::newRow("counter query of an inactive switch") << "usb" << Slots{3} << ":SP4T:3:SCOUNTER?" << true;
    QTest::newRow("attenuation of an inactive attenuator") << "telnet" << Slots{4} << ":PELLAN:4:Att:20" << false;
    // The first part addresses the active slot 2, but the command is refused as a whole and not
    // sent in part.
    QTest::newRow("second part addresses it") << "telnet" << Slots{3} << ":SP4T:2:STATE:1;:SP4T:3:STATE:1" << false;
    QTest::newRow("loaded sequence step") << "usb" << Slots{3} << "SEQ:COMMAND::SP4T:3:STATE:2" << false;
    // Profile control is on here but nothing is inactive, so even clear all goes through.
    QTest::newRow("no switch inactive") << "telnet" << Slots{} << ":CLEARALL" << true;
}

void CommandGateTest::inactiveSwitch()
{
    QFETCH(QString, link);
    QFETCH(Slots, inactive);
    QFETCH(QString, command);
    QFETCH(bool, sent);
    GatedCore f(link);
    // Without profile control every switch goes, whatever the records hold.
    for (const int slot : inactive)
        f.core.chassis.Switches(slot).SwitchActive = False;
    // The gate is asked directly, so nothing is sent yet and the send further down is the only one
    // that counts.
    const QString unrestricted = f.core.gate.switchRefusal(command);
    QVERIFY2(unrestricted.isEmpty(), qPrintable(unrestricted));

    f.restrict(inactive);
    const QString reply = f.core.RunCommand(1, command, false);
    const bool demo = link == QLatin1String("demo");
    if (sent) {
        QVERIFY(reply != QLatin1String("Failed"));
        // The USB link sends capitals, the Telnet link sends the text as typed. Demo commands
        // never reach the fake chassis, so there is nothing to compare for them.
        if (!demo)
            QCOMPARE(f.commandsSent(),
                     QStringList{demo ? QString() : (link == QLatin1String("usb") ? command.toUpper() : command)});
        // RunCommand was called with false as its last argument, so a command that was sent leaves
        // no history line. A refused one is recorded all the same, as the checks below expect.
        QVERIFY(f.core.history.text().isEmpty());
        return;
    }
    QCOMPARE(reply, QStringLiteral("Failed"));
    QCOMPARE(f.commandsSent(), QStringList());
    for (int slot = 1; slot <= 4; ++slot)
        QCOMPARE(f.core.engine.demo.DemoStates[slot - 1], 0);
    // The history tells, and nobody is asked: a sequence step would otherwise stop the run.
    QVERIFY(f.prompt.shown.isEmpty());
    // For slot 3 the line must contain "Result: Refused - switch 3 (". What stands inside the
    // brackets is left open, and the text after them is checked separately.
    const QString expected = QStringLiteral("switch %1 (").arg(inactive.first());
    QVERIFY2(f.core.history.text().contains(QStringLiteral("Result: Refused - ") + expected),
             qPrintable(f.core.history.text()));
    QVERIFY(f.core.history.text().contains(QStringLiteral(") is not active for this profile")));
}

void CommandGateTest::usbCapitalsStayInTheCodePage()
{
    GatedCore f(QStringLiteral("usb"));
    f.core.RunCommand(1, QStringLiteral(":name:caf\u00E9 \u00B5s \u00FF \u00DF"), false);
    // é has a Latin-1 capital; µ, ÿ and ß have none (or more than one letter) and keep their case.
    QCOMPARE(f.commandsSent(), QStringList{QStringLiteral(":NAME:CAF\u00C9 \u00B5S \u00FF \u00DF")});
    // Plain Unicode capitals would turn µ and ÿ into letters beyond U+00FF. An empty result means
    // that the command sent has no character outside the code page.
    QCOMPARE(CodePage::firstForeignCharacter(f.commandsSent().value(0)), QString());
}

// The column "who" is the end of the message, which depends on the log-in: a named profile is
// quoted, while the name "0" counts as nobody logged in. It is empty where the right is held and
// no message appears.
void CommandGateTest::rights_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("manualRight");
    QTest::addColumn<QString>("who");
    QTest::newRow("restricted profile") << "operator" << false << "which the profile \"operator\" does not have.";
    QTest::newRow("no log-in yet") << "0" << false << "no profile holding it is logged in.";
    QTest::newRow("profile with the right") << "tech" << true << QString();
    QTest::newRow("Admin") << "Admin" << true << QString();
}

void CommandGateTest::rights()
{
    QFETCH(QString, profile);
    QFETCH(bool, manualRight);
    QFETCH(QString, who);
    using ChassisRights::Change;
    // Each change is paired with the words that open its message. A new kind of change needs its
    // own pair here to be covered.
    const QList<std::pair<Change, QString>> changes{
        {Change::CustomButtons, "Changing, loading or saving the custom buttons"},
        {Change::SequenceTable, "Editing the sequence table"},
        {Change::EthernetSettings, "Changing the chassis' Ethernet configuration"},
        {Change::PowerUpStates, "Changing the chassis' power-up states"},
        {Change::Firmware, "Updating the chassis' firmware"}};
    for (const auto& [change, action] : changes) {
        // A new fixture for each change keeps the prompts apart; with a shared one the count of
        // exactly one message would fail at the second change.
        CoreFixture f;
        f.core.login.CurrentProfileName = profile;
        f.core.login.ManualCommandsAllowed = manualRight ? True : False;
        // All five changes hang on the one right to manual commands, so the answer must equal that
        // flag every time.
        QCOMPARE(ChassisRights::allowChange(f.core, change), manualRight);
        if (manualRight) {
            QVERIFY(f.prompt.shown.isEmpty());
            continue;
        }
        QCOMPARE(f.prompt.shown.size(), 1);
        const QString text = f.prompt.shown.first().text;
        // The message is put together from three pieces, for example "Updating the chassis'
        // firmware" + " needs the right to manual commands, " + "no profile holding it is logged
        // in."
        QVERIFY2(text.startsWith(action + QStringLiteral(" needs the right to manual commands, ") + who),
                 qPrintable(text));
        QVERIFY(f.logText().contains(text));
    }
}

QTEST_GUILESS_MAIN(CommandGateTest)
#include "tst_command_gate.moc"
