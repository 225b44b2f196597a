// What a PC-timed run reads from the table and the options: the rows of each pass, the wait of
// each step and the cycle limit.
#include "model/sequences/SequencePasses.h"

#include <QtTest>
#include <limits>

using RowList = QList<int>;
using Wait = std::optional<qint64>;
using Limit = std::optional<qint32>;
// Checks the rules that turn texts and check boxes into numbers and row lists for a timed run.
// Each test function takes its rows from the _data function of the same name and makes a single
// call, with no state kept between rows. For the waits and the cycle limit, an empty optional
// means that the number is out of range, while text without a number gives 0. The two results must
// stay distinct.
Q_DECLARE_METATYPE(Wait)
Q_DECLARE_METATYPE(Limit)

class SequencePassesTest : public QObject {
    Q_OBJECT
private slots:
    void passes_data();
    void passes();
    void direction_data();
    void direction();
    void stepDwell_data();
    void stepDwell();
    void cycleLimit_data();
    void cycleLimit();
};

// Rows count from 1. In both directions the reverse pass leaves out the first and last step,
// because the forward passes before and after it already run them: three steps repeat as 1 2 3 2 1
// 2 3 2, and no step comes twice in a row.
void SequencePassesTest::passes_data()
{
    QTest::addColumn<RunDirection>("direction");
    QTest::addColumn<int>("steps");
    QTest::addColumn<RowList>("forward");
    QTest::addColumn<RowList>("reverse");
    QTest::newRow("forward") << RunDirection::Forward << 3 << RowList{1, 2, 3} << RowList{};
    QTest::newRow("reverse") << RunDirection::Reverse << 3 << RowList{} << RowList{3, 2, 1};
    QTest::newRow("bi-directional") << RunDirection::BiDirectional << 3 << RowList{1, 2, 3} << RowList{2};
    QTest::newRow("bi-directional, four steps")
        << RunDirection::BiDirectional << 4 << RowList{1, 2, 3, 4} << RowList{3, 2};
    // Both steps are end steps, so nothing is left for the way back and the cycle is the same as a
    // forward one.
    QTest::newRow("bi-directional, two steps") << RunDirection::BiDirectional << 2 << RowList{1, 2} << RowList{};
    QTest::newRow("bi-directional, one step") << RunDirection::BiDirectional << 1 << RowList{1} << RowList{};
    QTest::newRow("forward, one step") << RunDirection::Forward << 1 << RowList{1} << RowList{};
    QTest::newRow("reverse, one step") << RunDirection::Reverse << 1 << RowList{} << RowList{1};
    // An empty table must give two empty passes, not a row 0 or a negative range.
    QTest::newRow("no steps") << RunDirection::BiDirectional << 0 << RowList{} << RowList{};
}

void SequencePassesTest::passes()
{
    QFETCH(RunDirection, direction);
    QFETCH(int, steps);
    QFETCH(RowList, forward);
    QFETCH(RowList, reverse);
    const SequencePasses passes = PassesOf(direction, steps);
    QCOMPARE(passes.forward, forward);
    QCOMPARE(passes.reverse, reverse);
}

void SequencePassesTest::direction_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<bool>("biDirectional");
    QTest::addColumn<RunDirection>("direction");
    // No checked box is not an error: the run goes forward.
    QTest::newRow("none checked") << false << false << false << RunDirection::Forward;
    QTest::newRow("forward") << true << false << false << RunDirection::Forward;
    QTest::newRow("reverse") << false << true << false << RunDirection::Reverse;
    QTest::newRow("bi directional") << false << false << true << RunDirection::BiDirectional;
    // A file can hold more than one checked box: the last in the order forward, reverse, bi wins.
    QTest::newRow("forward and reverse") << true << true << false << RunDirection::Reverse;
    QTest::newRow("reverse and bi directional") << false << true << true << RunDirection::BiDirectional;
    QTest::newRow("all three") << true << true << true << RunDirection::BiDirectional;
}

void SequencePassesTest::direction()
{
    QFETCH(bool, forward);
    QFETCH(bool, reverse);
    QFETCH(bool, biDirectional);
    QFETCH(RunDirection, direction);
    // Only the three direction flags are set, since the direction depends on nothing else in the
    // options.
    SequenceRunOptions options;
    options.forward = forward;
    options.reverse = reverse;
    options.biDirectional = biDirectional;
    QCOMPARE(options.direction(), direction);
}

// The dwell text is rounded to a whole count, the count must fit 16 bits, and only then does the
// unit "s" multiply it by 1000. The rows around each limit fix this order.
void SequencePassesTest::stepDwell_data()
{
    QTest::addColumn<QString>("dwell");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<Wait>("ms");
    QTest::newRow("milliseconds") << "500"
                                  << "ms" << Wait(500);
    QTest::newRow("seconds") << "32"
                             << "s" << Wait(32000);
    QTest::newRow("1 s") << "1"
                         << "s" << Wait(1000);
    // The range applies to the count, not to the product: 32767 s gives 32767000 ms, far beyond 16
    // bits, and is still valid.
    QTest::newRow("largest count in seconds") << "32767"
                                              << "s" << Wait(32767000);
    // The unit must match "s" exactly, without another case, a longer word or a blank. Any other
    // text leaves the count in milliseconds.
    QTest::newRow("only s is seconds: sec") << "2"
                                            << "sec" << Wait(2);
    QTest::newRow("only s is seconds: S") << "2"
                                          << "S" << Wait(2);
    QTest::newRow("only s is seconds: s with a blank") << "2"
                                                       << "s " << Wait(2);
    QTest::newRow("msec counts as ms") << "750"
                                       << "msec" << Wait(750);
    // No scaling down takes place: 7 with the microsecond unit waits 7 ms here.
    QTest::newRow("microsecond unit counts as ms") << "7"
                                                   << "\u00B5s" << Wait(7);
    QTest::newRow("largest") << "32767"
                             << "ms" << Wait(32767);
    QTest::newRow("one beyond") << "32768"
                                << "ms" << Wait();
    // Negative counts are passed on as they are, neither refused nor raised to 0, so the caller
    // has to expect them.
    QTest::newRow("smallest") << "-32768"
                              << "ms" << Wait(-32768);
    QTest::newRow("one below") << "-32769"
                               << "ms" << Wait();
    // A half goes to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. Rounding halves
    // upwards would fail the first of these two rows.
    QTest::newRow("half to even, down") << "2.5"
                                        << "ms" << Wait(2);
    QTest::newRow("half to even, up") << "3.5"
                                      << "ms" << Wait(4);
    // 1.5 becomes 2 first and then 2000 ms. Multiplying first would give 1500.
    QTest::newRow("seconds round before they are multiplied") << "1.5"
                                                              << "s" << Wait(2000);
    // The range is checked after rounding: 32767.5 goes to the even 32768, which no longer fits,
    // while 32766.5 goes down to 32766.
    QTest::newRow("rounds beyond the largest") << "32767.5"
                                               << "ms" << Wait();
    QTest::newRow("rounds to the largest") << "32766.5"
                                           << "ms" << Wait(32766);
    // Too large even for a double. It must count as out of range and not as text without a number,
    // which would give 0.
    QTest::newRow("beyond double") << "1e999"
                                   << "ms" << Wait();
    // Leading blanks are skipped and reading stops at the first character that does not belong to
    // the number.
    QTest::newRow("text after the number") << " 12ms"
                                           << "ms" << Wait(12);
    QTest::newRow("no number") << "abc"
                               << "ms" << Wait(0);
    QTest::newRow("empty") << ""
                           << "s" << Wait(0);
}

void SequencePassesTest::stepDwell()
{
    QFETCH(QString, dwell);
    QFETCH(QString, unit);
    QFETCH(Wait, ms);
    QCOMPARE(StepDwellMs(dwell, unit), ms);
}

// Cycles are read and rounded like a dwell count, but the range is that of a signed 32-bit number
// and there is no unit.
void SequencePassesTest::cycleLimit_data()
{
    QTest::addColumn<QString>("cycles");
    QTest::addColumn<Limit>("limit");
    QTest::newRow("5") << "5" << Limit(5);
    QTest::newRow("half to even, down") << "2.5" << Limit(2);
    QTest::newRow("half to even, up") << "3.5" << Limit(4);
    QTest::newRow("largest") << "2147483647" << Limit(std::numeric_limits<qint32>::max());
    // A number beyond the range gives no limit value at all. It is neither clamped to the largest
    // value nor wrapped to a negative one.
    QTest::newRow("one beyond") << "2147483648" << Limit();
    QTest::newRow("smallest") << "-2147483648" << Limit(std::numeric_limits<qint32>::min());
    QTest::newRow("one below") << "-2147483649" << Limit();
    QTest::newRow("beyond double") << "1e999" << Limit();
    // An empty field gives the value 0, which differs from the empty optional of a number out of
    // range.
    QTest::newRow("empty") << "" << Limit(0);
    QTest::newRow("no number") << "many" << Limit(0);
}

void SequencePassesTest::cycleLimit()
{
    QFETCH(QString, cycles);
    QFETCH(Limit, limit);
    QCOMPARE(CycleLimitOf(cycles), limit);
}

QTEST_GUILESS_MAIN(SequencePassesTest)
#include "tst_sequence_passes.moc"
