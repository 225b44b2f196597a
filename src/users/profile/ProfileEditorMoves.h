#pragma once

#include "base/CellEditorKey.h"

class ProfileGridModel;

// Where the keys of the profile table take the operator: from the in-place editor of a
// label cell, or from the table itself when a fixed cell is current.
namespace ProfileEditorMoves {

using Key = CellEditorKey;

// A cell by slot row (1-based) and column.
struct Cell {
    int slot = 1;
    int column = 1;
    bool operator==(const Cell&) const = default;
};

// Where the caret stands in the editor when the key goes down.
struct Caret {
    bool atStart = false;
    bool atEnd = false;
};

enum class Outcome {
    Stay,        // the key is the editor's own (the caret moves inside the text), or goes nowhere
    Move,        // the cell `to` becomes current and is handled as clicked
    LeaveTable,  // the focus goes on to the next control (Tab) or back to the previous one (Shift+Tab)
};

// How the text of an editor opened by the move is shown.
enum class Selection { CaretAtEnd, WholeText };

struct Move {
    Outcome outcome = Outcome::Stay;
    Cell to;
    Selection selection = Selection::CaretAtEnd;
    bool operator==(const Move&) const = default;
};

// The move for `key` at `at` in `table`.
// Enter goes on to the next cell that takes a label (the switch label, then the module's
// ports), from the last one to the next row's switch label and from the last row to row 1.
// Up and Down keep the column within the rows. Right at the end of the text goes from the
// label to "Port 1" and from a port to the next one the module has; Left at the start of the
// text goes back the same way, the caret then at the end. Tab and Shift+Tab step through
// every column, fixed ones too, so that "Switch Active?" and "Initial State **" are reached
// and changed as a click changes them; Tab from the last cell leaves the table, and so does
// Shift+Tab from "Switch Number" and "Switch Label".
Move moveFor(Key key, Cell at, const ProfileGridModel& table, Caret caret = {});

}
