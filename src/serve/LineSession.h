#pragma once

#include "engine/service/CommandResult.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class Gateway;
class QTcpSocket;

// A session of one client that sends command lines: it cuts the lines (LF, a CR before it
// dropped), hands each to answer(), and writes the answers in the order of the lines, whichever
// comes first. A line longer than `maxLineBytes` ends the connection and nothing of it is sent.
// A client reads its replies as it likes; it is read on only while few of its commands wait.
class LineSession : public QObject {
    Q_OBJECT
public:
    LineSession(Gateway& gateway, QTcpSocket* socket, qsizetype maxLineBytes, QByteArray lineEnd);

    // How many commands of one client may wait for their replies at once.
    static constexpr qsizetype MaxWaiting = 32;

protected:
    // One line (without its line end, never empty after trimming); `reply` is to be called once
    // with the answer (without its line end).
    using Reply = std::function<void(const QString& text)>;
    virtual void answer(const QString& line, Reply reply) = 0;

    Gateway& gateway_;

private:
    struct Slot {
        bool ready = false;
        QByteArray bytes;
    };

    void receive();
    void flush();

    QTcpSocket* socket_;
    qsizetype maxLineBytes_;
    QByteArray lineEnd_;
    QByteArray buffer_;
    qsizetype start_ = 0;  // where the next line of buffer_ begins
    QList<std::shared_ptr<Slot>> slots_;
    bool closing_ = false;
    bool receiving_ = false;
    bool paused_ = false;  // lines are left unread until a waiting command is answered
};
