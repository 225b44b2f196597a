// Sequence files: the bytes written, what a recall gives back, and every file that is refused
// with the table and the options left as they were.
#include "SequenceFileBytes.h"
#include "model/sequences/SequenceFile.h"

#include <QTemporaryDir>
#include <QtTest>

using Rows = QList<SequenceTable::Cells>;
// Tests the saved form of a step table and its run options from both sides. One side compares
// encoded bytes with a hand-built expectation. The other feeds files to the recall, either saved
// by the code itself or assembled with SequenceFileFields and then damaged. The recall fills the
// fixture's table and options in place, so init() resets both before each test function and each
// data row. A successful recall is judged by what replaced those values, a refused one by their
// being unchanged.
Q_DECLARE_METATYPE(SequenceRunOptions)

namespace {

// U+00B5 is the micro sign, which Latin-1 holds as the single byte B5. The similar Greek letter
// mu, U+03BC, is outside Latin-1 and would be saved as '?', so units must be compared with this
// constant.
const QString Micro = QStringLiteral("\u00B5s");

// The four flags follow the order of the check values in the file: continuously, forward, reverse,
// both. They are plain bools, so the compiler does not notice two that are swapped.
SequenceRunOptions Options(const QString& cycles, bool continuously, bool forward, bool reverse, bool both,
                           ControlMode mode)
{
    SequenceRunOptions options;
    options.cycles = cycles;
    options.runContinuously = continuously;
    options.forward = forward;
    options.reverse = reverse;
    options.biDirectional = both;
    options.mode = mode;
    return options;
}

// What a table and its options hold before a recall: none of it matches any file below.
const Rows Before{{"1", ":MTS:9:State:2", "77", "s"}, {"2", ":AMP:3:State:1", "8", "ms"}};
const SequenceRunOptions OptionsBefore = Options("42", false, false, false, true, ControlMode::PcControl);

// Overwrites one 16-bit number, low byte first, in a copy of the bytes. The offset must leave room
// for two bytes.
QByteArray withNumberAt(QByteArray bytes, qsizetype offset, qint16 value)
{
    // The cast to unsigned gives a negative value its two's complement bits before they are split:
    // -30 becomes FFE2 and is stored as E2 FF.
    bytes[offset] = static_cast<char>(static_cast<quint16>(value) & 0xFF);
    bytes[offset + 1] = static_cast<char>(static_cast<quint16>(value) >> 8);
    return bytes;
}

// Offsets in a file made by SequenceFileFields' defaults.
constexpr qsizetype FirstCellLength = 2 + 2 + 30 + 2 + 2;

}

class SequenceFileTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every data row too, so no row sees what an earlier one recalled.
    void init();
    void writtenBytes();
    void roundTrip_data();
    void roundTrip();
    void textsAreLatin1_data();
    void textsAreLatin1();
    void modeFields_data();
    void modeFields();
    void longFileKeepsHundredSteps();
    void headerRowAloneGivesNewTable();
    void refusedFile_data();
    void refusedFile();
    void refusedPaths();
    void refusedSave();

private:
    // The default name is reused by many tests. Each call truncates the file, so no bytes of a
    // longer earlier file stay behind.
    QString writeFile(const QByteArray& bytes, const QString& name = QStringLiteral("seq.dat"));
    std::optional<SequenceFileError> recall(const QString& path);

    // The folder is made with the fixture and removed with its contents when the fixture is
    // destroyed. All tests share it, so files stay there from one test to the next.
    QTemporaryDir dir_;
    SequenceTable table_;
    SequenceRunOptions options_;
};

void SequenceFileTest::init()
{
    // A failed check here makes Qt Test skip the test function, so nothing runs without a folder
    // to write to.
    QVERIFY(dir_.isValid());
    table_.setSteps(Before);
    options_ = OptionsBefore;
}

QString SequenceFileTest::writeFile(const QByteArray& bytes, const QString& name)
{
    const QString path = dir_.filePath(name);
    QFile file(path);
    // Stops the whole run, because a recall of a half-written file would report a fault that the
    // test did not intend. The file object is closed on leaving the function, which flushes the
    // bytes before the caller opens the path.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write the test file");
    return path;
}

std::optional<SequenceFileError> SequenceFileTest::recall(const QString& path)
{
    // Passes the members themselves, not copies, so a test looks at table_ and options_ afterwards
    // to see what the recall changed.
    return SequenceFile::recall(path, table_, options_);
}

void SequenceFileTest::writtenBytes()
{
    SequenceTable table;
    table.setSteps({{"1", ":SPDT:2:State:1", "500", Micro}});
    const SequenceRunOptions options = Options("12", true, false, true, false, ControlMode::HighSpeed);
    // Each text has a 16-bit length in front, low byte first: 1e00 is 30, the length of the title.
    // The row count is 2 for a single step because the column headings count as a row. The micro
    // sign unit has length 2, one byte for each character. After the cycles come the four check
    // values as 1 or 0, then high speed and PC control, where the selected one is -1 (ffff).
    const QByteArray expected = QByteArray::fromHex("0200"
                                                    "1e00")
        + "Solid State Sequence Mode File"
        + QByteArray::fromHex("0200"
                              "0400")
        + QByteArray::fromHex("0400") + "Step" + QByteArray::fromHex("0c00") + "SCPI Command"
        + QByteArray::fromHex("0a00") + "Dwell Time" + QByteArray::fromHex("0a00") + "Time Units"
        + QByteArray::fromHex("0100") + "1" + QByteArray::fromHex("0f00") + ":SPDT:2:State:1"
        + QByteArray::fromHex("0300") + "500" + QByteArray::fromHex("0200b573") + QByteArray::fromHex("0200") + "12"
        + QByteArray::fromHex("0100"
                              "0000"
                              "0100"
                              "0000"
                              "ffff"
                              "0000");
    // Comparing spaced hex makes a failure show the differing byte pairs instead of unprintable
    // characters.
    QCOMPARE(SequenceFile::encode(table, options).toHex(' '), expected.toHex(' '));
}

void SequenceFileTest::roundTrip_data()
{
    // The units in these rows must suit the mode: a recall in high speed rewrites "ms" and "s",
    // and one in PC control rewrites the microsecond unit, so a mismatched row would not come back
    // equal.
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<SequenceRunOptions>("options");
    QTest::newRow("three steps, forward, counted") << Rows{{"1", ":SP4T:1:State:1", "500", "ms"},
                                                           {"2", ":SP4T:1:State:2", "2", "s"},
                                                           {"3", ":SPDT:2:State:1", "0", "ms"}}
                                                   << Options("5", false, true, false, false, ControlMode::PcControl);
    QTest::newRow("reverse, continuously") << Rows{{"1", ":SPDT:1:State:2", "32767", "ms"}}
                                           << Options("", true, false, true, false, ControlMode::PcControl);
    QTest::newRow("high speed in microseconds")
        << Rows{{"1", ":SP8T:3:State:8", "65535", Micro}, {"2", ":SP8T:3:State:0", "1", Micro}}
        << Options("65535", false, false, false, true, ControlMode::HighSpeed);
    // Blanks around a command, step numbers out of order or not numeric, and empty cells must come
    // back exactly. Neither saving nor recalling may trim, renumber or check them, and the same
    // holds for a cycles text such as "abc".
    QTest::newRow("cells as typed, numbers as they stand")
        << Rows{{"7", "  :MTS:4:State:1 ", "1.5e2", "msec"}, {"x", "", "", ""}, {"3", "", "", ""}}
        << Options("abc", true, true, false, false, ControlMode::PcControl);
    QTest::newRow("all boxes checked") << Rows{{"1", "A", "1", "s"}}
                                       << Options("1", true, true, true, true, ControlMode::PcControl);
    QTest::newRow("no box checked") << Rows{{"1", "A", "1", "s"}}
                                    << Options("0", false, false, false, false, ControlMode::PcControl);
    // A full table, the most a recall keeps. The lambda is called on the spot to build the rows in
    // a loop.
    QTest::newRow("hundred steps") << [] {
        Rows rows;
        for (int row = 1; row <= SequenceTable::MaxSteps; ++row)
            rows.append(
                {QString::number(row), QStringLiteral(":SPDT:%1:State:1").arg(row), QString::number(row), "ms"});
        return rows;
    }() << Options("3", false, false, false, false, ControlMode::PcControl);
}

void SequenceFileTest::roundTrip()
{
    QFETCH(Rows, rows);
    QFETCH(SequenceRunOptions, options);
    SequenceTable saved;
    saved.setSteps(rows);
    const QString path = dir_.filePath(QStringLiteral("saved.seq"));
    // A save reports success by returning no error, so an empty result is what is expected here.
    QCOMPARE(SequenceFile::write(path, saved, options).has_value(), false);

    // The recall starts from a table and options that differ in every field.
    options_ = Options("999", !options.runContinuously, !options.forward, !options.reverse, !options.biDirectional,
                       options.mode == ControlMode::PcControl ? ControlMode::HighSpeed : ControlMode::PcControl);
    // Kept in a variable so that the next check can print the description if the recall was
    // refused.
    const auto error = recall(path);
    QVERIFY2(!error, qPrintable(error ? error->description : QString()));
    QCOMPARE(table_.steps(), rows);
    QCOMPARE(options_, options);
}

void SequenceFileTest::textsAreLatin1_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("recalled");
    // The hex escape ends at 's' because that is not a hex digit. A letter from a to f after it
    // would be taken into the escape.
    QTest::newRow("micro sign") << Micro << QByteArray("\xB5s") << Micro;
    QTest::newRow("Latin-1 letters") << QStringLiteral("\u00E9t\u00E9 \u00FF") << QByteArray("\xE9t\xE9 \xFF")
                                     << QStringLiteral("\u00E9t\u00E9 \u00FF");
    // A character the code page lacks cannot be written: it becomes '?' as the chassis would see it.
    QTest::newRow("outside Latin-1") << QStringLiteral("\u03A9 1") << QByteArray("? 1") << QStringLiteral("? 1");
}

// Checks the encoded bytes first and the recalled text second, since a character outside Latin-1
// is already lost in the file.
void SequenceFileTest::textsAreLatin1()
{
    QFETCH(QString, cell);
    QFETCH(QByteArray, written);
    QFETCH(QString, recalled);
    SequenceTable saved;
    saved.setSteps({{"1", cell, "1", "ms"}});
    const QByteArray bytes = SequenceFile::encode(saved, OptionsBefore);
    // Builds the length prefix by hand. Only the low byte is set, so the expected text must stay
    // below 256 bytes. Searching for prefix and text together shows that the length counts written
    // bytes: five characters of Latin-1 letters give 05 00 before the text.
    QByteArray lengthAndText(2, '\0');
    lengthAndText[0] = static_cast<char>(written.size());
    QVERIFY2(bytes.contains(lengthAndText + written), bytes.toHex(' ').constData());
    QVERIFY(!recall(writeFile(bytes)));
    QCOMPARE(table_.cell(1, SequenceTable::CommandColumn), recalled);
}

// The mode values decide two things: the mode after the recall and whether the unit cells are
// rewritten. If neither is set, or the version has no such values, both stay as they were, even
// when unit and mode do not match.
void SequenceFileTest::modeFields_data()
{
    QTest::addColumn<qint16>("version");
    QTest::addColumn<qint16>("highSpeed");
    QTest::addColumn<qint16>("pcControl");
    QTest::addColumn<ControlMode>("modeBefore");
    QTest::addColumn<QString>("unitInFile");
    QTest::addColumn<ControlMode>("mode");
    QTest::addColumn<QString>("unit");
    QTest::newRow("high speed turns ms into us")
        << qint16(2) << qint16(-1) << qint16(0) << ControlMode::PcControl << "ms" << ControlMode::HighSpeed << Micro;
    QTest::newRow("high speed turns s into us")
        << qint16(2) << qint16(-1) << qint16(0) << ControlMode::PcControl << "s" << ControlMode::HighSpeed << Micro;
    // Only the known units are replaced. Other text in the unit column is left alone, even if it
    // looks like a millisecond unit.
    QTest::newRow("high speed keeps another unit")
        << qint16(2) << qint16(-1) << qint16(0) << ControlMode::PcControl << "msec" << ControlMode::HighSpeed << "msec";
    QTest::newRow("PC control turns us into ms")
        << qint16(2) << qint16(0) << qint16(-1) << ControlMode::HighSpeed << Micro << ControlMode::PcControl << "ms";
    QTest::newRow("any non-zero value selects")
        << qint16(2) << qint16(1) << qint16(0) << ControlMode::PcControl << "ms" << ControlMode::HighSpeed << Micro;
    // Starts from high speed and the microsecond unit, so an order that selected high speed last
    // would leave both unchanged and fail here.
    QTest::newRow("both set: PC control is selected last")
        << qint16(2) << qint16(-1) << qint16(-1) << ControlMode::HighSpeed << Micro << ControlMode::PcControl << "ms";
    QTest::newRow("neither set: the mode stays")
        << qint16(2) << qint16(0) << qint16(0) << ControlMode::HighSpeed << "ms" << ControlMode::HighSpeed << "ms";
    QTest::newRow("version 1 leaves high speed")
        << qint16(1) << qint16(0) << qint16(0) << ControlMode::HighSpeed << "ms" << ControlMode::HighSpeed << "ms";
    // PC control together with microseconds would be rewritten if the mode were selected again.
    // The unit stays because a version 1 file selects no mode.
    QTest::newRow("version 1 leaves PC control")
        << qint16(1) << qint16(0) << qint16(0) << ControlMode::PcControl << Micro << ControlMode::PcControl << Micro;
}

void SequenceFileTest::modeFields()
{
    QFETCH(qint16, version);
    QFETCH(qint16, highSpeed);
    QFETCH(qint16, pcControl);
    QFETCH(ControlMode, modeBefore);
    QFETCH(QString, unitInFile);
    QFETCH(ControlMode, mode);
    QFETCH(QString, unit);
    SequenceFileFields fields;
    fields.version = version;
    // A version 1 file ends after the check values, so the two mode values set below matter only
    // from version 2 on.
    fields.withModes = version >= 2;
    fields.highSpeed = highSpeed;
    fields.pcControl = pcControl;
    // Row 0 holds the column headings, so the first step is row 1. Latin-1 conversion gives the
    // micro sign its single byte B5.
    fields.cells[1] = {"1", ":SP4T:1:State:1", "500", unitInFile.toLatin1()};
    options_.mode = modeBefore;

    const auto error = recall(writeFile(fields.bytes()));
    QVERIFY2(!error, qPrintable(error ? error->description : QString()));
    QCOMPARE(options_.mode, mode);
    // Only the unit text changes, not the dwell number: 500 microseconds becomes 500 milliseconds,
    // with no conversion of the value.
    QCOMPARE(table_.steps(), (Rows{{"1", ":SP4T:1:State:1", "500", unit}}));
    QCOMPARE(options_.cycles, QStringLiteral("5"));
}

void SequenceFileTest::longFileKeepsHundredSteps()
{
    SequenceFileFields fields;
    // Keeps the heading row and drops the default step, so the 150 rows added next are the only
    // steps.
    fields.cells.resize(1);
    for (int row = 1; row <= 150; ++row)
        fields.cells.append({QByteArray::number(row), ":SPDT:1:State:" + QByteArray::number(row), "1", "s"});
    fields.cycles = "77";
    fields.checks = {0, 0, 0, 1};

    QVERIFY(!recall(writeFile(fields.bytes())));
    QCOMPARE(table_.stepCount(), SequenceTable::MaxSteps);
    // The file's hundredth step is in row 100, so the rows kept are the first hundred, not the
    // last.
    QCOMPARE(table_.cell(100, SequenceTable::CommandColumn), QStringLiteral(":SPDT:1:State:100"));
    // The rows beyond the limit are read past: what follows them still arrives.
    QCOMPARE(options_, Options("77", false, false, false, true, ControlMode::PcControl));
}

// A file with headings but no steps is accepted and still replaces the old table. The result is
// one blank step numbered 1, not an empty table. A row count of 0, where even the headings are
// missing, is refused instead.
void SequenceFileTest::headerRowAloneGivesNewTable()
{
    SequenceFileFields fields;
    fields.cells.resize(1);
    QVERIFY(!recall(writeFile(fields.bytes())));
    QCOMPARE(table_.steps(), (Rows{{"1", "", "", ""}}));
}

void SequenceFileTest::refusedFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("description");  // the whole text, or a part that names the fault
    const QByteArray valid = SequenceFileFields().bytes();
    // Starts from fresh defaults on every call, so a change made for one row cannot reach another
    // and each file has just the fault its row names.
    const auto fields = [](auto change) {
        SequenceFileFields f;
        change(f);
        return f.bytes();
    };
    const QString endsEarly = QStringLiteral("ends early");

    QTest::newRow("title differs in one character")
        << fields([](SequenceFileFields& f) { f.title = "Solid State Sequence Mode Filf"; }) << "Ilegal File";
    QTest::newRow("title in other case") << fields([](SequenceFileFields& f) {
        f.title = "solid state sequence mode file";
    }) << "Ilegal File";
    QTest::newRow("title cut short") << fields([](SequenceFileFields& f) { f.title = "Solid State Sequence Mode"; })
                                     << "Ilegal File";
    QTest::newRow("title longer") << fields([](SequenceFileFields& f) { f.title += ' '; }) << "Ilegal File";
    QTest::newRow("empty file") << QByteArray() << "Ilegal File";
    QTest::newRow("one byte") << QByteArray(1, '\2') << "Ilegal File";
    // A valid version number alone does not get past the title check, so the answer is the same as
    // for an empty file.
    QTest::newRow("version only") << valid.left(2) << "Ilegal File";
    QTest::newRow("file ends inside the title") << valid.left(20) << "Ilegal File";
    // Offset 2 is the title length, right after the version. The 30 characters themselves are
    // intact, so only the sign of the length is wrong.
    QTest::newRow("title length negative") << withNumberAt(valid, 2, -30) << "Ilegal File";
    // Read as a sequence file, "St" would be version 29779 and "ep" a title length of 28773. The
    // expected text is the title error, so the title has to be judged before the version is.
    QTest::newRow("a text file") << QByteArray("Step,SCPI Command\n1,:SP4T:1:State:1\n") << "Ilegal File";

    QTest::newRow("version 3") << fields([](SequenceFileFields& f) { f.version = 3; }) << "version 3";
    QTest::newRow("version 0") << fields([](SequenceFileFields& f) { f.version = 0; }) << "version 0";
    QTest::newRow("version -1") << fields([](SequenceFileFields& f) { f.version = -1; }) << "version -1";

    QTest::newRow("negative rows") << fields([](SequenceFileFields& f) { f.rows = -3; }) << "-3 rows";
    QTest::newRow("no rows") << fields([](SequenceFileFields& f) { f.rows = 0; }) << "0 rows";
    // The count is within the 16-bit range and is not refused as such. The fault is that the bytes
    // run out.
    QTest::newRow("rows the file cannot hold") << fields([](SequenceFileFields& f) { f.rows = 32767; }) << endsEarly;
    // After the real cells 15 bytes are left. A third row would take at least 9 of them, the 3 of
    // the cycles text and 2 for each of three more lengths. The 6 that remain are fewer than the
    // 14 needed for an empty cycles text and six numbers.
    QTest::newRow("one row more than written") << fields([](SequenceFileFields& f) { f.rows = 3; }) << endsEarly;
    // The cells are shortened to match, so the file is consistent in itself and is refused for the
    // column count alone.
    QTest::newRow("three columns") << fields([](SequenceFileFields& f) {
        f.columns = 3;
        for (auto& row : f.cells)
            row.removeLast();
    }) << "3 columns";
    QTest::newRow("five columns") << fields([](SequenceFileFields& f) {
        f.columns = 5;
        for (auto& row : f.cells)
            row.append("extra");
    }) << "5 columns";
    QTest::newRow("no columns") << fields([](SequenceFileFields& f) { f.columns = 0; }) << "0 columns";
    QTest::newRow("negative columns") << fields([](SequenceFileFields& f) { f.columns = -4; }) << "-4 columns";

    QTest::newRow("cell longer than the file") << withNumberAt(valid, FirstCellLength, 32767) << endsEarly;
    // Has its own message, apart from the one for a length that is too large for the file.
    QTest::newRow("cell of negative length") << withNumberAt(valid, FirstCellLength, -1) << "negative length";
    // The defaults end with the cycles text "5" (3 bytes), four check values and two mode values.
    QTest::newRow("cycles longer than the rest") << valid.chopped(15).append("\x0c\0", 2).append("12345") << endsEarly;
    QTest::newRow("ends inside the cells") << valid.left(FirstCellLength + 30) << endsEarly;
    // With empty cycles, no check values and no mode values, the last two bytes are the length of
    // the cycles text. Cutting them off makes the file end exactly after the last cell.
    QTest::newRow("ends before the cycles") << fields([](SequenceFileFields& f) {
                                                   f.cycles.clear();
                                                   f.checks.clear();
                                                   f.withModes = false;
                                               }).chopped(2)
                                            << endsEarly;
    // Removes the four bytes of the mode values and one more, which leaves half of the last check
    // value.
    QTest::newRow("ends inside the check values") << valid.chopped(5) << endsEarly;
    QTest::newRow("version 2 without the mode values")
        << fields([](SequenceFileFields& f) { f.withModes = false; }) << endsEarly;
    QTest::newRow("version 2 without the PC control value") << valid.chopped(2) << endsEarly;

    // A check value must be exactly 0 or 1, unlike the mode values, where any non-zero number
    // selects.
    QTest::newRow("run continuously 2") << fields([](SequenceFileFields& f) { f.checks[0] = 2; })
                                        << "2 for \"Run Continuously\"";
    // -1 marks the selected mode at the end of the file, but it is not accepted for a check box.
    QTest::newRow("forward -1") << fields([](SequenceFileFields& f) { f.checks[1] = -1; }) << "-1 for \"Forward\"";
    // 256 is stored as 00 01. A reader that looked at the low byte alone would take it for an
    // unchecked box.
    QTest::newRow("reverse 256") << fields([](SequenceFileFields& f) { f.checks[2] = 256; }) << "256 for \"Reverse\"";
    QTest::newRow("bi directional -32768")
        << fields([](SequenceFileFields& f) { f.checks[3] = -32768; }) << "-32768 for \"Bi Directional\"";
}

void SequenceFileTest::refusedFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, description);
    const auto error = recall(writeFile(bytes));
    QVERIFY(error);
    // The title error is compared as a whole text. The others need only contain the part that
    // names the fault, so their wording may change around it.
    if (description == QLatin1String("Ilegal File"))
        QCOMPARE(error->description, description);
    else
        QVERIFY2(error->description.contains(description), qPrintable(error->description));
    // Many of the faults come after the cells, some in the last bytes. A recall therefore has to
    // read and check everything before it assigns anything to the table or the options.
    QCOMPARE(table_.steps(), Before);
    QCOMPARE(options_, OptionsBefore);
}

void SequenceFileTest::refusedPaths()
{
    const auto missing = recall(dir_.filePath(QStringLiteral("none.seq")));
    QVERIFY(missing);
    QVERIFY(!missing->description.isEmpty());

    const auto folder = recall(dir_.path());
    QVERIFY(folder);
    QVERIFY(!folder->description.isEmpty());

    // A valid file with a megabyte of anything after it: refused by its size before it is read.
    const QByteArray valid = SequenceFileFields().bytes();
    // Exactly 1048576 bytes are still accepted, and the zeros after the last value are ignored.
    // The next file has one byte more and crosses the limit.
    QVERIFY(!recall(writeFile(valid + QByteArray(1024 * 1024 - valid.size(), '\0'))));
    const auto large = recall(writeFile(valid + QByteArray(1024 * 1024 - valid.size() + 1, '\0')));
    QVERIFY(large);
    QVERIFY2(large->description.contains(QStringLiteral("too large")), qPrintable(large->description));
    // These are the rows of the accepted file, so the oversized one that came after it changed
    // nothing.
    QCOMPARE(table_.steps(), (Rows{{"1", ":SP4T:1:State:1", "500", "ms"}}));
}

void SequenceFileTest::refusedSave()
{
    // A save does not create folders that are missing on the way to the file.
    const auto noFolder = SequenceFile::write(dir_.filePath(QStringLiteral("no/such/folder.seq")), table_, options_);
    QVERIFY(noFolder);
    QVERIFY(!noFolder->description.isEmpty());

    // A text the 16-bit length cannot give is refused, and the old file stays whole.
    const QString path = dir_.filePath(QStringLiteral("kept.seq"));
    QVERIFY(!SequenceFile::write(path, table_, options_));
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    const QByteArray oldBytes = old.readAll();
    // Closed before the next save, since an open handle can prevent a file from being replaced on
    // some platforms.
    old.close();
    SequenceTable tooLong;
    // The length is a signed 16-bit number with 32767 as its largest value, so 32768 characters
    // are one too many. The first step is valid, which shows that the message names the step at
    // fault and not just the first one.
    tooLong.setSteps({{"1", "ok", "1", "ms"}, {"2", QString(32768, QLatin1Char('x')), "1", "ms"}});
    const auto refused = SequenceFile::write(path, tooLong, options_);
    QVERIFY(refused);
    QVERIFY2(refused->description.contains(QStringLiteral("Step #2")), qPrintable(refused->description));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), oldBytes);

    // The longest text that fits. It must save over the existing file and come back with its full
    // length.
    tooLong.setSteps({{"1", QString(32767, QLatin1Char('x')), "1", "ms"}});
    QVERIFY(!SequenceFile::write(path, tooLong, options_));
    QVERIFY(!recall(path));
    QCOMPARE(table_.cell(1, SequenceTable::CommandColumn).size(), 32767);
}

QTEST_GUILESS_MAIN(SequenceFileTest)
#include "tst_sequence_file.moc"
