#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <list>
#include <mutex>
#include <set>
#include <thread>

class SimulatorCore;
struct ssh_bind_struct;
struct ssh_session_struct;
struct ssh_channel_struct;

// The chassis' SSH service on loopback: password log-in, one session channel with a shell (a greeting
// line, then one reply line per command line) or an exec request (each line of the command answered).
// Each connection is served on a thread of its own.
class SshServer {
public:
    explicit SshServer(SimulatorCore& core);
    ~SshServer();

    bool listen(int port, QString& error);
    int port() const { return m_port; }

private:
    bool loadHostKey(QString& error);
    void acceptLoop();
    void serve(ssh_session_struct* session, int fd);
    bool authenticate(ssh_session_struct* session);
    ssh_channel_struct* openChannel(ssh_session_struct* session);
    bool waitForShellOrExec(ssh_session_struct* session, QByteArray& exec, bool& isExec);
    // Answers one command line; false when the session must end (a fault closed it).
    bool answer(ssh_session_struct* session, ssh_channel_struct* channel, const QByteArray& command);
    bool write(ssh_channel_struct* channel, const QByteArray& bytes);
    void sleepUnlessStopping(int ms) const;

    SimulatorCore& m_core;
    ssh_bind_struct* m_bind = nullptr;
    int m_listenFd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_acceptThread;
    std::mutex m_sessionsMutex;
    std::list<std::thread> m_sessionThreads;
    std::set<int> m_sessionFds;
};
