/*
 * Runs queries and sends over a Telnet session of its own, opening it on demand. TelNetIsOpen is
 * shared with telnet_ and decides whether a command may go out; a query that gets no session
 * answers "-1", while a send answers "0" and calls op_.endOnBrokenEthernet().
 */
#include "link/ethernet/Etr_Ctrl2.h"

#include "base/EventYield.h"

Etr_Ctrl2::Etr_Ctrl2(LinkOperator op) : op_(op)
{
    PreferedProtocol = ProtocolTelnet;
}

TelnetSession::Address Etr_Ctrl2::address() const
{
    return {DeviceIPAddress, DeviceTelnetPort,
            DevicePWD.isEmpty() ? QString() : QStringLiteral(";PWD=") + DevicePWD + QLatin1Char(';')};
}

qint16 Etr_Ctrl2::OpenTelNet()
{
    ExchangeSequencer::Operation busy(sequencer_);
    return telnet_.OpenTelNet(address());
}

qint16 Etr_Ctrl2::CloseTelNet()
{
    return telnet_.CloseTelNet();
}

void Etr_Ctrl2::closeSessions()
{
    // An exchange under way still uses its session; the cleared flag makes the next one open anew.
    if (!isBusy())
        CloseTelNet();
    EthernetLink::closeSessions();
}

// The second attempt's result is read back through TelNetIsOpen. The Operation keeps the link busy
// during the pause, so closeSessions leaves the session alone meanwhile.
QString Etr_Ctrl2::query(const QString& command)
{
    ExchangeSequencer::Operation busy(sequencer_);
    if (!isSet(TelNetIsOpen) && OpenTelNet() != 1) {
        EventYield::waitMs(timings.reopenPauseMs);
        OpenTelNet();
    }
    // No fall-back here: without a session the query answers "-1".
    QString answer = isSet(TelNetIsOpen) ? telnet_.TelnetQuery(address(), command) : QStringLiteral("-1");
    for (int i = 0; i < 2; ++i)
        if (answer.endsWith(QLatin1Char('\n')) || answer.endsWith(QLatin1Char('\r')))
            answer.chop(1);
    return answer;
}

int Etr_Ctrl2::Send_SCPI(const QString& command, QString& reply)
{
    reply = query(command);
    return 1;
}

// CurrentSN gets the raw reply, even "-1"; the caller gets an empty text instead.
QString Etr_Ctrl2::GetSN()
{
    const QString reply = query(QStringLiteral(":SN?"));
    if (op_.conn)
        op_.conn->CurrentSN = reply;
    return reply == QLatin1String("-1") ? QString() : reply;
}

// Tries to open once, without a pause. A missing session is given the same "0" as a failed send,
// so both end in the branch below.
QString Etr_Ctrl2::SendData(const QString& command)
{
    ExchangeSequencer::Operation busy(sequencer_);
    if (!isSet(TelNetIsOpen))
        OpenTelNet();
    QString answer = isSet(TelNetIsOpen) ? telnet_.TelnetSend(address(), command) : QStringLiteral("0");
    if (answer == QLatin1String("0"))
        op_.endOnBrokenEthernet();
    return answer;
}
