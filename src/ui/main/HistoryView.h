#pragma once

#include <QPlainTextEdit>

class HistoryBox;

// The command history box (TextHistory): shows the history, scrolled to the newest line.
class HistoryView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit HistoryView(HistoryBox& history, QWidget* parent = nullptr);

private:
    void render();
    HistoryBox& history_;
};
