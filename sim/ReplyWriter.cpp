/*
 * Puts one framed reply on a connection, after the configured delay and with the connection fault
 * that is set. send hands over to writeNow, where a reset wins over a cut and a cut over
 * single-byte writes, which then go on timer by timer. done may therefore run after send has
 * returned, so the lambdas hold copies of the connection and the bytes.
 */
#include "ReplyWriter.h"

#include "FaultInjector.h"

#include <QIODevice>
#include <QTimer>
#include <utility>

namespace {
// Pause between single-byte writes, long enough that each byte leaves in its own segment.
constexpr int kByteGapMs = 2;
}

void ReplyWriter::send(const Connection& c, const QByteArray& bytes, const FaultInjector& faults,
                       std::function<void(bool)> done)
{
    if (faults.delayMs() <= 0) {
        writeNow(c, bytes, faults, done);
        return;
    }
    QPointer<QIODevice> guard(c.device);
    const FaultInjector* f = &faults;  // lives as long as the program
    QTimer::singleShot(faults.delayMs(), c.device, [c, bytes, guard, done = std::move(done), f]() {
        if (guard)
            writeNow(c, bytes, *f, done);
    });
}

void ReplyWriter::writeNow(const Connection& c, const QByteArray& bytes, const FaultInjector& faults,
                           const std::function<void(bool)>& done)
{
    if (faults.resetBeforeReply()) {
        c.abort();
        done(false);
        return;
    }
    if (faults.dropMidReply()) {
        // At least one byte goes out: a one-byte reply gives 1 / 2 = 0, which is raised to 1.
        c.device->write(bytes.left(qMax(1, bytes.size() / 2)));
        c.flush();
        c.abort();
        done(false);
        return;
    }
    if (faults.oneByteChunks() && bytes.size() > 1) {
        writeBytewise(c, bytes, 0, done);
        return;
    }
    c.device->write(bytes);
    c.flush();
    done(true);
}

void ReplyWriter::writeBytewise(const Connection& c, const QByteArray& bytes, int from,
                                const std::function<void(bool)>& done)
{
    c.device->write(bytes.constData() + from, 1);
    c.flush();
    if (from + 1 >= bytes.size()) {
        done(true);
        return;
    }
    QPointer<QIODevice> guard(c.device);
    // The device can be closed during the pause and still exist, so isOpen is asked as well as the
    // guard.
    QTimer::singleShot(kByteGapMs, c.device, [c, bytes, from, done, guard]() {
        if (guard && guard->isOpen())
            writeBytewise(c, bytes, from + 1, done);
        else
            done(false);
    });
}
