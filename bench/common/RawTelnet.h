#pragma once

#include <QByteArray>
#include <QString>
#include <QTcpSocket>

// The least a Telnet client can do against the simulator: one session, a line written, a line
// read back. What the links are measured against.
struct RawTelnet {
    QTcpSocket s;
    QByteArray pending;  // what came after the last line read

    bool open(quint16 port)
    {
        s.connectToHost(QStringLiteral("127.0.0.1"), port);
        if (!s.waitForConnected(4000))
            return false;
        s.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        return readLine().contains("ready");
    }
    QByteArray readLine()
    {
        while (!pending.contains('\n') && (s.bytesAvailable() || s.waitForReadyRead(4000)))
            pending += s.readAll();
        const qsizetype end = pending.indexOf('\n');
        if (end < 0)
            return {};
        const QByteArray line = pending.left(end + 1);
        pending.remove(0, end + 1);
        return line;
    }
    // Sends `command` and reads the one reply line; true when it begins with `reply`.
    bool exchange(const QByteArray& command = ":SN?", const QByteArray& reply = "SN=")
    {
        s.write(command + "\r\n");
        return readLine().startsWith(reply);
    }
};
