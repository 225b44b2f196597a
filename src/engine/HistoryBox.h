#pragma once

#include <QObject>
#include <QString>

class LogFile;

// The command history shown on the main window: CR LF separated lines, the
// newest last, trimmed to the last 202 lines; every line is copied to the log.
class HistoryBox : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxLinesBeforeTrim = 201;

    explicit HistoryBox(LogFile& log, QObject* parent = nullptr);

    const QString& text() const { return text_; }
    int caretPosition() const { return caret_; }

    void HistoryBoxUpdate(const QString& line);
    void clear();

signals:
    void changed();

private:
    LogFile& log_;
    QString text_;
    int caret_ = 0;
};
