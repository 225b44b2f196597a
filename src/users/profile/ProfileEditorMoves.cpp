/*
 * Decides where a key leads in the profile table, reading the row count and the editable cells
 * from the model without changing it. moveFor() first refuses cells outside the table, then
 * chooses by key; the caller has to carry out the move it gets back.
 */
#include "users/profile/ProfileEditorMoves.h"

#include "users/profile/ProfileColumns.h"
#include "users/profile/ProfileGridModel.h"

using namespace ProfileColumns;

namespace ProfileEditorMoves {

namespace {

Move moveTo(int slot, int column, Selection selection = Selection::CaretAtEnd)
{
    return {Outcome::Move, {slot, column}, selection};
}

Move enterMove(Cell at, const ProfileGridModel& table)
{
    if (at.column < Label)
        return moveTo(at.slot, Label);
    // From the switch label (column 1) the search starts at 5, passing over the fixed columns 2 to
    // 4; from column 6 it starts at 7. When the module has no further port, the move goes on to
    // another row.
    for (int column = std::max(at.column + 1, int(FirstPort)); column <= LastPort; ++column)
        if (table.isEditable(at.slot, column))
            return moveTo(at.slot, column);
    return moveTo(at.slot >= table.switchCount() ? 1 : at.slot + 1, Label);
}

}

Move moveFor(Key key, Cell at, const ProfileGridModel& table, Caret caret)
{
    const int rows = table.switchCount();
    if (rows < 1 || at.slot < 1 || at.slot > rows || at.column < 0 || at.column >= Count)
        return {};
    switch (key) {
    case Key::Enter: return enterMove(at, table);
    case Key::Up: return at.slot > 1 ? moveTo(at.slot - 1, at.column) : Move{};
    case Key::Down: return at.slot < rows ? moveTo(at.slot + 1, at.column) : Move{};
    case Key::Right: {
        if (!caret.atEnd || !(at.column == Label || isPort(at.column)))
            return {};
        const int next = at.column == Label ? int(FirstPort) : at.column + 1;
        // From the last port, next is 13, which isEditable() refuses, so no separate bound is
        // needed.
        return table.isEditable(at.slot, next) ? moveTo(at.slot, next) : Move{};
    }
    case Key::Left: {
        if (!caret.atStart || !isPort(at.column))
            return {};
        return moveTo(at.slot, at.column == FirstPort ? int(Label) : at.column - 1);
    }
    case Key::Tab:
        if (at.column < LastPort)
            return moveTo(at.slot, at.column + 1, Selection::WholeText);
        if (at.slot < rows)
            return moveTo(at.slot + 1, Number, Selection::WholeText);
        return {Outcome::LeaveTable, at};
    case Key::BackTab:
        if (at.column <= Label)
            return {Outcome::LeaveTable, at};
        return moveTo(at.slot, at.column - 1, Selection::WholeText);
    }
    return {};
}

}
