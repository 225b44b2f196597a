/*
 * Runs a raw command socket on top of LineSession, which cuts the lines and orders the replies;
 * the session here only decides who answers. The identity query is served from the gateway's own
 * text, and any other line goes to gateway_.request() unchanged.
 */
#include "serve/ScpiFace.h"

#include "serve/Gateway.h"
#include "serve/LineSession.h"

#include <QElapsedTimer>

namespace {

class ScpiSession final : public LineSession {
public:
    ScpiSession(Gateway& gateway, QTcpSocket* socket) : LineSession(gateway, socket, ScpiFace::MaxLineBytes, "\n") {}

protected:
    void answer(const QString& line, Reply reply) override
    {
        if (line.compare(QLatin1String("*IDN?"), Qt::CaseInsensitive) == 0) {
            QElapsedTimer took;
            took.start();
            reply(gateway_.identity());
            gateway_.answeredLocally(CommandOutcome::Success, double(took.nsecsElapsed()) / 1e9);
            return;
        }
        gateway_.request(line, this, [reply](const CommandResult& result) {
            // An empty text still goes out as a line end, so the client is not left waiting.
            reply(Gateway::chassisAnswered(result) ? result.reply : QString());
        });
    }
};

}

ScpiFace::ScpiFace(Gateway& gateway, QObject* parent) : Face(gateway, QStringLiteral("scpi"), parent) {}

void ScpiFace::startSession(QTcpSocket* socket)
{
    new ScpiSession(gateway_, socket);
}
