/*
 * Shows the command history as read-only text, searches it and saves it. render() reloads the
 * whole text whenever the HistoryBox changes and scrolls to the end. searched_, matches_ and
 * current_ form the search state: collectMatches() fills in the positions, findMatch() steps
 * through them and highlight() paints them, so the positions must be collected again whenever the
 * text is replaced. Saving becomes possible once setSaving() has been called.
 */
#include "ui/main/HistoryView.h"

#include "base/AtomicFile.h"
#include "base/LogFile.h"
#include "base/OperatorPrompt.h"
#include "engine/HistoryBox.h"
#include "ui/files/BrowseForm.h"
#include "ui/main/HistoryFindBox.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QShortcut>

namespace {
const QColor MatchColor{255, 235, 120};
const QColor CurrentMatchColor{255, 160, 60};
}

HistoryView::HistoryView(HistoryBox& history, QWidget* parent) : QPlainTextEdit(parent), history_(history)
{
    setObjectName(QStringLiteral("TextHistory"));
    setAccessibleName(tr("Command history"));
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* findKey = new QShortcut(QKeySequence::Find, this);
    findKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(findKey, &QShortcut::activated, this, &HistoryView::openFind);
    connect(&history_, &HistoryBox::changed, this, &HistoryView::render);
    render();
}

void HistoryView::setSaving(OperatorPrompt& prompt, const LogFile& log, ChooseFile chooseFile)
{
    // Only the addresses are kept, so the prompt and the log must outlive this view's use of them.
    prompt_ = &prompt;
    log_ = &log;
    chooseFile_ = std::move(chooseFile);
    if (!chooseFile_) {
        chooseFile_ = [&prompt](QWidget* parent, const QString& caption) {
            return BrowseForm::choose(prompt, parent, caption);
        };
    }
}

void HistoryView::render()
{
    QString shown = history_.text();
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(shown);
    moveCursor(QTextCursor::End);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    // New lines may hold new matches; the selection starts again from the end.
    if (!searched_.isEmpty()) {
        collectMatches(searched_);
        // With 0 here highlight() colours the matches but leaves the cursor alone, so the view
        // stays at the newest line.
        current_ = 0;
        highlight();
    }
}

void HistoryView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu(event->pos());
    menu->setObjectName(QStringLiteral("HistoryContextMenu"));
    menu->addSeparator();
    QAction* find = menu->addAction(QStringLiteral("Find\u2026"), this, &HistoryView::openFind);
    find->setObjectName(QStringLiteral("ActionFind"));
    find->setShortcut(QKeySequence::Find);
    QAction* save = menu->addAction(QStringLiteral("Save History As\u2026"), this, &HistoryView::saveAs);
    save->setObjectName(QStringLiteral("ActionSaveHistory"));
    save->setEnabled(static_cast<bool>(chooseFile_));
    // The menu belongs to the caller, and popup() returns while it is still open, so it has to
    // delete itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void HistoryView::openFind()
{
    if (!findBox_)
        findBox_ = new HistoryFindBox(*this);
    // A selection is what the operator most likely looks for.
    const QString selected = textCursor().selectedText();
    // selectedText() gives line breaks as paragraph separators; a selection over several lines is
    // ignored and the box keeps its earlier text.
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
        findBox_->textBox()->setText(selected);
    findBox_->show();
    findBox_->raise();
    findBox_->activateWindow();
    findBox_->textBox()->setFocus();
    findBox_->textBox()->selectAll();
}

void HistoryView::collectMatches(const QString& text)
{
    matches_.clear();
    const QString shown = toPlainText();
    // Matches do not overlap: "aa" in "aaaa" is found at 0 and 2. The empty-text test also ends
    // the loop, which would otherwise stay at position 0 for ever.
    for (qsizetype at = shown.indexOf(text, 0, Qt::CaseInsensitive); at >= 0 && !text.isEmpty();
         at = shown.indexOf(text, at + text.size(), Qt::CaseInsensitive))
        matches_.append(static_cast<int>(at));
}

int HistoryView::findMatch(const QString& text, bool backward)
{
    if (text != searched_) {
        searched_ = text;
        collectMatches(text);
        current_ = 0;
    }
    if (matches_.isEmpty()) {
        current_ = 0;
    } else if (current_ == 0) {
        // The first search from the newest line (the box is scrolled to the end): backward finds
        // the last match, forward the first.
        current_ = backward ? matchCount() : 1;
    } else {
        // With three matches, forward goes 1, 2, 3, 1 and backward from 1 goes to 3.
        current_ =
            backward ? (current_ == 1 ? matchCount() : current_ - 1) : (current_ == matchCount() ? 1 : current_ + 1);
    }
    highlight();
    return matchCount();
}

void HistoryView::highlight()
{
    QList<QTextEdit::ExtraSelection> marks;
    for (int i = 0; i < matchCount(); ++i) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(document());
        mark.cursor.setPosition(matches_[i]);
        mark.cursor.setPosition(matches_[i] + static_cast<int>(searched_.size()), QTextCursor::KeepAnchor);
        mark.format.setBackground(i + 1 == current_ ? CurrentMatchColor : MatchColor);
        marks.append(mark);
    }
    setExtraSelections(marks);
    // There is one mark per match, in the same order, so the 1-based current_ less one is a valid
    // index here.
    if (current_ > 0) {
        QTextCursor cursor = marks[current_ - 1].cursor;
        setTextCursor(cursor);
        ensureCursorVisible();
    }
}

QByteArray HistoryView::savedText() const
{
    QString text = toPlainText();
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    // The leading line break sets the note apart: "abc" is saved as "abc", a blank line and then
    // the note.
    text +=
        QStringLiteral("\nThe full log of this session is in ") + (log_ ? log_->path() : QString()) + QLatin1Char('\n');
    return text.toUtf8();
}

void HistoryView::saveAs()
{
    if (!chooseFile_)
        return;
    const QString path = chooseFile_(this, QStringLiteral("Save History As"));
    // An empty path means the chooser was cancelled, so nothing is written.
    if (path.isEmpty())
        return;
    QString error;
    if (!WriteFileAtomically(path, savedText(), &error) && prompt_)
        prompt_->ask(QStringLiteral("The history could not be saved to ") + path + QStringLiteral(": ") + error,
                     PromptIcon::Exclamation, PromptButtons::Ok, QStringLiteral("Save History As"));
}

HistoryFindBox* HistoryView::findBox() const
{
    // Defined here because converting the QPointer needs the complete HistoryFindBox type, which
    // the header only declares.
    return findBox_;
}
