/*
 * Moves the step table between two states: an editor open over one cell, or a whole row selected
 * with no editor, which rowSelection_ records. openEditor leads to the first and clears the flag;
 * a click on a step number, Delete and Insert lead to the second. The delegate reports the
 * editor's keys as a Move, and carryOut applies it by growing the table first and then opening the
 * next cell or leaving the table. Step rows count from 1 and model rows from 0, so one is added or
 * taken off wherever the two meet.
 */
#include "ui/sequences/SequenceTableView.h"

#include "model/sequences/SequenceTable.h"
#include "ui/sequences/SequenceCellDelegate.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

using namespace SequenceEditorMoves;

SequenceTableView::SequenceTableView(SequenceTable& table, QWidget* parent)
    : QTableView(parent), table_(table), delegate_(new SequenceCellDelegate(this))
{
    setObjectName(QStringLiteral("StepTable"));
    setAccessibleName(QStringLiteral("Sequence steps"));
    setModel(&table_);
    setItemDelegate(delegate_);
    // Editors open by the rules below (a click, the keyboard, the focus), not by Qt's triggers.
    setEditTriggers(NoEditTriggers);
    // With this off, Tab in the view itself moves the focus on instead of walking through the
    // cells.
    setTabKeyNavigation(false);
    setSelectionMode(SingleSelection);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(RowHeightPx);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    connect(delegate_, &SequenceCellDelegate::moveRequested, this, &SequenceTableView::carryOut);
    connect(delegate_, &SequenceCellDelegate::characterTyped, this,
            [this](int stepRow) { growOnTyping(table_, stepRow); });
    // Passed on as the view's own signal, so a listener gets requests from the editor and from a
    // double-click on the table in one place.
    connect(delegate_, &SequenceCellDelegate::stepRunRequested, this, &SequenceTableView::stepRunRequested);
}

// Closed while the view is whole: an editor losing the focus as the widgets go would store into a view half gone.
SequenceTableView::~SequenceTableView()
{
    hideEditors();
}

QSize SequenceTableView::sizeHint() const
{
    // Thirteen rows of 21 pixels make 273, to which the header and both frame edges are added.
    const int height = horizontalHeader()->sizeHint().height() + VisibleRows * RowHeightPx + 2 * frameWidth();
    return {QTableView::sizeHint().width(), height};
}

void SequenceTableView::setMode(ControlMode mode)
{
    delegate_->setMode(mode);
}

void SequenceTableView::openEditor(Cell cell, Selection selection)
{
    // The gate is asked last and with false, so a refusal here is silent; keyPressEvent has
    // already asked with true where the operator should be told.
    if (!isVisible() || cell.stepRow < 1 || cell.stepRow > table_.stepCount() || !editingAllowed(false))
        return;
    rowSelection_ = false;
    const QModelIndex target = table_.index(cell.stepRow - 1, cell.column);
    // Asked again for the cell it is already on, the editor stays as it is, with its text and
    // caret untouched.
    if (delegate_->openEditor() && currentIndex() == target)
        return;
    // The old editor stores its text before the current cell changes.
    hideEditors();
    setCurrentIndex(target);
    scrollTo(target);
    edit(target);
    // After the view's own opening, which selects the whole text.
    delegate_->showText(selection);
}

void SequenceTableView::hideEditors()
{
    QWidget* editor = delegate_->openEditor();
    if (!editor)
        return;
    // The text is stored while the editor still exists. NoHint then closes it without Qt opening a
    // neighbouring cell.
    commitData(editor);
    delegate_->releaseOpenEditor();
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void SequenceTableView::carryOut(const Move& move)
{
    // The row must exist before openEditor runs: in a table of five rows a move to row 6 would
    // otherwise fail the range check and be dropped.
    if (move.appendRow)
        table_.appendEmptyRow();
    if (move.outcome == Outcome::LeaveTable) {
        hideEditors();
        // Tab leaves from the unit list, Shift+Tab from the command column.
        focusNextPrevChild(move.to.column == SequenceTable::UnitColumn);
        return;
    }
    openEditor(move.to, move.selection);
}

void SequenceTableView::selectRow(int stepRow)
{
    const QModelIndex step = table_.index(stepRow - 1, SequenceTable::StepColumn);
    // NoUpdate moves the current cell without touching the selection. The range from step number
    // to command is then set through the selection model, because the view's single-selection mode
    // would allow just one cell.
    selectionModel()->setCurrentIndex(step, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(step, table_.index(stepRow - 1, SequenceTable::CommandColumn)),
                             QItemSelectionModel::ClearAndSelect);
}

void SequenceTableView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    if (!at.isValid()) {
        QTableView::mousePressEvent(event);
        return;
    }
    if (at.column() == SequenceTable::StepColumn) {
        // A click on the step number selects the row for Delete and Insert, with no editor.
        hideEditors();
        // With the mouse as the reason, focusInEvent opens no editor over the row being selected.
        setFocus(Qt::MouseFocusReason);
        selectRow(at.row() + 1);
        rowSelection_ = true;
        return;
    }
    QTableView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        openEditor({at.row() + 1, at.column()});
}

void SequenceTableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid() && event->button() == Qt::LeftButton) {
        emit stepRunRequested(at.row() + 1);
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void SequenceTableView::keyPressEvent(QKeyEvent* event)
{
    const int row = currentIndex().isValid() ? currentIndex().row() + 1 : 1;
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Insert:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        // Asked once for all the editing keys, with the reason shown to the operator; a refused
        // key goes no further, not even to the base class.
        if (!editingAllowed(true))
            return;
        break;
    default: break;
    }
    switch (event->key()) {
    case Qt::Key_Delete: {
        const int current = deleteRow(table_, row);
        setFocus();
        selectRow(current);
        rowSelection_ = true;
        return;
    }
    case Qt::Key_Insert:
        insertRow(table_, row);
        selectRow(row);
        rowSelection_ = true;
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (rowSelection_) {
            // The selection stops at the ends: in a table of five rows, Up on row 1 stays on 1 and
            // Down on row 5 stays on 5.
            selectRow(std::clamp(row + (event->key() == Qt::Key_Up ? -1 : 1), 1, table_.stepCount()));
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // The step number has no editor, so from that column the command opens instead.
    case Qt::Key_F2: openEditor({row, std::max(currentIndex().column(), int(SequenceTable::CommandColumn))}); return;
    default: break;
    }
    QTableView::keyPressEvent(event);
}

void SequenceTableView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // Arriving by the keyboard, the table opens its editor on the current cell.
    const Qt::FocusReason reason = event->reason();
    // A selected row stays selected when the focus returns, and a focus gained by a click or by
    // the window becoming active opens nothing.
    if (rowSelection_ || (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason))
        return;
    const QModelIndex current = currentIndex();
    const int row = current.isValid() ? current.row() + 1 : 1;
    const int column = current.isValid() ? std::max(current.column(), int(SequenceTable::CommandColumn))
                                         : int(SequenceTable::CommandColumn);
    openEditor({row, column});
}

// A sideways move leaves the editor open. The scrollTo in openEditor comes after the old editor is
// closed and before the new one opens, so it does not close the one being opened.
void SequenceTableView::scrollContentsBy(int dx, int dy)
{
    // The editor stays over its cell only while the table stands still.
    if (dy != 0 && delegate_->openEditor())
        hideEditors();
    QTableView::scrollContentsBy(dx, dy);
}

int SequenceTableView::firstVisibleStepRow() const
{
    // Counts on Qt's scrolling by whole rows, where the bar's value is the model row at the top:
    // value 0 means step row 1.
    return verticalScrollBar()->value() + 1;
}

void SequenceTableView::showFromStepRow(int stepRow)
{
    verticalScrollBar()->setValue(stepRow - 1);
}

void SequenceTableView::highlightRunRow(int stepRow, bool forwardPass)
{
    if (stepRow < 1 || stepRow > table_.stepCount())
        return;
    // Only the highlight: an editor the operator has open during the run stays where it is.
    selectionModel()->select(QItemSelection(table_.index(stepRow - 1, SequenceTable::StepColumn),
                                            table_.index(stepRow - 1, SequenceTable::CommandColumn)),
                             QItemSelectionModel::ClearAndSelect);
    if (!forwardPass)
        return;
    // Page along by almost a screen at a time, rather than scrolling every step.
    const int first = firstVisibleStepRow();
    // With 40 steps and row 1 on top, row 13 still fits; row 14 gives 13 > 12 and moves the top to
    // 1 + min(11, 26) = 12, leaving two rows of context above it. A row below 13 brings the table
    // back to its top.
    if (stepRow - first > VisibleRows - 1)
        showFromStepRow(first + std::min(VisibleRows - 2, table_.stepCount() - stepRow));
    else if (stepRow < VisibleRows)
        showFromStepRow(1);
    // Catches rows that paging did not reach. With 25 steps and row 12 on top, row 25 gives
    // min(11, 0) = 0, so the page does not move and scrollTo brings the row in.
    if (stepRow < firstVisibleStepRow() || stepRow >= firstVisibleStepRow() + VisibleRows)
        scrollTo(table_.index(stepRow - 1, SequenceTable::StepColumn));
}
