#pragma once

#include <QDialog>

class HistoryView;
class QLabel;
class QLineEdit;

// The history box's "Find": a text, "Next" and "Previous", and how many matches there are.
class HistoryFindBox : public QDialog {
    Q_OBJECT
public:
    explicit HistoryFindBox(HistoryView& history);

    QLineEdit* textBox() const { return text_; }

    void findNext() { find(false); }
    void findPrevious() { find(true); }

private:
    void find(bool backward);

    HistoryView& history_;
    QLineEdit* text_;
    QLabel* count_;
};
