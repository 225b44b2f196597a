/*
 * Turns HTTP requests into text commands for the simulator core and sends the replies back as
 * plain-text bodies. A session gathers the bytes of one socket, cuts complete requests off the
 * front of its buffer and runs the command found in the target. While ReplyWriter is sending,
 * parsing pauses; its completion callback resumes it, so pipelined requests wait in the buffer.
 */
#include "HttpServer.h"

#include "ReplyWriter.h"
#include "SimulatorCore.h"

#include <QTcpSocket>

namespace {

constexpr int kMaxHeaderBytes = 64 * 1024;

QByteArray response(int status, const char* reason, const QByteArray& body, bool keepAlive)
{
    QByteArray r = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    r += "Content-Type: text/plain; charset=ISO-8859-1\r\n";
    r += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    r += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    r += "\r\n";
    return r + body;
}

// One HTTP connection; requests on it are answered one after the other.
class HttpSession : public QObject {
public:
    // The socket is the parent, so its deferred deletion on disconnect also deletes the session.
    HttpSession(SimulatorCore& core, QTcpSocket* socket) : QObject(socket), m_core(core), m_socket(socket)
    {
        connect(socket, &QTcpSocket::readyRead, this, &HttpSession::receive);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    void receive()
    {
        m_buffer += m_socket->readAll();
        next();
    }

    void next()
    {
        while (!m_busy && !m_closing) {
            const int end = m_buffer.indexOf("\r\n\r\n");
            if (end < 0) {
                if (m_buffer.size() > kMaxHeaderBytes)
                    finish(response(431, "Request Header Fields Too Large", QByteArray(), false), false);
                return;
            }
            const QByteArray head = m_buffer.left(end);
            const QList<QByteArray> lines = head.split('\n');
            const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
            qsizetype bodyLength = 0;
            bool keepAlive = requestLine.value(2) != "HTTP/1.0";
            for (const QByteArray& l : lines.mid(1)) {
                const int colon = l.indexOf(':');
                const QByteArray name = l.left(colon).trimmed().toLower();
                const QByteArray value = l.mid(colon + 1).trimmed().toLower();
                if (name == "content-length")
                    bodyLength = value.toLongLong();
                else if (name == "connection")
                    keepAlive = value == "keep-alive" || (keepAlive && value != "close");
            }
            // The body is unused but must be consumed, or its bytes would be parsed as the next
            // request. With the header ending at 40 and a length of 10, 54 bytes are needed.
            if (m_buffer.size() < end + 4 + bodyLength)
                return;
            m_buffer.remove(0, end + 4 + bodyLength);
            if (requestLine.size() != 3 || (requestLine[0] != "GET" && requestLine[0] != "HEAD")) {
                finish(response(400, "Bad Request", QByteArray(), false), false);
                return;
            }
            const QByteArray command = HttpServer::commandFromTarget(requestLine[1]);
            if (command.trimmed().isEmpty()) {
                finish(response(200, "OK", QByteArray(), keepAlive), keepAlive);
                continue;
            }
            // An empty result leaves m_busy unset, so the loop moves straight on to the next
            // buffered request.
            const auto reply = m_core.runTextCommand("http", m_core.networkChassis(), command, true);
            if (!reply)
                continue;  // silent: the request stays unanswered
            finish(response(200, "OK", m_core.faults().distort(*reply), keepAlive), keepAlive);
        }
    }

    void finish(const QByteArray& bytes, bool keepAlive)
    {
        // Must be set before send, because the callback clears it. Bytes arriving meanwhile are
        // only buffered.
        m_busy = true;
        const ReplyWriter::Connection c{m_socket, [s = m_socket] { s->flush(); }, [s = m_socket] { s->abort(); }};
        ReplyWriter::send(c, bytes, m_core.faults(), [this, keepAlive](bool open) {
            m_busy = false;
            if (!open)
                return;
            if (!keepAlive) {
                // Closing may still have output to drain, and this flag keeps requests that arrive
                // by then from being run.
                m_closing = true;
                m_socket->disconnectFromHost();
                return;
            }
            next();
        });
    }

    SimulatorCore& m_core;
    QTcpSocket* m_socket;
    QByteArray m_buffer;
    bool m_busy = false;
    bool m_closing = false;
};

}  // namespace

HttpServer::HttpServer(SimulatorCore& core, QObject* parent) : QObject(parent), m_core(core)
{
    connect(&m_server, &QTcpServer::newConnection, this, &HttpServer::accept);
}

bool HttpServer::listen(int port, QString& error)
{
    // Binds to loopback only. Port 0 lets the system choose, and port() then tells which one it
    // got.
    if (!m_server.listen(QHostAddress::LocalHost, quint16(port))) {
        error = m_server.errorString();
        return false;
    }
    return true;
}

void HttpServer::accept()
{
    // One signal can stand for several waiting connections, so the queue is drained.
    while (QTcpSocket* socket = m_server.nextPendingConnection())
        new HttpSession(m_core, socket);
}

QByteArray HttpServer::commandFromTarget(const QByteArray& target)
{
    QByteArray path = target;
    // An absolute-form target carries scheme and host before the path.
    if (path.startsWith("http://")) {
        const int slash = path.indexOf('/', 7);
        path = slash < 0 ? QByteArray() : path.mid(slash);
    }
    if (path.startsWith('/'))
        path.remove(0, 1);
    // Decoding comes last, so an encoded slash is never taken for the path's leading one.
    return QByteArray::fromPercentEncoding(path);
}
