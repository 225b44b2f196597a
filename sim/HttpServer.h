#pragma once

#include <QObject>
#include <QTcpServer>

class SimulatorCore;

// The chassis' HTTP service: "GET /<command>" (optionally followed by the password suffix) answers
// with the reply text as the body.
class HttpServer : public QObject {
    Q_OBJECT
public:
    explicit HttpServer(SimulatorCore& core, QObject* parent = nullptr);
    bool listen(int port, QString& error);
    int port() const { return m_server.serverPort(); }

    // The command text carried by a request target: the path after "/", percent-decoded.
    static QByteArray commandFromTarget(const QByteArray& target);

private:
    void accept();

    SimulatorCore& m_core;
    QTcpServer m_server;
};
