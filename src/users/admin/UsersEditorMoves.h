#pragma once

#include "base/CellEditorKey.h"

// Where the keys of the users table's cell editor take it. The editor stands in
// the name column or the password column; "Configuration" is reached by Enter
// (which opens the profile editor) or a click, never by the cell editor.
namespace UsersEditorMoves {

// Left and Right move the caret inside the editor, never the editor.
using Key = CellEditorKey;

struct Cell {
    int row = 0;  // model row
    int column = 0;
    bool operator==(const Cell&) const = default;
};

enum class Outcome {
    Stay,         // the editor stays where it is
    Move,         // the editor reopens on `to`
    OpenProfile,  // the profile of row `to.row` is to be opened ("Edit...")
};

struct Move {
    Outcome outcome = Outcome::Stay;
    Cell to;
    bool appendRow = false;  // a row with "Edit..." is added before the move
    bool operator==(const Move&) const = default;
};

// The move for `key` pressed in the editor at `at`, in a table of `rows` rows.
Move moveFor(Key key, Cell at, int rows);

}
