#pragma once

#include "users/admin/UsersEditorMoves.h"

#include <QTableView>

class UsersCellDelegate;
class UsersTable;

// The users table (Grid1): a click on a name or password opens the cell editor,
// a click on "Edit..." asks for the profile editor; Delete and Insert change rows
// while the table has the focus; the editor's keys move it from cell to cell and
// add a row after the last one.
class UsersTableView : public QTableView {
    Q_OBJECT
public:
    static constexpr int RowHeightPx = 315 / 15;
    static constexpr int VisibleRows = 10;

    explicit UsersTableView(UsersTable& table, QWidget* parent = nullptr);
    ~UsersTableView() override;

    UsersTable& table() const { return table_; }
    UsersCellDelegate& cellDelegate() const { return *delegate_; }

    // Opens the cell editor on a name or password cell.
    void openEditor(UsersEditorMoves::Cell cell);
    // Stores what the open editor holds and closes it.
    void hideEditors();

    QSize sizeHint() const override;

signals:
    // "Edit..." of `row` was chosen (a click, or Enter from the password).
    void editProfileRequested(int row);
    // A key changed the table or went into its editor: the table counts as changed.
    void tableEdited();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void carryOut(UsersEditorMoves::Key key, UsersEditorMoves::Cell at);
    void removeRowOf(int row);
    void makeCurrent(int row, int column);

    UsersTable& table_;
    UsersCellDelegate* delegate_;
};
