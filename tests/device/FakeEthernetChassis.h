/*
 * Stands in for the chassis in tests of the configuration session by answering reads with fixed
 * values and noting what was asked of it. Reads go through small helpers that fill the out
 * parameters and log a bare name, while saves go through one helper that logs name and values,
 * counts the save and decides its outcome. The log keeps the order of calls, so a test can compare
 * it whole or from some entry on. Tests set the public fields before they call the session,
 * because the counters start at zero with the object and are never reset.
 */
#pragma once

#include "base/ApplicationExit.h"
#include "engine/device/EthernetChassis.h"
#include "link/EthernetSettingsAccess.h"

#include <QList>
#include <QStringList>
#include <array>

// A chassis whose settings live in memory: every call is recorded by name, the configuration in
// use is answered from a list (one per read, the last one repeating), and a write can be made to
// end the application the way the Ethernet link does when the chassis refuses a write.
class FakeEthernetChassis final : public EthernetChassis, public EthernetSettingsAccess {
public:
    using Config = std::array<qint16, 12>;

    // Reads appear as a bare name, saves with their values, such as "SaveIP 192 168 1 20". The
    // identity and the two USB questions leave no entry.
    QStringList calls;
    // The tests put "A7-ID101" here for a chassis with SSH; with this default the session sends no
    // SSH login name.
    QString firmware = QStringLiteral("A7-ID64");
    // Must hold at least one entry, since the read takes the last one once the list runs out. Each
    // entry is address, mask and gateway, four octets apiece.
    QList<Config> configsInUse{Config{10, 0, 0, 5, 255, 0, 0, 0, 10, 0, 0, 1}};
    // A failed read of the configuration in use for these read numbers (0-based).
    QList<int> failingConfigReads;
    // The write (1-based, counted over Save calls) that ends the application; 0 for none.
    int exitAtWrite = 0;
    // The first write (1-based) that gets no answer (returns 0), and every one after it; 0 for none.
    int unansweredFromWrite = 0;
    // Not owned. While it is null, exitAtWrite has no effect.
    ApplicationExit* exit = nullptr;

    // The session reads and saves through this same object, so both interfaces share one log.
    EthernetSettingsAccess* settings() override { return this; }
    void readIdentity(QString& modelName, QString& serialNumber) override
    {
        modelName = QStringLiteral("KV-X2-24");
        serialNumber = QStringLiteral("SN1");
    }
    // Logged, so a store refused by the field checks leaves exactly one entry, "firmware".
    QString firmwareText() override
    {
        calls.append(QStringLiteral("firmware"));
        return firmware;
    }
    bool overUsb() const override { return true; }
    bool usbChassisAnswers() override { return true; }

    qint16 GetEthernet_IPAddress(qint16& b1, qint16& b2, qint16& b3, qint16& b4) override
    {
        return address("GetIP", b1, b2, b3, b4);
    }
    qint16 GetEthernet_SubNetMask(qint16& b1, qint16& b2, qint16& b3, qint16& b4) override
    {
        return address("GetSM", b1, b2, b3, b4);
    }
    qint16 GetEthernet_NetworkGateway(qint16& b1, qint16& b2, qint16& b3, qint16& b4) override
    {
        return address("GetNG", b1, b2, b3, b4);
    }
    qint16 GetEthernet_TCPIPPort(qint32& port) override { return number("GetHTTP", port, 80); }
    qint16 GetEthernet_TELNETPort(qint32& port) override { return number("GetTelnet", port, 23); }
    qint16 GetEthernet_SSHPort(qint32& port) override { return number("GetSSH", port, 22); }
    qint16 GetEthernet_SSHLoginName(QString& loginName) override
    {
        return text("GetLogin", loginName, QStringLiteral("user"));
    }
    qint16 GetEthernet_PWD(QString& password) override { return text("GetPWD", password, QStringLiteral("pw")); }
    qint16 GetEthernet_UseDHCP() override { return record("GetDHCP", 0); }
    qint16 GetEthernet_UsePWD() override { return record("GetUsePWD", 0); }
    qint16 GetEthernet_MACAddress(qint16& m1, qint16& m2, qint16& m3, qint16& m4, qint16& m5, qint16& m6) override
    {
        calls.append(QStringLiteral("GetMAC"));
        m1 = 2, m2 = 0, m3 = 0, m4 = 0x12, m5 = 0x34, m6 = 0x5C;
        return 1;
    }
    qint16 GetEthernet_CurrentConfig(qint16& ip1, qint16& ip2, qint16& ip3, qint16& ip4, qint16& mask1, qint16& mask2,
                                     qint16& mask3, qint16& mask4, qint16& gw1, qint16& gw2, qint16& gw3,
                                     qint16& gw4) override
    {
        // Counted before the failure check, so a failed read uses up its number and its list
        // entry. With failing reads 1 and 2, the fourth call has n = 3 and gets entry 3.
        const int n = configReads++;
        calls.append(QStringLiteral("GetCurrent"));
        if (failingConfigReads.contains(n))
            return 0;
        const Config& c = configsInUse[qMin(n, static_cast<int>(configsInUse.size()) - 1)];
        // The order must match Config: address, mask, gateway.
        qint16* out[12] = {&ip1, &ip2, &ip3, &ip4, &mask1, &mask2, &mask3, &mask4, &gw1, &gw2, &gw3, &gw4};
        for (int i = 0; i < 12; ++i)
            *out[i] = c[static_cast<size_t>(i)];
        return 1;
    }
    qint16 SaveEthernet_IPAddress(qint16 b1, qint16 b2, qint16 b3, qint16 b4) override
    {
        return write("SaveIP", {b1, b2, b3, b4});
    }
    qint16 SaveEthernet_SubnetMask(qint16 b1, qint16 b2, qint16 b3, qint16 b4) override
    {
        return write("SaveSM", {b1, b2, b3, b4});
    }
    qint16 SaveEthernet_NetworkGateway(qint16 b1, qint16 b2, qint16 b3, qint16 b4) override
    {
        return write("SaveNG", {b1, b2, b3, b4});
    }
    qint16 SaveEthernet_TCPIPPort(qint32 port) override { return write("SaveHTTP", {port}); }
    qint16 SaveEthernet_TELNETPort(qint32 port) override { return write("SaveTelnet", {port}); }
    qint16 SaveEthernet_SSHPort(qint32 port) override { return write("SaveSSH", {port}); }
    // The text is part of the logged name, as in "SaveLogin:admin", because the value list takes
    // numbers only.
    qint16 SaveEthernet_SSHLoginName(const QString& loginName) override { return write("SaveLogin:" + loginName, {}); }
    qint16 SaveEthernet_PWD(const QString& password) override { return write("SavePWD:" + password, {}); }
    qint16 SaveEthernet_UseDHCP(qint16 useDhcp) override { return write("SaveDHCP", {useDhcp}); }
    qint16 SaveEthernet_UsePWD(qint16 usePwd) override { return write("SaveUsePWD", {usePwd}); }
    // Resets are logged but are not saves, so they do not move the count that exitAtWrite and
    // unansweredFromWrite refer to.
    qint16 ResetDevice() override { return record("ResetDevice", 1); }
    qint16 ResetCPU() override { return record("ResetCPU", 1); }

    int configReads = 0;

private:
    int writes_ = 0;

    qint16 record(const char* name, qint16 result)
    {
        calls.append(QString::fromLatin1(name));
        return result;
    }
    qint16 address(const char* name, qint16& b1, qint16& b2, qint16& b3, qint16& b4)
    {
        b1 = 10, b2 = 0, b3 = 0, b4 = 9;
        return record(name, 1);
    }
    qint16 number(const char* name, qint32& port, qint32 value)
    {
        port = value;
        return record(name, 1);
    }
    qint16 text(const char* name, QString& out, const QString& value)
    {
        out = value;
        return record(name, 1);
    }
    qint16 write(const QString& name, const QList<qint32>& values)
    {
        QStringList parts{name};
        for (const qint32 v : values)
            parts.append(QString::number(v));
        // Logged before the outcome is decided, so a save that ends the application or gets no
        // answer is still the last entry.
        calls.append(parts.join(QLatin1Char(' ')));
        // The increment has to come first in the condition: behind a null exit it would be skipped
        // and the count below would be wrong. Equality makes the end happen once.
        if (++writes_ == exitAtWrite && exit)
            exit->endApplication(1);
        // A save that ends the application still returns 1 unless it is also unanswered, so the
        // caller can learn of the end only from exit. With unansweredFromWrite at 2, save 1
        // returns 1 and later ones return 0.
        return unansweredFromWrite > 0 && writes_ >= unansweredFromWrite ? 0 : 1;
    }
};
