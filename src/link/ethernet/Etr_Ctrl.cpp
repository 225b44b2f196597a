#include "link/ethernet/Etr_Ctrl.h"

#include "base/EventYield.h"
#include "base/OperatorPrompt.h"
#include "link/ethernet/HttpTransport.h"

namespace {
const QString NoAnswer = QStringLiteral("-1");

// "MN=X1" gives "X1". "-1" passes through unchanged, so callers can still test for it after
// stripping. The match is case-sensitive.
QString withoutPrefix(const QString& reply, QLatin1String prefix)
{
    return reply.startsWith(prefix) ? reply.mid(prefix.size()) : reply;
}
}

Etr_Ctrl::Etr_Ctrl(LinkOperator op) : op_(op) {}

QString Etr_Ctrl::PasswordSuffix() const
{
    return DevicePWD.isEmpty() ? QString() : QStringLiteral(";PWD=") + DevicePWD + QLatin1Char(';');
}

// Built anew for each call, so a changed address, port or password is used from the next call on.
TelnetSession::Address Etr_Ctrl::telnetAddress() const
{
    return {DeviceIPAddress, DeviceTelnetPort, PasswordSuffix()};
}

// When called from QueryDevice or SendData this Operation nests; the link stays busy until the
// outermost one ends.
qint16 Etr_Ctrl::OpenTelNet()
{
    ExchangeSequencer::Operation busy(sequencer_);
    return telnet_.OpenTelNet(telnetAddress());
}

qint16 Etr_Ctrl::CloseTelNet()
{
    return telnet_.CloseTelNet();
}

void Etr_Ctrl::closeSessions()
{
    // An exchange under way still uses its session; the cleared flags make the next one open anew.
    if (!isBusy()) {
        CloseTelNet();
        CloseSSH();
    }
    hostKeyMessage_.clear();  // the next choice starts without the last one's refusal
    EthernetLink::closeSessions();
}

// Up to two attempts with timings.reopenPauseMs between them. No step runs during that pause, so
// only the caller's Operation keeps closeSessions from closing the session then.
bool Etr_Ctrl::ensureTelnetWithRetry()
{
    if (isSet(TelNetIsOpen))
        return true;
    if (OpenTelNet() == 1)
        return true;
    EventYield::waitMs(timings.reopenPauseMs);
    return OpenTelNet() == 1;
}

void Etr_Ctrl::showSshFailure(int code)
{
    if (op_.prompt)
        op_.prompt->ask(QStringLiteral("SSH connection is failed !\r\n"
                                       "please check the correct SSH port and password !\r\nError ")
                            + QString::number(code),
                        PromptIcon::None, PromptButtons::Ok);
}

QString Etr_Ctrl::QueryDevice(const QString& command)
{
    ExchangeSequencer::Operation busy(sequencer_);
    QString answer;
    reached_ = true;
    if (PreferedProtocol == ProtocolTelnet) {
        if (ensureTelnetWithRetry()) {
            answer = telnet_.TelnetQuery(telnetAddress(), command);
        } else {
            PreferedProtocol = ProtocolHttp;  // for good, until the start window chooses again
            answer = HttpQuery(command);
        }
    } else if (PreferedProtocol == ProtocolSsh) {
        if (!isSet(SshIsOpen)) {
            const int opened = OpenSSH();
            if (opened <= 0) {
                // A changed host key has been shown as a refusal of its own; no guess at port or password.
                if (hostKeyMessage_.isEmpty())
                    showSshFailure(opened);
                reached_ = !(opened == SshTransport::ConnectFailed && hostKeyMessage_.isEmpty());
                return {};
            }
        }
        answer = SshQuery(command);
    } else {
        answer = HttpQuery(command);
    }
    for (int i = 0; i < 2; ++i)
        if (answer.endsWith(QLatin1Char('\n')) || answer.endsWith(QLatin1Char('\r')))
            answer.chop(1);
    return answer;
}

QString Etr_Ctrl::httpTries(const QString& command, bool trimFirst, const QString& failure)
{
    const QByteArray bytes = (command + PasswordSuffix()).toLatin1();
    bool connected = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        HttpTry request(DeviceIPAddress, DeviceHttpPort, bytes, timings.httpTimeoutMs);
        sequencer_.run(request);
        connected = connected || request.connected();
        if (!request.succeeded())
            continue;
        const QString text = QString::fromLatin1(request.body());
        const bool trim = attempt == 0 ? trimFirst : !trimFirst;
        return trim ? TrimLineEnds(text, true) : text;
    }
    reached_ = connected;
    return failure;
}

QString Etr_Ctrl::HttpQuery(const QString& command)
{
    return httpTries(command, false, NoAnswer);
}

QString Etr_Ctrl::HttpSend(const QString& command)
{
    return httpTries(command, true, QStringLiteral("0"));
}

int Etr_Ctrl::OpenSSH()
{
    ExchangeSequencer::Operation busy(sequencer_);
    hostKeyMessage_.clear();
    SshTransport::OpenStep step(ssh_, {DeviceIPAddress, DeviceSSHPort, DeviceSSH_User, DeviceSSH_PWD}, knownHosts,
                                timings);
    step.setOperator(op_.prompt);
    sequencer_.run(step);
    if (!step.hostKeyMessage().isEmpty()) {
        hostKeyMessage_ = step.hostKeyMessage();
        if (op_.prompt)
            op_.prompt->ask(hostKeyMessage_, PromptIcon::Critical, PromptButtons::Ok);
    }
    SshIsOpen = toFlag(step.result() == SshTransport::Opened);
    return step.result();
}

int Etr_Ctrl::CloseSSH()
{
    ssh_.close();
    SshIsOpen = False;
    return 0;
}

QString Etr_Ctrl::SshQuery(const QString& command)
{
    SshTransport::LineStep step(ssh_, command.toLatin1() + '\n', timings.sshReplyMs);
    sequencer_.run(step);
    if (!ssh_.isOpen())
        SshIsOpen = False;  // the next query opens a new session
    // A closed or broken connection is a chassis that did not answer, like a silent one.
    if (step.lost())
        return NoAnswer;
    if (step.sendFailed())
        return QStringLiteral("ERROR");
    if (step.reply().isEmpty())
        return NoAnswer;
    return QString::fromLatin1(step.reply());
}

QString Etr_Ctrl::SshSend(const QString& command)
{
    SshTransport::LineStep step(ssh_, command.toLatin1() + '\n', timings.sshReplyMs);
    sequencer_.run(step);
    if (!ssh_.isOpen())
        SshIsOpen = False;
    return step.sendFailed() ? QStringLiteral("-1") : QStringLiteral("1");
}

int Etr_Ctrl::Send_SCPI(const QString& command, QString& reply)
{
    reply = QueryDevice(command);
    return 1;
}

qint16 Etr_Ctrl::Read_SN(QString& serialNumber)
{
    serialNumber = withoutPrefix(QueryDevice(QStringLiteral(":SN?")), QLatin1String("SN="));
    return serialNumber == NoAnswer ? 0 : 1;
}

qint16 Etr_Ctrl::Read_ModelName(QString& modelName)
{
    modelName = withoutPrefix(QueryDevice(QStringLiteral(":MN?")), QLatin1String("MN="));
    return modelName == NoAnswer ? 0 : 1;
}

// CurrentSN receives the reply as it came, "-1" included; only the returned text is emptied.
// Unlike Read_SN, this keeps an "SN=" prefix.
QString Etr_Ctrl::GetSN()
{
    const QString reply = QueryDevice(QStringLiteral(":SN?"));
    if (op_.conn)
        op_.conn->CurrentSN = reply;
    return reply == NoAnswer ? QString() : reply;
}

QString Etr_Ctrl::GetMN()
{
    const QString reply = QueryDevice(QStringLiteral(":MN?"));
    return reply == NoAnswer ? QString() : withoutPrefix(reply, QLatin1String("MN="));
}

// A missing answer comes back as "-1" here, not as an empty text as in GetMN.
QString Etr_Ctrl::GetFirmware()
{
    return withoutPrefix(QueryDevice(QStringLiteral("Firmware?")), QLatin1String("FIRMWARE="));
}

// Goes out as a query whose reply is dropped, whereas ResetDevice uses SendData.
qint16 Etr_Ctrl::ResetCPU()
{
    QueryDevice(QStringLiteral(":SYSTEM:RESET_CPU"));
    return 1;
}

qint16 Etr_Ctrl::ResetDevice()
{
    SendData(QStringLiteral(":ETHERNET:Config:INIT"));
    return 1;
}

QString Etr_Ctrl::SendData(const QString& command)
{
    ExchangeSequencer::Operation busy(sequencer_);
    QString answer;
    if (PreferedProtocol == ProtocolTelnet) {
        // One attempt only, without the pause and second try of QueryDevice. If it fails, the
        // change to HTTP holds for later commands as well.
        if (!isSet(TelNetIsOpen) && OpenTelNet() != 1) {
            PreferedProtocol = ProtocolHttp;
            return HttpSend(command);
        }
        answer = telnet_.TelnetSend(telnetAddress(), command);
    } else if (PreferedProtocol == ProtocolSsh) {
        if (!isSet(SshIsOpen)) {
            const int opened = OpenSSH();
            if (opened <= 0)
                showSshFailure(opened);
        }
        answer = SshSend(command);
    } else {
        answer = HttpSend(command);
    }
    if (answer == QLatin1String("0"))
        op_.endOnBrokenEthernet();
    return answer;
}
