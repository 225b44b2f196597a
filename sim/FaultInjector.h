#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

struct SimOptions;

// The faults chosen on the command line; control lines on stdin switch them at run time.
class FaultInjector {
public:
    explicit FaultInjector(const SimOptions& options);

    // Counts one received command; false when the chassis must stay silent for it.
    bool admitCommand();
    void setSilent(bool on) { m_silent = on; }
    // A control line's fault switch: `name` is delay-ms (value in ms, 0 for none), garbage, drop-mid-reply,
    // reset-before-reply or one-byte-chunks (value 0 or 1). False for another name or a bad value.
    bool setByName(const QByteArray& name, const QByteArray& value);

    // The fixed reply to a switch state, attenuation or counter query, when one was chosen.
    std::optional<QByteArray> statusReplyFor(const QByteArray& command) const;

    // The reply text as the faulty chassis sends it (random bytes, padded to about 1 MB), before framing.
    QByteArray distort(const QByteArray& reply) const;
    // Random bytes that are never printable text nor line ends.
    static QByteArray garbageBytes(int length);

    int delayMs() const { return m_delayMs; }
    bool dropMidReply() const { return m_dropMidReply; }
    bool resetBeforeReply() const { return m_resetBeforeReply; }
    bool oneByteChunks() const { return m_oneByteChunks; }
    bool garbage() const { return m_garbage; }
    int hidNoise() const { return m_hidNoise; }
    bool hidNoEcho() const { return m_hidNoEcho; }

    // How long a new Telnet or SSH session waits for its greeting; commands wait behind it.
    int greetingDelayMs() const { return m_greetingDelayMs; }
    // The greeting as it goes out: one line, or two that are written one after the other.
    QList<QByteArray> greetingLines(const QByteArray& greeting) const;
    // Option negotiation a Telnet session opens with (empty: none).
    QByteArray telnetOpening() const;
    // A Telnet or SSH reply line as it goes out: the text and CR LF, then the extra line nobody
    // asked for (in the same write) when one was chosen.
    QByteArray frame(const QByteArray& reply) const;

private:
    int m_delayMs;
    int m_silentAfter;
    int m_commands = 0;
    bool m_silent = false;
    bool m_garbage;
    bool m_dropMidReply;
    bool m_resetBeforeReply;
    bool m_oneByteChunks;
    bool m_oversized;
    int m_hidNoise;
    bool m_hidNoEcho;
    int m_greetingDelayMs;
    bool m_twoLineGreeting;
    bool m_telnetOptions;
    QByteArray m_extraLine;
    std::optional<QByteArray> m_statusReply;
};
