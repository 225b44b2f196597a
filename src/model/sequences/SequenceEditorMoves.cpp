/*
 * Decides where a key takes the step table's cell editor and carries out the row changes that go
 * with editing. moveFor only computes: it never touches the table, and a row to be appended is
 * merely flagged in the returned Move for the caller. The row functions change the table
 * themselves, and canGrow is the one limit that all growth goes through.
 */
#include "model/sequences/SequenceEditorMoves.h"

#include <algorithm>

namespace SequenceEditorMoves {

namespace {
constexpr int FirstEditable = SequenceTable::CommandColumn;
constexpr int LastColumn = SequenceTable::UnitColumn;

Move moveTo(Cell to, Selection selection, bool appendRow = false)
{
    return Move{Outcome::Move, to, selection, appendRow};
}
}

bool canGrow(int stepCount)
{
    return stepCount < SequenceTable::MaxSteps;
}

Move moveFor(Key key, Cell at, int stepCount, Caret caret)
{
    const bool unitList = at.column == LastColumn;
    switch (key) {
    case Key::Enter: {
        if (at.column < LastColumn)
            return moveTo({at.stepRow, at.column + 1}, Selection::CaretAtEnd);
        // Only Enter in the last column of the last row asks for a new row. In row 5 of 5 the
        // target is row 6 with append set; in a full table the target is clamped, so the editor
        // goes back to the command cell of the same row.
        const bool append = at.stepRow == stepCount && canGrow(stepCount);
        const int rows = append ? stepCount + 1 : stepCount;
        return moveTo({std::min(at.stepRow + 1, rows), FirstEditable}, Selection::CaretAtEnd, append);
    }
    case Key::Tab:
        if (at.column == LastColumn)
            return Move{Outcome::LeaveTable, at, Selection::CaretAtEnd, false};
        return moveTo({at.stepRow, at.column + 1}, Selection::WholeText);
    case Key::BackTab:
        if (at.column == FirstEditable)
            return Move{Outcome::LeaveTable, at, Selection::CaretAtEnd, false};
        return moveTo({at.stepRow, at.column - 1}, Selection::WholeText);
    case Key::Down:
        if (unitList || at.stepRow >= stepCount)
            return {Outcome::Stay, at};
        return moveTo({at.stepRow + 1, at.column}, Selection::CaretAtEnd);
    case Key::Up:
        if (unitList || at.stepRow <= 1)
            return {Outcome::Stay, at};
        return moveTo({at.stepRow - 1, at.column}, Selection::CaretAtEnd);
    case Key::Left:
        // Left leaves the cell only when the caret cannot move further inside the text; in an
        // empty text it always can leave.
        if (unitList || at.column == FirstEditable || !(caret.atStart || caret.textEmpty))
            return {Outcome::Stay, at};
        return moveTo({at.stepRow, at.column - 1}, Selection::CaretAtEnd);
    case Key::Right:
        // The last column has already stayed through unitList, so column + 1 below is always an
        // editable column.
        if (unitList || !(caret.atEnd || caret.textEmpty))
            return {Outcome::Stay, at};
        return moveTo({at.stepRow, at.column + 1}, Selection::CaretAtStart);
    }
    return {Outcome::Stay, at};
}

bool growOnTyping(SequenceTable& table, int stepRow)
{
    if (stepRow != table.stepCount() || !canGrow(table.stepCount()))
        return false;
    table.appendEmptyRow();
    table.renumber();
    return true;
}

int deleteRow(SequenceTable& table, int stepRow)
{
    if (stepRow < 1 || stepRow > table.stepCount())
        return std::clamp(stepRow, 1, table.stepCount());
    // The only row is emptied instead of removed, so the table keeps a row to edit.
    if (table.stepCount() == 1) {
        for (auto column : {SequenceTable::CommandColumn, SequenceTable::DwellColumn, SequenceTable::UnitColumn})
            table.setCell(1, column, {});
        return 1;
    }
    table.removeStepRow(stepRow);
    table.renumber();
    // The row that moved up becomes current; deleting row 5 of 5 gives 4, deleting row 2 of 5
    // gives 2.
    return std::min(stepRow, table.stepCount());
}

bool insertRow(SequenceTable& table, int stepRow)
{
    if (stepRow < 1 || stepRow > table.stepCount() || !canGrow(table.stepCount()))
        return false;
    table.insertEmptyRowAt(stepRow);
    return true;
}

}
