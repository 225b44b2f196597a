/*
 * Checks the profile grid and its key moves by calling them directly, with no view in between.
 * Each test describes a small chassis as a list of module types and codes, builds a
 * ProfileGridModel from it, then reads cells back or sends a click, an edit or a key. Slots count
 * from 1 in cellText, clickCell and moveFor, while Qt row indexes count from 0, so slot 3 is row
 * 2. Qt Test runs a test once per row of its _data partner, and each run builds its own table, so
 * no case depends on another.
 */
#include "model/ChassisModel.h"
#include "users/profile/ProfileEditorMoves.h"
#include "users/profile/ProfileGridModel.h"

#include <QColor>
#include <QtTest/QTest>

using namespace ProfileColumns;
using namespace ProfileEditorMoves;

namespace {

// Name and code go together because the name alone does not settle the defaults: an MTS with code
// 55 shows its two port texts in swapped order.
struct SlotType {
    QString typeName;
    qint16 code = 0;
};

// A chassis whose slots 1.. hold `types`.
ChassisModel chassisOf(const QList<SlotType>& types)
{
    // Index i describes slot i + 1 in both tables. For {{"SP4T", 4}, {"SPDT", 1}} the count is 2,
    // SlotTable[0] is {"1", "SP4T"} and TypeCodes[1] is 1.
    ChassisModel chassis;
    chassis.SwitchCount = static_cast<qint16>(types.size());
    for (int i = 0; i < types.size(); ++i) {
        chassis.SlotTable[size_t(i)] = {QString::number(i + 1), types.at(i).typeName};
        chassis.TypeCodes[size_t(i)] = types.at(i).code;
    }
    return chassis;
}

QStringList rowTexts(const ProfileGridModel& table, int slot)
{
    // Takes the fixed columns too, so one comparison also catches a change in a cell the test did
    // not aim at.
    QStringList texts;
    for (int column = 0; column < Count; ++column)
        texts.append(table.cellText(slot, column));
    return texts;
}

// The test comes in as a pointer to a const member function, so shading and editability share one
// walk over the columns. The result is in ascending order, which the expected lists must match.
QList<int> columnsWhere(const ProfileGridModel& table, int slot, bool (ProfileGridModel::*test)(int, int) const)
{
    QList<int> columns;
    for (int column = 0; column < Count; ++column)
        if ((table.*test)(slot, column))
            columns.append(column);
    return columns;
}

// Both ends are included: range(9, 12) gives 9, 10, 11, 12. It is empty when from is greater than
// to.
QList<int> range(int from, int to)
{
    QList<int> all;
    for (int n = from; n <= to; ++n)
        all.append(n);
    return all;
}

// One space, not an empty string. The comparisons tell the two apart: unused port cells of a known
// switch hold a space, those of a PELLAN or an untyped slot hold nothing.
const QString Blank = QStringLiteral(" ");

}

// The rules of the profile table without a window: defaults by module type, shading, which
// cells take a label, the clicks on "Switch Active?" and "Initial State **", and the keys.
class ProfileTableRulesTest : public QObject {
    Q_OBJECT
private slots:
    void defaultsByType_data()
    {
        // The rows below fill these columns by position and QFETCH finds them by name and type, so
        // a change here must be carried into every row and into defaultsByType.
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("fromStateZero");  // columns 4..12
        QTest::addColumn<QList<int>>("shaded");
        QTest::addColumn<QList<int>>("editable");
        const QString d = QStringLiteral("Disconnected");
        // Gives eight entries whatever n is, with port k ending up in column 4 + k. For n = 6
        // columns 5 to 10 read "Port 1" to "Port 6" and columns 11 and 12 hold a space, the same
        // two the SP6T row expects shaded.
        auto ports = [](int n) {
            QStringList p;
            for (int k = 1; k <= 8; ++k)
                p.append(k <= n ? QStringLiteral("Port %1").arg(k) : QStringLiteral(" "));
            return p;
        };
        QTest::newRow("SP8T") << "SP8T" << 12 << (QStringList{d} + ports(8)) << QList<int>{}
                              << (QList<int>{Label} + range(5, 12));
        QTest::newRow("SP6T") << "SP6T" << 11 << (QStringList{d} + ports(6)) << QList<int>{11, 12}
                              << (QList<int>{Label} + range(5, 10));
        QTest::newRow("SP4T") << "SP4T" << 4 << (QStringList{d} + ports(4)) << range(9, 12)
                              << (QList<int>{Label} + range(5, 8));
        // The state-zero cell is blank rather than "Disconnected", in line with the SPDT click
        // cycle below, which has no state 0.
        QTest::newRow("SPDT") << "SPDT" << 1 << (QStringList{Blank} + ports(2)) << range(7, 12)
                              << QList<int>{Label, 5, 6};
        // Six blanks for columns 7 to 12, after the state-zero cell and the two port cells each
        // row spells out.
        const QStringList mtsTail{Blank, Blank, Blank, Blank, Blank, Blank};
        QTest::newRow("MTS code 5") << "MTS" << 5 << (QStringList{Blank, "1<>3 / 2<>4", "1<>2 / 3<>4"} + mtsTail)
                                    << range(7, 12) << QList<int>{Label, 5, 6};
        // Code 55 puts "1<>2 / 3<>4" first. Codes 5 and 0 share the opposite order, so that one
        // also serves as the fallback for other codes.
        QTest::newRow("MTS code 55") << "MTS" << 55 << (QStringList{Blank, "1<>2 / 3<>4", "1<>3 / 2<>4"} + mtsTail)
                                     << range(7, 12) << QList<int>{Label, 5, 6};
        QTest::newRow("MTS other code") << "MTS" << 0 << (QStringList{Blank, "1<>3 / 2<>4", "1<>2 / 3<>4"} + mtsTail)
                                        << range(7, 12) << QList<int>{Label, 5, 6};
        QTest::newRow("AMP") << "AMP" << 20 << (QStringList{Blank, "OFF", "ON"} + mtsTail) << range(7, 12)
                             << QList<int>{Label, 5, 6};
        // Types without port defaults get nine empty cells and no shading, yet only the label is
        // editable. Missing shading therefore does not mean that a cell takes text.
        QTest::newRow("PELLAN") << "PELLAN" << 8 << QStringList(9, QString()) << QList<int>{} << QList<int>{Label};
        QTest::newRow("no type") << "" << 0 << QStringList(9, QString()) << QList<int>{} << QList<int>{Label};
    }
    void defaultsByType()
    {
        QFETCH(QString, typeName);
        QFETCH(int, code);
        QFETCH(QStringList, fromStateZero);
        QFETCH(QList<int>, shaded);
        QFETCH(QList<int>, editable);
        // The slot under test is slot 3, between two others, in both boxes.
        const ChassisModel chassis = chassisOf({{"SP8T", 12}, {"SPDT", 1}, {typeName, qint16(code)}, {"SP4T", 4}});
        // Only the number column may differ between the boxes, so everything else is compared with
        // the same expectations.
        for (int box : {1, 2}) {
            ProfileGridModel table(box);
            table.build(chassis, QStringLiteral("KVX2-24"));
            QCOMPARE(table.switchCount(), 4);
            // Slot 3 is numbered 3 in box 1 and 15 in box 2. The second box counts on from 12
            // although just 4 slots are filled here, while the label stays "Switch 3".
            const QStringList expected =
                QStringList{QString::number(box == 2 ? 15 : 3), "Switch 3", "Yes", "-1"} + fromStateZero;
            QCOMPARE(rowTexts(table, 3), expected);
            QCOMPARE(columnsWhere(table, 3, &ProfileGridModel::isShaded), shaded);
            QCOMPARE(columnsWhere(table, 3, &ProfileGridModel::isEditable), editable);
            for (int column = 0; column < Count; ++column) {
                const QModelIndex at = table.index(2, column);
                // An unshaded cell returns no background, which converts to an invalid QColor and
                // so equals QColor(). Shading and the edit flag are read through Qt's roles here
                // because a view sees those, not isShaded and isEditable.
                QCOMPARE(at.data(Qt::BackgroundRole).value<QColor>(),
                         shaded.contains(column) ? QColor(0xE0, 0xE0, 0xE0) : QColor());
                QCOMPARE(bool(table.flags(at) & Qt::ItemIsEditable), editable.contains(column));
            }
        }
    }

    void twoGroupModelLabels()
    {
        // Ten slots reach past the change of group after slot 7: slot 8 becomes B1 and slot 10
        // becomes B3, that is 10 - 7. The number column keeps counting straight through.
        const ChassisModel chassis = chassisOf(QList<SlotType>(10, {"SP6T", 11}));
        ProfileGridModel table(1);
        table.build(chassis, QStringLiteral("KV-22SP6T-90"));
        QCOMPARE(table.cellText(1, Label), QStringLiteral("Switch A1"));
        QCOMPARE(table.cellText(7, Label), QStringLiteral("Switch A7"));
        QCOMPARE(table.cellText(8, Label), QStringLiteral("Switch B1"));
        QCOMPARE(table.cellText(10, Label), QStringLiteral("Switch B3"));
        QCOMPARE(table.cellText(8, Number), QStringLiteral("8"));
        // The same slots under a name differing in its last digit get plain labels, so the
        // grouping depends on the model name and not on the modules.
        ProfileGridModel other(1);
        other.build(chassis, QStringLiteral("KV-22SP6T-91"));
        QCOMPARE(other.cellText(8, Label), QStringLiteral("Switch 8"));
    }

    void oneRowPerSlot()
    {
        ChassisModel chassis = chassisOf({{"SP4T", 4}, {"SPDT", 1}});
        ProfileGridModel table(1);
        table.build(chassis, {});
        QCOMPARE(table.rowCount(), 2);
        // Slot 3 does not exist here. Reading it gives an empty text and it counts as not
        // editable, so callers need no range check of their own for these two calls.
        QCOMPARE(table.cellText(3, Label), QString());
        QVERIFY(!table.isEditable(3, Label));
        // Building again replaces the earlier rows instead of adding to them, down to an empty
        // table for a chassis without slots.
        chassis.SwitchCount = 0;
        table.build(chassis, {});
        QCOMPARE(table.rowCount(), 0);
    }

    void initialStateCycle_data()
    {
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("afterClicks");
        // The list holds the cell's text after each click. Four ports give the states 0 to 4, then
        // -1, and the last entry shows that the cycle starts over.
        QTest::newRow("SP4T") << "SP4T"
                              << "-1" << QStringList{"0", "1", "2", "3", "4", "-1", "0"};
        QTest::newRow("SP6T") << "SP6T"
                              << "-1" << QStringList{"0", "1", "2", "3", "4", "5", "6", "-1"};
        QTest::newRow("SP8T") << "SP8T"
                              << "-1" << QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "-1"};
        QTest::newRow("SPDT") << "SPDT"
                              << "-1" << QStringList{"1", "2", "-1", "1"};
        QTest::newRow("MTS") << "MTS"
                             << "-1" << QStringList{"1", "2", "-1"};
        // An AMP has two states, but they are 0 and 1, not the 1 and 2 of an SPDT, although both
        // have two editable port cells.
        QTest::newRow("AMP: off and on") << "AMP"
                                         << "-1" << QStringList{"0", "1", "-1", "0"};
        QTest::newRow("PELLAN: no change only") << "PELLAN"
                                                << "-1" << QStringList{"-1", "-1"};
        QTest::newRow("no type") << ""
                                 << "-1" << QStringList{"-1"};
        // Values another tool stored: a state the module does not have starts the cycle again.
        QTest::newRow("SPDT stored 0") << "SPDT"
                                       << "0" << QStringList{"-1", "1"};
        QTest::newRow("SP4T stored 9") << "SP4T"
                                       << "9" << QStringList{"-1", "0"};
        QTest::newRow("SP4T stored text") << "SP4T"
                                          << "x" << QStringList{"-1", "0"};
        // Blanks around a stored number are ignored, so " 2 " counts as 2 and the next click gives
        // 3, written without blanks.
        QTest::newRow("SP4T stored with blanks") << "SP4T"
                                                 << " 2 " << QStringList{"3", "4"};
        QTest::newRow("PELLAN stored 3") << "PELLAN"
                                         << "3" << QStringList{"-1"};
    }
    void initialStateCycle()
    {
        QFETCH(QString, typeName);
        QFETCH(QString, start);
        QFETCH(QStringList, afterClicks);
        ProfileGridModel table(1);
        // The type code is 0 for each row, so the cycle is shown to follow from the type name
        // alone.
        table.build(chassisOf({{typeName, 0}}), {});
        // setCellText puts in values that typing could not, since setData refuses this column.
        table.setCellText(1, InitialState, start);
        QStringList seen;
        for (int click = 0; click < afterClicks.size(); ++click) {
            // The last argument says whether the user is the administrator. It is false
            // throughout, because the initial state may be changed by any profile.
            table.clickCell(1, InitialState, false);
            seen.append(table.cellText(1, InitialState));
        }
        QCOMPARE(seen, afterClicks);
    }

    void activeColumn_data()
    {
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("afterClick");
        QTest::newRow("Admin: Yes") << true << "Yes"
                                    << "NO";
        QTest::newRow("Admin: NO") << true << "NO"
                                   << "Yes";
        // Only the exact text "Yes" turns into "NO". Anything else, such as "yes" or an empty
        // cell, becomes "Yes".
        QTest::newRow("Admin: yes is not Yes") << true << "yes"
                                               << "Yes";
        QTest::newRow("Admin: empty") << true << ""
                                      << "Yes";
        QTest::newRow("other profile: Yes") << false << "Yes"
                                            << "Yes";
        QTest::newRow("other profile: NO") << false << "NO"
                                           << "NO";
    }
    void activeColumn()
    {
        QFETCH(bool, admin);
        QFETCH(QString, start);
        QFETCH(QString, afterClick);
        ProfileGridModel table(1);
        table.build(chassisOf({{"SP4T", 4}}), {});
        table.setCellText(1, Active, start);
        // clickCell returns whether the cell changed, so it must be false for a profile that may
        // not switch the value.
        QCOMPARE(table.clickCell(1, Active, admin), afterClick != start);
        QCOMPARE(table.cellText(1, Active), afterClick);
        // A click on any other column changes nothing.
        const QStringList before = rowTexts(table, 1);
        // The initial-state column is left out because a click there moves its cycle on for any
        // profile.
        for (int column : {int(Number), int(Label), int(StateZero), 5, 9})
            QVERIFY(!table.clickCell(1, column, admin));
        QCOMPARE(rowTexts(table, 1), before);
    }

    void typingOnlyIntoLabelCells()
    {
        ProfileGridModel table(1);
        table.build(chassisOf({{"SP4T", 4}}), {});
        // Column 8 is port 4, the last one an SP4T has. Column 9 in the loop below is the first
        // shaded one and has to refuse the same kind of edit.
        QVERIFY(table.setData(table.index(0, 8), QStringLiteral("Antenna")));
        QCOMPARE(table.cellText(1, 8), QStringLiteral("Antenna"));
        for (int column : {int(Number), int(Active), int(InitialState), int(StateZero), 9, 12}) {
            const QString before = table.cellText(1, column);
            QVERIFY(!table.setData(table.index(0, column), QStringLiteral("typed")));
            QCOMPARE(table.cellText(1, column), before);
        }
        // Text that is too long is cut to 25 characters and still accepted: setData returns true
        // for 30.
        QVERIFY(table.setData(table.index(0, Label), QString(30, QLatin1Char('x'))));
        QCOMPARE(table.cellText(1, Label), QString(25, QLatin1Char('x')));
    }

    void keyMoves_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("caretAtStart");
        QTest::addColumn<bool>("caretAtEnd");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("toSlot");
        QTest::addColumn<int>("toColumn");
        // Slots: 1 SP8T, 2 SPDT, 3 SP4T, 4 PELLAN.
        const int move = int(Outcome::Move), stay = int(Outcome::Stay), leave = int(Outcome::LeaveTable);
        const int enter = int(Key::Enter), tab = int(Key::Tab), backTab = int(Key::BackTab), up = int(Key::Up),
                  down = int(Key::Down), left = int(Key::Left), right = int(Key::Right);
        QTest::newRow("Enter: label to port 1") << enter << 1 << 1 << false << true << move << 1 << 5;
        QTest::newRow("Enter: port to port") << enter << 1 << 7 << false << true << move << 1 << 8;
        // Enter walks through the editable cells only. After the last port of a row it goes to the
        // next label, and from an SPDT that is already after column 6.
        QTest::newRow("Enter: last port to next label") << enter << 1 << 12 << false << true << move << 2 << 1;
        QTest::newRow("Enter: SPDT port 2 skips shaded") << enter << 2 << 6 << false << true << move << 3 << 1;
        // Slot 4 is the last row and a PELLAN has no editable port, so Enter wraps round to the
        // label of slot 1.
        QTest::newRow("Enter: PELLAN label to next row") << enter << 4 << 1 << false << true << move << 1 << 1;
        QTest::newRow("Enter: from a fixed cell") << enter << 2 << 0 << false << false << move << 2 << 1;
        QTest::newRow("Up") << up << 2 << 5 << false << false << move << 1 << 5;
        QTest::newRow("Up on row 1") << up << 1 << 5 << false << false << stay << 1 << 5;
        QTest::newRow("Down") << down << 3 << 1 << false << false << move << 4 << 1;
        QTest::newRow("Down on the last row") << down << 4 << 1 << false << false << stay << 4 << 1;
        // Left and Right leave a cell only when the caret is at that end of the text; otherwise
        // they belong to the editor.
        QTest::newRow("Right inside the text") << right << 1 << 1 << false << false << stay << 1 << 1;
        QTest::newRow("Right at the end: label") << right << 1 << 1 << false << true << move << 1 << 5;
        QTest::newRow("Right at the end: port") << right << 1 << 11 << false << true << move << 1 << 12;
        // Unlike Enter, Right stays within its row, so it stops at the last editable port: column
        // 12 for an SP8T, column 8 for an SP4T.
        QTest::newRow("Right at the end: last port") << right << 1 << 12 << false << true << stay << 1 << 12;
        QTest::newRow("Right at the end: SP4T port 4") << right << 3 << 8 << false << true << stay << 3 << 8;
        QTest::newRow("Right at the end: PELLAN label") << right << 4 << 1 << false << true << stay << 4 << 1;
        QTest::newRow("Left inside the text") << left << 1 << 6 << false << false << stay << 1 << 6;
        QTest::newRow("Left at the start: port 1") << left << 1 << 5 << true << false << move << 1 << 1;
        QTest::newRow("Left at the start: port 2") << left << 1 << 6 << true << false << move << 1 << 5;
        QTest::newRow("Left at the start: label") << left << 1 << 1 << true << false << stay << 1 << 1;
        QTest::newRow("Tab into Switch Active?") << tab << 2 << 1 << false << false << move << 2 << 2;
        // Tab steps through the columns one by one, fixed and shaded cells included, and after
        // column 12 goes on to column 0 of the next row.
        QTest::newRow("Tab over fixed cells") << tab << 2 << 4 << false << false << move << 2 << 5;
        QTest::newRow("Tab from the last column") << tab << 2 << 12 << false << false << move << 3 << 0;
        QTest::newRow("Tab from the last cell") << tab << 4 << 12 << false << false << leave << 4 << 12;
        QTest::newRow("Shift+Tab") << backTab << 2 << 5 << false << false << move << 2 << 4;
        // Shift+Tab stops at the label: from there, or from the number, it leaves the table
        // instead of going up to the row above.
        QTest::newRow("Shift+Tab from the label") << backTab << 2 << 1 << false << false << leave << 2 << 1;
        QTest::newRow("Shift+Tab from the number") << backTab << 2 << 0 << false << false << leave << 2 << 0;
    }
    void keyMoves()
    {
        QFETCH(int, key);
        QFETCH(int, slot);
        QFETCH(int, column);
        QFETCH(bool, caretAtStart);
        QFETCH(bool, caretAtEnd);
        QFETCH(int, outcome);
        QFETCH(int, toSlot);
        QFETCH(int, toColumn);
        ProfileGridModel table(1);
        table.build(chassisOf({{"SP8T", 12}, {"SPDT", 1}, {"SP4T", 4}, {"PELLAN", 8}}), {});
        const Move move = moveFor(Key(key), {slot, column}, table, {caretAtStart, caretAtEnd});
        QCOMPARE(int(move.outcome), outcome);
        // For Stay the target is not compared, so the last two values of such a row are only there
        // for the reader. LeaveTable must still name the cell it started from.
        if (move.outcome != Outcome::Stay)
            QCOMPARE(move.to, (Cell{toSlot, toColumn}));
        // Tab and Shift+Tab select the whole text of the cell they reach, so typing replaces it.
        // The other keys put the caret at the end.
        const bool tabbing = Key(key) == Key::Tab || Key(key) == Key::BackTab;
        if (move.outcome == Outcome::Move)
            QCOMPARE(move.selection, tabbing ? Selection::WholeText : Selection::CaretAtEnd);
    }
};

// Starts without a GUI application, so no display is needed. QColor is a plain value and works
// without one, but a widget in these tests would not.
QTEST_GUILESS_MAIN(ProfileTableRulesTest)
#include "tst_profile_table_rules.moc"
