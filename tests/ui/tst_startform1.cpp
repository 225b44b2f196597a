/*
 * Checks how the start window turns a USB, Ethernet or demo choice into connection state, using a
 * fake chassis in place of real links. The fixture sets up the public folder, serial numbers and
 * chassis replies, then builds the form, which lists the USB devices as it is constructed. Tests
 * fill in boxes and click, or hand over a ready choice through applyChoice(). An accepted choice
 * emits choiceAccepted, hides the window and clears StartWindowOpen; a refused one leaves the
 * window up with one message. Closing the window, unlike accepting a choice, requests the
 * application's exit.
 */
#include "engine/ChassisSearch.h"
#include "engine/ConnectionOptions.h"
#include "fixtures/ControlLookup.h"
#include "fixtures/CoreFixture.h"
#include "fixtures/FakeChassis.h"
#include "link/discovery/DiscoveryReply.h"
#include "ui/start/StartForm1.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A core whose links reach a fake chassis, a public folder of its own, and a start window on it.
struct StartWindowFixture {
    // The order matters: the form reads the serial numbers in its constructor, so the folder, the
    // serials and the attached chassis must come first. That is why the form is held by pointer
    // and made last. Empty parts are skipped so that the default argument gives no serial at all
    // rather than one empty serial.
    explicit StartWindowFixture(const QString& usbSerials = {})
    {
        qputenv("KVX2_PUBLIC_DIR", publicDir.path().toLocal8Bit());
        chassis.usbSerials = usbSerials.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        chassis.attachTo(f.core.links);
        form = std::make_unique<StartForm1>(f.core, discovery);
    }
    // Counts the Disconnect calls the fake chassis recorded, which shows whether an open USB link
    // was closed.
    int disconnects() const { return static_cast<int>(chassis.usbCalls.count(QStringLiteral("Disconnect"))); }
    template <typename W>
    W* child(const char* name, const std::source_location& where = std::source_location::current()) const
    {
        return control<W>(form.get(), QString::fromLatin1(name), where);
    }
    QLineEdit* box(const char* name, const std::source_location& where = std::source_location::current()) const
    {
        return child<QLineEdit>(name, where);
    }
    void click(const char* button, const std::source_location& where = std::source_location::current()) const
    {
        QTest::mouseClick(child<QPushButton>(button, where), Qt::LeftButton);
    }

    QTemporaryDir publicDir;
    CoreFixture f;
    FakeChassis chassis;
    // Refers to the connection state and prompt inside f, so it must be declared after f. The form
    // in turn uses both and is declared last, so it is destroyed first.
    ChassisSearch discovery{f.core.conn, f.core.prompt};
    std::unique_ptr<StartForm1> form;
};

}

// The start window: its checks and messages, what an accepted choice leaves in the connection state.
class TestStartForm1 : public QObject {
    Q_OBJECT
private slots:
    void loadPreparesWindow();
    void usbWithoutChassisIsRefused();
    void usbChoiceHandsOver();
    void emptyPortBoxesTakeTheirDefaults_data();
    void emptyPortBoxesTakeTheirDefaults();
    void ethernetChecks_data();
    void ethernetChecks();
    void ethernetConfiguresLinkAndRecord();
    void demoResetsThePreviousChoice();
    void focusInPortBoxSelectsItsOption_data();
    void focusInPortBoxSelectsItsOption();
    void closingEndsTheApplication();
    void commandLineChoice();
};

// The window is not shown here, so everything checked is the work of the constructor.
void TestStartForm1::loadPreparesWindow()
{
    StartWindowFixture w(QStringLiteral("SN100 SN200"));
    QCOMPARE(w.form->windowTitle(), QStringLiteral("Halvorn KVX2  ") + QStringLiteral("    ( Ver. A3X11 )"));
    QCOMPARE(w.form->size(), QSize(769, 351));
    // Equal minimum and maximum sizes mean that the window cannot be resized.
    QCOMPARE(w.form->minimumSize(), w.form->maximumSize());
    QVERIFY(isSet(w.f.core.conn.StartWindowOpen));
    auto* serials = w.child<QComboBox>("ComboSN");
    QCOMPARE(serials->count(), 2);
    QCOMPARE(serials->currentText(), QStringLiteral("SN100"));
    QVERIFY(!serials->isEditable());
    QCOMPARE(w.f.core.conn.USBSNList, (QStringList{QStringLiteral("SN100"), QStringLiteral("SN200")}));
    QVERIFY(w.child<QRadioButton>("OptionTelnet")->isChecked());
    QCOMPARE(w.box("TextSshUser")->text(), QStringLiteral("ssh_user"));
    QCOMPARE(w.box("TextPassword")->echoMode(), QLineEdit::Password);
    QCOMPARE(w.form->publicDataFolder(), w.publicDir.path() + QStringLiteral("/Halvorn/KVX2"));
    QVERIFY(QFileInfo(w.form->publicDataFolder()).isDir());
    // The temporary lister leaves USB_Control alone.
    QVERIFY(!w.f.core.links.hasUsb());
}

// The fixture has no serials, so the combo box has nothing to select. The refusal must leave the
// window open and the flag set, emit no choice and not end the application.
void TestStartForm1::usbWithoutChassisIsRefused()
{
    StartWindowFixture w;
    QSignalSpy accepted(w.form.get(), &StartForm1::choiceAccepted);
    w.form->show();
    w.click("CommandUSB");
    QCOMPARE(w.f.prompt.texts(), QStringList{QStringLiteral("Please select legal Serial Number")});
    QCOMPARE(accepted.size(), 0);
    QVERIFY(w.form->isVisible());
    QVERIFY(isSet(w.f.core.conn.StartWindowOpen));
    QVERIFY(!w.f.exit.requested());
}

void TestStartForm1::usbChoiceHandsOver()
{
    StartWindowFixture w(QStringLiteral("SN100 SN200"));
    // Starts from Ethernet mode, so that the choice is seen to switch it off.
    w.f.core.conn.EthernetMode = True;
    w.f.core.links.usb();   // an open USB_Control is closed by the reset
    // The first serial is preselected; taking the second shows that the selection is what gets
    // handed over.
    w.child<QComboBox>("ComboSN")->setCurrentIndex(1);
    QSignalSpy accepted(w.form.get(), &StartForm1::choiceAccepted);
    w.form->show();
    w.click("CommandUSB");
    QCOMPARE(accepted.size(), 1);
    QCOMPARE(w.f.core.conn.StartUSBSN, QStringLiteral("SN200"));
    QVERIFY(!isSet(w.f.core.conn.EthernetMode));
    QVERIFY(!isSet(w.f.core.conn.StartWindowOpen));
    QVERIFY(!w.form->isVisible());
    QVERIFY(!w.f.exit.requested());
    // The one Disconnect belongs to the link opened above.
    QCOMPARE(w.disconnects(), 1);
    QVERIFY(w.f.prompt.shown.isEmpty());
}

void TestStartForm1::emptyPortBoxesTakeTheirDefaults_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("HTTP chosen") << "OptionHttp";
    QTest::newRow("Telnet chosen") << "OptionTelnet";
    QTest::newRow("SSH chosen") << "OptionSsh";
}

// Every port is used, not only the chosen protocol's (a Telnet chassis' status is read over HTTP).
void TestStartForm1::emptyPortBoxesTakeTheirDefaults()
{
    QFETCH(QString, option);
    StartWindowFixture w;
    // The chassis has to answer the serial number query, or the attempt would end in a message
    // instead of being accepted.
    w.chassis.replies.insert(QStringLiteral(":SN?"), QStringLiteral("SN=12345678"));
    w.box("TextIPAddress")->setText(QStringLiteral("10.0.0.5"));
    w.child<QRadioButton>(option.toLatin1().constData())->setChecked(true);
    // All three boxes are emptied in each row, including the two whose protocol is not chosen.
    for (const char* box : {"TextHttpPort", "TextTelnetPort", "TextSshPort"})
        w.box(box)->clear();
    w.form->show();
    w.click("CommandEthernet");

    QVERIFY(w.f.prompt.shown.isEmpty());
    QCOMPARE(w.box("TextHttpPort")->text(), QStringLiteral("80"));
    QCOMPARE(w.box("TextTelnetPort")->text(), QStringLiteral("23"));
    QCOMPARE(w.box("TextSshPort")->text(), QStringLiteral("22"));
    // The default goes both into the box the operator sees and into the connection state, for
    // example "23" in TextTelnetPort and in EthTelnetPort.
    QCOMPARE(w.f.core.conn.EthHttpPort, QStringLiteral("80"));
    QCOMPARE(w.f.core.conn.EthTelnetPort, QStringLiteral("23"));
    QCOMPARE(w.f.core.conn.EthSSHPort, QStringLiteral("22"));
}

// Each row changes one port box and leaves the other two as the form set them. The rows sit on the
// edges of the checks: an address of 4 characters is refused and one of 5 passes, even "1.2.3", so
// length decides and not the shape of the address. For Telnet, 0 and 65536 are refused and 65535
// passes.
void TestStartForm1::ethernetChecks_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("portBox");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("snReply");
    QTest::addColumn<QString>("mnReply");
    QTest::addColumn<QString>("message");     // empty: accepted
    QTest::addColumn<QString>("portAfter");   // the port box afterwards

    const QString ok = QStringLiteral("SN=12345678");
    const QString mn = QStringLiteral("KV-X24");
    QTest::newRow("4 characters") << "1.2." << "OptionTelnet" << "TextTelnetPort" << "23" << ok << mn
                                  << "Illegal IP Address" << "23";
    QTest::newRow("5 characters, empty telnet box") << "1.2.3" << "OptionTelnet" << "TextTelnetPort" << "" << ok << mn
                                                    << "" << "23";
    QTest::newRow("telnet 0") << "10.0.0.5" << "OptionTelnet" << "TextTelnetPort" << "0" << ok << mn
                              << "Illegal Telnet Port" << "0";
    QTest::newRow("telnet 65536") << "10.0.0.5" << "OptionTelnet" << "TextTelnetPort" << "65536" << ok << mn
                                  << "Illegal Telnet Port" << "65536";
    QTest::newRow("telnet 65535") << "10.0.0.5" << "OptionTelnet" << "TextTelnetPort" << "65535" << ok << mn << ""
                                  << "65535";
    QTest::newRow("ssh 0") << "10.0.0.5" << "OptionSsh" << "TextSshPort" << "0" << ok << mn << "Illegal SSH Port"
                           << "0";
    QTest::newRow("ssh empty") << "10.0.0.5" << "OptionSsh" << "TextSshPort" << "" << ok << mn << "" << "22";
    QTest::newRow("http 65536") << "10.0.0.5" << "OptionHttp" << "TextHttpPort" << "65536" << ok << mn
                                << "Illegal Http Port" << "65536";
    // Text that is not a number is refused with the same message as a number out of range, and is
    // not replaced by the default.
    QTest::newRow("http not a number") << "10.0.0.5" << "OptionHttp" << "TextHttpPort" << "web" << ok << mn
                                       << "Illegal Http Port" << "web";
    QTest::newRow("http empty") << "10.0.0.5" << "OptionHttp" << "TextHttpPort" << "" << ok << mn << "" << "80";
    // The chassis reports a bad password as its answer to the serial number query, so this reply
    // needs a message of its own.
    QTest::newRow("incorrect password") << "10.0.0.5" << "OptionHttp" << "TextHttpPort" << "80"
                                        << "Incorrect Password" << mn << "Incorrect Password!" << "80";
    // This row and the next two reach the same message in different ways: an empty serial reply,
    // the reply "-1", and a good serial with an empty model name. Both queries must therefore
    // succeed before a chassis counts as found.
    QTest::newRow("silent chassis") << "10.0.0.5" << "OptionTelnet" << "TextTelnetPort" << "23" << "" << mn
                                    << "Device is not found!" << "23";
    QTest::newRow("serial -1") << "10.0.0.5" << "OptionTelnet" << "TextTelnetPort" << "23" << "-1" << mn
                               << "Device is not found!" << "23";
    QTest::newRow("no model name") << "10.0.0.5" << "OptionTelnet" << "TextTelnetPort" << "23" << ok << ""
                                   << "Device is not found!" << "23";
}

void TestStartForm1::ethernetChecks()
{
    QFETCH(QString, ip);
    QFETCH(QString, option);
    QFETCH(QString, portBox);
    QFETCH(QString, port);
    QFETCH(QString, snReply);
    QFETCH(QString, mnReply);
    QFETCH(QString, message);
    QFETCH(QString, portAfter);

    StartWindowFixture w;
    // The replies are set before the click, since the queries run inside it.
    w.chassis.replies.insert(QStringLiteral(":SN?"), snReply);
    w.chassis.model = mnReply;
    w.box("TextIPAddress")->setText(ip);
    w.child<QRadioButton>(option.toLatin1().constData())->setChecked(true);
    w.box(portBox.toLatin1().constData())->setText(port);
    QSignalSpy accepted(w.form.get(), &StartForm1::choiceAccepted);
    w.form->show();
    w.click("CommandEthernet");

    // A refused port stays as typed so that it can be corrected; an empty one has been replaced by
    // its default.
    QCOMPARE(w.box(portBox.toLatin1().constData())->text(), portAfter);
    if (message.isEmpty()) {
        QVERIFY(w.f.prompt.shown.isEmpty());
        QCOMPARE(accepted.size(), 1);
        // The "SN=" prefix of the reply is not part of the stored serial number.
        QCOMPARE(w.f.core.conn.StartEthernetSN, QStringLiteral("12345678"));
        QVERIFY(!w.form->isVisible());
    } else {
        // Comparing the whole list also proves that a single message was shown.
        QCOMPARE(w.f.prompt.texts(), QStringList{message});
        QCOMPARE(w.f.prompt.shown.first().buttons, PromptButtons::Ok);
        QCOMPARE(accepted.size(), 0);
        QVERIFY(w.form->isVisible());
        QCOMPARE(w.box("TextIPAddress")->text(), ip);
        QVERIFY(isSet(w.f.core.conn.StartWindowOpen));
    }
}

// Follows one accepted Ethernet choice to the link settings, the connection state and the text
// record. Each port has its own value, so a mix-up between protocols would show.
void TestStartForm1::ethernetConfiguresLinkAndRecord()
{
    StartWindowFixture w;
    w.chassis.replies.insert(QStringLiteral(":SN?"), QStringLiteral("SN=12345678"));
    w.chassis.model = QStringLiteral("KV-X24");
    w.box("TextIPAddress")->setText(QStringLiteral("10.0.0.5:8080"));
    w.child<QRadioButton>("OptionHttp")->setChecked(true);
    w.box("TextHttpPort")->setText(QStringLiteral("80"));
    w.box("TextTelnetPort")->setText(QStringLiteral("2323"));
    w.box("TextSshPort")->setText(QStringLiteral("2222"));
    // The surrounding blanks are trimmed; "secret" is what reaches the link, both as password and
    // as SSH password, and the connection state.
    w.box("TextPassword")->setText(QStringLiteral("  secret "));
    w.box("TextSshUser")->setText(QStringLiteral("operator"));
    // Marked as open beforehand, so that the check below can see the new choice clear it.
    w.f.core.links.eth2().TelNetIsOpen = True;
    w.form->show();
    w.click("CommandEthernet");

    // Set only once the link has been configured, so it is checked before it is dereferenced.
    QVERIFY(w.chassis.lastEthernetSettings);
    const FakeChassis::EthernetSettings& seen = *w.chassis.lastEthernetSettings;
    QCOMPARE(seen.ip, QStringLiteral("10.0.0.5"));
    QCOMPARE(seen.httpPort, QStringLiteral("80"));
    QCOMPARE(seen.telnetPort, QStringLiteral("2323"));
    QCOMPARE(seen.sshPort, 2222);
    QCOMPARE(seen.protocol, qint16(ProtocolHttp));
    QCOMPARE(seen.password, QStringLiteral("secret"));
    QCOMPARE(seen.sshPassword, QStringLiteral("secret"));
    QCOMPARE(seen.sshUser, QStringLiteral("operator"));
    QCOMPARE(w.f.core.links.eth2().TelNetIsOpen, False);

    const ConnectionState& conn = w.f.core.conn;
    QVERIFY(isSet(conn.EthernetMode));
    QVERIFY(!isSet(conn.DemoMode));
    QCOMPARE(conn.EthProtocol, qint16(ProtocolHttp));
    QCOMPARE(conn.EthPassword, QStringLiteral("secret"));
    // The ports in the record come from the boxes. Fields that are not known, such as the subnet
    // mask, keep their label and a single space, so the record still has its full set of lines.
    QCOMPARE(conn.ManualDeviceRecord,
             QStringLiteral("Model Name: KV-X24\r\nSerial Number: 12345678\r\nIP Address=10.0.0.5  HTTP: 80 Telnet: 2323 "
                            "SSH: 2222\r\nSubnet Mask= \r\nNetwork Gateway= \r\nMac Address= \r\n"));
    // The record reads back like a discovery reply.
    QCOMPARE(DiscoveryReply::searchListEntry(DiscoveryReply::parse(conn.ManualDeviceRecord)),
             QStringLiteral("10.0.0.5:80 Telnet: 2323 SSH: 2222"));
}

// Fills the state with traces of an earlier log-in and connection and expects the demo choice to
// clear them. The profile name goes back to "0", not to an empty string.
void TestStartForm1::demoResetsThePreviousChoice()
{
    StartWindowFixture w;
    AppCore& core = w.f.core;
    core.login.CurrentProfileName = QStringLiteral("Admin");
    core.login.ManualCommandsAllowed = True;
    core.login.AdditionalBoxAllowed = True;
    core.conn.StartUSBSN = QStringLiteral("SN1");
    core.conn.StartEthernetSN = QStringLiteral("SN2");
    core.conn.EthTelnetPort = QStringLiteral("23");
    core.conn.EthSSHPort = QStringLiteral("22");

    // Both signals write to one list, which records their order: the reset has to come before the
    // acceptance, or it would wipe what a receiver of choiceAccepted sets up.
    QStringList order;
    connect(w.form.get(), &StartForm1::commonResetRequested, [&] { order << QStringLiteral("reset"); });
    connect(w.form.get(), &StartForm1::choiceAccepted, [&] {
        order << QStringLiteral("accepted");
        // The window must already be hidden when the signal arrives. A failed check here leaves
        // only the lambda, but still counts as a failure of the test.
        QVERIFY(!w.form->isVisible());
    });
    w.form->show();
    w.click("CommandDemo");

    QCOMPARE(order, (QStringList{QStringLiteral("reset"), QStringLiteral("accepted")}));
    QVERIFY(isSet(core.conn.DemoMode));
    QCOMPARE(core.login.CurrentProfileName, QStringLiteral("0"));
    QVERIFY(!isSet(core.login.ManualCommandsAllowed));
    QVERIFY(!isSet(core.login.AdditionalBoxAllowed));
    QVERIFY(core.conn.StartUSBSN.isEmpty());
    QVERIFY(core.conn.StartEthernetSN.isEmpty());
    QVERIFY(core.conn.EthTelnetPort.isEmpty());
    QVERIFY(core.conn.EthSSHPort.isEmpty());
    QVERIFY(!isSet(core.conn.StartWindowOpen));
    QVERIFY(!w.f.exit.requested());
}

void TestStartForm1::focusInPortBoxSelectsItsOption_data()
{
    QTest::addColumn<QString>("portBox");
    QTest::addColumn<QString>("option");
    QTest::newRow("http") << "TextHttpPort" << "OptionHttp";
    QTest::newRow("ssh") << "TextSshPort" << "OptionSsh";
    QTest::newRow("telnet") << "TextTelnetPort" << "OptionTelnet";
}

void TestStartForm1::focusInPortBoxSelectsItsOption()
{
    QFETCH(QString, portBox);
    QFETCH(QString, option);
    StartWindowFixture w;
    // Starts from an option other than the expected one, so that the change is visible: HTTP for
    // the Telnet row, Telnet for the HTTP and SSH rows.
    w.child<QRadioButton>(option == QStringLiteral("OptionTelnet") ? "OptionHttp" : "OptionTelnet")->setChecked(true);
    w.form->show();
    // A widget receives focus only in an active window, so the test activates the window and waits
    // before it moves the focus.
    QApplication::setActiveWindow(w.form.get());
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    w.box(portBox.toLatin1().constData())->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(w.child<QRadioButton>(option.toLatin1().constData())->isChecked());
}

// Closing is accepted by the window and requests the exit, whereas the tests of accepted choices
// expect no such request.
void TestStartForm1::closingEndsTheApplication()
{
    StartWindowFixture w;
    w.form->show();
    QVERIFY(w.form->close());
    QVERIFY(w.f.exit.requested());
}

// Applies choices without showing the window first. Each block has a fixture of its own, so no
// state passes from one to the next. An accepted choice leaves the window hidden; a refused one
// brings it up with the message so that the operator can go on from there.
void TestStartForm1::commandLineChoice()
{
    {
        StartWindowFixture w(QStringLiteral("SN100 SN200"));
        StartChoice usb;
        usb.kind = StartChoice::Kind::Usb;
        usb.usbSerial = QStringLiteral("SN200");
        QVERIFY(w.form->applyChoice(usb));
        QCOMPARE(w.f.core.conn.StartUSBSN, QStringLiteral("SN200"));
        QVERIFY(!w.form->isVisible());
    }
    {
        StartWindowFixture w(QStringLiteral("SN100"));
        StartChoice usb;
        usb.kind = StartChoice::Kind::Usb;
        // Only SN100 is listed. An unknown serial is refused with the message used for an empty
        // list, and the first listed device is not taken instead.
        usb.usbSerial = QStringLiteral("SN999");
        QVERIFY(!w.form->applyChoice(usb));
        QCOMPARE(w.f.prompt.texts(), QStringList{QStringLiteral("Please select legal Serial Number")});
        QVERIFY(w.form->isVisible());
    }
    {
        StartWindowFixture w;
        // Makes the chassis silent, so the attempt fails after the options have been applied.
        w.chassis.lost = true;
        // The choice comes from the real option parser, so this block covers the path from the
        // arguments to the link: "--ssh 2222" selects the SSH option and fills its port box.
        const ConnectionOptions::Result parsed = ConnectionOptions::parse(
            {QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--ssh"), QStringLiteral("2222"),
             QStringLiteral("--ssh-user"), QStringLiteral("op")});
        QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));
        QVERIFY(!w.form->applyChoice(parsed.choice));   // the fake chassis is silent
        QCOMPARE(w.f.prompt.texts(), QStringList{QStringLiteral("Device is not found!")});
        QVERIFY(w.form->isVisible());
        QVERIFY(w.child<QRadioButton>("OptionSsh")->isChecked());
        // The boxes keep the values from the command line after the failure, so the operator can
        // correct them instead of typing them again.
        QCOMPARE(w.box("TextIPAddress")->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(w.box("TextSshPort")->text(), QStringLiteral("2222"));
        // The link was configured with the given user and protocol even though no chassis
        // answered.
        QVERIFY(w.chassis.lastEthernetSettings);
        QCOMPARE(w.chassis.lastEthernetSettings->sshUser, QStringLiteral("op"));
        QCOMPARE(w.chassis.lastEthernetSettings->protocol, qint16(ProtocolSsh));
    }
    {
        StartWindowFixture w;
        StartChoice demo;
        demo.kind = StartChoice::Kind::Demo;
        QVERIFY(w.form->applyChoice(demo));
        QVERIFY(isSet(w.f.core.conn.DemoMode));
        QVERIFY(!w.form->isVisible());
        QVERIFY(!w.f.exit.requested());
    }
}

QTEST_MAIN(TestStartForm1)
#include "tst_startform1.moc"
