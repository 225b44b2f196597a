#pragma once

#include <QByteArray>
#include <QList>

#include <functional>
#include <optional>

// The sequence stored in the chassis by the "SEQ:" commands, run by the chassis itself in master mode.
class StoredSequence {
public:
    struct Step {
        quint16 dwellMicroseconds = 0;
        QByteArray command;
    };

    // Runs one step command on the chassis (used when master mode starts).
    using StepRunner = std::function<void(const QByteArray& command)>;

    // Answers a "SEQ:" command ("upper" upper-cased, "text" as received), or nothing for others.
    std::optional<QByteArray> handle(const QByteArray& upper, const QByteArray& text, const StepRunner& run);

    // The USB dwell read: bytes 2 to 5 of the reply (byte 2 unused, dwell high, dwell low, unit code).
    QByteArray dwellReport(int step) const;

    bool running() const { return m_masterMode; }
    const QList<Step>& steps() const { return m_steps; }

private:
    int m_cycles = 0;
    int m_triggerIn = 0;
    int m_triggerOut = 0;
    bool m_continuous = false;
    int m_currentStep = 0;
    bool m_masterMode = false;
    QList<Step> m_steps;
};
