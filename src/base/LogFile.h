#pragma once

#include <QDateTime>
#include <QString>

// The run's log file: one line per entry, appended, begun anew at each start.
class LogFile {
public:
    void setPath(const QString& path) { path_ = path; }
    const QString& path() const { return path_; }

    // Appends `text` as one line, behind "[date time] " when `stamp` is set.
    // A log that cannot be written is ignored: logging never stops a command.
    void WriteLog(const QString& text, bool stamp) const;

    // The error report of a procedure: "Error: (Name )description", stamped.
    void writeError(const QString& procedure, const QString& description) const;

    // "[" + date and time + "] ", the prefix of stamped log and history lines.
    static QString stampPrefix(const QDateTime& when = QDateTime::currentDateTime());
    // The one date-and-time format of every stamp.
    static QString generalDate(const QDateTime& when);

private:
    QString path_;
};
