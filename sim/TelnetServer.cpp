/*
 * Accepts loopback TCP connections and gives each a session that cuts the incoming bytes into
 * command lines, runs them through the simulator core and writes the replies back. Lines wait in a
 * queue, and a busy flag holds the next command until the greeting or the current reply is
 * finished. The session is a child of its socket, so the deletion of the socket after a disconnect
 * ends the session as well.
 */
#include "TelnetServer.h"

#include "LineAssembler.h"
#include "ReplyWriter.h"
#include "SimulatorCore.h"

#include <QTcpSocket>
#include <QTimer>

namespace {

// One Telnet connection: takes its command lines one at a time, so replies keep their order
// whatever delay the faults add.
class TelnetSession : public QObject {
public:
    TelnetSession(SimulatorCore& core, QTcpSocket* socket)
        : QObject(socket), m_core(core), m_socket(socket), m_lines(true)
    {
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::readyRead, this, &TelnetSession::receive);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        const FaultInjector& faults = core.faults();
        if (!faults.telnetOpening().isEmpty()) {
            socket->write(faults.telnetOpening());
            socket->flush();
        }
        if (!core.options().greeting)
            return;
        // Commands that come before a late greeting are answered after it, as a chassis busy starting its
        // session would.
        m_busy = true;
        if (faults.greetingDelayMs() > 0)
            QTimer::singleShot(faults.greetingDelayMs(), this, &TelnetSession::greet);
        else
            greet();
    }

private:
    void greet()
    {
        for (const QByteArray& line : m_core.faults().greetingLines(m_core.networkChassis().greeting())) {
            m_socket->write(line + "\r\n");
            m_socket->flush();
        }
        m_busy = false;
        next();
    }

    void receive()
    {
        // Lines can arrive while a reply is still going out. They are queued here, and next()
        // returns at once as long as m_busy is set.
        for (const QByteArray& line : m_lines.feed(m_socket->readAll()))
            if (!line.trimmed().isEmpty())
                m_queue << line;
        next();
    }

    void next()
    {
        while (!m_busy && !m_queue.isEmpty()) {
            const QByteArray command = m_queue.takeFirst();
            const auto reply = m_core.runTextCommand("telnet", m_core.networkChassis(), command, true);
            // A command without a reply leaves m_busy clear, so the loop goes straight on to the
            // next line.
            if (!reply)
                continue;
            // Set before send(), since the callback clears it: set afterwards, it would stall the
            // queue if the callback had already run.
            m_busy = true;
            const ReplyWriter::Connection c{m_socket, [s = m_socket] { s->flush(); }, [s = m_socket] { s->abort(); }};
            ReplyWriter::send(c, m_core.faults().frame(m_core.faults().distort(*reply)), m_core.faults(),
                              [this](bool open) {
                                  m_busy = false;
                                  // When the connection has closed, the lines still queued are not
                                  // run.
                                  if (open)
                                      next();
                              });
        }
    }

    SimulatorCore& m_core;
    QTcpSocket* m_socket;
    LineAssembler m_lines;
    QList<QByteArray> m_queue;
    bool m_busy = false;
};

}  // namespace

TelnetServer::TelnetServer(SimulatorCore& core, QObject* parent) : QObject(parent), m_core(core)
{
    connect(&m_server, &QTcpServer::newConnection, this, &TelnetServer::accept);
}

bool TelnetServer::listen(int port, QString& error)
{
    // Port 0 lets the system pick a free port, which port() then reports.
    if (!m_server.listen(QHostAddress::LocalHost, quint16(port))) {
        error = m_server.errorString();
        return false;
    }
    return true;
}

void TelnetServer::accept()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection())
        new TelnetSession(m_core, socket);
}
