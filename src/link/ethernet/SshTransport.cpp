/*
 * Opens an SSH shell on the chassis and exchanges text lines over it with non-blocking libssh
 * calls. OpenStep goes through connecting, host key check, password login, channel, shell and
 * greeting; LineStep then sends one line and collects its reply. Both are polled through advance()
 * and work on the session and channel held by the transport, so either must expect these to have
 * been closed between two calls. A failed opening or a broken exchange closes the transport, and a
 * new OpenStep is needed before the next line.
 */
#include "link/ethernet/SshTransport.h"

#include "base/OperatorPrompt.h"
#include "link/ethernet/LibSsh.h"
#include "link/ethernet/SshLineReply.h"

#include <QSocketNotifier>

namespace {

// Only called once a session exists, so the library has been opened.
const LibSsh& ssh()
{
    return *LibSsh::get();
}

}

SshTransport::SshTransport() = default;

SshTransport::~SshTransport()
{
    close();
}

// Order matters: the notifier goes before the descriptor it watches is closed, and the channel
// before the session that owns it. The pointers are set to null because the steps read a null
// pointer as "closed", and because it makes a second call harmless.
void SshTransport::close()
{
    notifier_.reset();
    if (channel_) {
        ssh().ssh_channel_free(channel_);
        channel_ = nullptr;
    }
    if (session_) {
        ssh().ssh_disconnect(session_);
        ssh().ssh_free(session_);
        session_ = nullptr;
    }
}

void SshTransport::watchSocket()
{
    // The notifier only wakes the wait when the server sends something; libssh does the reading.
    const socket_t fd = session_ ? ssh().ssh_get_fd(session_) : SSH_INVALID_SOCKET;
    if (notifier_ || fd == SSH_INVALID_SOCKET)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(static_cast<qintptr>(fd), QSocketNotifier::Read);
}

// Appends whatever can be read now and returns false once the channel is missing, broken, ended or
// over the size limit. The bytes read before that stay in `into`, so a caller can still find a
// full reply in them.
bool SshTransport::readAvailable(QByteArray& into)
{
    if (!channel_)
        return false;
    char buffer[4096];
    for (;;) {
        const int n = ssh().ssh_channel_read_nonblocking(channel_, buffer, sizeof buffer, 0);
        if (n > 0) {
            into.append(buffer, n);
            // The limit covers what `into` already held, so a reply gathered over several calls is
            // bounded as a whole. It is tested after the append, which lets the buffer pass the
            // limit by at most one read of 4096 bytes.
            if (into.size() > MaxReplyBytes)
                return false;
            continue;
        }
        if (n == SSH_ERROR)
            return false;
        // n == 0: nothing more for now, or the channel has ended.
        return !ssh().ssh_channel_is_eof(channel_) && ssh().ssh_channel_is_open(channel_);
    }
}

SshTransport::OpenStep::OpenStep(SshTransport& t, Target target, const SshKnownHosts& knownHosts,
                                 const EthernetTimings& timings)
    : t_(t), openingsAtRequest_(t.openings_), target_(std::move(target)), knownHosts_(knownHosts), timings_(timings),
      greeting_(timings.sshGreetingMs, timings.greetingSettleMs)
{
}

// The count of openings taken in the constructor tells a fresh session from an old one. If it was
// 3 at the request and a nested call has since opened a session, it is 4 and that session is used.
// If it is still 3, even an open session is closed and replaced.
void SshTransport::OpenStep::begin()
{
    // A session opened while this request waited (by a call nested in our wait) is fresh enough.
    if (t_.openings_ != openingsAtRequest_ && t_.isOpen()) {
        result_ = Opened;
        phase_ = Phase::Done;
        return;
    }
    t_.close();
    deadline_ = QDeadlineTimer(timings_.sshConnectMs);
    if (target_.host.trimmed().isEmpty() || target_.port <= 0 || target_.port > 65535) {
        finish(ConnectFailed);
        return;
    }
    // Must come before the first ssh() call of an opening, since ssh() dereferences the library
    // pointer without a test.
    if (!LibSsh::get()) {
        finish(ConnectFailed);
        return;
    }
    t_.session_ = ssh().ssh_new();
    if (!t_.session_) {
        finish(ConnectFailed);
        return;
    }
    const QByteArray host = target_.host.trimmed().toLatin1();
    const unsigned int port = static_cast<unsigned int>(target_.port);
    // libssh takes this time-out in whole seconds: 2500 ms gives 2, and 400 ms would give 0 but is
    // raised to 1.
    const long connectSeconds = qMax(1, timings_.sshConnectMs / 1000);
    const int noConfig = 0;
    // Each line is one small packet waiting for its answer: Nagle's rule would hold it back
    // for the server's delayed acknowledgement, tens of milliseconds a line.
    const int noDelay = 1;
    // libssh reads these values through untyped pointers, so the variable types must stay as they
    // are: unsigned int for the port, long for the time-out, int for the two switches.
    ssh().ssh_options_set(t_.session_, SSH_OPTIONS_HOST, host.constData());
    ssh().ssh_options_set(t_.session_, SSH_OPTIONS_PORT, &port);
    ssh().ssh_options_set(t_.session_, SSH_OPTIONS_TIMEOUT, &connectSeconds);
    ssh().ssh_options_set(t_.session_, SSH_OPTIONS_PROCESS_CONFIG, &noConfig);
    ssh().ssh_options_set(t_.session_, SSH_OPTIONS_NODELAY, &noDelay);
    if (!target_.user.isEmpty())
        ssh().ssh_options_set(t_.session_, SSH_OPTIONS_USER, target_.user.toLatin1().constData());
    // From here on the calls return an "again" code instead of waiting, which is what lets
    // advance() return to the event loop between attempts.
    ssh().ssh_set_blocking(t_.session_, 0);
}

SshTransport::OpenStep::~OpenStep() = default;

// The single way out for a new opening, good or bad. Any code but Opened closes the transport, so
// no half-open session remains, and the count of openings grows for successes alone.
void SshTransport::OpenStep::finish(int code)
{
    result_ = code;
    phase_ = Phase::Done;
    if (code == Opened)
        ++t_.openings_;
    else
        t_.close();
}

// Runs between the connection and the login, so a refusal comes before the password is sent. A
// false result without a message means the key could not be obtained from libssh; refusals by the
// record or the policy set hostKeyMessage_.
bool SshTransport::OpenStep::checkHostKey()
{
    ssh_key key = nullptr;
    if (ssh().ssh_get_server_publickey(t_.session_, &key) != SSH_OK || !key)
        return false;
    char* base64 = nullptr;
    const bool exported = ssh().ssh_pki_export_pubkey_base64(key, &base64) == SSH_OK && base64;
    const QString type = QString::fromLatin1(ssh().ssh_key_type_to_char(ssh().ssh_key_type(key)));
    const QString blob = exported ? QString::fromLatin1(base64) : QString();
    // The type and the key text have been copied into QStrings by now, so libssh's memory can be
    // released before any of the returns below.
    ssh().ssh_string_free_char(base64);
    ssh().ssh_key_free(key);
    if (!exported)
        return false;

    const QString host = target_.host.trimmed();
    const SshKnownHosts::Check check = knownHosts_.check(host, target_.port, type, blob);
    switch (check.verdict) {
    case SshKnownHosts::Verdict::Known: return true;
    case SshKnownHosts::Verdict::New: return acceptNewHost(host, type, blob);
    case SshKnownHosts::Verdict::Changed:
        hostKeyMessage_ = QStringLiteral("The SSH host key of %1 has changed.\r\n"
                                         "Recorded key: %2 %3\r\n"
                                         "Offered key: %4 %5\r\n"
                                         "The connection was refused and no password was sent. "
                                         "If the chassis got a new key on purpose, remove its line from %6.")
                              .arg(SshKnownHosts::hostField(host, target_.port), check.recordedType,
                                   check.recordedFingerprint, type, check.offeredFingerprint, knownHosts_.path());
        return false;
    case SshKnownHosts::Verdict::Error:
        hostKeyMessage_ = QStringLiteral("The SSH host key of %1 cannot be checked: %2 cannot be read.")
                              .arg(SshKnownHosts::hostField(host, target_.port), knownHosts_.path());
        return false;
    }
    return false;
}

// True lets the login go on, false ends the opening with the reason in hostKeyMessage_. The three
// modes differ in who decides: nobody, the operator or the key file.
bool SshTransport::OpenStep::acceptNewHost(const QString& host, const QString& type, const QString& blob)
{
    const QString where = SshKnownHosts::hostField(host, target_.port);
    const QString key = type + QLatin1Char(' ') + SshKnownHosts::fingerprint(blob);
    const SshKnownHosts::FirstUsePolicy& policy = knownHosts_.firstUse;
    switch (policy.mode) {
    case SshKnownHosts::FirstUse::Record:
        // First contact with no one to ask: trust it and remember it, as OpenSSH's accept-new does.
        knownHosts_.record(host, target_.port, type, blob);
        if (policy.tell)
            policy.tell(QStringLiteral("SSH host %1 seen for the first time, its key recorded: %2").arg(where, key));
        return true;
    case SshKnownHosts::FirstUse::Ask:
        // Without a prompt there is no one to say yes, so the key is refused in the same way as
        // after a No.
        if (prompt_
            && prompt_->ask(QStringLiteral("The SSH host key of %1 is not known yet.\r\n"
                                           "Key: %2\r\n"
                                           "Trust this chassis and send it the password?")
                                .arg(where, key),
                            PromptIcon::Question, PromptButtons::YesNo, QStringLiteral("SSH host key"))
                == PromptAnswer::Yes) {
            knownHosts_.record(host, target_.port, type, blob);
            return true;
        }
        hostKeyMessage_ = QStringLiteral("The SSH host key of %1 (%2) was not accepted.\r\n"
                                         "The connection was refused and no password was sent.")
                              .arg(where, key);
        return false;
    case SshKnownHosts::FirstUse::Refuse:
        hostKeyMessage_ = QStringLiteral("The SSH host key of %1 is not known: %2\r\n"
                                         "The connection was refused and no password was sent. "
                                         "To trust the chassis, add its key to %3.")
                              .arg(where, key, knownHosts_.path());
        return false;
    }
    return false;
}

// Sorts a libssh result into done, try again or failed. The codes are parameters because login
// uses its own set. After false the caller looks at phase_: still unchanged means "call again",
// Done means finish() has run. For example, SSH_AGAIN with time left changes nothing, while the
// same code after the deadline ends the step with `failure`.
bool SshTransport::OpenStep::succeeded(int rc, int again, int ok, int failure)
{
    if (rc == ok)
        return true;
    // A call that would block is tried again on the next step, until its deadline.
    if (rc != again || deadline_.hasExpired())
        finish(failure);
    return false;
}

// Resumes at the phase where the last call stopped and falls through as many phases as can be
// completed at once. True means ended, not succeeded; result_ tells which.
bool SshTransport::OpenStep::advance()
{
    if (phase_ == Phase::Done)
        return true;
    if (!t_.session_) {
        finish(ConnectFailed);  // closed by someone else meanwhile
        return true;
    }
    ssh_session session = t_.session_;

    if (phase_ == Phase::Connecting) {
        const int rc = ssh().ssh_connect(session);
        // Called after the connect attempt because the socket descriptor does not exist before it;
        // once a notifier is there, further calls do nothing.
        t_.watchSocket();
        if (!succeeded(rc, SSH_AGAIN, SSH_OK, ConnectFailed))
            return phase_ == Phase::Done;
        if (!checkHostKey()) {
            finish(ConnectFailed);
            return true;
        }
        phase_ = Phase::Authenticating;
        // Set after the host key check, so the time an operator takes to answer is not taken from
        // the login. It is not renewed later: login, channel and shell share this one deadline.
        deadline_ = QDeadlineTimer(timings_.sshAuthMs);
    }

    if (phase_ == Phase::Authenticating) {
        // A null user name makes libssh use the one set in begin(). Any result other than success
        // or "again", such as a partial login, counts as LoginRefused.
        const int rc = ssh().ssh_userauth_password(session, nullptr, target_.password.toLatin1().constData());
        if (!succeeded(rc, SSH_AUTH_AGAIN, SSH_AUTH_SUCCESS, LoginRefused))
            return phase_ == Phase::Done;
        t_.channel_ = ssh().ssh_channel_new(session);
        if (!t_.channel_) {
            finish(NoChannel);
            return true;
        }
        phase_ = Phase::OpeningChannel;
    }

    if (phase_ == Phase::OpeningChannel) {
        if (!succeeded(ssh().ssh_channel_open_session(t_.channel_), SSH_AGAIN, SSH_OK, NoChannel))
            return phase_ == Phase::Done;
        phase_ = Phase::RequestingShell;
    }

    if (phase_ == Phase::RequestingShell) {
        if (!succeeded(ssh().ssh_channel_request_shell(t_.channel_), SSH_AGAIN, SSH_OK, NoChannel))
            return phase_ == Phase::Done;
        phase_ = Phase::Greeting;
        // The greeting has its own clock, so deadline_ no longer counts from here.
        greeting_.start();
    }

    // The greeting is read and thrown away.
    QByteArray arrived;
    const bool alive = t_.readAvailable(arrived);
    // A channel that ends during the greeting is a failed opening, even if text arrived with it.
    if (!alive) {
        finish(NoChannel);
        return true;
    }
    // The reader also reports the end when its longest wait runs out, so a chassis that sends no
    // greeting is opened too, just later.
    if (greeting_.feed(arrived))
        finish(Opened);
    return phase_ == Phase::Done;
}

SshTransport::LineStep::LineStep(SshTransport& t, const QByteArray& line, int replyMs)
    : t_(t), pending_(line), replyMs_(replyMs)
{
}

// Starts one deadline for sending and reply together, then empties the channel before the line
// goes out. A failure here sets sendFailed_ because nothing of the line has been sent yet.
void SshTransport::LineStep::begin()
{
    deadline_ = QDeadlineTimer(replyMs_);
    if (!t_.channel_) {
        sendFailed_ = lost_ = done_ = true;
        return;
    }
    // What came before the line (a late greeting, a line nobody asked for, a reply that came too late)
    // is not its reply; reading it also finds a connection the chassis has closed.
    QByteArray stale;
    if (!t_.readAvailable(stale)) {
        t_.close();
        sendFailed_ = lost_ = done_ = true;
    }
}

bool SshTransport::LineStep::advance()
{
    if (done_)
        return true;
    // Closed between two calls: the exchange is lost, but sendFailed_ stays unset since part or
    // all of the line may already be out.
    if (!t_.channel_) {
        lost_ = done_ = true;
        return true;
    }
    if (!pending_.isEmpty()) {
        const int n =
            ssh().ssh_channel_write(t_.channel_, pending_.constData(), static_cast<uint32_t>(pending_.size()));
        if (n < 0) {
            t_.close();
            sendFailed_ = lost_ = done_ = true;
            return true;
        }
        // The channel may take part of the line: if 8 of 12 bytes are written, 4 stay in pending_
        // for the next call. The reply is not read until pending_ is empty.
        pending_.remove(0, n);
        if (!pending_.isEmpty()) {
            if (deadline_.hasExpired()) {
                // The chassis took no more of the line: a send that failed on a connection still up.
                t_.close();
                sendFailed_ = done_ = true;
            }
            return done_;
        }
    }
    // reply_ grows over the calls until the verdict, so a line that arrives in pieces is put
    // together here.
    const bool channelOpen = t_.readAvailable(reply_);
    const SshLineReply::Verdict verdict = SshLineReply::judge(reply_, channelOpen);
    if (!channelOpen) {
        // Ended, broken or flooded: a reply without its line end is no usable reply.
        lost_ = verdict == SshLineReply::Verdict::Lost;
        t_.close();
        done_ = true;
        return true;
    }
    // Running out of time leaves lost_ false and the session open, with any partial text still in
    // reply_. An answer that comes later is thrown away by the next line's begin().
    if (verdict != SshLineReply::Verdict::Waiting || deadline_.hasExpired())
        done_ = true;
    return done_;
}
