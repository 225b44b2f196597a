// The Ethernet configuration dialog against kvx2-sim over HTTP and over simulated USB: what a
// load shows, what "Store..." sends and in which order, and what it refuses to send.
#include "EthernetFormRig.h"
#include "fixtures/ControlLookup.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using Link = EthernetFormRig::Link;
// Test data columns hold their values by meta-type, so the link type has to be known to it before
// addColumn and QFETCH can carry it. The macro specialises a Qt template and must stay outside the
// anonymous namespace below.
Q_DECLARE_METATYPE(EthernetFormRig::Link)

namespace {
// The twelve static boxes are numbered in one run: 0 to 3 hold the IP address, 4 to 7 the subnet
// mask and 8 to 11 the gateway. StaticBox5 is therefore the second octet of the mask.
QLineEdit* box(QWidget* form, int index)
{
    return control<QLineEdit>(form, QStringLiteral("StaticBox%1").arg(index));
}

// Reads the boxes in index order, so that a single comparison covers address, mask and gateway and
// a failure shows which octet differs.
QStringList boxTexts(QWidget* form)
{
    QStringList texts;
    for (int i = 0; i < 12; ++i)
        texts.append(box(form, i)->text());
    return texts;
}

QString labelText(QWidget* form, const char* name)
{
    return control<QLabel>(form, QString::fromLatin1(name))->text();
}

// The fields of a good store: static 10.0.0.7 / 255.255.255.0 / 10.0.0.1, ports 8080, 2323, 2222.
void fillGoodFields(QWidget* form)
{
    // One octet per box in index order: address, then mask, then gateway. The expected series of
    // the store tests are built from these values, so a change here has to be made there too.
    const QStringList boxes{"10", "0", "0", "7", "255", "255", "255", "0", "10", "0", "0", "1"};
    // The store rows expect DHCP to be written as off, and with DHCP on the dialog keeps the
    // static boxes disabled.
    control<QCheckBox>(form, QStringLiteral("DhcpCheck"))->setChecked(false);
    for (int i = 0; i < 12; ++i)
        box(form, i)->setText(boxes[i]);
    control<QLineEdit>(form, QStringLiteral("HttpPortBox"))->setText(QStringLiteral("8080"));
    control<QLineEdit>(form, QStringLiteral("TelnetPortBox"))->setText(QStringLiteral("2323"));
    control<QLineEdit>(form, QStringLiteral("SshPortBox"))->setText(QStringLiteral("2222"));
    control<QLineEdit>(form, QStringLiteral("SshLoginBox"))->setText(QStringLiteral("admin"));
    control<QLineEdit>(form, QStringLiteral("PasswordBox"))->setText(QStringLiteral("abc"));
    // The password stays filled in while its use is switched off. The store is expected to write
    // both: PWDEnabled:0 and still PWD:abc.
    control<QCheckBox>(form, QStringLiteral("UsePasswordCheck"))->setChecked(false);
}

// The simulator plays a chassis with SSH unless it is given this argument, so the SSH case adds
// nothing to the command line.
QStringList noId101(bool id101)
{
    return id101 ? QStringList{} : QStringList{QStringLiteral("--no-id101")};
}
}

// Qt Test pairs a slot with the slot of the same name ending in _data and runs it once per row.
// Each test builds its own rig, so a stored setting, a silenced chassis or a closed link does not
// reach the next test.
class EthernetFormTest : public QObject {
    Q_OBJECT
private slots:
    void loadFillsEveryField_data();
    void loadFillsEveryField();
    void storeSendsTheSeries_data();
    void storeSendsTheSeries();
    void refusalSendsNothing_data();
    void refusalSendsNothing();
    void textThatWouldEndEarlySendsNothing_data();
    void textThatWouldEndEarlySendsNothing();
    void refreshOverUsb();
    void silentChassisEndsTheSeries();
    void unansweredUsbWriteEndsTheStore_data();
    void unansweredUsbWriteEndsTheStore();
};

// Each row gives the exact commands a load sends, in order. A command added to, removed from or
// moved within the dialog's load has to be changed here for both links.
void EthernetFormTest::loadFillsEveryField_data()
{
    QTest::addColumn<Link>("link");
    QTest::addColumn<bool>("id101");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QStringList>("reads");
    const QStringList httpReads{":MN?",
                                ":SN?",
                                ":ETHERNET:CONFIG:IP?",
                                ":ETHERNET:CONFIG:SM?",
                                ":ETHERNET:CONFIG:NG?",
                                ":ETHERNET:CONFIG:HTPort?",
                                "Firmware?",
                                ":ETHERNET:CONFIG:TELNETPORT?"};
    // Kept apart from the list above because the two SSH reads belong between the Telnet port and
    // the password; a chassis without SSH gets the two halves joined directly.
    const QStringList httpTail{":ETHERNET:CONFIG:PWD?", ":ETHERNET:CONFIG:PWDENABLED?", ":ETHERNET:CONFIG:DHCPENABLED?",
                               ":ETHERNET:CONFIG:LISTEN?", ":ETHERNET:CONFIG:MAC?"};
    // The USB reads in the same order as the HTTP ones, cut to the opcode, or to opcode and
    // sub-code for #251, as the test cuts what it receives.
    const QStringList usbReads{"#40", "#41", "#251 201", "#251 202", "#251 203", "#251 204", "#99", "#251 214"};
    const QStringList usbTail{"#251 206", "#251 205", "#251 207", "#253", "#252"};
    QTest::newRow("http, ssh") << Link::Http << true << "11912290001"
                               << httpReads + QStringList{":ETHERNET:CONFIG:SSHPORT?", ":ETHERNET:CONFIG:SSHLoginName?"}
            + httpTail;
    QTest::newRow("http, no ssh") << Link::Http << false << "11912290001" << httpReads + httpTail;
    QTest::newRow("usb, ssh") << Link::Usb << true << "SN1" << usbReads + QStringList{"#251 215", "#251 216"} + usbTail;
    QTest::newRow("usb, no ssh") << Link::Usb << false << "SN1" << usbReads + usbTail;
}

void EthernetFormTest::loadFillsEveryField()
{
    QFETCH(Link, link);
    QFETCH(bool, id101);
    QFETCH(QString, serial);
    QFETCH(QStringList, reads);
    EthernetFormRig rig;
    // Address, mask, gateway, MAC, login name and password are given here, so the texts compared
    // below can be traced to the chassis. The ports keep the simulator's own values.
    QVERIFY(rig.start(link,
                      QStringList{"--ip", "10.1.2.3", "--mask", "255.255.0.0", "--gateway", "10.1.0.1", "--mac",
                                  "0A-1B-2C-3D-4E-5F", "--dhcp", "--ssh-user", "admin7", "--password", "secret"}
                          + noId101(id101),
                      QStringLiteral("secret")));
    // Emptied so that the USB check below proves the load itself put the serial number there, and
    // not the opening of the link.
    rig.fx.core.conn.CurrentSN.clear();
    // Set after the link is open and before the dialog is, so the record compared at the end holds
    // the load alone.
    rig.mark();
    QVERIFY(rig.openForm());
    QWidget* form = rig.form.get();

    QCOMPARE(labelText(form, "ModelNameLabel"), QStringLiteral("KV-X2-24"));
    QCOMPARE(labelText(form, "SerialNumberLabel"), serial);
    if (link == Link::Usb)
        QCOMPARE(rig.fx.core.conn.CurrentSN, serial);
    QCOMPARE(boxTexts(form), (QStringList{"10", "1", "2", "3", "255", "255", "0", "0", "10", "1", "0", "1"}));
    QCOMPARE(control<QLineEdit>(form, QStringLiteral("HttpPortBox"))->text(), QStringLiteral("80"));
    QCOMPARE(control<QLineEdit>(form, QStringLiteral("TelnetPortBox"))->text(), QStringLiteral("23"));
    auto* sshPort = control<QLineEdit>(form, QStringLiteral("SshPortBox"));
    auto* sshLogin = control<QLineEdit>(form, QStringLiteral("SshLoginBox"));
    // The port text is 22 in both cases, although a chassis without SSH is not asked for it. What
    // differs is whether the box is enabled and visible.
    QCOMPARE(sshPort->text(), QStringLiteral("22"));
    QCOMPARE(sshPort->isEnabled(), id101);
    QCOMPARE(sshPort->isVisible(), id101);
    QCOMPARE(sshLogin->isVisible(), id101);
    // Without SSH the login name is not read either, so the hidden box shows ssh_user and not the
    // admin7 given to the simulator.
    QCOMPARE(sshLogin->text(), id101 ? QStringLiteral("admin7") : QStringLiteral("ssh_user"));
    QCOMPARE(labelText(form, "PasswordLabel"),
             id101 ? QStringLiteral("Password ( must use for SSH ):") : QStringLiteral("Password:"));
    QCOMPARE(control<QLineEdit>(form, QStringLiteral("PasswordBox"))->text(), QStringLiteral("secret"));
    QVERIFY(control<QCheckBox>(form, QStringLiteral("UsePasswordCheck"))->isChecked());
    QVERIFY(control<QCheckBox>(form, QStringLiteral("DhcpCheck"))->isChecked());
    // DHCP on: the static boxes and ">>" wait until it is turned off.
    QVERIFY(!box(form, 0)->isEnabled());
    QVERIFY(!control<QPushButton>(form, QStringLiteral("CopyButton"))->isEnabled());
    // These labels show the address in use, which is read separately from the settings in the
    // boxes. The two can differ after a store that was not followed by a restart.
    QCOMPARE(labelText(form, "CurrentIPLabel"), QStringLiteral("10.1.2.3"));
    QCOMPARE(labelText(form, "CurrentMaskLabel"), QStringLiteral("255.255.0.0"));
    QCOMPARE(labelText(form, "CurrentGatewayLabel"), QStringLiteral("10.1.0.1"));
    QCOMPARE(labelText(form, "MacAddressLabel"), QStringLiteral("0A-1B-2C-3D-4E-5F"));
    QVERIFY(form->isEnabled());
    QVERIFY(control<QWidget>(form, QStringLiteral("EthernetContent"))->isEnabled());

    QStringList sent = rig.receivedSinceMark();
    if (link == Link::Usb) {  // opcode and sub-code show the order; the rest is the USB link's concern
        // Keeps fields 0 to 1 of a #251 line and field 0 of any other. A line "#251 201 0 0" would
        // become "#251 201", and "#40 0 0" would become "#40".
        for (QString& line : sent)
            line = line.section(QLatin1Char(' '), 0, line.startsWith(QLatin1String("#251")) ? 1 : 0);
    }
    QCOMPARE(sent, reads);
}

// The series column is everything the chassis should receive after the click, from the firmware
// question through the writes to the restart or the read of the labels. shownIp is compared just
// in the rows that do not answer Yes, since after a processor restart the application is leaving.
void EthernetFormTest::storeSendsTheSeries_data()
{
    QTest::addColumn<Link>("link");
    QTest::addColumn<bool>("id101");
    QTest::addColumn<PromptAnswer>("answer");
    QTest::addColumn<QStringList>("series");
    QTest::addColumn<QString>("shownIp");

    const QStringList httpWrites{":ETHERNET:Config:IP:10.0.0.7", ":ETHERNET:Config:SM:255.255.255.0",
                                 ":ETHERNET:Config:NG:10.0.0.1", ":ETHERNET:Config:HTPort:8080",
                                 ":ETHERNET:Config:TELNETPORT:2323"};
    // The two text values, login name and password, are closed by a ";", while addresses, ports
    // and switches are sent without one. This is why a ";" typed into such a text is refused.
    const QStringList httpSsh{":ETHERNET:Config:SSHPORT:2222", ":ETHERNET:CONFIG:SSHLOGINNAME:admin;"};
    const QStringList httpTail{":ETHERNET:Config:PWDEnabled:0", ":ETHERNET:Config:PWD:abc;",
                               ":ETHERNET:Config:DHCPEnabled:0"};
    const QStringList httpRead{":ETHERNET:CONFIG:LISTEN?", ":ETHERNET:CONFIG:MAC?"};
    QTest::newRow("http, no ssh: network restart")
        << Link::Http << false << PromptAnswer::Ok
        << QStringList{"Firmware?"} + httpWrites + httpTail + QStringList{":ETHERNET:Config:INIT"} + httpRead
        << "10.0.0.7";
    QTest::newRow("http, ssh, Yes: processor restart")
        << Link::Http << true << PromptAnswer::Yes
        << QStringList{"Firmware?"} + httpWrites + httpSsh + httpTail + QStringList{":SYSTEM:RESET_CPU"} << "127.0.0.1";
    // The settings are stored but nothing restarts, so the labels are read again and still show
    // the old 127.0.0.1.
    QTest::newRow("http, ssh, No: no restart")
        << Link::Http << true << PromptAnswer::No
        << QStringList{"Firmware?"} + httpWrites + httpSsh + httpTail + httpRead << "127.0.0.1";

    const QStringList usbWrites{"#250 201 10 0 0 7", "#250 202 255 255 255", "#250 203 10 0 0 1", "#250 204 31 144",
                                "#250 214 9 19"};
    // The port is 8 * 256 + 174 = 2222. The login name is sent as its length, 5, followed by the
    // character codes of "admin".
    const QStringList usbSsh{"#250 215 8 174", "#250 216 5 97 100 109 105 110"};
    // The same order as over HTTP: password use, password, DHCP use. Both switches are off, and
    // their zero is not listed; the password is its length, 3, and the codes of "abc".
    const QStringList usbTail{"#250 205", "#250 206 3 97 98 99", "#250 207"};
    QTest::newRow("usb, no ssh: network restart")
        << Link::Usb << false << PromptAnswer::Ok
        << QStringList{"#99"} + usbWrites + usbTail + QStringList{"#101 101 102 103", "#253", "#252"} << "10.0.0.7";
    QTest::newRow("usb, ssh, Yes: processor restart")
        << Link::Usb << true << PromptAnswer::Yes
        << QStringList{"#99"} + usbWrites + usbSsh + usbTail + QStringList{"#100 101 102 103"} << "127.0.0.1";
}

// Stores the same good fields over each link and compares the full record, so an extra, missing or
// misplaced command fails the row.
void EthernetFormTest::storeSendsTheSeries()
{
    QFETCH(Link, link);
    QFETCH(bool, id101);
    QFETCH(PromptAnswer, answer);
    QFETCH(QStringList, series);
    QFETCH(QString, shownIp);
    EthernetFormRig rig;
    QVERIFY(rig.start(link, noId101(id101)));
    QVERIFY(rig.openForm());
    fillGoodFields(rig.form.get());
    // Set before the click, because the restart question comes up while the store is running and
    // takes its answer from here.
    rig.fx.prompt.answers = {answer};
    // Marked after the load and the filling of the fields, so only what the store sends is
    // compared.
    rig.mark();
    QTest::mouseClick(control<QPushButton>(rig.form.get(), QStringLiteral("StoreButton")), Qt::LeftButton);
    // The series goes on after the click has returned. The record, the prompts and the labels are
    // settled only once the session is no longer busy.
    QTRY_VERIFY(!rig.form->session().busy());
    QCOMPARE(rig.receivedSinceMark(), series);
    QCOMPARE(rig.fx.prompt.texts(), id101 ? QStringList{"Reset CPU now?"} : QStringList{});
    // Just the answer Yes restarts the processor. It is expected to call the restart hook once and
    // to request the end of the application; after No, or with no question, neither happens.
    const bool restarted = answer == PromptAnswer::Yes;
    QCOMPARE(rig.restart.calls, restarted ? 1 : 0);
    QCOMPARE(rig.fx.exit.requested(), restarted);
    if (!restarted)
        QCOMPARE(labelText(rig.form.get(), "CurrentIPLabel"), shownIp);
}

// Each row spoils one field of an otherwise good form. The message is compared letter for letter,
// so its spelling here has to match the dialog's. Address, mask, gateway and an HTTP port out of
// range come with the error icon, the other port refusals with the information icon.
void EthernetFormTest::refusalSendsNothing_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<PromptIcon>("icon");
    const PromptIcon error = PromptIcon::Critical;
    const PromptIcon info = PromptIcon::Information;
    QTest::newRow("IP 256") << "StaticBox0"
                            << "256"
                            << "Ilegal IP Address" << error;
    QTest::newRow("IP letters") << "StaticBox3"
                                << "1a"
                                << "Ilegal IP Address" << error;
    // A blank between digits is refused; the box is not read as 25 or as 2.
    QTest::newRow("mask blank inside") << "StaticBox5"
                                       << "2 5"
                                       << "Ilegal Subnet Mask" << error;
    QTest::newRow("mask 999") << "StaticBox7"
                              << "999"
                              << "Ilegal Subnet Mask" << error;
    QTest::newRow("gateway empty") << "StaticBox11"
                                   << ""
                                   << "Ilegal Network Gateway" << error;
    QTest::newRow("HTTP port 0") << "HttpPortBox"
                                 << "0"
                                 << "Ilegal TCP/IP Port" << error;
    QTest::newRow("HTTP port 65536") << "HttpPortBox"
                                     << "65536"
                                     << "Ilegal TCP/IP Port" << error;
    // 4950 and 4951 lie within the range of TCP ports and are refused all the same. For the HTTP
    // port this gives two messages: 0 and 65536 are out of range, while 4951 is a number the
    // dialog does not accept there.
    QTest::newRow("Telnet port 4950") << "TelnetPortBox"
                                      << "4950"
                                      << "Illegal Telnet Port Value" << info;
    QTest::newRow("Telnet port x") << "TelnetPortBox"
                                   << "23x"
                                   << "Illegal Telnet Port Value" << info;
    QTest::newRow("HTTP port 4951") << "HttpPortBox"
                                    << "4951"
                                    << "Illegal Http Port Value" << info;
    // The SSH rows depend on the simulator being started with SSH, because the port is checked
    // only for such a chassis.
    QTest::newRow("SSH port 4951") << "SshPortBox"
                                   << "4951"
                                   << "Illegal SSH Port" << info;
    QTest::newRow("SSH port 0") << "SshPortBox"
                                << "0"
                                << "Illegal SSH Port" << info;
}

void EthernetFormTest::refusalSendsNothing()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(PromptIcon, icon);
    EthernetFormRig rig;
    QVERIFY(rig.start(Link::Http, {}));
    QVERIFY(rig.openForm());
    fillGoodFields(rig.form.get());
    // Done after the good values are in place, so this one text is the sole reason for a refusal.
    control<QLineEdit>(rig.form.get(), field)->setText(text);
    rig.mark();
    QTest::mouseClick(control<QPushButton>(rig.form.get(), QStringLiteral("StoreButton")), Qt::LeftButton);
    QTRY_VERIFY(!rig.form->session().busy());
    // The whole list is compared: one bad field gives one message, and no restart question follows
    // it.
    QCOMPARE(rig.fx.prompt.texts(), QStringList{message});
    QCOMPARE(rig.fx.prompt.shown[0].icon, icon);
    // Only the firmware question that decides whether the SSH port is checked.
    QCOMPARE(rig.receivedSinceMark(), QStringList{"Firmware?"});
    QCOMPARE(rig.restart.calls, 0);
}

// A ";" would end the text inside the command and hand the rest to the chassis as a password;
// an SSH chassis needs a name to let anyone log in. Whatever the link, nothing is written.
void EthernetFormTest::textThatWouldEndEarlySendsNothing_data()
{
    QTest::addColumn<Link>("link");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const QString passwordRefused = QStringLiteral("Illegal Password - the character \";\" is not allowed");
    const QString loginRefused = QStringLiteral("Illegal SSH Login - the character \";\" is not allowed");
    const QString loginEmpty = QStringLiteral("Illegal SSH Login - enter the name to log in as");
    // The same four texts go over both links. USB sends a length instead of a closing ";", yet the
    // refusal is the same, so what can be stored does not depend on the link.
    for (const Link link : {Link::Http, Link::Usb}) {
        const char* name = link == Link::Http ? "http" : "usb";
        QTest::addRow("%s: password suffix inside the password", name) << link << "PasswordBox"
                                                                       << "a;PWD=b" << passwordRefused;
        QTest::addRow("%s: password ending in ;", name) << link << "PasswordBox"
                                                        << "abc;" << passwordRefused;
        QTest::addRow("%s: login with ;", name) << link << "SshLoginBox"
                                                << "adm;in" << loginRefused;
        QTest::addRow("%s: empty login", name) << link << "SshLoginBox"
                                               << "" << loginEmpty;
    }
}

void EthernetFormTest::textThatWouldEndEarlySendsNothing()
{
    QFETCH(Link, link);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    EthernetFormRig rig;
    QVERIFY(rig.start(link, {}));
    QVERIFY(rig.openForm());
    fillGoodFields(rig.form.get());
    control<QLineEdit>(rig.form.get(), field)->setText(text);
    // Shows that the box kept the text as it was set, the \";\" included. Had the box cut it, the
    // refusal below would not be testing the store.
    QCOMPARE(control<QLineEdit>(rig.form.get(), field)->text(), text);
    rig.mark();
    QTest::mouseClick(control<QPushButton>(rig.form.get(), QStringLiteral("StoreButton")), Qt::LeftButton);
    QTRY_VERIFY(!rig.form->session().busy());
    QCOMPARE(rig.fx.prompt.texts(), QStringList{message});
    QCOMPARE(rig.fx.prompt.shown[0].icon, PromptIcon::Information);
    // The firmware question comes before the checks, because its answer decides whether the SSH
    // fields count. It is the only command expected, as #99 over USB.
    QCOMPARE(rig.receivedSinceMark(), QStringList{link == Link::Http ? "Firmware?" : "#99"});
    QVERIFY(!rig.fx.exit.requested());
    QCOMPARE(rig.restart.calls, 0);
    QVERIFY(rig.form->isEnabled());
}

// Refreshes the labels once over an open link and once after the link was closed, using the same
// button and dialog.
void EthernetFormTest::refreshOverUsb()
{
    EthernetFormRig rig;
    QVERIFY(rig.start(Link::Usb, {}));
    QVERIFY(rig.openForm());
    auto* refresh = control<QPushButton>(rig.form.get(), QStringLiteral("RefreshButton"));
    QVERIFY(refresh->isEnabled());
    control<QLabel>(rig.form.get(), QStringLiteral("CurrentIPLabel"))->clear();
    rig.mark();
    QTest::mouseClick(refresh, Qt::LeftButton);
    QTRY_COMPARE(labelText(rig.form.get(), "CurrentIPLabel"), QStringLiteral("127.0.0.1"));
    // Compares just the last two commands, the pair that also ends a load; anything sent ahead of
    // them is left open.
    QCOMPARE(rig.receivedSinceMark().mid(rig.receivedSinceMark().size() - 2), (QStringList{"#253", "#252"}));
    QVERIFY(rig.fx.prompt.shown.isEmpty());

    // The link is closed behind the dialog's back, so the button can still be clicked and the
    // refresh has to find out for itself.
    rig.fx.core.links.usb().Disconnect();
    rig.mark();
    QTest::mouseClick(refresh, Qt::LeftButton);
    // Compared without waiting: the message has to be there by the time the click returns.
    QCOMPARE(rig.fx.prompt.texts(), QStringList{"Device is not connected, please connect the device and try again"});
    QCOMPARE(rig.fx.prompt.shown[0].icon, PromptIcon::None);
    QVERIFY(!rig.receivedSinceMark().contains(QStringLiteral("#253")));
}

// Over Ethernet a write that the chassis does not take ends the application: nothing more is written.
void EthernetFormTest::silentChassisEndsTheSeries()
{
    EthernetFormRig rig;
    QVERIFY(rig.start(Link::Http, {}));
    QVERIFY(rig.openForm());
    fillGoodFields(rig.form.get());
    // Silenced only now, because the load needs its answers. From here on commands are still
    // recorded but not answered.
    rig.bus.sim.control(QStringLiteral("set silent 1"));
    rig.mark();
    QTest::mouseClick(control<QPushButton>(rig.form.get(), QStringLiteral("StoreButton")), Qt::LeftButton);
    // An unanswered command ends by running out of time, which may take longer than the five
    // seconds QTRY_VERIFY waits by default.
    QTRY_VERIFY_WITH_TIMEOUT(!rig.form->session().busy(), 15000);
    QVERIFY(rig.fx.exit.requested());
    const QStringList sent = rig.receivedSinceMark();
    // The unanswered firmware question does not stop the store; the first write, the IP address,
    // does.
    QVERIFY2(!sent.isEmpty() && sent.last().startsWith(QLatin1String(":ETHERNET:Config:IP:")),
             qPrintable(sent.join(' ')));
    // Counts the writes that carry \":IP:\" against all writes. Equal counts mean no other setting
    // was sent, while a repeated attempt at the address is still allowed.
    QCOMPARE(sent.filter(QStringLiteral(":ETHERNET:Config:")).filter(QStringLiteral(":IP:"), Qt::CaseSensitive).size(),
             sent.filter(QStringLiteral(":ETHERNET:Config:")).size());
    QCOMPARE(rig.restart.calls, 0);
}

namespace {
// How many commands the simulator counts until the dialog's load has finished (the link's
// opening included), so that --silent-after can silence a chosen write of the store.
int usbCommandsThroughLoad(const QStringList& simArguments)
{
    // A trial run in a rig of its own, gone before the real one starts. It must get the same
    // simulator arguments, because a chassis with SSH is asked two more questions during the load.
    EthernetFormRig probe;
    if (!probe.start(Link::Usb, simArguments) || !probe.openForm())
        return -1;
    // The size of the whole record, not of the part since a mark, because the simulator counts
    // from the start of the link. A failed start or load returns -1, which the caller's check for
    // a positive number catches.
    return static_cast<int>(probe.bus.usbRecord().size());
}
}

// A USB chassis that stops answering: the first write without an echo ends the store with a
// message naming it; nothing after it is written or reset, and the labels keep what was read.
void EthernetFormTest::unansweredUsbWriteEndsTheStore_data()
{
    // The written column ends with the write that gets no answer, because the chassis still
    // receives it: row 4 lists four writes and expects the fourth to be named in the message.
    QTest::addColumn<bool>("id101");
    QTest::addColumn<int>("unansweredWrite");  // 1-based, in the order of the store
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QString>("setting");
    QTest::newRow("no ssh: the first write") << false << 1 << QStringList{"#250 201 10 0 0 7"} << "IP Address";
    QTest::newRow("no ssh: the HTTP port")
        << false << 4
        << QStringList{"#250 201 10 0 0 7", "#250 202 255 255 255", "#250 203 10 0 0 1", "#250 204 31 144"}
        << "HTTP Port";
    // With SSH, port and login name follow the Telnet port as writes 6 and 7, which moves the DHCP
    // switch to write 10; without SSH it would be write 8.
    QTest::newRow("ssh: the login name") << true << 7 << QStringList{"#250 201 10 0 0 7",
                                                                     "#250 202 255 255 255",
                                                                     "#250 203 10 0 0 1",
                                                                     "#250 204 31 144",
                                                                     "#250 214 9 19",
                                                                     "#250 215 8 174",
                                                                     "#250 216 5 97 100 109 105 110"}
                                         << "SSH Login";
    QTest::newRow("ssh: the last write") << true << 10 << QStringList{"#250 201 10 0 0 7",
                                                                      "#250 202 255 255 255",
                                                                      "#250 203 10 0 0 1",
                                                                      "#250 204 31 144",
                                                                      "#250 214 9 19",
                                                                      "#250 215 8 174",
                                                                      "#250 216 5 97 100 109 105 110",
                                                                      "#250 205",
                                                                      "#250 206 3 97 98 99",
                                                                      "#250 207"}
                                         << "DHCP use";
}

void EthernetFormTest::unansweredUsbWriteEndsTheStore()
{
    QFETCH(bool, id101);
    QFETCH(int, unansweredWrite);
    QFETCH(QStringList, written);
    QFETCH(QString, setting);
    const int throughLoad = usbCommandsThroughLoad(noId101(id101));
    QVERIFY(throughLoad > 0);
    // The store asks for the firmware first, then writes.
    const int answered = throughLoad + 1 + unansweredWrite - 1;
    EthernetFormRig rig;
    // The chassis answers the load, the firmware question and the writes before the chosen one. If
    // the load took 20 commands, silencing write 4 would need 20 + 1 + 4 - 1 = 24 answers.
    QVERIFY(rig.start(Link::Usb, noId101(id101) + QStringList{"--silent-after", QString::number(answered)}));
    QVERIFY(rig.openForm());
    // The trial run and this one must have sent equally many commands by now; otherwise the
    // silence would fall on a different command than the row names.
    QCOMPARE(static_cast<int>(rig.bus.usbRecord().size()), throughLoad);
    fillGoodFields(rig.form.get());
    rig.mark();
    QTest::mouseClick(control<QPushButton>(rig.form.get(), QStringLiteral("StoreButton")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.form->session().busy(), 15000);

    // Nothing may follow the unanswered write: no further setting, no reset and no read of the
    // labels.
    QCOMPARE(rig.receivedSinceMark(), QStringList{"#99"} + written);
    QCOMPARE(rig.fx.prompt.texts(),
             QStringList{QStringLiteral("The device did not answer when the %1 was stored.\n"
                                        "The store was stopped: the settings after it were not written and the "
                                        "device was not reset. Check the connection and store again.")
                             .arg(setting)});
    QCOMPARE(rig.fx.prompt.shown[0].icon, PromptIcon::Critical);
    QCOMPARE(labelText(rig.form.get(), "CurrentIPLabel"), QStringLiteral("127.0.0.1"));
    QVERIFY(!labelText(rig.form.get(), "MacAddressLabel").isEmpty());
    // Unlike silence over HTTP, which ends the application, this leaves the dialog open and usable
    // so that the store can be tried again.
    QVERIFY(!rig.fx.exit.requested());
    QCOMPARE(rig.restart.calls, 0);
    QVERIFY(rig.form->isEnabled());
    QVERIFY(control<QWidget>(rig.form.get(), QStringLiteral("EthernetContent"))->isEnabled());
}

// The tests open real widgets, so they need the application object this macro creates. The moc
// file is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(EthernetFormTest)
#include "tst_ethernet_form.moc"
