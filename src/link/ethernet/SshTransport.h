#pragma once

#include "link/ethernet/EthernetTimings.h"
#include "link/ethernet/GreetingReader.h"
#include "link/ethernet/SshKnownHosts.h"
#include "link/ethernet/WireStep.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <memory>

struct ssh_session_struct;
struct ssh_channel_struct;
class OperatorPrompt;
class QSocketNotifier;

// One SSH session to a chassis (libssh, non-blocking so waits can let window
// events run): host key checked against the known-hosts record, password
// log-in, one session channel with a shell, lines out and text back.
class SshTransport {
public:
    // Result codes of opening, as the link reports them.
    static constexpr int Opened = 1;
    static constexpr int ConnectFailed = -2;
    static constexpr int LoginRefused = -3;
    static constexpr int NoChannel = -4;

    struct Target {
        QString host;
        int port = 22;
        QString user;
        QString password;
    };

    SshTransport();
    ~SshTransport();

    class OpenStep;
    class LineStep;

    bool isOpen() const { return channel_ != nullptr; }
    void close();

private:
    friend class OpenStep;
    friend class LineStep;
    void watchSocket();
    // Reads what the channel holds into `into`; false when the channel has ended or failed.
    bool readAvailable(QByteArray& into);

    ssh_session_struct* session_ = nullptr;
    ssh_channel_struct* channel_ = nullptr;
    std::unique_ptr<QSocketNotifier> notifier_;
    // Counts sessions opened, so an open that waited its turn can use one opened meanwhile.
    quint64 openings_ = 0;
};

class SshTransport::OpenStep final : public WireStep {
public:
    OpenStep(SshTransport& t, Target target, const SshKnownHosts& knownHosts, const EthernetTimings& timings);
    ~OpenStep() override;
    void begin() override;
    bool advance() override;

    int result() const { return result_; }
    // Who decides on a host seen for the first time, when the known-hosts record asks for it.
    void setOperator(OperatorPrompt* prompt) { prompt_ = prompt; }
    // Set when the host key was refused: names the host and both fingerprints.
    QString hostKeyMessage() const { return hostKeyMessage_; }

private:
    enum class Phase { Connecting, Authenticating, OpeningChannel, RequestingShell, Greeting, Done };
    void finish(int code);
    // True when a non-blocking libssh call returned `ok`; otherwise the attempt ends
    // with `failure` unless the call only asks to be repeated (`again`) in time.
    bool succeeded(int rc, int again, int ok, int failure);
    bool checkHostKey();
    bool acceptNewHost(const QString& host, const QString& type, const QString& blob);

    SshTransport& t_;
    quint64 openingsAtRequest_;
    Target target_;
    const SshKnownHosts& knownHosts_;
    EthernetTimings timings_;
    QDeadlineTimer deadline_;
    GreetingReader greeting_;
    QString hostKeyMessage_;
    OperatorPrompt* prompt_ = nullptr;
    Phase phase_ = Phase::Connecting;
    int result_ = 0;
};

class SshTransport::LineStep final : public WireStep {
public:
    LineStep(SshTransport& t, const QByteArray& line, int replyMs);
    void begin() override;
    bool advance() override;

    // The line could not be sent (the session is closed).
    bool sendFailed() const { return sendFailed_; }
    // The connection was found ended, broke or flooded (before the line went out, while it was sent or
    // while its reply was awaited): the session is closed and nothing answered.
    bool lost() const { return lost_; }
    // The reply line: the text up to the first LF that followed the line.
    QByteArray reply() const { return reply_; }

private:
    SshTransport& t_;
    QByteArray pending_;
    int replyMs_;
    QDeadlineTimer deadline_;
    QByteArray reply_;
    bool sendFailed_ = false;
    bool lost_ = false;
    bool done_ = false;
};
