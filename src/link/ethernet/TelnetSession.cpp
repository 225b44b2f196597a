/*
 * Sends commands over a Telnet session and returns the replies as text, with "-1" standing for a
 * failed query and "0" for a failed send. TelnetQuery and TelnetSend both go through exchange(),
 * which runs one line through the sequencer, and both try at most twice. They differ in what they
 * do between tries: the query opens a fresh session, the send repeats on the same one.
 */
#include "link/ethernet/TelnetSession.h"

#include "base/EventYield.h"
#include "link/ethernet/ExchangeSequencer.h"

QString TrimLineEnds(QString text, bool keepSingleCharacter)
{
    // Removes at most two characters: "ok\r\n" gives "ok", but "ok\r\n\r\n" gives "ok\r\n". With
    // keepSingleCharacter a bare "\r\n" ends as "\r".
    for (int i = 0; i < 2; ++i) {
        if (keepSingleCharacter && text.size() <= 1)
            break;
        if (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
            text.chop(1);
    }
    return text;
}

qint16 TelnetSession::OpenTelNet(const Address& address)
{
    TelnetTransport::OpenStep step(transport_, address.host, address.port, timings_);
    sequencer_.run(step);
    if (!step.opened())
        return 0;
    TelNetIsOpen = True;
    return 1;
}

qint16 TelnetSession::CloseTelNet()
{
    EventYield::once();
    const bool closed = transport_.close();
    EventYield::once();
    TelNetIsOpen = False;
    return closed ? 1 : 0;
}

TelnetSession::Attempt TelnetSession::exchange(const Address& address, const QString& command, int replyMs)
{
    const QByteArray line = (command + address.passwordSuffix).toLatin1() + "\r\n";
    TelnetTransport::LineStep step(transport_, line, replyMs);
    sequencer_.run(step);
    Attempt a;
    a.failed = step.failed();
    a.answered = step.anythingReceived();
    a.text = QString::fromLatin1(step.reply());
    return a;
}

QString TelnetSession::TelnetQuery(const Address& address, const QString& command)
{
    QString reply;
    bool answered = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Attempt a = exchange(address, command, timings_.telnetReplyMs);
        if (a.failed) {
            TelNetIsOpen = False;  // the next query opens a fresh session
            return QStringLiteral("-1");
        }
        // Remembers an answer from either try, so that a bare line end ends as an empty string and
        // complete silence as "-1".
        answered = answered || a.answered;
        reply = a.text == QLatin1String("\r\n") ? QString() : a.text;
        if (!reply.isEmpty())
            break;
        // Silence or a bare line end: open a fresh session and ask again.
        TelNetIsOpen = False;
        // Also runs after the second empty try, which leaves a fresh session for the next command.
        // If opening fails, the result is "-1" even when a bare line end had come.
        if (OpenTelNet(address) == 0)
            return QStringLiteral("-1");
    }
    if (reply.isEmpty())
        return answered ? QString() : QStringLiteral("-1");
    return TrimLineEnds(reply, true);
}

QString TelnetSession::TelnetSend(const Address& address, const QString& command)
{
    QString reply;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Attempt a = exchange(address, command, timings_.telnetReplyMs);
        if (a.failed) {
            TelNetIsOpen = False;
            return QStringLiteral("0");
        }
        reply = TrimLineEnds(a.text, true);
        // A bare "\r\n" arrives here as "\r" after trimming and counts as no answer. A reply of
        // "0" is treated the same way, so the command is sent once more.
        if (reply.isEmpty() || reply == QLatin1String("\r") || reply == QLatin1String("\n"))
            reply = QStringLiteral("0");
        if (reply != QLatin1String("0"))
            break;
    }
    return reply;
}
