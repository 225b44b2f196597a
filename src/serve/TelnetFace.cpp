/*
 * Runs the Telnet form on top of LineSession: each line has its password suffix checked, and only
 * an accepted command, as opened, goes on to the gateway. A refused one is answered on the spot
 * and counted.
 */
#include "serve/TelnetFace.h"

#include "serve/Gateway.h"
#include "serve/LineSession.h"

#include <QTcpSocket>

namespace {

class TelnetSession final : public LineSession {
public:
    TelnetSession(Gateway& gateway, QTcpSocket* socket, const QString& password)
        : LineSession(gateway, socket, TelnetFace::MaxLineBytes, "\r\n"), password_(password)
    {
        // LineSession has only queued its first receive() by now, so the greeting goes out before
        // any line is read or answered.
        socket->write(gateway.greeting().toLatin1() + "\r\n");
    }

protected:
    void answer(const QString& line, Reply reply) override
    {
        const PasswordSuffix::Opened opened = PasswordSuffix::open(line, password_);
        if (!opened.accepted) {
            reply(PasswordSuffix::refusal());
            gateway_.answeredLocally(CommandOutcome::Refused, 0.0);
            return;
        }
        gateway_.request(opened.command, this, [reply](const CommandResult& result) {
            reply(Gateway::chassisAnswered(result) ? result.reply : QStringLiteral("-1"));
        });
    }

private:
    QString password_;
};

}

TelnetFace::TelnetFace(Gateway& gateway, QString password, QObject* parent)
    : Face(gateway, QStringLiteral("telnet"), parent), password_(std::move(password))
{
}

void TelnetFace::startSession(QTcpSocket* socket)
{
    new TelnetSession(gateway_, socket, password_);
}
