#pragma once

#include "link/ethernet/EthernetTimings.h"
#include "link/ethernet/HttpResponseReader.h"
#include "link/ethernet/WireStep.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <memory>

class QTcpSocket;

// One HTTP GET on a connection of its own: connect, send the request, read the
// response until it is complete. Each phase has its own time-out; the body is
// taken whatever the status code.
class HttpTry final : public WireStep {
public:
    HttpTry(const QString& host, const QString& port, const QByteArray& commandWithSuffix, int timeoutMs);
    ~HttpTry() override;

    void begin() override;
    bool advance() override;

    bool succeeded() const { return phase_ == Phase::Done; }
    // The chassis took the connection (whatever came of the request after).
    bool connected() const { return connected_; }
    QByteArray body() const { return body_; }
    QString error() const { return error_; }

private:
    enum class Phase { Connecting, Sending, Receiving, Done, Failed };
    void fail(const QString& why);
    void restartClock() { deadline_ = QDeadlineTimer(timeoutMs_); }

    std::unique_ptr<QTcpSocket> socket_;
    QString host_;
    quint16 port_ = 0;
    QByteArray request_;
    QByteArray body_;
    QString error_;
    int timeoutMs_;
    QDeadlineTimer deadline_;
    Phase phase_ = Phase::Connecting;
    bool connected_ = false;
    HttpResponseReader reader_;
};
