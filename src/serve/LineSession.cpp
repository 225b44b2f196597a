#include "serve/LineSession.h"

#include "serve/Gateway.h"

#include <QTcpSocket>

LineSession::LineSession(Gateway& gateway, QTcpSocket* socket, qsizetype maxLineBytes, QByteArray lineEnd)
    : QObject(socket), gateway_(gateway), socket_(socket), maxLineBytes_(maxLineBytes), lineEnd_(std::move(lineEnd))
{
    // What a client sends beyond this waits in the network, not in the gateway's memory.
    socket->setReadBufferSize(4 * (maxLineBytes + 2));
    connect(socket, &QTcpSocket::readyRead, this, &LineSession::receive);
    // The first lines may have come with the connection itself.
    QMetaObject::invokeMethod(this, &LineSession::receive, Qt::QueuedConnection);
}

void LineSession::receive()
{
    if (closing_ || receiving_)
        return;
    receiving_ = true;
    paused_ = false;
    bool tooLong = false;
    while (true) {
        // A client with as many commands waiting as it may have is read again once one is answered,
        // so that one that sends without reading cannot crowd the others out of the queue.
        if (slots_.size() >= MaxWaiting) {
            paused_ = true;
            break;
        }
        const qsizetype end = buffer_.indexOf('\n', start_);
        if (end < 0) {
            // The rest of a line already longer than allowed (a CR before its LF aside) is never read.
            if (buffer_.size() - start_ > maxLineBytes_ + 1) {
                tooLong = true;
                break;
            }
            const QByteArray more = socket_->read(maxLineBytes_ + 2);
            if (more.isEmpty())
                break;
            buffer_.remove(0, start_);
            start_ = 0;
            buffer_ += more;
            continue;
        }
        QByteArray line = buffer_.mid(start_, end - start_);
        start_ = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.size() > maxLineBytes_) {
            tooLong = true;
            break;
        }
        const QString text = QString::fromLatin1(line).trimmed();
        if (text.isEmpty())
            continue;
        auto slot = std::make_shared<Slot>();
        slots_.append(slot);
        answer(text, [this, slot](const QString& reply) {
            slot->ready = true;
            slot->bytes = reply.toLatin1() + lineEnd_;
            flush();
        });
    }
    receiving_ = false;
    if (tooLong) {
        closing_ = true;
        gateway_.note(QStringLiteral("closed the connection of ") + socket_->peerAddress().toString()
                      + QStringLiteral(": a line longer than %1 bytes").arg(maxLineBytes_));
        buffer_.clear();
        socket_->abort();
    }
}

void LineSession::flush()
{
    bool wrote = false;
    while (!slots_.isEmpty() && slots_.first()->ready) {
        if (socket_->state() == QAbstractSocket::ConnectedState) {
            socket_->write(slots_.first()->bytes);
            wrote = true;
        }
        slots_.removeFirst();
    }
    // Out at once, not on the event loop's next round: the client's next command comes sooner,
    // and the chassis' queue stays full.
    if (wrote)
        socket_->flush();
    if (paused_ && slots_.size() < MaxWaiting)
        QMetaObject::invokeMethod(this, &LineSession::receive, Qt::QueuedConnection);
}
