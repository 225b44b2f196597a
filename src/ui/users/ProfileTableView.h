#pragma once

#include "users/profile/ProfileEditorMoves.h"

#include <QTableView>

class ProfileCellDelegate;
class ProfileGridModel;

// A profile table of the profile editor (Grid1). A click, or Space or Enter on the current
// cell, handles the cell as clicked: a label cell opens its editor, "Switch Active?" and
// "Initial State **" change by the table's rules. The editor's keys move from cell to cell;
// Tab and Shift+Tab step through the cells until they leave the table at its ends.
class ProfileTableView : public QTableView {
    Q_OBJECT
public:
    static constexpr int RowHeightPx = 315 / 15;
    // Rows shown at once, the header not counted.
    static constexpr int VisibleRows = 24;

    // `adminLoggedIn`: whether clicks may change "Switch Active?".
    ProfileTableView(ProfileGridModel& table, bool adminLoggedIn, QWidget* parent = nullptr);

    // Sizes the columns and the header row for the header's font (bold on the main table).
    void setHeaderFont(const QFont& font);
    ~ProfileTableView() override;

    ProfileGridModel& table() const { return table_; }
    ProfileCellDelegate& cellDelegate() const { return *delegate_; }

    // Makes a cell current and handles it as clicked.
    void clickCell(ProfileEditorMoves::Cell cell,
                   ProfileEditorMoves::Selection selection = ProfileEditorMoves::Selection::CaretAtEnd);
    // Stores what the open editor holds and closes it.
    void hideEditors();
    // Left edge of `column` within the view, frame included (for labels placed over columns).
    int columnLeft(int column) const;

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void setHeaderSizes();
    void carryOut(const ProfileEditorMoves::Move& move);
    ProfileEditorMoves::Cell currentCell() const;

    ProfileGridModel& table_;
    ProfileCellDelegate* delegate_;
    bool adminLoggedIn_;
};
