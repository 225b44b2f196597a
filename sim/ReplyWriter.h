#pragma once

#include <QByteArray>
#include <QPointer>

#include <functional>

class FaultInjector;
class QIODevice;

// Sends one framed reply on a stream connection the way the faults say: after the delay, whole or
// one byte per write, cut off half-way, or not at all with the connection reset. Calls done(true)
// once the reply is out and the connection is still usable, done(false) when it was closed.
class ReplyWriter {
public:
    struct Connection {
        QIODevice* device;
        std::function<void()> flush;
        std::function<void()> abort;
    };

    static void send(const Connection& connection, const QByteArray& bytes, const FaultInjector& faults,
                     std::function<void(bool open)> done);

private:
    static void writeNow(const Connection& connection, const QByteArray& bytes, const FaultInjector& faults,
                         const std::function<void(bool)>& done);
    static void writeBytewise(const Connection& connection, const QByteArray& bytes, int from,
                              const std::function<void(bool)>& done);
};
