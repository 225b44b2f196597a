#pragma once

#include <QByteArray>
#include <QString>

// A datagram socket in the place of the service manager's, for the readiness reports.
class NotifySocket {
public:
    explicit NotifySocket(const QString& path);
    ~NotifySocket();
    NotifySocket(const NotifySocket&) = delete;
    NotifySocket& operator=(const NotifySocket&) = delete;

    bool bound() const { return bound_; }
    // A datagram waiting now, or empty: for a test that waits in the event loop meanwhile.
    QByteArray take();
    // The next datagram; empty when none comes within `ms`.
    QByteArray next(int ms = 5000);

private:
    int fd_ = -1;
    bool bound_ = false;
};
