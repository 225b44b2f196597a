/*
 * Serves the simulated network chassis over SSH on the loopback address, as a shell or for an exec
 * request. listen() prepares the host key and the socket and starts one accept thread. Each
 * accepted connection gets a thread of its own, which goes through key exchange, log-in, channel
 * and request before command lines pass through the simulator core and the fault settings. The
 * sessions share the core under its lock and the set of open sockets under a separate mutex.
 * Shutdown relies on a stop flag and on shutting those sockets down.
 */
#include "SshServer.h"

#include "LineAssembler.h"
#include "SimulatorCore.h"

#include <QFile>

#include <libssh/libssh.h>
#include <libssh/server.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {

constexpr int kPollMs = 200;
constexpr int kMaxAuthAttempts = 6;

// Runs through the whole of a without stopping at the first difference. The lengths go into diff
// first, so a prefix does not match: "ab" against "abc" starts with 2 ^ 3 = 1 and stays nonzero.
bool sameSecret(const QByteArray& a, const QByteArray& b)
{
    unsigned diff = unsigned(a.size() ^ b.size());
    for (int i = 0; i < a.size(); ++i)
        diff |= unsigned(quint8(a[i]) ^ quint8(i < b.size() ? b[i] : 0));
    return diff == 0;
}

// Writes a new ed25519 private key to path, readable by the owner only; fails when the file exists.
bool createHostKey(const QString& path, QString& error)
{
    ssh_key key = nullptr;
    if (ssh_pki_generate(SSH_KEYTYPE_ED25519, 0, &key) != SSH_OK) {
        error = QStringLiteral("cannot generate a host key");
        return false;
    }
    char* text = nullptr;
    const int rc = ssh_pki_export_privkey_base64(key, nullptr, nullptr, nullptr, &text);
    ssh_key_free(key);
    if (rc != SSH_OK) {
        error = QStringLiteral("cannot export the host key");
        return false;
    }
    const QByteArray bytes(text);
    ssh_string_free_char(text);
    // O_EXCL makes open fail when the file has appeared since the caller looked, so an existing
    // key is not overwritten.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = QStringLiteral("cannot create ") + path;
        return false;
    }
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(fd);
    if (!ok)
        error = QStringLiteral("cannot write ") + path;
    return ok;
}

}  // namespace

SshServer::SshServer(SimulatorCore& core) : m_core(core) {}

SshServer::~SshServer()
{
    // The order counts. The flag ends the accept loop, and joining that thread first means no
    // session can be added while the sockets are shut down and the session threads joined. The
    // listening socket and m_bind go last because the accept loop uses both.
    m_stop = true;
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    {
        // Blocked reads in the sessions return once their sockets are shut down.
        std::lock_guard<std::mutex> guard(m_sessionsMutex);
        for (int fd : m_sessionFds)
            ::shutdown(fd, SHUT_RDWR);
    }
    // Joined outside the mutex, because a session takes it to remove its descriptor and would
    // otherwise wait forever.
    for (std::thread& t : m_sessionThreads)
        if (t.joinable())
            t.join();
    if (m_listenFd >= 0)
        ::close(m_listenFd);
    if (m_bind)
        ssh_bind_free(m_bind);
}

bool SshServer::loadHostKey(QString& error)
{
    const QString path = m_core.options().sshHostKey;
    ssh_key key = nullptr;
    // Without a file the key lives only as long as the server, so a client that remembers host
    // keys sees a new one on each start.
    if (path.isEmpty()) {
        if (ssh_pki_generate(SSH_KEYTYPE_ED25519, 0, &key) != SSH_OK) {
            error = QStringLiteral("cannot generate a host key");
            return false;
        }
    } else {
        if (!QFile::exists(path) && !createHostKey(path, error))
            return false;
        if (ssh_pki_import_privkey_file(QFile::encodeName(path).constData(), nullptr, nullptr, nullptr, &key)
            != SSH_OK) {
            error = QStringLiteral("cannot read the host key ") + path;
            return false;
        }
    }
    // On success m_bind owns the key and ssh_bind_free releases it; only a refused key is freed
    // here.
    const int rc = ssh_bind_options_set(m_bind, SSH_BIND_OPTIONS_IMPORT_KEY, key);
    if (rc != SSH_OK) {
        ssh_key_free(key);
        error = QStringLiteral("cannot use the host key");
        return false;
    }
    return true;
}

// What has been opened stays in the members on failure and is released by the destructor. m_bind
// carries the host key for the handshakes, while the listening socket is a plain one made here.
bool SshServer::listen(int port, QString& error)
{
    m_bind = ssh_bind_new();
    if (!m_bind || !loadHostKey(error))
        return false;
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // A failed socket() surfaces here, as bind refuses descriptor -1. getsockname overwrites
    // address with the bound one, so for port 0 m_port gets the port the system picked.
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_listenFd, 16) != 0
        || ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        error = QStringLiteral("cannot listen on SSH port ") + QString::number(port);
        return false;
    }
    m_port = ntohs(address.sin_port);
    // Started last, since the thread reads m_bind and m_listenFd without a lock.
    m_acceptThread = std::thread([this] { acceptLoop(); });
    return true;
}

void SshServer::acceptLoop()
{
    while (!m_stop) {
        pollfd p{m_listenFd, POLLIN, 0};
        if (::poll(&p, 1, kPollMs) <= 0)
            continue;
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // Replies are short lines a client waits for: sent at once, not held for an acknowledgement.
        const int noDelay = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
        ssh_session session = ssh_new();
        if (ssh_bind_accept_fd(m_bind, session, fd) != SSH_OK) {
            ssh_free(session);
            ::close(fd);
            continue;
        }
        // The descriptor is entered before the thread exists, so the session's own erase can't
        // come first and leave a stale number behind.
        std::lock_guard<std::mutex> guard(m_sessionsMutex);
        m_sessionFds.insert(fd);
        m_sessionThreads.emplace_back([this, session, fd] { serve(session, fd); });
    }
}

// Each stage is tried only if the one before it succeeded, and every path falls through to the
// clean-up at the end, where the session is freed.
void SshServer::serve(ssh_session session, int fd)
{
    ssh_channel channel = nullptr;
    if (ssh_handle_key_exchange(session) == SSH_OK && authenticate(session) && (channel = openChannel(session))) {
        QByteArray exec;
        bool isExec = false;
        if (waitForShellOrExec(session, exec, isExec)) {
            bool open = true;
            LineAssembler lines;
            if (isExec) {
                // The added newline completes the last line of the command, so the assembler hands
                // it out like a typed one.
                for (const QByteArray& line : lines.feed(exec + '\n'))
                    if (open && !line.trimmed().isEmpty())
                        open = answer(session, channel, line);
            } else if (m_core.options().greeting) {
                // Lines the client sends meanwhile wait in the channel and are answered after the greeting.
                sleepUnlessStopping(m_core.faults().greetingDelayMs());
                QList<QByteArray> greeting;
                {
                    QMutexLocker locker(&m_core.lock());
                    greeting = m_core.faults().greetingLines(m_core.networkChassis().greeting());
                }
                for (const QByteArray& line : greeting)
                    open = open && write(channel, line + "\r\n");
            }
            char buffer[4096];
            while (open && !m_stop && ssh_channel_is_open(channel) && !ssh_channel_is_eof(channel)) {
                // The timeout brings an idle session back to the test of m_stop.
                const int n = ssh_channel_read_timeout(channel, buffer, sizeof buffer, 0, kPollMs);
                if (n < 0)
                    break;
                for (const QByteArray& line : lines.feed(QByteArray(buffer, n)))
                    if (open && !line.trimmed().isEmpty())
                        open = answer(session, channel, line);
            }
            // A normal end sends the exit status, then end of file, then the close, as nothing may
            // follow the close. After a fault or a failed write open is false and the channel is
            // left alone.
            if (open && ssh_channel_is_open(channel)) {
                ssh_channel_request_send_exit_status(channel, 0);
                ssh_channel_send_eof(channel);
                ssh_channel_close(channel);
            }
        }
    }
    {
        std::lock_guard<std::mutex> guard(m_sessionsMutex);
        m_sessionFds.erase(fd);
    }
    // ssh_disconnect frees the session's channels: the channel is not freed on its own, since a fault
    // in answer() may have disconnected the session (and freed the channel) already.
    ssh_disconnect(session);
    ssh_free(session);
}

bool SshServer::authenticate(ssh_session session)
{
    const QByteArray user = m_core.options().sshUser.toLatin1();
    const QByteArray password = m_core.options().sshPassword.toLatin1();
    // The limit is twice the constant, so 12 counted requests. Each log-in request counts whatever
    // its method: a client that first probes with "none" and then sends a password has used two.
    for (int attempts = 0; attempts < kMaxAuthAttempts * 2;) {
        ssh_message message = ssh_message_get(session);
        if (!message)
            return false;
        bool accepted = false;
        if (ssh_message_type(message) == SSH_REQUEST_AUTH && ssh_message_subtype(message) == SSH_AUTH_METHOD_PASSWORD) {
            ++attempts;
            const char* u = ssh_message_auth_user(message);
            // The message API is the one that serves a password log-in on a blocking thread.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
            const char* p = ssh_message_auth_password(message);
#pragma GCC diagnostic pop
            accepted = u && p && sameSecret(QByteArray(u), user) && sameSecret(QByteArray(p), password);
        } else if (ssh_message_type(message) == SSH_REQUEST_AUTH) {
            ++attempts;
        }
        if (accepted) {
            ssh_message_auth_reply_success(message, 0);
            ssh_message_free(message);
            return true;
        }
        ssh_message_auth_set_methods(message, SSH_AUTH_METHOD_PASSWORD);
        ssh_message_reply_default(message);
        ssh_message_free(message);
    }
    return false;
}

ssh_channel SshServer::openChannel(ssh_session session)
{
    for (;;) {
        ssh_message message = ssh_message_get(session);
        if (!message)
            return nullptr;
        if (ssh_message_type(message) == SSH_REQUEST_CHANNEL_OPEN
            && ssh_message_subtype(message) == SSH_CHANNEL_SESSION) {
            ssh_channel channel = ssh_message_channel_request_open_reply_accept(message);
            ssh_message_free(message);
            return channel;
        }
        ssh_message_reply_default(message);
        ssh_message_free(message);
    }
}

bool SshServer::waitForShellOrExec(ssh_session session, QByteArray& exec, bool& isExec)
{
    for (;;) {
        ssh_message message = ssh_message_get(session);
        if (!message)
            return false;
        const int type = ssh_message_type(message);
        const int subtype = ssh_message_subtype(message);
        if (type == SSH_REQUEST_CHANNEL
            && (subtype == SSH_CHANNEL_REQUEST_SHELL || subtype == SSH_CHANNEL_REQUEST_EXEC)) {
            isExec = subtype == SSH_CHANNEL_REQUEST_EXEC;
            if (isExec)
                exec = QByteArray(ssh_message_channel_request_command(message));
            ssh_message_channel_request_reply_success(message);
            ssh_message_free(message);
            return true;
        }
        // Clients commonly ask for a terminal or send environment variables before the shell. They
        // are told yes so that they go on, but the values are not used.
        if (type == SSH_REQUEST_CHANNEL && (subtype == SSH_CHANNEL_REQUEST_PTY || subtype == SSH_CHANNEL_REQUEST_ENV))
            ssh_message_channel_request_reply_success(message);
        else
            ssh_message_reply_default(message);
        ssh_message_free(message);
    }
}

// Returns whether the session can carry on. A command the chassis leaves unanswered still gives
// true, so the next line is read.
bool SshServer::answer(ssh_session session, ssh_channel channel, const QByteArray& command)
{
    const FaultInjector& faults = m_core.faults();
    QByteArray bytes;
    {
        const auto reply = m_core.runTextCommand("ssh", m_core.networkChassis(), command, false);
        if (!reply)
            return true;  // silent
        // The reply is shaped under the lock and kept in bytes, so the delay and the writes below
        // do not hold up other transports.
        QMutexLocker locker(&m_core.lock());
        bytes = faults.frame(faults.distort(*reply));
    }
    sleepUnlessStopping(faults.delayMs());
    // The faults are tested in this order, so a reset hides the half reply, and the half reply
    // hides the bytewise one.
    if (faults.resetBeforeReply()) {
        ssh_disconnect(session);
        return false;
    }
    if (faults.dropMidReply()) {
        // Half is rounded down but is at least one byte: a reply of 7 bytes sends 3, and one of 1
        // byte sends 1.
        write(channel, bytes.left(qMax(1, int(bytes.size() / 2))));
        ssh_disconnect(session);
        return false;
    }
    if (faults.oneByteChunks()) {
        for (char c : bytes) {
            if (!write(channel, QByteArray(1, c)))
                return false;
            sleepUnlessStopping(2);
        }
        return true;
    }
    return write(channel, bytes);
}

bool SshServer::write(ssh_channel channel, const QByteArray& bytes)
{
    qsizetype sent = 0;
    // ssh_channel_write may take fewer bytes than offered, so the loop goes on from sent. Empty
    // bytes succeed without a call.
    while (sent < bytes.size()) {
        const int n = ssh_channel_write(channel, bytes.constData() + sent, uint32_t(bytes.size() - sent));
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

void SshServer::sleepUnlessStopping(int ms) const
{
    // Sleeps in slices of at most 50 ms, so that a long delay does not hold up shutdown: 120 ms
    // becomes 50, 50 and 20. Zero or less returns at once.
    for (int left = ms; left > 0 && !m_stop; left -= 50)
        std::this_thread::sleep_for(std::chrono::milliseconds(qMin(left, 50)));
}
