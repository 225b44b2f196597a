/*
 * Accepts the connections of one listening port and passes admitted sockets to the protocol that a
 * derived class supplies. Each socket first has to obtain a place from the shared gateway, and
 * that place follows the socket's lifetime. The helpers at the end split a password suffix off a
 * command line and judge it.
 */
#include "serve/Face.h"

#include "serve/Gateway.h"

#include <QRegularExpression>
#include <QTcpSocket>

Face::Face(Gateway& gateway, QString name, QObject* parent) : QObject(parent), gateway_(gateway), name_(std::move(name))
{
    connect(&server_, &QTcpServer::newConnection, this, &Face::accept);
}

bool Face::listen(const QHostAddress& address, quint16 port, QString& problem)
{
    if (server_.listen(address, port))
        return true;
    problem = QStringLiteral("cannot listen for ") + name_ + QStringLiteral(" on ") + address.toString()
        + QLatin1Char(':') + QString::number(port) + QStringLiteral(": ") + server_.errorString();
    return false;
}

void Face::accept()
{
    // One newConnection signal can stand for several waiting sockets, so the queue is drained
    // until it yields null.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        if (!gateway_.takeClient(name_, socket->peerAddress())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Connected only once a place was taken, so a refused socket gives none back, and before
        // the session starts, so one that ends at once still does.
        connect(socket, &QObject::destroyed, &gateway_, &Gateway::releaseClient);
        startSession(socket);
    }
}

namespace PasswordSuffix {

namespace {

bool sameSecret(const QString& a, const QString& b)
{
    // Takes as long wherever the texts differ.
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    // The loop covers only a's bytes, so a longer b shows up here alone: "ab" against "abc" gives
    // 2 ^ 3 = 1.
    unsigned diff = unsigned(x.size() ^ y.size());
    for (qsizetype i = 0; i < x.size(); ++i)
        diff |= unsigned(quint8(x[i]) ^ quint8(i < y.size() ? y[i] : 0));
    return diff == 0;
}

}

Opened open(const QString& line, const QString& password)
{
    static const QRegularExpression suffix(QStringLiteral(";PWD=([^;]*);$"), QRegularExpression::CaseInsensitiveOption);
    Opened opened;
    opened.command = line.trimmed();
    const QRegularExpressionMatch match = suffix.match(opened.command);
    QString given;
    if (match.hasMatch()) {
        given = match.captured(1);
        opened.command.truncate(match.capturedStart());
        opened.command = opened.command.trimmed();
    }
    // With no password set, a suffix is still cut off but its content is ignored.
    opened.accepted = password.isEmpty() || (match.hasMatch() && sameSecret(given, password));
    return opened;
}

}
