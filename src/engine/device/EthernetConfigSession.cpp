#include "engine/device/EthernetConfigSession.h"

#include "base/ApplicationExit.h"
#include "base/ApplicationRestart.h"
#include "base/EventYield.h"
#include "base/OperatorPrompt.h"
#include "base/SecretHolding.h"
#include "engine/device/EthernetAddressText.h"
#include "engine/device/EthernetChassis.h"
#include "engine/device/EthernetFieldChecks.h"
#include "link/EthernetSettingsAccess.h"

#include <array>
#include <functional>

// Holds the session busy for as long as it lives. store() can give the hold back while a question
// is open and take it again afterwards; held_ keeps the calls to setBusy() paired.
class EthernetConfigSession::BusyScope {
public:
    explicit BusyScope(EthernetConfigSession& session) : session_(session) { session_.setBusy(true); }
    ~BusyScope() { release(); }
    // A copy would give back the same hold a second time and unbalance the depth.
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    void release()
    {
        // After an explicit release() the destructor comes here again and must not lower the depth
        // twice.
        if (held_)
            session_.setBusy(false);
        held_ = false;
    }
    void take()
    {
        if (!held_)
            session_.setBusy(true);
        held_ = true;
    }

private:
    EthernetConfigSession& session_;
    bool held_ = true;
};

namespace {
constexpr auto ResetQuestion = "Reset CPU now?";
constexpr auto NotConnected = "Device is not connected, please connect the device and try again";
constexpr auto NoAnswerToWrite = "The device did not answer when the %1 was stored.\n"
                                 "The store was stopped: the settings after it were not written and the "
                                 "device was not reset. Check the connection and store again.";

std::array<qint16, 4> octets(const EthernetFormValues& values, int first)
{
    std::array<qint16, 4> o{};
    for (int i = 0; i < 4; ++i) {
        const int box = first + i;
        // toInt() gives 0 for text that is no number; store() therefore runs the field checks
        // before the boxes are converted.
        o[static_cast<size_t>(i)] = static_cast<qint16>(values.boxes[static_cast<size_t>(box)].toInt());
    }
    return o;
}

QString number(qint32 n)
{
    return QString::number(n);
}
}

EthernetConfigSession::EthernetConfigSession(EthernetChassis& chassis, OperatorPrompt& prompt, ApplicationExit& exit,
                                             ApplicationRestart& restart, EthernetStoreTimings timings, QObject* parent)
    : QObject(parent), chassis_(chassis), prompt_(prompt), exit_(exit), restart_(restart), timings_(timings)
{
}

bool EthernetConfigSession::overUsb() const
{
    return chassis_.overUsb();
}

void EthernetConfigSession::setBusy(bool on)
{
    // Only the outermost hold is announced: two nested holds take the depth through 1, 2, 1, 0 and
    // send one signal at the first step and one at the last.
    busyDepth_ += on ? 1 : -1;
    if ((on && busyDepth_ == 1) || (!on && busyDepth_ == 0))
        emit busyChanged(on);
}

void EthernetConfigSession::load()
{
    BusyScope busy(*this);
    chassis_.readIdentity(modelName_, serialNumber_);

    EthernetFormValues v;
    EthernetSettingsAccess* s = chassis_.settings();
    std::array<qint16, 12> b{};
    qint32 httpPort = 0, telnetPort = 0, sshPort = 0;
    if (s) {
        s->GetEthernet_IPAddress(b[0], b[1], b[2], b[3]);
        s->GetEthernet_SubNetMask(b[4], b[5], b[6], b[7]);
        s->GetEthernet_NetworkGateway(b[8], b[9], b[10], b[11]);
        s->GetEthernet_TCPIPPort(httpPort);
    }
    for (size_t i = 0; i < b.size(); ++i)
        v.boxes[i] = QString::number(b[i]);
    v.httpPort = number(httpPort);

    sshSupported_ = firmwareSupportsSsh(chassis_.firmwareText());

    if (s)
        s->GetEthernet_TELNETPort(telnetPort);
    v.telnetPort = number(telnetPort);
    if (sshSupported_) {
        if (s) {
            s->GetEthernet_SSHPort(sshPort);
            s->GetEthernet_SSHLoginName(v.sshLogin);
        }
        v.sshPort = number(sshPort);
    } else {
        v.sshPort = QStringLiteral("22");
        v.sshLogin = QStringLiteral("ssh_user");
    }
    if (s) {
        if (s->GetEthernet_PWD(v.password) != 1)
            v.password.clear();
        if (!v.password.isEmpty())
            SecretHolding::holdSecret();
        v.usePassword = s->GetEthernet_UsePWD() == 1;
        v.useDhcp = s->GetEthernet_UseDHCP() == 1;
    }
    loaded_ = v;
    readCurrentConfigAndMac(s);
    emit loadedChanged();
    emit currentConfigChanged();
}

void EthernetConfigSession::readCurrentConfigAndMac(EthernetSettingsAccess* s)
{
    // Cleared first, so that without settings access the old addresses do not stay on show.
    current_ = {};
    if (!s)
        return;
    std::array<qint16, 12> c{};
    const bool read = s->GetEthernet_CurrentConfig(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]) == 1;
    showCurrentConfig(*s, read, c);
}

void EthernetConfigSession::showCurrentConfig(EthernetSettingsAccess& s, bool read, const std::array<qint16, 12>& c)
{
    current_ = {};
    // A failed read leaves the three addresses empty; the MAC address is still asked for on its
    // own.
    if (read) {
        current_.ipAddress = EthernetAddressText::dotted(c[0], c[1], c[2], c[3]);
        current_.subnetMask = EthernetAddressText::dotted(c[4], c[5], c[6], c[7]);
        current_.gateway = EthernetAddressText::dotted(c[8], c[9], c[10], c[11]);
    }
    std::array<qint16, 6> m{};
    if (s.GetEthernet_MACAddress(m[0], m[1], m[2], m[3], m[4], m[5]) == 1)
        current_.macAddress = EthernetAddressText::mac(m);
}

void EthernetConfigSession::refresh()
{
    if (!chassis_.overUsb() || busy())
        return;
    // Tested before the busy hold is taken, so the message appears while this call holds nothing.
    if (!chassis_.usbChassisAnswers()) {
        prompt_.ask(QString::fromLatin1(NotConnected), PromptIcon::None, PromptButtons::Ok);
        return;
    }
    BusyScope busy(*this);
    readCurrentConfigAndMac(chassis_.settings());
    emit currentConfigChanged();
}

bool EthernetConfigSession::store(const EthernetFormValues& values)
{
    if (busy())
        return false;
    BusyScope busy(*this);
    // The SSH port is checked only where the chassis serves SSH, so the firmware is asked first;
    // every check still runs before the first write.
    const bool withSsh = firmwareSupportsSsh(chassis_.firmwareText());
    if (const std::optional<EthernetRefusal> refusal = EthernetFieldChecks::firstRefusal(values, withSsh)) {
        busy.release();
        prompt_.ask(refusal->text, refusal->icon, PromptButtons::Ok);
        return false;
    }
    EthernetSettingsAccess* s = chassis_.settings();
    if (!s || exit_.requested())
        return false;
    QString unanswered;
    switch (writeAll(*s, values, withSsh, unanswered)) {
    case WriteOutcome::Written: break;
    case WriteOutcome::Ending: return true;
    case WriteOutcome::Unanswered:
        busy.release();
        prompt_.ask(QString::fromLatin1(NoAnswerToWrite).arg(unanswered), PromptIcon::Critical, PromptButtons::Ok);
        return false;
    }

    if (!withSsh) {
        s->ResetDevice();
        if (exit_.requested())
            return true;
    } else {
        busy.release();
        const PromptAnswer answer =
            prompt_.ask(QString::fromLatin1(ResetQuestion), PromptIcon::Information, PromptButtons::YesNo);
        busy.take();
        if (answer == PromptAnswer::Yes && restartApplication(*s))
            return true;
    }
    readBackCurrentConfig(s);
    return true;
}

EthernetConfigSession::WriteOutcome EthernetConfigSession::writeAll(EthernetSettingsAccess& s,
                                                                    const EthernetFormValues& values, bool withSsh,
                                                                    QString& unanswered)
{
    const std::array<qint16, 4> ip = octets(values, 0);
    const std::array<qint16, 4> mask = octets(values, 4);
    const std::array<qint16, 4> gw = octets(values, 8);
    struct Write {
        const char* setting;  // as the refusal names it
        std::function<qint16()> send;
    };
    const Write writes[] = {
        {"IP Address", [&] { return s.SaveEthernet_IPAddress(ip[0], ip[1], ip[2], ip[3]); }},
        {"Subnet Mask", [&] { return s.SaveEthernet_SubnetMask(mask[0], mask[1], mask[2], mask[3]); }},
        {"Network Gateway", [&] { return s.SaveEthernet_NetworkGateway(gw[0], gw[1], gw[2], gw[3]); }},
        {"HTTP Port", [&] { return s.SaveEthernet_TCPIPPort(values.httpPort.toInt()); }},
        {"Telnet Port", [&] { return s.SaveEthernet_TELNETPort(values.telnetPort.toInt()); }},
        {"SSH Port", [&] { return withSsh ? s.SaveEthernet_SSHPort(values.sshPort.toInt()) : qint16(1); }},
        {"SSH Login", [&] { return withSsh ? s.SaveEthernet_SSHLoginName(values.sshLogin) : qint16(1); }},
        {"password use", [&] { return s.SaveEthernet_UsePWD(values.usePassword ? 1 : 0); }},
        {"Password", [&] { return s.SaveEthernet_PWD(values.password); }},
        {"DHCP use", [&] { return s.SaveEthernet_UseDHCP(values.useDhcp ? 1 : 0); }},
    };
    for (const Write& write : writes) {
        const qint16 written = write.send();
        // Over Ethernet a write the chassis does not take ends the application; nothing more is
        // written then, so the chassis is not left with half of a second series.
        if (exit_.requested())
            return WriteOutcome::Ending;
        // Over USB a write without an answer returns 0. Each further one would wait its whole
        // time-out in vain, and a restart would take a store the chassis never had.
        if (written == 0) {
            unanswered = QLatin1String(write.setting);
            return WriteOutcome::Unanswered;
        }
    }
    return WriteOutcome::Written;
}

// Returns true when the application is ending, which tells store() to leave the chassis alone from
// then on.
bool EthernetConfigSession::restartApplication(EthernetSettingsAccess& s)
{
    s.ResetCPU();
    if (exit_.requested())
        return true;
    // The wait comes before the new instance starts, giving the chassis time to come back from its
    // reset.
    EventYield::waitMs(timings_.resetCpuWaitMs);
    // Ending without a new instance would leave the operator with nothing; this one then stays.
    if (!restart_.startNewInstance())
        return false;
    exit_.endApplication(0);
    return true;
}

// Asks repeatedly, because a chassis that has just been reset may not have its address yet.
void EthernetConfigSession::readBackCurrentConfig(EthernetSettingsAccess* s)
{
    std::array<qint16, 12> c{};
    bool anyRead = false;
    for (int attempt = 0; attempt < timings_.configReadTries; ++attempt) {
        // There is no wait before the first try, so 5 tries wait at most 4 times.
        if (attempt > 0)
            EventYield::waitMs(timings_.configReadIntervalMs);
        // One good read is enough: a later failure does not take back anyRead.
        if (s->GetEthernet_CurrentConfig(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]) == 1)
            anyRead = true;
        if (c[3] != 0)
            break;
    }
    // When the tries run out, the last numbers are shown if any read succeeded; otherwise the
    // addresses stay empty.
    showCurrentConfig(*s, anyRead, c);
    emit currentConfigChanged();
}

void EthernetConfigSession::copyCurrentInto(const EthernetCurrentConfig& current, EthernetFormValues& values)
{
    // An address that was not read is empty text, which does not split into four parts, so its
    // boxes keep what the operator had.
    EthernetAddressText::copyDottedInto(current.ipAddress, values.boxes, 0);
    EthernetAddressText::copyDottedInto(current.subnetMask, values.boxes, 4);
    EthernetAddressText::copyDottedInto(current.gateway, values.boxes, 8);
}
