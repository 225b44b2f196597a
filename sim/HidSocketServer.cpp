/*
 * Simulates the USB bus on a local socket. Each connection gets a session that first reads one
 * text line, either to list the chassis on the bus or to open one by serial number. An opened
 * session then treats the stream as fixed-size reports, hands them to the report code one at a
 * time and writes the answers through the reply writer, which applies the transport faults.
 * Sessions share nothing but the core.
 */
#include "HidSocketServer.h"

#include "HidReports.h"
#include "ReplyWriter.h"
#include "SimulatorCore.h"

#include <QFile>
#include <QLocalSocket>

#include <sys/stat.h>

namespace {

constexpr int kMaxHandshakeLine = 256;

// One client of the simulated USB bus: a handshake line, then reports answered one at a time.
class HidSession : public QObject {
public:
    // The session is a child of its socket, so the deleteLater on disconnect frees both and ends
    // the session's connections.
    HidSession(SimulatorCore& core, QLocalSocket* socket) : QObject(socket), m_core(core), m_socket(socket)
    {
        connect(socket, &QLocalSocket::readyRead, this, &HidSession::receive);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A chassis that resets into its boot loader drops off the bus, and every handle on it ends;
        // the close waits for the event loop, so that the report being answered is done first.
        connect(&core, &SimulatorCore::usbChassisLeftBus, this, [this](Chassis* chassis) {
            if (chassis == m_chassis)
                QMetaObject::invokeMethod(m_socket, &QLocalSocket::abort, Qt::QueuedConnection);
        });
    }

private:
    void receive()
    {
        m_buffer += m_socket->readAll();
        // Handshake and reports share one buffer: reports that arrive together with the OPEN line
        // stay in it and are answered right after the handshake.
        if (!m_chassis && !handshake())
            return;
        next();
    }

    // Returns true once the connection is in report mode.
    bool handshake()
    {
        const int end = m_buffer.indexOf('\n');
        if (end < 0) {
            // The limit applies only while no line end has arrived, and keeps a client that never
            // sends one from growing the buffer.
            if (m_buffer.size() > kMaxHandshakeLine)
                m_socket->disconnectFromServer();
            return false;
        }
        const QByteArray line = m_buffer.left(end).trimmed();
        m_buffer.remove(0, end + 1);
        if (line == "LIST") {
            QByteArray list;
            for (const QString& sn : m_core.usbSerials())
                if (onBus(sn))
                    list += sn.toLatin1() + '\n';
            // A line with a single dot ends the list, so an empty bus still gives a complete
            // answer.
            m_socket->write(list + ".\n");
            m_socket->flush();
            m_socket->disconnectFromServer();
            return false;
        }
        if (line.startsWith("OPEN ")) {
            const QString serial = QString::fromLatin1(line.mid(5).trimmed());
            m_chassis = onBus(serial) ? m_core.usbChassis(serial) : nullptr;
            if (m_chassis) {
                m_socket->write("OK\n");
                m_socket->flush();
                return true;
            }
            m_socket->write("NOTFOUND\n");
        } else {
            m_socket->write("ERROR\n");
        }
        m_socket->flush();
        m_socket->disconnectFromServer();
        return false;
    }

    bool onBus(const QString& serial)
    {
        QMutexLocker locker(&m_core.lock());
        Chassis* chassis = m_core.usbChassis(serial);
        return chassis && chassis->bootLoader().onBus();
    }

    void next()
    {
        // Bytes short of a full report wait for more: of 100 bytes, 65 are answered and 35 stay.
        // While a reply is under way, further requests wait in the buffer too.
        while (!m_busy && m_buffer.size() >= HidReports::kReportSize) {
            const QByteArray request = m_buffer.left(HidReports::kReportSize);
            m_buffer.remove(0, HidReports::kReportSize);
            const QList<QByteArray> reports = HidReports::answer(m_core, *m_chassis, request);
            if (reports.isEmpty())
                continue;
            // Set before sending because the callback clears it; set afterwards, it could undo a
            // callback that had already run and stall the session.
            m_busy = true;
            const ReplyWriter::Connection c{m_socket, [s = m_socket] { s->flush(); }, [s = m_socket] { s->abort(); }};
            ReplyWriter::send(c, reports.join(), m_core.faults(), [this](bool open) {
                m_busy = false;
                // The callback resumes the loop for requests that queued up meanwhile. Once the
                // connection is closed they are left unanswered.
                if (open)
                    next();
            });
        }
    }

    SimulatorCore& m_core;
    QLocalSocket* m_socket;
    Chassis* m_chassis = nullptr;
    QByteArray m_buffer;
    bool m_busy = false;
};

}  // namespace

HidSocketServer::HidSocketServer(SimulatorCore& core, QObject* parent) : QObject(parent), m_core(core)
{
    connect(&m_server, &QLocalServer::newConnection, this, &HidSocketServer::accept);
}

bool HidSocketServer::listen(const QString& path, QString& error)
{
    // A socket left behind by an earlier run is replaced; any other file at the path is kept.
    struct stat st {};
    // lstat does not follow links, so a symbolic link at the path is refused even if it points to
    // a socket. A failing call, as when nothing is there, goes straight on to listening.
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            error = QStringLiteral("not a socket: ") + path;
            return false;
        }
        QLocalServer::removeServer(path);
    }
    // Must come before listen, which applies the options when it creates the socket; this one
    // limits access to the user running the simulator.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(path)) {
        error = m_server.errorString();
        return false;
    }
    return true;
}

void HidSocketServer::accept()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection())
        new HidSession(m_core, socket);
}
