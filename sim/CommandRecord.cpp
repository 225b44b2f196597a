#include "CommandRecord.h"

bool CommandRecord::open(const QString& path, QString& error)
{
    m_file.setFileName(path);
    // The record may hold device passwords as sent: readable by the owner only.
    if (!m_file.open(QIODevice::Append | QIODevice::Unbuffered, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        error = m_file.errorString();
        return false;
    }
    return true;
}

void CommandRecord::add(const char* transport, const QByteArray& command)
{
    if (!m_file.isOpen())
        return;
    QByteArray line = transport;
    line += '\t';
    // One command per line whatever it holds.
    for (char c : command)
        line += (c == '\n' || c == '\r') ? ' ' : c;
    line += '\n';
    m_file.write(line);
    m_file.flush();
}
