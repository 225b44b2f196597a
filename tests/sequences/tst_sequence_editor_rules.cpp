/*
 * Checks the rules behind in-place editing of a sequence table without creating an editor. Typed
 * text and a control mode go in and the stored text is compared; a key, a position and the caret
 * state go in and the resulting move is compared; the row operations change a SequenceTable in
 * place and are judged by their return value and the table they leave. In the data-driven tests a
 * slot ending in _data declares columns and rows, and its partner fetches them by name. Each test
 * that needs a table builds its own, so no state passes between tests.
 */
#include "model/sequences/SequenceCellRules.h"
#include "model/sequences/SequenceEditorMoves.h"

#include <QtTest>

using namespace SequenceEditorMoves;

// addColumn and QFETCH handle values through Qt's meta-type system, which has to know these types.
// The macro specialises a template, so it stands outside any namespace and takes the fully
// qualified names.
Q_DECLARE_METATYPE(ControlMode)
Q_DECLARE_METATYPE(SequenceEditorMoves::Key)
Q_DECLARE_METATYPE(SequenceEditorMoves::Outcome)
Q_DECLARE_METATYPE(SequenceEditorMoves::Selection)

namespace {
const QString Micro = QStringLiteral("\u00B5s");

// A table of `steps` rows whose command cells read "c1", "c2", ...
void fill(SequenceTable& table, int steps)
{
    // Each row can be recognised in three columns: row 3 reads 3, c3, 30, ms. A test can therefore
    // tell a row that moved from one that was merely renumbered.
    QList<SequenceTable::Cells> rows;
    for (int row = 1; row <= steps; ++row)
        rows.append(
            {QString::number(row), QStringLiteral("c%1").arg(row), QString::number(row * 10), QStringLiteral("ms")});
    table.setSteps(rows);
}

// Step rows count from 1 up to and including stepCount(). A table without steps gives an empty
// list.
QStringList column(const SequenceTable& table, SequenceTable::Column which)
{
    QStringList texts;
    for (int row = 1; row <= table.stepCount(); ++row)
        texts.append(table.cell(row, which));
    return texts;
}
}

// The in-place editor's rules: what each typed text stores in its cell, where each key takes
// the editor, and how typing, Delete and Insert change the rows.
class TestSequenceEditorRules : public QObject {
    Q_OBJECT
private slots:
    // The table column travels as an int, because its enum is not among the types declared to the
    // meta-type system above. storedCell casts it back.
    void storedCell_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<ControlMode>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        const auto pc = ControlMode::PcControl;
        const auto hs = ControlMode::HighSpeed;
        // Plain int copies, because a streamed value must have exactly the type of its test
        // column; the enumerator itself would not match the int column.
        const int dwell = SequenceTable::DwellColumn;
        const int unit = SequenceTable::UnitColumn;
        const int command = SequenceTable::CommandColumn;
        // The spaces at both ends are kept, so a command is not trimmed.
        QTest::newRow("command as typed") << command << pc << " :SP4T:1:State:2 "
                                          << " :SP4T:1:State:2 ";
        // All 70 characters are stored; the cell rule does not cut a long command.
        QTest::newRow("command beyond 60 characters") << command << hs << QString(70, 'x') << QString(70, 'x');
        // A comma is read as the decimal separator: "2,7" is 2.7 and rounds to 3.
        QTest::newRow("dwell comma rounds up") << dwell << pc << "2,7"
                                               << "3";
        QTest::newRow("dwell point rounds") << dwell << pc << "1.5"
                                            << "2";
        // 2.5 tells the rounding rules apart: rounding a half to the even neighbour would give 2.
        // The 1.5 above gives 2 under either rule.
        QTest::newRow("dwell half rounds away from zero") << dwell << pc << "2,5"
                                                          << "3";
        QTest::newRow("dwell below a half") << dwell << hs << "0.4"
                                            << "0";
        // -0.4 rounds to a negative zero in floating point, whose sign must not reach the text.
        QTest::newRow("dwell small negative is no -0") << dwell << pc << "-0.4"
                                                       << "0";
        // A negative dwell is stored, not raised to 0. Reporting it is left to the check before
        // the run.
        QTest::newRow("dwell negative kept") << dwell << hs << "-12"
                                             << "-12";
        // -32768 is the lowest value of a signed 16-bit number; anything further below is stored
        // as that.
        QTest::newRow("dwell far negative kept to 16 bits") << dwell << pc << "-99999"
                                                            << "-32768";
        // The upper limit depends on the mode: the same 250000 becomes 65535 here and 32767 in PC
        // control mode. Typed text is limited silently, whereas the check before a run reports a
        // value over its maximum.
        QTest::newRow("dwell 250000 high speed") << dwell << hs << "250000"
                                                 << "65535";
        QTest::newRow("dwell 250000 pc") << dwell << pc << "250000"
                                         << "32767";
        QTest::newRow("dwell 65535 high speed") << dwell << hs << "65535"
                                                << "65535";
        QTest::newRow("dwell 32768 pc") << dwell << pc << "32768"
                                        << "32767";
        // Lies between the two limits, so it shows that high speed mode does not apply the lower
        // one.
        QTest::newRow("dwell 40000 high speed") << dwell << hs << "40000"
                                                << "40000";
        // 1e300 fits in a double but in no integer type. It has to be limited while still a
        // double, because converting an out-of-range double to an integer is undefined in C++.
        QTest::newRow("dwell huge exponent") << dwell << hs << "1e300"
                                             << "65535";
        // Beyond the range of a double as well, and still stored as the upper limit, not as 0.
        QTest::newRow("dwell beyond double") << dwell << pc << "1e999"
                                             << "32767";
        // The number in front is used and the rest dropped, so a unit typed into the dwell cell
        // does no harm to the 12.
        QTest::newRow("dwell trailing text") << dwell << pc << "12ms"
                                             << "12";
        // Text without a number at its start is stored as 0, and so is a sign with no digits.
        QTest::newRow("dwell no number") << dwell << pc << "abc"
                                         << "0";
        QTest::newRow("dwell lone sign") << dwell << pc << "-"
                                         << "0";
        // Empty stays empty and does not become 0. The check before the run relies on the
        // difference: in high speed mode an empty dwell makes the step incomplete.
        QTest::newRow("dwell empty") << dwell << pc << ""
                                     << "";
        // In PC control mode "s" and "sec" are stored as s, and the other non-empty texts tried
        // here as ms.
        QTest::newRow("unit s pc") << unit << pc << "s"
                                   << "s";
        QTest::newRow("unit sec pc") << unit << pc << "sec"
                                     << "s";
        QTest::newRow("unit msec pc") << unit << pc << "msec"
                                      << "ms";
        QTest::newRow("unit other letter pc") << unit << pc << "x"
                                              << "ms";
        QTest::newRow("unit micro pc") << unit << pc << Micro << "ms";
        // Upper and lower case differ at this point: "S" is not taken for seconds.
        QTest::newRow("unit upper S pc") << unit << pc << "S"
                                         << "ms";
        // Whatever is typed, the stored unit is µs in this mode, so even "s" does not survive.
        QTest::newRow("unit s high speed") << unit << hs << "s" << Micro;
        QTest::newRow("unit anything high speed") << unit << hs << "q" << Micro;
        // An empty unit is not filled in, so the check before a run can still report it in high
        // speed mode or supply ms in PC control mode.
        QTest::newRow("unit empty") << unit << hs << ""
                                    << "";
    }
    void storedCell()
    {
        QFETCH(int, column);
        QFETCH(ControlMode, mode);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(SequenceCellRules::storedText(static_cast<SequenceTable::Column>(column), typed, mode), stored);
    }

    // Typing goes through the unit list first, which lowers the first letter.
    void typedThroughTheUnitList_data()
    {
        QTest::addColumn<ControlMode>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("listText");
        QTest::addColumn<QString>("stored");
        // "S" ends as s here, while storedText alone turns it into ms, because the list has
        // already changed it to "s".
        QTest::newRow("S pc") << ControlMode::PcControl << "S"
                              << "s"
                              << "s";
        QTest::newRow("Sec pc") << ControlMode::PcControl << "Sec"
                                << "s"
                                << "s";
        QTest::newRow("M pc") << ControlMode::PcControl << "M"
                              << "ms"
                              << "ms";
        // The list completes "u" to µs, but PC control mode has no such unit and stores ms.
        QTest::newRow("u pc") << ControlMode::PcControl << "u" << Micro << "ms";
        // No unit matches "Hz", so the list just lowers the first letter, and the stored unit
        // falls back to ms.
        QTest::newRow("Hz pc") << ControlMode::PcControl << "Hz"
                               << "hz"
                               << "ms";
        QTest::newRow("U high speed") << ControlMode::HighSpeed << "U" << Micro << Micro;
        QTest::newRow("s high speed") << ControlMode::HighSpeed << "s"
                                      << "s" << Micro;
        QTest::newRow("empty") << ControlMode::PcControl << ""
                               << ""
                               << "";
    }
    void typedThroughTheUnitList()
    {
        QFETCH(ControlMode, mode);
        QFETCH(QString, typed);
        QFETCH(QString, listText);
        QFETCH(QString, stored);
        // The order matters: storedUnit gets the text the list shows, not the typed one.
        const QString shown = SequenceCellRules::unitListText(typed);
        QCOMPARE(shown, listText);
        QCOMPARE(SequenceCellRules::storedUnit(shown, mode), stored);
    }

    void unitChoices()
    {
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(SequenceCellRules::unitChoices(ControlMode::PcControl), (QStringList{"ms", "s"}));
        QVERIFY(SequenceCellRules::unitChoices(ControlMode::HighSpeed).isEmpty());
    }

    // Rows and columns count from 1; column 1 is the command, 2 the dwell and 3 the unit. Where
    // the outcome is not a move, the target repeats the starting position and the selection is a
    // filler that keyMoves does not compare.
    void keyMoves_data()
    {
        QTest::addColumn<Key>("key");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("steps");
        QTest::addColumn<bool>("atStart");
        QTest::addColumn<bool>("atEnd");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<int>("toColumn");
        QTest::addColumn<Selection>("selection");
        QTest::addColumn<bool>("append");
        const auto M = Outcome::Move;
        const auto S = Outcome::Stay;
        const auto L = Outcome::LeaveTable;
        const auto End = Selection::CaretAtEnd;
        const auto Start = Selection::CaretAtStart;
        const auto All = Selection::WholeText;
        // key, at row/column, steps, caret start/end/empty -> outcome, row, column, selection, row appended
        QTest::newRow("enter command to dwell")
            << Key::Enter << 2 << 1 << 5 << false << true << false << M << 2 << 2 << End << false;
        QTest::newRow("enter dwell to unit")
            << Key::Enter << 2 << 2 << 5 << false << true << false << M << 2 << 3 << End << false;
        QTest::newRow("enter unit to next row")
            << Key::Enter << 2 << 3 << 5 << false << true << false << M << 3 << 1 << End << false;
        // The target, row 6, does not exist yet. moveFor gets just the number of steps and cannot
        // add a row, so the caller has to append it before placing the editor there.
        QTest::newRow("enter unit on last row appends")
            << Key::Enter << 5 << 3 << 5 << false << true << false << M << 6 << 1 << End << true;
        QTest::newRow("enter unit on last row at 99 steps appends")
            << Key::Enter << 99 << 3 << 99 << false << true << false << M << 100 << 1 << End << true;
        // At 100 steps nothing is appended. Enter still counts as a move, back to the command of
        // the same row.
        QTest::newRow("enter unit on last row of a full table")
            << Key::Enter << 100 << 3 << 100 << false << true << false << M << 100 << 1 << End << false;
        // A table can already be longer than 100 steps, so the limit must hold from 100 upwards
        // and not at exactly 100.
        QTest::newRow("enter unit on a long generated table")
            << Key::Enter << 120 << 3 << 120 << false << true << false << M << 120 << 1 << End << false;
        // Tab and BackTab select the whole text of the new cell, while Enter puts the caret at its
        // end.
        QTest::newRow("tab command to dwell")
            << Key::Tab << 1 << 1 << 1 << false << true << false << M << 1 << 2 << All << false;
        QTest::newRow("tab dwell to unit")
            << Key::Tab << 1 << 2 << 1 << false << true << false << M << 1 << 3 << All << false;
        // Tab does not go on to the next row as Enter does; it takes the focus out of the table.
        QTest::newRow("tab from the unit list leaves")
            << Key::Tab << 1 << 3 << 1 << false << true << false << L << 1 << 3 << End << false;
        QTest::newRow("backtab unit to dwell")
            << Key::BackTab << 4 << 3 << 5 << false << true << false << M << 4 << 2 << All << false;
        QTest::newRow("backtab dwell to command")
            << Key::BackTab << 4 << 2 << 5 << false << true << false << M << 4 << 1 << All << false;
        QTest::newRow("backtab from command leaves")
            << Key::BackTab << 4 << 1 << 5 << false << true << false << L << 4 << 1 << End << false;
        QTest::newRow("down") << Key::Down << 2 << 2 << 5 << false << false << false << M << 3 << 2 << End << false;
        // Down does not append a row on the last one, unlike Enter in the unit column.
        QTest::newRow("down on last row")
            << Key::Down << 5 << 1 << 5 << false << true << false << S << 5 << 1 << End << false;
        QTest::newRow("up") << Key::Up << 2 << 1 << 5 << true << false << false << M << 1 << 1 << End << false;
        QTest::newRow("up on first row") << Key::Up << 1 << 2 << 5 << true << false << false << S << 1 << 2 << End
                                         << false;
        // Row 2 of 5 has neighbours on both sides, so it is the column that keeps the editor here,
        // not the edge of the table.
        QTest::newRow("arrows in the unit list are its own")
            << Key::Down << 2 << 3 << 5 << false << true << false << S << 2 << 3 << End << false;
        QTest::newRow("up in the unit list")
            << Key::Up << 2 << 3 << 5 << false << true << false << S << 2 << 3 << End << false;
        // Left changes cells just when the caret has no text before it; otherwise the key moves
        // the caret within the text.
        QTest::newRow("left caret at start")
            << Key::Left << 2 << 2 << 5 << true << false << false << M << 2 << 1 << End << false;
        QTest::newRow("left caret inside")
            << Key::Left << 2 << 2 << 5 << false << false << false << S << 2 << 2 << End << false;
        QTest::newRow("left caret at end")
            << Key::Left << 2 << 2 << 5 << false << true << false << S << 2 << 2 << End << false;
        // In an empty text the caret is at the start and at the end at once, so both Left and
        // Right leave the cell.
        QTest::newRow("left empty text") << Key::Left << 2 << 2 << 5 << true << true << true << M << 2 << 1 << End
                                         << false;
        QTest::newRow("left in command") << Key::Left << 2 << 1 << 5 << true << true << true << S << 2 << 1 << End
                                         << false;
        // The caret is at the start and there is a cell to the left, yet Left stays: the unit list
        // keeps this key too.
        QTest::newRow("left in the unit list")
            << Key::Left << 2 << 3 << 5 << true << false << false << S << 2 << 3 << End << false;
        // Moving right puts the caret at the start of the next cell and moving left at the end, so
        // the caret goes on from the edge it crossed.
        QTest::newRow("right caret at end")
            << Key::Right << 2 << 1 << 5 << false << true << false << M << 2 << 2 << Start << false;
        QTest::newRow("right caret inside")
            << Key::Right << 2 << 1 << 5 << false << false << false << S << 2 << 1 << End << false;
        QTest::newRow("right caret at start")
            << Key::Right << 2 << 1 << 5 << true << false << false << S << 2 << 1 << End << false;
        QTest::newRow("right empty text")
            << Key::Right << 2 << 2 << 5 << true << true << true << M << 2 << 3 << Start << false;
        QTest::newRow("right in the last column")
            << Key::Right << 2 << 3 << 5 << false << true << false << S << 2 << 3 << End << false;
    }
    void keyMoves()
    {
        QFETCH(Key, key);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, steps);
        QFETCH(bool, atStart);
        QFETCH(bool, atEnd);
        QFETCH(bool, empty);
        QFETCH(Outcome, outcome);
        QFETCH(int, toRow);
        QFETCH(int, toColumn);
        QFETCH(Selection, selection);
        QFETCH(bool, append);
        // The braces fill the position and the caret state by order. The three flags are all bool,
        // so swapping two of them would still compile.
        const Move move = moveFor(key, {row, column}, steps, {atStart, atEnd, empty});
        QCOMPARE(move.outcome, outcome);
        QCOMPARE(move.to.stepRow, toRow);
        QCOMPARE(move.to.column, toColumn);
        QCOMPARE(move.appendRow, append);
        // The selection has a meaning just for a cell that is entered.
        if (outcome == Outcome::Move)
            QCOMPARE(move.selection, selection);
    }

    void typingOnTheLastRowGrows_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("after");
        // Typing in the last row adds an empty one below it, so 3 steps become 4; typing in row 2
        // of 3 adds nothing.
        QTest::newRow("last row grows") << 3 << 3 << 4;
        QTest::newRow("other row does not") << 3 << 2 << 3;
        QTest::newRow("99 steps grow to 100") << 99 << 99 << 100;
        // The limit of 100 steps holds for typing as it does for Enter and Insert.
        QTest::newRow("100 steps stay") << 100 << 100 << 100;
    }
    void typingOnTheLastRowGrows()
    {
        QFETCH(int, steps);
        QFETCH(int, row);
        QFETCH(int, after);
        SequenceTable table;
        fill(table, steps);
        // Row 2 has to exist for this, so each case uses at least two steps. The wrong number
        // shows whether growing renumbers the whole table or just numbers the new row.
        table.setCell(2, SequenceTable::StepColumn, QStringLiteral("7"));  // a number out of line from a file
        // The return value tells whether a row was added.
        QCOMPARE(growOnTyping(table, row), after > steps);
        QCOMPARE(table.stepCount(), after);
        if (after > steps) {
            QCOMPARE(table.cell(2, SequenceTable::StepColumn), QStringLiteral("2"));
            QCOMPARE(table.cell(after, SequenceTable::StepColumn), QString::number(after));
            QCOMPARE(table.cell(after, SequenceTable::CommandColumn), QString());
        }
    }

    void deleteWithASingleRowEmptiesIt()
    {
        SequenceTable table;
        fill(table, 1);
        // deleteRow returns the row that is current afterwards. A single row is emptied and keeps
        // its number 1, so the table does not end up without a row to edit.
        QCOMPARE(deleteRow(table, 1), 1);
        QCOMPARE(table.stepCount(), 1);
        QCOMPARE(table.rowCells(1), (SequenceTable::Cells{"1", "", "", ""}));
    }

    void deleteRemovesTheRowAndClosesUp_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("commands");
        QTest::newRow("first") << 1 << 1 << QStringList{"c2", "c3"};
        QTest::newRow("middle") << 2 << 2 << QStringList{"c1", "c3"};
        // Row 3 no longer exists afterwards, so the current row falls back to 2, the new last one.
        // In the other cases the row that moved up takes the place of the deleted one.
        QTest::newRow("last") << 3 << 2 << QStringList{"c1", "c2"};
    }
    void deleteRemovesTheRowAndClosesUp()
    {
        QFETCH(int, row);
        QFETCH(int, current);
        QFETCH(QStringList, commands);
        SequenceTable table;
        fill(table, 3);
        QCOMPARE(deleteRow(table, row), current);
        QCOMPARE(column(table, SequenceTable::CommandColumn), commands);
        // The rows are renumbered after the removal; otherwise deleting the first would leave 2
        // and 3.
        QCOMPARE(column(table, SequenceTable::StepColumn), (QStringList{"1", "2"}));
    }

    void insertOnRowThreeOfFive()
    {
        SequenceTable table;
        fill(table, 5);
        // The new row takes position 3 and the former row 3 becomes row 4.
        QVERIFY(insertRow(table, 3));
        QCOMPARE(column(table, SequenceTable::CommandColumn), (QStringList{"c1", "c2", "", "c3", "c4", "c5"}));
        // The dwell moves along with its command, and the new row's dwell stays empty instead of
        // taking a default.
        QCOMPARE(column(table, SequenceTable::DwellColumn), (QStringList{"10", "20", "", "30", "40", "50"}));
        QCOMPARE(column(table, SequenceTable::StepColumn), (QStringList{"1", "2", "3", "4", "5", "6"}));
    }

    void insertStopsAtTheStepLimit_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<bool>("inserted");
        // 99 steps is the last count at which a row still fits.
        QTest::newRow("99 steps") << 99 << true;
        QTest::newRow("100 steps") << 100 << false;
    }
    void insertStopsAtTheStepLimit()
    {
        QFETCH(int, steps);
        QFETCH(bool, inserted);
        SequenceTable table;
        fill(table, steps);
        QCOMPARE(insertRow(table, 1), inserted);
        QCOMPARE(table.stepCount(), inserted ? steps + 1 : steps);
        // A refused insert must leave the table as it was, so c1 is still in row 1. After a
        // successful one row 1 is the new empty row.
        QCOMPARE(table.cell(1, SequenceTable::CommandColumn), inserted ? QString() : QStringLiteral("c1"));
    }
};

// The rules work on plain tables and values, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestSequenceEditorRules)
#include "tst_sequence_editor_rules.moc"
