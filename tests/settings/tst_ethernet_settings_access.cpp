// The chassis' network settings through EthernetSettingsAccess, as the Ethernet configuration
// dialog reaches them: the same cases over USB and over each Ethernet transport, against one
// simulated chassis. What each link puts on the wire is tested with the link itself.
#include "fixtures/EthernetLinkSetup.h"
#include "fixtures/ScriptedPrompt.h"
#include "fixtures/UsbSimulator.h"
#include "link/ConnectionState.h"
#include "link/ethernet/Etr_Ctrl.h"

#include <QtTest>
#include <functional>
#include <memory>

namespace {

using Save = std::function<qint16(EthernetSettingsAccess&)>;
// A read's result and outputs as one line, e.g. "1 192 168 1 20".
using Read = std::function<QString(EthernetSettingsAccess&)>;

QString outcome(qint16 result, std::initializer_list<qint32> values = {})
{
    QStringList parts{QString::number(result)};
    for (qint32 value : values)
        parts.append(QString::number(value));
    return parts.join(QLatin1Char(' '));
}

QString outcome(qint16 result, const QString& text)
{
    return QStringLiteral("%1 \"%2\"").arg(result).arg(text);
}

// Outputs start at 7 (texts at "old") so that an output left unwritten shows.
QString readIp(EthernetSettingsAccess& a)
{
    qint16 b[4] = {7, 7, 7, 7};
    const qint16 r = a.GetEthernet_IPAddress(b[0], b[1], b[2], b[3]);
    return outcome(r, {b[0], b[1], b[2], b[3]});
}

QString readMask(EthernetSettingsAccess& a)
{
    qint16 b[4] = {7, 7, 7, 7};
    const qint16 r = a.GetEthernet_SubNetMask(b[0], b[1], b[2], b[3]);
    return outcome(r, {b[0], b[1], b[2], b[3]});
}

QString readGateway(EthernetSettingsAccess& a)
{
    qint16 b[4] = {7, 7, 7, 7};
    const qint16 r = a.GetEthernet_NetworkGateway(b[0], b[1], b[2], b[3]);
    return outcome(r, {b[0], b[1], b[2], b[3]});
}

QString readPort(EthernetSettingsAccess& a, qint16 (EthernetSettingsAccess::*get)(qint32&))
{
    qint32 port = 7;
    const qint16 r = (a.*get)(port);
    return outcome(r, {port});
}

QString readText(EthernetSettingsAccess& a, qint16 (EthernetSettingsAccess::*get)(QString&))
{
    QString text = QStringLiteral("old");
    const qint16 r = (a.*get)(text);
    return outcome(r, text);
}

QString readMac(EthernetSettingsAccess& a)
{
    qint16 m[6] = {7, 7, 7, 7, 7, 7};
    const qint16 r = a.GetEthernet_MACAddress(m[0], m[1], m[2], m[3], m[4], m[5]);
    return outcome(r, {m[0], m[1], m[2], m[3], m[4], m[5]});
}

QString readConfigInUse(EthernetSettingsAccess& a)
{
    qint16 c[12] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
    const qint16 r = a.GetEthernet_CurrentConfig(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]);
    return outcome(r, {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]});
}

// Two writes in turn: the second only when the first succeeded.
qint16 inTurn(qint16 first, const std::function<qint16()>& second)
{
    return first == 1 ? second() : first;
}

struct SettingsCase {
    const char* name;
    Save save;   // empty: nothing is written first
    bool silent; // the chassis stops answering before the read
    Read read;
    QString expected;
    // Set where the Ethernet link is known to break the contract; the check is then expected to fail.
    const char* ethernetFault = nullptr;
};

// Each case writes a value unlike the simulator's start-up one (or one that follows a different
// value written first), so the cases do not depend on their order on the shared chassis.
const QList<SettingsCase>& cases()
{
    using A = EthernetSettingsAccess;
    static const QList<SettingsCase> table = {
        {"IP address", [](A& a) { return a.SaveEthernet_IPAddress(192, 168, 1, 20); }, false, readIp,
         QStringLiteral("1 192 168 1 20")},
        {"subnet mask", [](A& a) { return a.SaveEthernet_SubnetMask(255, 255, 252, 0); }, false, readMask,
         QStringLiteral("1 255 255 252 0")},
        {"gateway", [](A& a) { return a.SaveEthernet_NetworkGateway(192, 168, 1, 254); }, false, readGateway,
         QStringLiteral("1 192 168 1 254")},
        {"HTTP port", [](A& a) { return a.SaveEthernet_TCPIPPort(8080); }, false,
         [](A& a) { return readPort(a, &A::GetEthernet_TCPIPPort); }, QStringLiteral("1 8080")},
        {"Telnet port", [](A& a) { return a.SaveEthernet_TELNETPort(2323); }, false,
         [](A& a) { return readPort(a, &A::GetEthernet_TELNETPort); }, QStringLiteral("1 2323")},
        {"highest SSH port", [](A& a) { return a.SaveEthernet_SSHPort(65535); }, false,
         [](A& a) { return readPort(a, &A::GetEthernet_SSHPort); }, QStringLiteral("1 65535")},
        {"password", [](A& a) { return a.SaveEthernet_PWD(QStringLiteral("Secret7")); }, false,
         [](A& a) { return readText(a, &A::GetEthernet_PWD); }, QStringLiteral("1 \"Secret7\"")},
        {"password cleared",
         [](A& a) { return inTurn(a.SaveEthernet_PWD(QStringLiteral("Secret7")), [&] { return a.SaveEthernet_PWD(QString()); }); },
         false,
         [](A& a) { return readText(a, &A::GetEthernet_PWD); }, QStringLiteral("1 \"\"")},
        {"SSH login name of 20 characters", [](A& a) { return a.SaveEthernet_SSHLoginName(QStringLiteral("lab-operator-no-0017")); },
         false, [](A& a) { return readText(a, &A::GetEthernet_SSHLoginName); }, QStringLiteral("1 \"lab-operator-no-0017\"")},
        {"DHCP on from any true flag", [](A& a) { return a.SaveEthernet_UseDHCP(-1); }, false,
         [](A& a) { return outcome(a.GetEthernet_UseDHCP()); }, QStringLiteral("1")},
        {"DHCP off again", [](A& a) { return inTurn(a.SaveEthernet_UseDHCP(1), [&] { return a.SaveEthernet_UseDHCP(0); }); },
         false,
         [](A& a) { return outcome(a.GetEthernet_UseDHCP()); }, QStringLiteral("0")},
        {"password use on", [](A& a) { return a.SaveEthernet_UsePWD(1); }, false,
         [](A& a) { return outcome(a.GetEthernet_UsePWD()); }, QStringLiteral("1")},
        {"MAC address", {}, false, readMac, QStringLiteral("1 0 17 34 170 187 204")},
        // A saved address is stored, not in use, until the chassis restarts its network.
        {"configuration in use keeps its address", [](A& a) { return a.SaveEthernet_IPAddress(10, 1, 2, 3); }, false,
         readConfigInUse, QStringLiteral("1 127 0 0 1 255 0 0 0 127 0 0 1")},
        {"silent chassis: address", {}, true, readIp, QStringLiteral("0 7 7 7 7")},
        {"silent chassis: port", {}, true, [](A& a) { return readPort(a, &A::GetEthernet_SSHPort); }, QStringLiteral("0 7")},
        {"silent chassis: login name", {}, true, [](A& a) { return readText(a, &A::GetEthernet_SSHLoginName); },
         QStringLiteral("0 \"old\""), "Etr_Ctrl writes the \"-1\" of an unanswered read into the text"},
        {"silent chassis: DHCP flag", {}, true, [](A& a) { return outcome(a.GetEthernet_UseDHCP()); }, QStringLiteral("-1")},
        {"silent chassis: configuration in use", {}, true, readConfigInUse,
         QStringLiteral("0 7 7 7 7 7 7 7 7 7 7 7 7")},
    };
    return table;
}

const QStringList& transports()
{
    static const QStringList names = {QStringLiteral("usb"), QStringLiteral("http"), QStringLiteral("telnet"),
                                      QStringLiteral("ssh")};
    return names;
}

qint16 protocolOf(const QString& transport)
{
    if (transport == QLatin1String("telnet"))
        return ProtocolTelnet;
    if (transport == QLatin1String("ssh"))
        return ProtocolSsh;
    return ProtocolHttp;
}

}

class EthernetSettingsAccessTest : public QObject {
    Q_OBJECT

private slots:
    // One chassis on the simulated USB bus and on HTTP, Telnet and SSH.
    void initTestCase()
    {
        QVERIFY(bus_.start(simTransportArguments(bus_.sim) + QStringList{QStringLiteral("--mac"), QStringLiteral("00-11-22-AA-BB-CC")},
                           QStringLiteral("SN1")));
    }
    void cleanup() { bus_.sim.control(QStringLiteral("set silent 0")); }

    void sameSettingsOverEveryLink_data()
    {
        QTest::addColumn<QString>("transport");
        QTest::addColumn<int>("caseIndex");
        for (const QString& transport : transports())
            for (int i = 0; i < cases().size(); ++i)
                QTest::addRow("%s: %s", qPrintable(transport), cases()[i].name) << transport << i;
    }
    void sameSettingsOverEveryLink()
    {
        QFETCH(QString, transport);
        QFETCH(int, caseIndex);
        const SettingsCase& c = cases()[caseIndex];

        // Reached through the link contract, as the dialog reaches the current link.
        std::unique_ptr<USB_Control> usb;
        ConnectionState conn;
        ScriptedPrompt prompt;
        RecordingExit exit;
        std::unique_ptr<Etr_Ctrl> eth;
        EthernetSettingsAccess* access = nullptr;
        if (transport == QLatin1String("usb")) {
            usb = UsbSimulator::link();
            QCOMPARE(usb->Connect(QStringLiteral("SN1")), 1);
            access = static_cast<UsbLink&>(*usb).ethernetSettings();
        } else {
            eth = std::make_unique<Etr_Ctrl>(LinkOperator{&conn, &prompt, &exit});
            aimAtSimulator(*eth, bus_.sim, protocolOf(transport), bus_.sim.scratchPath(QStringLiteral("known_hosts")));
            access = static_cast<EthernetLink&>(*eth).ethernetSettings();
        }
        QVERIFY(access);

        if (c.save)
            QCOMPARE(c.save(*access), qint16(1));
        if (c.silent)
            bus_.sim.control(QStringLiteral("set silent 1"));
        if (eth && c.ethernetFault)
            QEXPECT_FAIL("", c.ethernetFault, Continue);
        QCOMPARE(c.read(*access), c.expected);
        // The Ethernet link would have told the operator and ended the application on a refused write.
        QCOMPARE(prompt.texts(), QStringList{});
        QVERIFY(!exit.requested());
    }

private:
    UsbSimulator bus_;
};

QTEST_GUILESS_MAIN(EthernetSettingsAccessTest)
#include "tst_ethernet_settings_access.moc"
