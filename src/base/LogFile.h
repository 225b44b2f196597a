#pragma once

#include <QDateTime>
#include <QString>

// The run's log file: one line per entry, appended; begun anew at each start of the
// windows, kept (and rotated) across the runs of a tool that scripts call many times.
class LogFile {
public:
    LogFile() = default;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
    ~LogFile();

    void setPath(const QString& path);
    const QString& path() const { return path_; }

    // Appends `text` as one line, behind "[date time] " when `stamp` is set.
    // A log that cannot be written is ignored: logging never stops a command.
    void WriteLog(const QString& text, bool stamp) const;

    // The error report of a procedure: "Error: (Name )description", stamped.
    void writeError(const QString& procedure, const QString& description) const;

    // "[" + date and time + "] ", the prefix of stamped log and history lines.
    static QString stampPrefix(const QDateTime& when);
    // The prefix of the present second, converted to local time once per second: each
    // conversion reads the time zone anew, and the lines of a second all carry the same stamp.
    static QString stampPrefix();
    // The one date-and-time format of every stamp.
    static QString generalDate(const QDateTime& when);

    // A log kept across runs, once it holds more than `maxBytes`, moves to "PATH.1",
    // the older ones to ".2" ... and the one beyond `keep` goes. A run that cannot
    // rotate (another run rotates at the same moment) goes on with the log as it is.
    static void rotate(const QString& path, qint64 maxBytes, int keep);

private:
    // The file at `path_`, opened again when the path names another file than the one open.
    bool openCurrent() const;
    void closeFile() const;

    QString path_;
    // Kept open between lines: a script's run of many commands writes a line each.
    mutable int fd_ = -1;
    mutable quint64 device_ = 0;
    mutable quint64 inode_ = 0;
};
