/*
 * Shows the text of a HistoryBox and replaces all of it at each change.
 */
#include "ui/main/HistoryView.h"

#include "engine/HistoryBox.h"

#include <QScrollBar>

HistoryView::HistoryView(HistoryBox& history, QWidget* parent) : QPlainTextEdit(parent), history_(history)
{
    setObjectName(QStringLiteral("TextHistory"));
    setAccessibleName(tr("Command history"));
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(&history_, &HistoryBox::changed, this, &HistoryView::render);
    render();
}

void HistoryView::render()
{
    QString shown = history_.text();
    // Changes only the local copy; the history keeps its own line ends.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(shown);
    // setPlainText goes back to the top, so the cursor and the scroll bar are moved to the end
    // again.
    moveCursor(QTextCursor::End);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}
