/*
 * Turns a key pressed in the cell editor into a move worked out from the cell and the row count
 * alone; nothing is changed here, so the caller has to carry out the result, including adding a
 * row when appendRow is set.
 */
#include "users/admin/UsersEditorMoves.h"

#include "users/admin/UsersTable.h"

namespace UsersEditorMoves {

Move moveFor(Key key, Cell at, int rows)
{
    const Move stay{Outcome::Stay, at, false};
    switch (key) {
    case Key::Enter:
        if (at.column == UsersTable::NameColumn)
            return {Outcome::Move, {at.row, UsersTable::PasswordColumn}, false};
        return {Outcome::OpenProfile, {at.row, UsersTable::ConfigurationColumn}, false};
    // With 4 rows, Tab in the password cell of row 3 gives row 4 with appendRow true, as 3 + 1 >=
    // 4.
    case Key::Tab:
        if (at.column == UsersTable::NameColumn)
            return {Outcome::Move, {at.row, UsersTable::PasswordColumn}, false};
        // From the last cell a row: the next one, added first when this is the last.
        return {Outcome::Move, {at.row + 1, UsersTable::NameColumn}, at.row + 1 >= rows};
    case Key::BackTab:
        if (at.column == UsersTable::PasswordColumn)
            return {Outcome::Move, {at.row, UsersTable::NameColumn}, false};
        return stay;
    case Key::Up: return at.row > 0 ? Move{Outcome::Move, {at.row - 1, at.column}, false} : stay;
    case Key::Down: return at.row + 1 < rows ? Move{Outcome::Move, {at.row + 1, at.column}, false} : stay;
    case Key::Left:
    case Key::Right: return stay;
    }
    return stay;
}

}
