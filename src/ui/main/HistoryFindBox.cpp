/*
 * Builds the find dialog of the history box and reports the result of each search. The Next and
 * Previous buttons and their shortcuts all end in find(), which leaves the searching, the
 * highlighting and the place among the matches to HistoryView and only writes the count label. The
 * dialog keeps no search state beyond the text in its field.
 */
#include "ui/main/HistoryFindBox.h"

#include "ui/main/HistoryView.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

// The history view is the parent, so the box is deleted with it and does not outlive the reference
// it holds.
HistoryFindBox::HistoryFindBox(HistoryView& history) : QDialog(&history), history_(history)
{
    setObjectName(QStringLiteral("HistoryFindBox"));
    setWindowTitle(QStringLiteral("Find"));
    setModal(false);

    auto* label = new QLabel(QStringLiteral("Find:"), this);
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("FindText"));
    text_->setAccessibleName(QStringLiteral("Text to find in the history"));
    label->setBuddy(text_);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("LabelFindMatches"));

    auto* next = new QPushButton(QStringLiteral("Next"), this);
    next->setObjectName(QStringLiteral("CommandFindNext"));
    // Enter in the text field presses the default button, so it searches forward.
    next->setDefault(true);
    auto* previous = new QPushButton(QStringLiteral("Previous"), this);
    previous->setObjectName(QStringLiteral("CommandFindPrevious"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("CommandFindClose"));
    connect(next, &QPushButton::clicked, this, &HistoryFindBox::findNext);
    connect(previous, &QPushButton::clicked, this, &HistoryFindBox::findPrevious);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* nextKey = new QShortcut(QKeySequence::FindNext, this);
    connect(nextKey, &QShortcut::activated, this, &HistoryFindBox::findNext);
    auto* previousKey = new QShortcut(QKeySequence::FindPrevious, this);
    connect(previousKey, &QShortcut::activated, this, &HistoryFindBox::findPrevious);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(text_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(count_, 1);
    buttons->addWidget(previous);
    buttons->addWidget(next);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    setMinimumWidth(fontMetrics().averageCharWidth() * 50);
}

void HistoryFindBox::find(bool backward)
{
    // findMatch() runs even for empty text, since that is what clears the old highlights. It also
    // moves the current match, so currentMatch() must be read after it: with five matches, the
    // second step forward shows "2 of 5".
    const int count = history_.findMatch(text_->text(), backward);
    if (text_->text().isEmpty())
        count_->clear();
    else if (count == 0)
        count_->setText(QStringLiteral("Not found"));
    else
        count_->setText(QStringLiteral("%1 of %2").arg(history_.currentMatch()).arg(count));
}
