/*
 * Answers HTTP requests on each accepted socket by passing the request target to the gateway as a
 * chassis command. Bytes gather in the session's buffer: receive() adds to it, and next() cuts
 * whole requests off its front, checks the password and forwards the command. busy_ holds that
 * loop back until the gateway's callback has written the reply and called next() again, which
 * keeps the replies in the order of the requests. closing_ stops the parsing once a reply that
 * ends the connection is written.
 */
#include "serve/HttpFace.h"

#include "serve/Gateway.h"

#include <QTcpSocket>

namespace {

QByteArray response(int status, const char* reason, const QByteArray& body, bool keepAlive)
{
    QByteArray r = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    r += "Content-Type: text/plain; charset=ISO-8859-1\r\n";
    r += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    r += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    r += "\r\n";
    return r + body;
}

// One connection; a request is read only once the one before it is answered.
class HttpSession final : public QObject {
public:
    HttpSession(Gateway& gateway, QTcpSocket* socket, const QString& password)
        : QObject(socket), gateway_(gateway), socket_(socket), password_(password)
    {
        connect(socket, &QTcpSocket::readyRead, this, &HttpSession::receive);
        // Bytes that arrived before the signal was connected raise no readyRead of their own, so
        // one read is queued.
        QMetaObject::invokeMethod(this, &HttpSession::receive, Qt::QueuedConnection);
    }

private:
    void receive()
    {
        buffer_ += socket_->readAll();
        next();
    }

    void next()
    {
        while (!busy_ && !closing_) {
            const qsizetype end = buffer_.indexOf("\r\n\r\n");
            if (end < 0) {
                if (buffer_.size() > HttpFace::MaxHeadBytes)
                    finish(response(431, "Request Header Fields Too Large", {}, false), false);
                return;
            }
            if (end > HttpFace::MaxHeadBytes) {
                finish(response(431, "Request Header Fields Too Large", {}, false), false);
                return;
            }
            const QList<QByteArray> lines = buffer_.left(end).split('\n');
            const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
            qsizetype bodyLength = 0;
            // HTTP/1.1 keeps the connection unless told "close", HTTP/1.0 ends it unless told
            // "keep-alive". A missing version counts as 1.1 here, but the check for three parts
            // below refuses it.
            bool keepAlive = requestLine.value(2) != "HTTP/1.0";
            for (const QByteArray& l : lines.mid(1)) {
                const qsizetype colon = l.indexOf(':');
                const QByteArray name = l.left(colon).trimmed().toLower();
                const QByteArray value = l.mid(colon + 1).trimmed().toLower();
                if (name == "content-length")
                    bodyLength = value.toLongLong();
                else if (name == "connection")
                    keepAlive = value == "keep-alive" || (keepAlive && value != "close");
            }
            if (bodyLength < 0 || bodyLength > HttpFace::MaxHeadBytes) {
                finish(response(413, "Content Too Large", {}, false), false);
                return;
            }
            // The body is not used but has to arrive whole, or its rest would be read as the next
            // request. Nothing is removed yet, so the head is parsed again when more bytes come.
            if (buffer_.size() < end + 4 + bodyLength)
                return;
            // With the blank line found at 40 and a body of 10, 54 bytes go; what is left belongs
            // to the next request.
            buffer_.remove(0, end + 4 + bodyLength);
            if (requestLine.size() != 3 || (requestLine[0] != "GET" && requestLine[0] != "HEAD")) {
                finish(response(400, "Bad Request", {}, false), false);
                return;
            }
            const QString line = QString::fromLatin1(HttpFace::commandFromTarget(requestLine[1]));
            if (line.trimmed().isEmpty()) {
                finish(response(200, "OK", {}, keepAlive), keepAlive);
                continue;
            }
            const PasswordSuffix::Opened opened = PasswordSuffix::open(line, password_);
            if (!opened.accepted) {
                gateway_.answeredLocally(CommandOutcome::Refused, 0.0);
                finish(response(200, "OK", PasswordSuffix::refusal().toLatin1(), keepAlive), keepAlive);
                continue;
            }
            // Set before the call: a callback run from inside request() would otherwise clear it
            // first and have it set again afterwards, with nothing left to clear it.
            busy_ = true;
            gateway_.request(opened.command, this, [this, keepAlive](const CommandResult& result) {
                busy_ = false;
                const QString body = Gateway::chassisAnswered(result) ? result.reply : QStringLiteral("-1");
                finish(response(200, "OK", body.toLatin1(), keepAlive), keepAlive);
                next();
            });
        }
    }

    void finish(const QByteArray& bytes, bool keepAlive)
    {
        // The client may have left while its command waited for the chassis.
        if (socket_->state() != QAbstractSocket::ConnectedState)
            return;
        socket_->write(bytes);
        if (!keepAlive) {
            closing_ = true;
            socket_->disconnectFromHost();
        }
    }

    Gateway& gateway_;
    QTcpSocket* socket_;
    QString password_;
    QByteArray buffer_;
    bool busy_ = false;
    bool closing_ = false;
};

}

HttpFace::HttpFace(Gateway& gateway, QString password, QObject* parent)
    : Face(gateway, QStringLiteral("http"), parent), password_(std::move(password))
{
}

void HttpFace::startSession(QTcpSocket* socket)
{
    new HttpSession(gateway_, socket, password_);
}

QByteArray HttpFace::commandFromTarget(const QByteArray& target)
{
    QByteArray path = target;
    // An absolute-form target carries scheme and host before the path.
    if (path.startsWith("http://")) {
        const qsizetype slash = path.indexOf('/', 7);
        path = slash < 0 ? QByteArray() : path.mid(slash);
    }
    if (path.startsWith('/'))
        path.remove(0, 1);
    return QByteArray::fromPercentEncoding(path);
}
