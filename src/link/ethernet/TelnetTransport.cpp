#include "link/ethernet/TelnetTransport.h"

#include "base/PortNumber.h"

#include <QTcpSocket>

TelnetTransport::TelnetTransport() = default;

TelnetTransport::~TelnetTransport()
{
    if (socket_)
        socket_->abort();
}

bool TelnetTransport::isConnected() const
{
    return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

bool TelnetTransport::dropWaitingInput()
{
    QTcpSocket* s = socket_.get();
    if (!s)
        return false;
    // A zero wait pulls in what has arrived without the event loop; a flood cannot hold us here.
    for (int pieces = 0; pieces < 64 && s->state() == QAbstractSocket::ConnectedState; ++pieces) {
        filter_.filter(s->readAll());
        if (!s->waitForReadyRead(0))
            break;
    }
    filter_.filter(s->readAll());
    return s->state() == QAbstractSocket::ConnectedState;
}

bool TelnetTransport::close()
{
    if (socket_) {
        socket_->abort();
        socket_.reset();
    }
    filter_.reset();
    return true;
}

TelnetTransport::OpenStep::OpenStep(TelnetTransport& t, const QString& host, const QString& portText,
                                    const EthernetTimings& timings)
    : t_(t), openingsAtRequest_(t.openings_), host_(host.trimmed()), portText_(portText.trimmed()),
      connectMs_(timings.telnetConnectMs), greeting_(timings.telnetGreetingMs, timings.greetingSettleMs)
{
}

void TelnetTransport::OpenStep::begin()
{
    // A session opened while this request waited (by a call nested in our wait) is fresh enough.
    if (t_.openings_ != openingsAtRequest_ && t_.isConnected()) {
        phase_ = Phase::Open;
        return;
    }
    t_.close();
    const std::optional<quint16> port = PortNumber::read(portText_);
    if (!port || host_.isEmpty()) {
        phase_ = Phase::Failed;
        return;
    }
    deadline_ = QDeadlineTimer(connectMs_);
    t_.socket_ = std::make_unique<QTcpSocket>();
    t_.socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    t_.socket_->connectToHost(host_, *port);
}

bool TelnetTransport::OpenStep::advance()
{
    if (phase_ == Phase::Open || phase_ == Phase::Failed)
        return true;
    QTcpSocket* s = t_.socket_.get();
    if (!s) {
        phase_ = Phase::Failed;  // closed by someone else meanwhile
        return true;
    }
    if (phase_ == Phase::Connecting) {
        if (s->state() == QAbstractSocket::ConnectedState) {
            s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            phase_ = Phase::Greeting;
            greeting_.start();
        } else if (s->state() == QAbstractSocket::UnconnectedState || deadline_.hasExpired()) {
            t_.close();
            phase_ = Phase::Failed;
            return true;
        } else {
            return false;
        }
    }
    // The greeting is read and thrown away; a chassis that sends none costs the greeting wait.
    if (greeting_.feed(t_.filter_.filter(s->readAll()))) {
        phase_ = s->state() == QAbstractSocket::ConnectedState ? Phase::Open : Phase::Failed;
        if (phase_ == Phase::Open)
            ++t_.openings_;
        return true;
    }
    if (s->state() != QAbstractSocket::ConnectedState) {
        phase_ = Phase::Failed;
        return true;
    }
    return false;
}

TelnetTransport::LineStep::LineStep(TelnetTransport& t, const QByteArray& line, int replyMs)
    : t_(t), line_(line), replyMs_(replyMs)
{
}

void TelnetTransport::LineStep::begin()
{
    deadline_ = QDeadlineTimer(replyMs_);
    QTcpSocket* s = t_.socket_.get();
    if (!s || s->state() != QAbstractSocket::ConnectedState) {
        failed_ = done_ = true;
        return;
    }
    // What came before the command (a late greeting, a line nobody asked for, a reply that came too
    // late) is not its reply.
    if (!t_.dropWaitingInput() || s->write(line_) != line_.size()) {
        failed_ = done_ = true;
        return;
    }
    s->flush();
}

bool TelnetTransport::LineStep::advance()
{
    if (done_)
        return true;
    QTcpSocket* s = t_.socket_.get();
    if (!s) {
        failed_ = done_ = true;
        return true;
    }
    const QByteArray raw = s->readAll();
    if (!raw.isEmpty()) {
        received_ = true;
        reply_ += t_.filter_.filter(raw);
    }
    const qsizetype lineEnd = reply_.indexOf('\n');
    if (lineEnd >= 0) {
        // The reply is the line that followed the command; what comes after it answers nothing.
        reply_.truncate(lineEnd + 1);
        done_ = true;
    } else if (reply_.size() > MaxReplyBytes) {
        // Not a chassis reply; the rest of it would spoil the next exchange.
        reply_.clear();
        received_ = false;
        failed_ = done_ = true;
        t_.close();
    } else if (s->state() != QAbstractSocket::ConnectedState) {
        // Cut off before its line end: not a reply; the caller reopens and asks again.
        reply_.clear();
        received_ = false;
        done_ = true;
    } else if (deadline_.hasExpired()) {
        done_ = true;
    }
    return done_;
}
