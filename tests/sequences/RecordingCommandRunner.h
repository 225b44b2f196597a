#pragma once

#include "FakeSequenceClock.h"
#include "engine/CommandRunner.h"

#include <QList>
#include <QStringList>
#include <functional>

// Records every command with its channel, its history flag and, with a fake clock, the time
// its send began; each send then takes `sendTime` of that clock.
class RecordingCommandRunner final : public CommandRunner {
public:
    struct Sent {
        qint16 channel = 0;
        QString command;
        bool show = true;
        FakeSequenceClock::Duration at{};
    };

    explicit RecordingCommandRunner(FakeSequenceClock* clock = nullptr) : clock_(clock) {}

    QString RunCommand(qint16 channel, const QString& command, bool show) override
    {
        sent.append({channel, command, show, clock_ ? clock_->elapsed() : FakeSequenceClock::Duration{}});
        if (duringSend)
            duringSend(command);
        if (clock_ && sendTime)
            clock_->advance(sendTime(command));
        return reply;
    }

    QString missingReply(const QString& reply) const override { return missing ? missing(reply) : QString(); }

    QStringList commands() const
    {
        QStringList texts;
        for (const Sent& s : sent)
            texts.append(s.command);
        return texts;
    }

    QList<Sent> sent;
    QString reply = QStringLiteral("1");
    std::function<FakeSequenceClock::Duration(const QString&)> sendTime;
    // Stands for the window events that run while a reply is awaited.
    std::function<void(const QString&)> duringSend;
    // Why a reply counts as none; unset: every reply is one.
    std::function<QString(const QString&)> missing;

private:
    FakeSequenceClock* clock_;
};
