/*
 * Shows the users table as a grid and turns clicks, view keys and editor keys into cell edits, row
 * changes and requests for the profile editor. The delegate reports the keys of the open cell
 * editor as signals; carryOut asks moveFor where such a key leads, then opens the next cell or
 * asks for the profile. Paths that leave an open editor go through hideEditors, which stores the
 * typed text before the current cell or the rows change.
 */
#include "ui/users/UsersTableView.h"

#include "ui/common/WindowPlacement.h"
#include "ui/users/UsersCellDelegate.h"
#include "users/admin/UsersTable.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

using namespace UsersEditorMoves;
using WindowPlacement::pixelsFromTwips;

UsersTableView::UsersTableView(UsersTable& table, QWidget* parent)
    : QTableView(parent), table_(table), delegate_(new UsersCellDelegate(this))
{
    setObjectName(QStringLiteral("Grid1"));
    setAccessibleName(QStringLiteral("User Profiles"));
    setModel(&table_);
    setItemDelegate(delegate_);
    // Editors open by a click or the keyboard (below), or by typing on a cell.
    setEditTriggers(AnyKeyPressed);
    // With this off, Tab in the view itself moves the focus to the next widget instead of the next
    // cell.
    setTabKeyNavigation(false);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(RowHeightPx);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    QFont bold = horizontalHeader()->font();
    bold.setBold(true);
    horizontalHeader()->setFont(bold);
    setColumnWidth(UsersTable::NameColumn, pixelsFromTwips(3000));
    setColumnWidth(UsersTable::PasswordColumn, pixelsFromTwips(2000));
    setColumnWidth(UsersTable::ConfigurationColumn, pixelsFromTwips(2000));
    // The rights ride along through load and save; the profile editor changes them.
    setColumnHidden(UsersTable::PermissionsColumn, true);
    setColumnHidden(UsersTable::AdditionalBoxColumn, true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    connect(delegate_, &UsersCellDelegate::moveRequested, this, &UsersTableView::carryOut);
    connect(delegate_, &UsersCellDelegate::keyTyped, this, &UsersTableView::tableEdited);
    connect(delegate_, &UsersCellDelegate::removeRowRequested, this, &UsersTableView::removeRowOf);
    // A new layout or a reload: an editor open on the old rows goes with them.
    connect(&table_, &QAbstractItemModel::modelAboutToBeReset, this, &UsersTableView::hideEditors);
}

// Closed while the view is whole: an editor losing the focus as the widgets go would store into a view half gone.
UsersTableView::~UsersTableView()
{
    hideEditors();
}

// Hidden columns add nothing to the width. The height takes the header, the frame and ten rows of
// 315 / 15 = 21 pixels, so 210 pixels of rows.
QSize UsersTableView::sizeHint() const
{
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < UsersTable::ColumnCount; ++column) {
        if (!isColumnHidden(column))
            width += columnWidth(column);
    }
    const int height = horizontalHeader()->sizeHint().height() + VisibleRows * RowHeightPx + 2 * frameWidth();
    return {width, height};
}

void UsersTableView::makeCurrent(int row, int column)
{
    setCurrentIndex(table_.index(row, column));
}

// A cell outside the user rows or in another column is ignored, so callers may pass a position
// unchecked. With 3 user rows, row 3 is refused.
void UsersTableView::openEditor(Cell cell)
{
    if (cell.row < 0 || cell.row >= table_.userRowCount()
        || (cell.column != UsersTable::NameColumn && cell.column != UsersTable::PasswordColumn))
        return;
    const QModelIndex target = table_.index(cell.row, cell.column);
    // An editor already open on this cell stays as it is; reopening it would move the caret away
    // from where the user put it.
    if (delegate_->openEditor() && currentIndex() == target)
        return;
    // Must come before the current cell moves, so that the old cell gets its text first.
    hideEditors();
    setCurrentIndex(target);
    scrollTo(target);
    edit(target);
    // The caret after the text, rather than the view's selected whole text that a key would replace.
    if (auto* text = qobject_cast<QLineEdit*>(delegate_->openEditor()))
        text->setCursorPosition(int(text->text().size()));
}

void UsersTableView::hideEditors()
{
    QWidget* editor = delegate_->openEditor();
    if (!editor)
        return;
    // The text is committed while the editor still belongs to its cell, and the delegate lets go
    // of it before the view closes it. NoHint keeps the view from opening a neighbouring cell by
    // itself.
    commitData(editor);
    delegate_->releaseOpenEditor();
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void UsersTableView::carryOut(Key key, Cell at)
{
    const Move move = moveFor(key, at, table_.userRowCount());
    // The row is added before the move is carried out, so that a move into the new row finds it in
    // the model.
    if (move.appendRow)
        table_.appendSpareRow();
    switch (move.outcome) {
    case Outcome::Stay: return;
    case Outcome::Move: openEditor(move.to); return;
    case Outcome::OpenProfile:
        // The text is stored and the table has the focus again before the signal goes out, so a
        // receiver reads the row as the user left it.
        hideEditors();
        makeCurrent(move.to.row, move.to.column);
        setFocus();
        emit editProfileRequested(move.to.row);
        return;
    }
}

void UsersTableView::removeRowOf(int row)
{
    // An editor left open would stand over a row that is gone or has shifted. The model then says
    // which row becomes current.
    hideEditors();
    const int current = table_.removeRow(row);
    setFocus();
    makeCurrent(current, UsersTable::NameColumn);
    emit tableEdited();
}

void UsersTableView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    // Clicks beside the cells and other mouse buttons keep the standard behaviour.
    if (!at.isValid() || event->button() != Qt::LeftButton) {
        QTableView::mousePressEvent(event);
        return;
    }
    // This column works like a button: the press does not reach the base class, and the profile is
    // requested at once.
    if (at.column() == UsersTable::ConfigurationColumn) {
        hideEditors();
        setFocus(Qt::MouseFocusReason);
        makeCurrent(at.row(), at.column());
        emit editProfileRequested(at.row());
        return;
    }
    QTableView::mousePressEvent(event);
    // Comes after the base class has handled the press, so selection and focus are settled when
    // the editor opens.
    openEditor({at.row(), at.column()});
}

void UsersTableView::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    // Without a current cell, the keys below act on the name cell of row 0, which lets Insert work
    // in an empty table.
    const int row = current.isValid() ? current.row() : 0;
    const int column = current.isValid() ? current.column() : int(UsersTable::NameColumn);
    switch (event->key()) {
    case Qt::Key_Delete:
        // In a table without users the key is swallowed, and the table does not count as changed.
        if (table_.userRowCount() > 0) {
            makeCurrent(table_.deleteRow(row), column);
            emit tableEdited();
        }
        return;
    case Qt::Key_Insert:
        table_.insertEmptyRowAt(row);
        makeCurrent(row, column);
        emit tableEdited();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        if (column == UsersTable::ConfigurationColumn)
            emit editProfileRequested(row);
        else
            openEditor({row, column});
        return;
    default: break;
    }
    QTableView::keyPressEvent(event);
}

void UsersTableView::scrollContentsBy(int dx, int dy)
{
    // The editor stays over its cell only while the table stands still.
    if (dy != 0 && delegate_->openEditor())
        hideEditors();
    QTableView::scrollContentsBy(dx, dy);
}
