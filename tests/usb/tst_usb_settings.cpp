// Network settings, stored bytes, stored-sequence reads and resets of USB_Control: the report
// bytes and reply layouts (what the settings mean over every link is tested in
// tests/settings/tst_ethernet_settings_access.cpp).
#include "ScriptedHidBackend.h"
#include "fixtures/UsbSimulator.h"

#include <QtTest>
#include <functional>

namespace {

using Operation = std::function<int(USB_Control&)>;

// Operations of the request table, by row name.
const QHash<QString, Operation>& operations()
{
    // Built once, on first use. The keys must match the row names in sendsTheRequestBytes_data()
    // letter for letter: a missing key gives an empty std::function, and calling that throws.
    static const QHash<QString, Operation> table = {
        {QStringLiteral("HTTP port 8080"), [](USB_Control& u) { return u.SaveEthernet_TCPIPPort(8080); }},
        {QStringLiteral("Telnet port 23"), [](USB_Control& u) { return u.SaveEthernet_TELNETPort(23); }},
        {QStringLiteral("SSH port 65535"), [](USB_Control& u) { return u.SaveEthernet_SSHPort(65535); }},
        {QStringLiteral("port out of range"), [](USB_Control& u) { return u.SaveEthernet_TCPIPPort(65536); }},
        {QStringLiteral("empty password"), [](USB_Control& u) { return u.SaveEthernet_PWD(QString()); }},
        {QStringLiteral("password"), [](USB_Control& u) { return u.SaveEthernet_PWD(QStringLiteral("ab1")); }},
        {QStringLiteral("SSH login"), [](USB_Control& u) { return u.SaveEthernet_SSHLoginName(QStringLiteral("op")); }},
        {QStringLiteral("IP address"), [](USB_Control& u) { return u.SaveEthernet_IPAddress(10, 0, 0, 7); }},
        {QStringLiteral("subnet mask"), [](USB_Control& u) { return u.SaveEthernet_SubnetMask(255, 255, 0, 0); }},
        {QStringLiteral("gateway"), [](USB_Control& u) { return u.SaveEthernet_NetworkGateway(10, 0, 0, 1); }},
        {QStringLiteral("octet out of range"), [](USB_Control& u) { return u.SaveEthernet_IPAddress(10, 0, 0, 256); }},
        {QStringLiteral("negative octet"), [](USB_Control& u) { return u.SaveEthernet_SubnetMask(255, 255, 255, -1); }},
        {QStringLiteral("DHCP on from a true flag"), [](USB_Control& u) { return u.SaveEthernet_UseDHCP(-1); }},
        {QStringLiteral("password off"), [](USB_Control& u) { return u.SaveEthernet_UsePWD(0); }},
        {QStringLiteral("set address"), [](USB_Control& u) { return u.Set_Address(7); }},
        {QStringLiteral("last byte before update"), [](USB_Control& u) { return u.WriteEEPROM_LastByte(89); }},
        {QStringLiteral("get address"), [](USB_Control& u) { return u.Get_Address(); }},
        {QStringLiteral("dwell of step 2"), [](USB_Control& u) { return u.GetSequence_Dwell(2); }},
        {QStringLiteral("read MAC"), [](USB_Control& u) { qint16 m[6]; return u.GetEthernet_MACAddress(m[0], m[1], m[2], m[3], m[4], m[5]); }},
        {QStringLiteral("read DHCP"), [](USB_Control& u) { return u.GetEthernet_UseDHCP(); }},
        {QStringLiteral("reset CPU"), [](USB_Control& u) { return int(u.ResetCPU()); }},
        {QStringLiteral("reset CPU to boot loader"), [](USB_Control& u) { return int(u.ResetCPU_BL()); }},
        {QStringLiteral("reset device"), [](USB_Control& u) { return int(u.ResetDevice()); }},
    };
    return table;
}

}

// Request bytes are checked against the simulator's record, and reply decoding against scripted
// devices that can return layouts chosen byte by byte.
class TestUsbSettings : public QObject {
    Q_OBJECT

private slots:
    // What each operation puts on the wire (as the simulator records it) and what it returns.
    void sendsTheRequestBytes_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<int>("result");
        // Ports go out high byte first: 8080 is 31 * 256 + 144.
        QTest::newRow("HTTP port 8080") << QStringLiteral("#250 204 31 144") << 1;
        QTest::newRow("Telnet port 23") << QStringLiteral("#250 214 0 23") << 1;
        QTest::newRow("SSH port 65535") << QStringLiteral("#250 215 255 255") << 1;
        // 65536 does not fit two bytes. It is refused with 0 and nothing is sent, where cutting it
        // to 16 bits would have stored port 0.
        QTest::newRow("port out of range") << QString() << 0;
        // The record leaves out trailing zero bytes, so the length byte 0 of an empty password
        // does not appear.
        QTest::newRow("empty password") << QStringLiteral("#250 206") << 1;
        // Length 3, then the character codes of "ab1".
        QTest::newRow("password") << QStringLiteral("#250 206 3 97 98 49") << 1;
        QTest::newRow("SSH login") << QStringLiteral("#250 216 2 111 112") << 1;
        QTest::newRow("IP address") << QStringLiteral("#250 201 10 0 0 7") << 1;
        QTest::newRow("subnet mask") << QStringLiteral("#250 202 255 255") << 1;
        QTest::newRow("gateway") << QStringLiteral("#250 203 10 0 0 1") << 1;
        QTest::newRow("octet out of range") << QString() << 0;
        QTest::newRow("negative octet") << QString() << 0;
        // The flag comes in as -1 but goes out as 1: any conversion to a byte that kept -1 would
        // show 255 here.
        QTest::newRow("DHCP on from a true flag") << QStringLiteral("#250 207 1") << 1;
        QTest::newRow("password off") << QStringLiteral("#250 205") << 1;
        QTest::newRow("set address") << QStringLiteral("#21 122 40 1 7") << 1;
        // Returns the byte written, 89, where the other writes return 1, so a caller must not test
        // this result against 1.
        QTest::newRow("last byte before update") << QStringLiteral("#21 122 255 1 89") << 89;
        QTest::newRow("get address") << QStringLiteral("#22 40 1") << 1;
        // Zero is what a step reads as when no sequence has been stored.
        QTest::newRow("dwell of step 2") << QStringLiteral("#205 1 2") << 0;
        QTest::newRow("read MAC") << QStringLiteral("#252") << 1;
        QTest::newRow("read DHCP") << QStringLiteral("#251 207") << 0;
        QTest::newRow("reset CPU") << QStringLiteral("#100 101 102 103") << 1;
        // The boot-loader reset is the plain CPU reset plus a fifth byte, 104, so losing that byte
        // would turn one into the other.
        QTest::newRow("reset CPU to boot loader") << QStringLiteral("#100 101 102 103 104") << 1;
        // Differs from the CPU reset in the first byte only, 101 in place of 100.
        QTest::newRow("reset device") << QStringLiteral("#101 101 102 103") << 1;
    }
    void sendsTheRequestBytes()
    {
        QFETCH(QString, sent);
        QFETCH(int, result);
        UsbSimulator bus;
        QVERIFY(bus.start());
        const auto usb = UsbSimulator::link();
        QCOMPARE(usb->Connect(QStringLiteral("SN1")), 1);
        // Taken after Connect(), so that its probing is not counted as part of the operation.
        const qsizetype before = bus.usbRecord().size();
        QCOMPARE(operations().value(QString::fromLatin1(QTest::currentDataTag()))(*usb), result);
        const QStringList after = bus.usbRecord().mid(before);
        // Comparing the whole list also proves that the operation sends no second report.
        QCOMPARE(after, sent.isEmpty() ? QStringList{} : QStringList{sent});
    }

    void readsStoredSequenceDwell()
    {
        UsbSimulator bus;
        QVERIFY(bus.start());
        const auto usb = UsbSimulator::link();
        QCOMPARE(usb->Connect(QStringLiteral("SN1")), 1);
        QString reply;
        // The order matters: the step count comes first, then step 1 is selected, and the dwell
        // applies to the selected step.
        for (const char* command : {":SEQ:STEPS:3", ":SEQ:STEP:1", ":SEQ:DWELL:300"}) {
            QCOMPARE(usb->Send_SCPI(QString::fromLatin1(command), reply), 1);
            QCOMPARE(reply, QStringLiteral("1"));
        }
        QCOMPARE(usb->GetSequence_Dwell(1), 300);
        QCOMPARE(usb->GetSequence_DwellUnits(1), 0);
        // Step 0 reads as 0 although step 1 now holds 300, so steps are counted from 1.
        QCOMPARE(usb->GetSequence_Dwell(0), 0);
    }

    // Exact reply layouts that the simulator does not produce.
    void decodesReplyLayouts()
    {
        ScriptedHidBackend::Responder respond = [](int, const HidReport& request) -> QList<HidReport> {
            const quint8 op = request.opcode();
            // 63 characters from byte 2 fill the report through byte 64. The test expects 62 back,
            // so the last byte is not taken as text.
            if (op == 42)
                return {ScriptedHidBackend::reply(op, QByteArray(63, 'R'))};
            // The serial number field is 20 characters wide, and TAIL behind it must be ignored.
            if (op == 41)
                return {ScriptedHidBackend::reply(op, QByteArray(20, 'S') + "TAIL")};
            // The length byte 3 limits the text to "abc". The literal is split because "\x03abc"
            // would be read as one long hex escape.
            if (op == 251 && request[2] == 206)
                return {ScriptedHidBackend::reply(op, QByteArray("\x03" "abcXYZ"))};
            // The size 4 is given because the data starts with a zero byte, at which a plain C
            // string would end. 01 2C is 300, the dwell, and 03 is its unit.
            if (op == 205)
                return {ScriptedHidBackend::reply(op, QByteArray("\x00\x01\x2C\x03", 4))};
            // Leaves the DHCP query unanswered so that its failure value can be checked.
            if (op == 251 && request[2] == 207)
                return {};
            return {ScriptedHidBackend::reply(op, QByteArray(1, '\x05'))};
        };
        auto backend = std::make_unique<ScriptedHidBackend>(respond);
        USB_Control usb(std::move(backend));
        usb.setWaitTimes(50, 100);
        QCOMPARE(usb.GetEthernet_UseDHCP(), 0);  // closed link
        QCOMPARE(usb.Connect(QString()), 1);

        QString text;
        QCOMPARE(usb.Send_SCPI(QStringLiteral(":X?"), text), 1);
        QCOMPARE(text, QString(62, QLatin1Char('R')));
        QCOMPARE(usb.Read_SN(text), 1);
        QCOMPARE(text, QString(20, QLatin1Char('S')));
        QCOMPARE(usb.GetEthernet_PWD(text), 1);
        QCOMPARE(text, QStringLiteral("abc"));
        QCOMPARE(usb.GetSequence_Dwell(4), 300);
        QCOMPARE(usb.GetSequence_DwellUnits(4), 3);
        // An open link without an answer gives -1, while 0 stands for DHCP off and also for a
        // closed link, as checked before Connect().
        QCOMPARE(usb.GetEthernet_UseDHCP(), -1);  // no answer
    }

    // Texts go out as a length byte and the characters; an over-long text is refused unsent.
    void settingTextsFitTheReport()
    {
        // An echo of the opcode with no payload is enough for a save to count as done.
        ScriptedHidBackend::Responder echo = [](int, const HidReport& request) -> QList<HidReport> {
            return {ScriptedHidBackend::reply(request.opcode(), {})};
        };
        auto backend = std::make_unique<ScriptedHidBackend>(echo);
        const auto shared = backend->shared();
        USB_Control usb(std::move(backend));
        usb.setWaitTimes(50, 100);
        QCOMPARE(usb.Connect(QString()), 1);
        const qsizetype before = shared->requests.size();
        // The longest text that fits: opcode, setting number and length take bytes 1 to 3, leaving
        // bytes 4 to 64 for 61 characters. A 62nd would need a byte 65.
        QCOMPARE(usb.SaveEthernet_SSHLoginName(QString(61, QLatin1Char('n'))), 1);
        // Refers into the shared list, so it is read before anything else can be appended and move
        // the elements.
        const HidReport& sent = shared->requests.last();
        QCOMPARE(int(sent[1]), 250);
        QCOMPARE(int(sent[2]), 216);
        QCOMPARE(int(sent[3]), 61);
        QCOMPARE(int(sent[64]), int('n'));
        QCOMPARE(usb.SaveEthernet_SSHLoginName(QString(62, QLatin1Char('n'))), 0);
        // One more request in total: the accepted text went out as a single report and the refused
        // one added nothing.
        QCOMPARE(shared->requests.size(), before + 1);
    }
};

QTEST_GUILESS_MAIN(TestUsbSettings)
#include "tst_usb_settings.moc"
