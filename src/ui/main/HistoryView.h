#pragma once

#include <QPlainTextEdit>
#include <QPointer>

#include <functional>

class HistoryBox;
class HistoryFindBox;
class LogFile;
class OperatorPrompt;

// The command history box (TextHistory): shows the history, scrolled to the newest line. Its
// context menu adds "Find…" (Ctrl+F) and "Save History As…".
class HistoryView : public QPlainTextEdit {
    Q_OBJECT
public:
    // The file chooser, captioned by the caller: the chosen full path, or "" when cancelled.
    using ChooseFile = std::function<QString(QWidget* parent, const QString& caption)>;

    explicit HistoryView(HistoryBox& history, QWidget* parent = nullptr);

    // What "Save History As…" needs: where to tell of a failed save, the log whose path the saved
    // text notes, and the file chooser (the application's own when left empty).
    void setSaving(OperatorPrompt& prompt, const LogFile& log, ChooseFile chooseFile = {});

    // "Find…": the find box, not modal, on `text` when given.
    void openFind();
    HistoryFindBox* findBox() const;

    // Selects the next (or previous) match of `text` after (before) the current one, around the
    // end; every match is highlighted. Returns the number of matches.
    int findMatch(const QString& text, bool backward);
    // The selected match, 1-based; 0 when none.
    int currentMatch() const { return current_; }
    int matchCount() const { return static_cast<int>(matches_.size()); }

    // "Save History As…".
    void saveAs();
    // The text as shown and a note of the log file's path, as "Save History As…" writes it.
    QByteArray savedText() const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void render();
    void collectMatches(const QString& text);
    void highlight();

    HistoryBox& history_;
    OperatorPrompt* prompt_ = nullptr;
    const LogFile* log_ = nullptr;
    ChooseFile chooseFile_;
    QPointer<HistoryFindBox> findBox_;
    QString searched_;
    QList<int> matches_;  // positions of the matches of searched_ in the shown text
    int current_ = 0;
};
