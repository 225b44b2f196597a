#pragma once

#include <QLocalServer>
#include <QObject>

class SimulatorCore;

// Simulated USB HID on a local socket. A client sends one text line: "LIST" gets one serial number
// per line and "." (then the socket closes); "OPEN <serial>" gets "OK" (or "NOTFOUND" and a close),
// after which the connection carries 65-byte output reports one way and 65-byte input reports back.
class HidSocketServer : public QObject {
    Q_OBJECT
public:
    explicit HidSocketServer(SimulatorCore& core, QObject* parent = nullptr);
    bool listen(const QString& path, QString& error);

private:
    void accept();

    SimulatorCore& m_core;
    QLocalServer m_server;
};
