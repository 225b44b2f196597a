#pragma once

#include <QObject>
#include <QTcpServer>

class SimulatorCore;

// The chassis' Telnet service: a greeting line, then one reply line (CR LF) per command line.
class TelnetServer : public QObject {
    Q_OBJECT
public:
    explicit TelnetServer(SimulatorCore& core, QObject* parent = nullptr);
    bool listen(int port, QString& error);
    int port() const { return m_server.serverPort(); }

private:
    void accept();

    SimulatorCore& m_core;
    QTcpServer m_server;
};
