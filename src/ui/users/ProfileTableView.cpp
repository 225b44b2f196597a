#include "ui/users/ProfileTableView.h"

#include "ui/common/WindowPlacement.h"
#include "ui/users/ProfileCellDelegate.h"
#include "users/profile/ProfileGridModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

using namespace ProfileEditorMoves;
using WindowPlacement::pixelsFromTwips;

ProfileTableView::ProfileTableView(ProfileGridModel& table, bool adminLoggedIn, QWidget* parent)
    : QTableView(parent), table_(table), delegate_(new ProfileCellDelegate(this)), adminLoggedIn_(adminLoggedIn)
{
    setModel(&table_);
    setItemDelegate(delegate_);
    // Editors open by the rules below (a click, the keyboard), not by Qt's triggers.
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(RowHeightPx);
    QHeaderView* header = horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    // Headers wider than their column break into two lines within the header row.
    header->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
    setHeaderSizes();
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    connect(delegate_, &ProfileCellDelegate::moveRequested, this, &ProfileTableView::carryOut);
}

namespace {
// The narrowest width in which `text` breaks at a blank into at most two lines.
int twoLineWidth(const QFontMetrics& metrics, const QString& text)
{
    int best = metrics.horizontalAdvance(text);
    for (qsizetype blank = text.indexOf(QLatin1Char(' ')); blank >= 0;
         blank = text.indexOf(QLatin1Char(' '), blank + 1))
        best = std::min(
            best,
            std::max(metrics.horizontalAdvance(text.left(blank)), metrics.horizontalAdvance(text.mid(blank + 1))));
    return best;
}
}

void ProfileTableView::setHeaderFont(const QFont& font)
{
    horizontalHeader()->setFont(font);
    setHeaderSizes();
}

void ProfileTableView::setHeaderSizes()
{
    // The columns keep their widths unless a header would not fit in two lines; the header row
    // is as high as two lines of its font need.
    QHeaderView* header = horizontalHeader();
    const QFontMetrics metrics(header->font());
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 2);
    for (int column = 0; column < ProfileColumns::Count; ++column) {
        const QString text = table_.headerData(column, Qt::Horizontal).toString();
        setColumnWidth(column,
                       std::max(pixelsFromTwips(ProfileColumns::WidthTwips[size_t(column)]),
                                twoLineWidth(metrics, text) + margins));
    }
    header->setFixedHeight(
        std::max(pixelsFromTwips(ProfileColumns::HeaderHeightTwips), 2 * metrics.lineSpacing() + margins));
}

// Closed while the view is whole: an editor losing the focus as the widgets go would store into a view half gone.
ProfileTableView::~ProfileTableView()
{
    hideEditors();
}

QSize ProfileTableView::sizeHint() const
{
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < ProfileColumns::Count; ++column)
        width += columnWidth(column);
    const int height = horizontalHeader()->height() + VisibleRows * RowHeightPx + 2 * frameWidth();
    return {width, height};
}

int ProfileTableView::columnLeft(int column) const
{
    return frameWidth() + columnViewportPosition(column);
}

Cell ProfileTableView::currentCell() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? Cell{current.row() + 1, current.column()} : Cell{1, ProfileColumns::Label};
}

void ProfileTableView::clickCell(Cell cell, Selection selection)
{
    if (cell.slot < 1 || cell.slot > table_.switchCount() || cell.column < 0 || cell.column >= ProfileColumns::Count)
        return;
    const QModelIndex target = table_.index(cell.slot - 1, cell.column);
    if (delegate_->openEditor() && currentIndex() == target)
        return;
    hideEditors();
    setCurrentIndex(target);
    scrollTo(target);
    if (table_.isEditable(cell.slot, cell.column)) {
        edit(target);
        // After the view's own opening, which selects the whole text.
        delegate_->showText(selection);
        return;
    }
    setFocus(Qt::OtherFocusReason);
    table_.clickCell(cell.slot, cell.column, adminLoggedIn_);
}

void ProfileTableView::hideEditors()
{
    QLineEdit* editor = delegate_->openEditor();
    if (!editor)
        return;
    commitData(editor);
    delegate_->releaseOpenEditor();
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void ProfileTableView::carryOut(const Move& move)
{
    if (move.outcome == Outcome::LeaveTable) {
        hideEditors();
        setFocus(Qt::OtherFocusReason);
        // Only Tab leaves from the last column; Shift+Tab leaves from the first two.
        QTableView::focusNextPrevChild(move.to.column == ProfileColumns::LastPort);
        return;
    }
    if (move.outcome == Outcome::Move)
        clickCell(move.to, move.selection);
}

void ProfileTableView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    if (!at.isValid() || event->button() != Qt::LeftButton) {
        QTableView::mousePressEvent(event);
        return;
    }
    clickCell({at.row() + 1, at.column()});
}

void ProfileTableView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_F2: clickCell(currentCell()); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // On a label cell or a clicked column Enter acts as the click; from any other cell it
        // goes on to the next label cell, as it does from the editor.
        const Cell at = currentCell();
        const bool clickable = table_.isEditable(at.slot, at.column) || at.column == ProfileColumns::Active
            || at.column == ProfileColumns::InitialState;
        if (clickable)
            clickCell(at);
        else
            carryOut(moveFor(Key::Enter, at, table_));
        return;
    }
    default: break;
    }
    QTableView::keyPressEvent(event);
}

bool ProfileTableView::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab on the table itself go on from cell to cell as they do from the editor.
    if (hasFocus() && currentIndex().isValid()) {
        const Move move = moveFor(next ? Key::Tab : Key::BackTab, currentCell(), table_);
        if (move.outcome == Outcome::Move) {
            carryOut(move);
            return true;
        }
    }
    return QTableView::focusNextPrevChild(next);
}

void ProfileTableView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // Arriving by the keyboard, the table opens the editor on the current label cell.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason)
        return;
    const Cell at = currentCell();
    if (table_.isEditable(at.slot, at.column))
        clickCell(at);
    else
        setCurrentIndex(table_.index(at.slot - 1, at.column));
}
