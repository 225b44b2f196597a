#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real OpenSSH server on a free loopback port, with its own configuration
// and host key, whose test account runs "kvx2-sim --stdio" as its only command.
// Needs root (sshd and the account); available() says why not otherwise.
class OpenSshServer {
public:
    static constexpr const char* User = "kvx2-test";

    OpenSshServer();
    ~OpenSshServer();

    // Empty when the server can be used, else the reason it cannot.
    QString unavailableReason() const { return reason_; }
    // Creates the host key (a new one each call) and starts sshd on port (0: a free one).
    bool start(quint16 port = 0);
    void stop();
    quint16 port() const { return port_; }
    QString password() const { return password_; }
    // Everything sshd logged so far.
    QString log();

private:
    bool prepareAccount();
    bool placeSimulator();
    QTemporaryDir dir_;
    // The simulator as the test account runs it: a copy in a folder that account may enter,
    // wherever the build tree lies (a checkout in a private home folder is closed to it).
    QTemporaryDir simDir_;
    QString sim_;
    QProcess sshd_;
    QString reason_;
    QString password_;
    QString log_;
    quint16 port_ = 0;
    int keyGeneration_ = 0;
};
