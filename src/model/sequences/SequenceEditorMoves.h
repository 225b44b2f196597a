#pragma once

#include "base/CellEditorKey.h"

#include "model/sequences/SequenceTable.h"

// Where the keyboard takes the in-place editor of the step table, and how the keys that
// change rows (typing on the last row, Delete, Insert) change the table. Editing never
// grows the table beyond SequenceTable::MaxSteps steps.
namespace SequenceEditorMoves {

using Key = CellEditorKey;

// Where the editor stands: a step row (1-based) and a column ("SCPI Command" to "Time Units").
struct Cell {
    int stepRow = 1;
    int column = SequenceTable::CommandColumn;
    bool operator==(const Cell&) const = default;
};

// Where the caret is when the key goes down.
struct Caret {
    bool atStart = false;
    bool atEnd = false;
    bool textEmpty = false;
};

enum class Outcome {
    Stay,        // the key is the editor's own (the caret moves inside the text)
    Move,        // the editor reopens on `to`
    LeaveTable,  // the focus goes on to the next control (Tab) or the previous one (Shift+Tab)
};

// How the text of the reopened editor is shown.
enum class Selection { CaretAtEnd, CaretAtStart, WholeText };

struct Move {
    Outcome outcome = Outcome::Stay;
    Cell to;
    Selection selection = Selection::CaretAtEnd;
    bool appendRow = false;  // an empty row is appended before the move
    bool operator==(const Move&) const = default;
};

// Whether editing may still add a row to a table of `stepCount` steps.
bool canGrow(int stepCount);

// The move for `key` pressed in the editor at `at`, in a table of `stepCount` steps. In the
// "Time Units" column the unit list has the keyboard: its arrow keys are its own.
Move moveFor(Key key, Cell at, int stepCount, Caret caret = {});

// A character typed (Enter and Backspace included) on the last row: one empty row is appended
// and the steps are numbered anew, while the table may grow. True when a row was appended.
bool growOnTyping(SequenceTable& table, int stepRow);

// Delete on the table: with a single step row its cells are emptied; otherwise the row goes and
// the steps close up. Returns the row that is current afterwards.
int deleteRow(SequenceTable& table, int stepRow);

// Insert on the table: the rows from `stepRow` move one down and `stepRow` is left empty, while
// the table may grow. True when a row was inserted.
bool insertRow(SequenceTable& table, int stepRow);

}
