#pragma once

#include <QList>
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

    const QString& text() const;
    int caretPosition() const { return caret_; }
    // How many lines were written since the box was made, and the last of them: what an exchange
    // wrote, whether or not the trim has left it at the end of the text.
    quint64 updateCount() const { return updates_; }
    const QString& lastLine() const { return lastLine_; }

    void HistoryBoxUpdate(const QString& line);
    void clear();

signals:
    void changed();

private:
    // The rules as they act on the whole text; used while a line holds a CR or LF of its own.
    void updateText(const QString& line);
    // The same rules on the text kept as its lines: a full box costs a line, not the whole text.
    void updateLines(const QString& line);
    // Takes the lines of `text_` when every one is free of CR and LF; false when one is not.
    bool takeLinesOfText();
    qsizetype textSize() const;

    LogFile& log_;
    // While `byLines_`, `lines_` joined by CR LF is the text and `text_` a copy made on demand.
    QList<QString> lines_{QString()};
    bool byLines_ = true;
    mutable QString text_;
    mutable bool textStale_ = false;
    int caret_ = 0;
    quint64 updates_ = 0;
    QString lastLine_;
};
