#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Appends one line per received command, "<transport>\t<command>", flushed at once, so that tests
// can see what crossed the wire.
class CommandRecord {
public:
    bool open(const QString& path, QString& error);
    void add(const char* transport, const QByteArray& command);

private:
    QFile m_file;
};
