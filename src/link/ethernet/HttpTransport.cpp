/*
 * Runs one HTTP GET as a step that is polled until it ends. The constructor checks the target and
 * builds the request, begin() starts the connection, and repeated advance() calls carry it through
 * sending and receiving without blocking. One deadline is restarted at the start of a phase and
 * whenever bytes arrive. A failure at any point goes through fail(), which keeps the reason and
 * drops the socket, after which advance() reports the step as ended.
 */
#include "link/ethernet/HttpTransport.h"

#include "base/PortNumber.h"
#include "link/ethernet/HttpRequestTarget.h"

#include <QTcpSocket>

HttpTry::HttpTry(const QString& host, const QString& port, const QByteArray& command, int timeoutMs)
    : socket_(std::make_unique<QTcpSocket>()), host_(host.trimmed()), timeoutMs_(timeoutMs)
{
    const std::optional<quint16> portNumber = PortNumber::read(port);
    // A bad target ends the step before any network use: begin() then does nothing and the first
    // advance() returns true.
    if (host_.isEmpty() || !portNumber) {
        fail(QStringLiteral("bad address or port"));
        return;
    }
    port_ = *portNumber;
    request_ = HttpRequestTarget::getRequest(host_.toLatin1(), QByteArray::number(port_), command);
}

void HttpTry::begin()
{
    if (phase_ != Phase::Connecting)
        return;
    restartClock();
    socket_->connectToHost(host_, port_);
}

HttpTry::~HttpTry()
{
    if (socket_)
        socket_->abort();
}

void HttpTry::fail(const QString& why)
{
    error_ = why;
    phase_ = Phase::Failed;
    if (socket_)
        socket_->abort();
}

bool HttpTry::advance()
{
    if (phase_ == Phase::Done || phase_ == Phase::Failed)
        return true;
    QTcpSocket& s = *socket_;

    // The phases fall through, so one call can connect, send and start reading when nothing has to
    // be waited for.
    if (phase_ == Phase::Connecting) {
        if (s.state() == QAbstractSocket::ConnectedState) {
            connected_ = true;
            s.write(request_);
            phase_ = Phase::Sending;
            restartClock();
        } else if (s.state() == QAbstractSocket::UnconnectedState) {
            fail(s.errorString());
            return true;
        } else if (deadline_.hasExpired()) {
            fail(QStringLiteral("connect timed out"));
            return true;
        } else {
            return false;
        }
    }

    if (phase_ == Phase::Sending) {
        // An empty write buffer is tested before the socket state, so a peer that closes right
        // after taking the request still has its response read.
        if (s.bytesToWrite() == 0) {
            phase_ = Phase::Receiving;
            restartClock();
        } else if (s.state() != QAbstractSocket::ConnectedState) {
            fail(s.errorString());
            return true;
        } else if (deadline_.hasExpired()) {
            fail(QStringLiteral("send timed out"));
            return true;
        } else {
            return false;
        }
    }

    // Receiving: the time-out runs from the last byte received.
    const QByteArray bytes = s.readAll();
    if (!bytes.isEmpty())
        restartClock();
    HttpResponseReader::State state = reader_.feed(bytes);
    // The last bytes are fed before the close is reported; otherwise a body that ends with the
    // connection would lose its tail.
    if (state == HttpResponseReader::State::Incomplete && s.state() == QAbstractSocket::UnconnectedState)
        state = reader_.finishAtClose();
    switch (state) {
    case HttpResponseReader::State::Complete:
        body_ = reader_.body();
        phase_ = Phase::Done;
        s.abort();
        return true;
    case HttpResponseReader::State::Malformed: fail(QStringLiteral("malformed or oversized response")); return true;
    case HttpResponseReader::State::Incomplete: break;
    }
    if (deadline_.hasExpired()) {
        fail(QStringLiteral("receive timed out"));
        return true;
    }
    return false;
}
