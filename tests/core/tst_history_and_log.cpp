// History trimming, the log file's life and the settings-file helpers.
#include "base/LogFile.h"
#include "base/SettingsFiles.h"
#include "engine/Startup.h"
#include "fixtures/CoreFixture.h"

#include <QRegularExpression>
#include <QtTest>

// Runs the history box, the log file and the settings helpers on real objects and compares their
// text, caret and file content with exact expected strings. Slots whose names end in _data fill a
// table, and Qt Test then runs the slot of the same name once per row, so a new case is usually a
// new row. Most tests build a fresh CoreFixture, so no history or log content passes from one to
// the next. The history is checked in two ways: against line ranges worked out by hand, and
// against TextRules, a plain model that is fed the same lines.
class HistoryAndLogTest : public QObject {
    Q_OBJECT
private slots:
    void historyKeepsTheNewest202Lines_data();
    void historyKeepsTheNewest202Lines();
    void historyTextFollowsTheTextRules_data();
    void historyTextFollowsTheTextRules();
    void historyCopiesEachLineToTheLog();
    void secondStartBeginsAFreshLog();
    void logFollowsTheFileAtItsPath_data();
    void logFollowsTheFileAtItsPath();
    void stampedLogLines();
    void unwritableLogNeverStopsACommand();
    void readWholeFile();
    void textToNumber_data();
    void textToNumber();
    void keyFolderChoice();
    void captionAndConstants();
};

// Up to 202 lines the box holds every line. From the 203rd update on, every update
// trims: of the text with the new line appended, the 202 lines that end it are kept
// (lines of five characters or fewer left out) and written back through a table of
// 203 entries whose unused entries end the text as empty lines. The empty line one
// trim leaves takes one of the 202 places at the next, so after the 203rd update the
// box shows lines 2..203 and one empty line, after update N > 203 lines N-200..N and
// two empty lines.
void HistoryAndLogTest::historyKeepsTheNewest202Lines_data()
{
    QTest::addColumn<int>("updates");
    QTest::addColumn<int>("shortLine");  // the update that writes a five-character line, 0 none
    QTest::addColumn<int>("oldestShown");
    QTest::addColumn<int>("emptyLinesAtEnd");
    QTest::newRow("201 updates") << 201 << 0 << 1 << 0;
    QTest::newRow("202 updates, not trimmed yet") << 202 << 0 << 1 << 0;
    QTest::newRow("203 updates, the first trim") << 203 << 0 << 2 << 1;
    QTest::newRow("204 updates") << 204 << 0 << 4 << 2;
    QTest::newRow("205 updates") << 205 << 0 << 5 << 2;
    QTest::newRow("251 updates") << 251 << 0 << 51 << 2;
    QTest::newRow("a short line is left out by the trim") << 203 << 150 << 2 << 2;
    QTest::newRow("a short line stays until a trim") << 202 << 150 << 1 << 0;
}

void HistoryAndLogTest::historyKeepsTheNewest202Lines()
{
    QFETCH(int, updates);
    QFETCH(int, shortLine);
    QFETCH(int, oldestShown);
    QFETCH(int, emptyLinesAtEnd);
    // The ordinary lines are longer than five characters from update 1 on, so the trim can leave
    // out only "short" for its length.
    const auto line = [shortLine](int update) {
        return update == shortLine ? QStringLiteral("short") : QStringLiteral("history line %1").arg(update);
    };
    CoreFixture f;
    for (int update = 1; update <= updates; ++update)
        f.core.history.HistoryBoxUpdate(line(update));

    // Update 203 is the first that trims, so a run that ends at 202 must still show the short
    // line.
    const bool trimmed = updates > 202;
    QStringList shown;
    for (int update = oldestShown; update <= updates; ++update) {
        if (update != shortLine || !trimmed)
            shown.append(line(update));
    }
    const QString text = f.core.history.text();
    // Empty parts are skipped so that last() is the newest line even when the trim has left empty
    // lines behind it.
    const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.last(), line(updates));
    QCOMPARE(lines.contains(QStringLiteral("short")), shown.contains(QStringLiteral("short")));
    // The caret stands 50 characters before the end. With at least 201 updates the text is far
    // longer than that, so no lower limit is needed here.
    QCOMPARE(f.core.history.caretPosition(), text.size() - 50);
    QCOMPARE(text, shown.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n").repeated(emptyLinesAtEnd));
}

namespace {
// The history's rules as they act on its whole text, line by line as the box applies them.
struct TextRules {
    QString text;
    // Applies one update. The order matters: line ends are cleaned and counted before the new line
    // is appended, and that earlier count decides whether to trim.
    void update(const QString& line)
    {
        const QString crLf = QStringLiteral("\r\n");
        // Two CR LF in a row contain an LF CR, so "\r\n\r\n" shrinks to "\r\n" here. That is why
        // the two empty lines after a trim count as one at the next update, and why the window
        // then moves by a single line. The removal is one pass: a pair that forms only through it
        // stays until the next update.
        text.remove(QStringLiteral("\n\r"));
        // Empty text also counts as one line. With plain lines, update 203 finds 201 separators,
        // so the count is 202 and the trim starts.
        const int countBefore = static_cast<int>(text.count(crLf)) + 1;
        // An empty text takes the line without a separator, so an empty first line leaves the text
        // empty.
        text = text.isEmpty() ? line : text + crLf + line;
        if (countBefore <= 201)
            return;
        const QStringList lines = text.split(crLf);
        QStringList kept;
        // The window spans 202 parts. With a count of 202 it runs from index 1 to 202, which
        // passes over only the oldest part. A new line with a CR LF of its own makes one part more
        // than the window reaches, so what follows that break is lost in the trim.
        for (int i = countBefore - 201; i <= countBefore && i < lines.size(); ++i)
            if (lines.at(i).size() > 5)
                kept.append(lines.at(i));
        // At most 202 lines are kept, so at least one CR LF always ends a trimmed text. If no line
        // was long enough, the text is 203 line ends and nothing else.
        text = kept.join(crLf) + crLf.repeated(qMax(0, 203 - static_cast<int>(kept.size())));
    }
};
}

// The box keeps its text as lines while no line holds a CR or LF of its own; whatever the lines,
// its text and caret after each update are those of the rules on the whole text. "%1" in a
// line is the update's number; the lines are written in turn.
void HistoryAndLogTest::historyTextFollowsTheTextRules_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("updates");
    QTest::addColumn<int>("clearAt");  // the update before which the box is cleared, 0 none
    const QString plain = QStringLiteral("[2027-01-02 10:00:00]  [Manual Comm]  SCPI: :SN?   Result: SN=%1");
    QTest::newRow("plain lines, many trims") << QStringList{plain} << 700 << 0;
    QTest::newRow("short and empty lines")
        << QStringList{plain, QString(), QStringLiteral("short"), plain, plain} << 650 << 0;
    // A run of empty lines does not grow: each update first folds the double line end left by the
    // one before.
    QTest::newRow("empty lines in a row") << QStringList{plain, QString(), QString(), QString()} << 650 << 0;
    // The text stays empty through all 450 updates, since an empty line put into empty text adds
    // no separator. The caret must then stay at 0.
    QTest::newRow("only empty lines") << QStringList{QString()} << 450 << 0;
    // The trim at update 203 keeps no line. Its 203 line ends fold to one at the next update and
    // counting starts again, so the second trim comes at update 405, within the 450.
    QTest::newRow("only short lines") << QStringList{QStringLiteral("abc")} << 450 << 0;
    // In a trim, "two" is too short to be kept and the part after the break lies outside the
    // window, so such a line can vanish whole.
    QTest::newRow("a CR LF inside a line") << QStringList{plain, QStringLiteral("two\r\nlines %1"), plain} << 650 << 0;
    // The line's LF and the CR of the separator after it form an LF CR. Its removal leaves a lone
    // LF, so two lines then count as one.
    QTest::newRow("an LF ending a line") << QStringList{plain, QStringLiteral("ends in LF %1\n"), plain} << 650 << 0;
    // Here the LF of the separator before the line pairs with the line's own CR, which leaves a
    // lone CR between the two lines.
    QTest::newRow("a CR beginning a line") << QStringList{plain, QStringLiteral("\rbegins in CR %1")} << 650 << 0;
    QTest::newRow("an LF CR inside a line") << QStringList{plain, QStringLiteral("LF\n\rCR %1")} << 650 << 0;
    // This one needs two later updates to settle: the first turns "\n\n\r\r" into "\n\r", the
    // second removes that as well.
    QTest::newRow("line ends once, then plain lines") << QStringList{QStringLiteral("a\n\n\r\r%1")} << 1 << 0;
    QTest::newRow("cleared when full") << QStringList{plain, QString(), QStringLiteral("x\r%1")} << 650 << 400;
}

void HistoryAndLogTest::historyTextFollowsTheTextRules()
{
    QFETCH(QStringList, lines);
    QFETCH(int, updates);
    QFETCH(int, clearAt);
    CoreFixture f;
    TextRules rules;
    const QString plain = QStringLiteral("plain line %1");
    // A pattern of one update is followed by plain lines, so the box goes back to its lines.
    const int total = updates == 1 ? 450 : updates;
    for (int update = 1; update <= total; ++update) {
        if (update == clearAt) {
            f.core.history.clear();
            rules.text.clear();
        }
        // Updates count from 1 and the list from 0. With three patterns, update 4 takes the first
        // again.
        const QString pattern = update <= updates ? lines.at((update - 1) % lines.size()) : plain;
        // Patterns without a place marker skip arg(), which would print a warning for each such
        // line.
        const QString line = pattern.contains(QLatin1String("%1")) ? pattern.arg(update) : pattern;
        f.core.history.HistoryBoxUpdate(line);
        rules.update(line);
        // Comparing after every update, not just at the end, shows the first update at which the
        // box and the rules part.
        QCOMPARE(f.core.history.text(), rules.text);
        QCOMPARE(f.core.history.caretPosition(), qMax(0, static_cast<int>(rules.text.size()) - 50));
    }
}

// The two outputs differ in their last line end: the box puts CR LF between lines, while the log
// ends every line with it.
void HistoryAndLogTest::historyCopiesEachLineToTheLog()
{
    CoreFixture f;
    f.core.history.HistoryBoxUpdate(QStringLiteral("first"));
    f.core.history.HistoryBoxUpdate(QStringLiteral("second"));
    QCOMPARE(f.core.history.text(), QStringLiteral("first\r\nsecond"));
    QCOMPARE(f.logText(), QStringLiteral("first\r\nsecond\r\n"));
    f.core.history.clear();
    QVERIFY(f.core.history.text().isEmpty());
}

void HistoryAndLogTest::secondStartBeginsAFreshLog()
{
    CoreFixture f;
    f.core.log.WriteLog(QStringLiteral("first run"), false);
    QCOMPARE(f.logText(), QStringLiteral("first run\r\n"));
    // A second initialize() on the same core stands for a new program start. The line from the
    // first run must be gone, not followed by the new one.
    initialize(f.core);
    f.core.log.WriteLog(QStringLiteral("second run"), false);
    QCOMPARE(f.logText(), QStringLiteral("second run\r\n"));
    QCOMPARE(f.core.paths.LogFilePath, f.appFolder() + QStringLiteral("/log/kvx2.log"));
}

// The log stays open between lines; whatever happened to the file at its path meanwhile, the
// next line goes to the file that is there then.
void HistoryAndLogTest::logFollowsTheFileAtItsPath_data()
{
    QTest::addColumn<QString>("between");
    QTest::addColumn<QString>("firstLineIn");  // file name in the log folder, empty: gone
    QTest::newRow("nothing") << "" << "kvx2.log";
    QTest::newRow("removed") << "remove" << "";
    QTest::newRow("moved aside, as a rotation does") << "rename" << "kvx2.log.1";
    // The first line went away with the removed file, so only the second is expected at the path.
    QTest::newRow("replaced by another file") << "replace" << "";
    QTest::newRow("the path changed") << "path" << "kvx2.log";
}

void HistoryAndLogTest::logFollowsTheFileAtItsPath()
{
    QFETCH(QString, between);
    QFETCH(QString, firstLineIn);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kvx2.log"));
    const QString other = dir.filePath(QStringLiteral("other.log"));
    // A file that cannot be opened reads as an empty string, so a missing log fails the comparison
    // instead of stopping the helper.
    const auto read = [&dir](const QString& name) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    };
    LogFile log;
    log.setPath(path);
    log.WriteLog(QStringLiteral("first"), false);
    if (between == QLatin1String("remove")) {
        QVERIFY(QFile::remove(path));
    } else if (between == QLatin1String("rename")) {
        QVERIFY(QFile::rename(path, path + QStringLiteral(".1")));
    } else if (between == QLatin1String("replace")) {
        QVERIFY(QFile::remove(path));
        // Creates a new empty file under the same name and closes it at the end of the block. A
        // log that merely checked whether its path exists would go on writing to the removed file.
        QFile fresh(path);
        QVERIFY(fresh.open(QIODevice::WriteOnly));
    } else if (between == QLatin1String("path")) {
        log.setPath(other);
    }
    log.WriteLog(QStringLiteral("second"), false);

    const QString secondIn =
        between == QLatin1String("path") ? QStringLiteral("other.log") : QStringLiteral("kvx2.log");
    // Both lines share a file only when nothing happened in between. After a rename or a change of
    // path the first line must still stand alone in its own file.
    if (!firstLineIn.isEmpty() && firstLineIn == secondIn) {
        QCOMPARE(read(secondIn), QStringLiteral("first\r\nsecond\r\n"));
    } else {
        QCOMPARE(read(secondIn), QStringLiteral("second\r\n"));
        if (!firstLineIn.isEmpty())
            QCOMPARE(read(firstLineIn), QStringLiteral("first\r\n"));
    }
}

void HistoryAndLogTest::stampedLogLines()
{
    CoreFixture f;
    f.core.log.WriteLog(QStringLiteral("hello"), true);
    f.core.log.writeError(QStringLiteral("HistoryBoxUpdate"), QStringLiteral("Overflow"));
    const QStringList lines = f.logText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    // The stamp is matched by its shape, as the time of the run is not known. The space before the
    // closing bracket in the error line is part of the format.
    const QString stamp = QStringLiteral(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] )");
    QVERIFY(QRegularExpression(stamp + QStringLiteral("hello$")).match(lines.at(0)).hasMatch());
    QVERIFY(QRegularExpression(stamp + QStringLiteral(R"(Error: \(HistoryBoxUpdate \)Overflow$)")).match(lines.at(1)).hasMatch());
}

void HistoryAndLogTest::unwritableLogNeverStopsACommand()
{
    CoreFixture f;
    // The parent folders do not exist, so the log cannot be created at this path. Commands must
    // still return their replies and reach the history.
    f.core.log.setPath(f.appFolder() + QStringLiteral("/no-such-folder/deeper/kvx2.log"));
    f.core.conn.DemoMode = True;
    QCOMPARE(f.core.RunCommand(1, QStringLiteral(":SPDT:3:STATE:2"), true), QString::fromLatin1(DemoSimulation::Reply));
    QVERIFY(f.core.history.text().contains(QLatin1String(":SPDT:3:STATE:2")));
    QCOMPARE(f.core.RunCommand(1, QStringLiteral(":SN?"), true), QStringLiteral("Failed"));
}

void HistoryAndLogTest::readWholeFile()
{
    CoreFixture f;
    f.writeFile(QStringLiteral("settings/x.txt"), QByteArray("a\r\nb\xb5"));
    // Starting from a known text shows that a missing file leaves the caller's string as it was,
    // besides logging the error.
    QString text = QStringLiteral("kept");
    ReadWholeFile(f.core.log, f.appFolder() + QStringLiteral("/settings/missing.txt"), text);
    QCOMPARE(text, QStringLiteral("kept"));
    QVERIFY(f.logText().contains(QStringLiteral("] Error: Configuration file:") + f.appFolder() + QStringLiteral("/settings/missing.txt Not found!")));

    ReadWholeFile(f.core.log, f.appFolder() + QStringLiteral("/settings/x.txt"), text);
    // Byte B5 must come back as the character U+00B5, as Latin-1 maps it. On its own it is not
    // valid UTF-8, so decoding the file as UTF-8 would fail here. The CR LF must also survive.
    QCOMPARE(text, QStringLiteral("a\r\nb") + QChar(0xB5));
    QVERIFY(f.logText().contains(QStringLiteral("] Configurations loaded from file: ") + f.appFolder() + QStringLiteral("/settings/x.txt")));
}

void HistoryAndLogTest::textToNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("comma") << "1,5" << 1.5;
    QTest::newRow("point") << "2.5" << 2.5;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("not a number") << "abc" << 0.0;
    QTest::newRow("leading number") << " 12ms" << 12.0;
    // Only the first comma becomes a decimal point: "3,5,7" turns into "3.5,7", and reading stops
    // at the second comma with 3.5.
    QTest::newRow("only first comma") << "3,5,7" << 3.5;
    QTest::newRow("negative") << "-4" << -4.0;
}

void HistoryAndLogTest::textToNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(TextToNumber(text), value);
}

// The key folder depends on whether the offered folder exists: the temporary one is taken, while
// its missing subfolder brings back the one beneath the application root. The other paths are only
// put together as text, so /opt/kvx2 need not exist.
void HistoryAndLogTest::keyFolderChoice()
{
    QTemporaryDir publicDir;
    AppPaths paths = AppPaths::beneath(QStringLiteral("/opt/kvx2"));
    paths.chooseKeyFolder(publicDir.path());
    QCOMPARE(paths.KeyFolder, publicDir.path());
    paths.chooseKeyFolder(publicDir.path() + QStringLiteral("/absent"));
    QCOMPARE(paths.KeyFolder, QStringLiteral("/opt/kvx2/Config"));
    QCOMPARE(paths.TemplateFile, QStringLiteral("/opt/kvx2/settings/template/VavevIdaButtonsTemplate.txt"));
    QCOMPARE(paths.FallbackButtonFile, QStringLiteral("/opt/kvx2/config/(Empty).txt"));
    QCOMPARE(paths.blockDiagramFile(QStringLiteral("KV-X2-24"), QStringLiteral(".pdf")),
             QStringLiteral("/opt/kvx2/images/KV-X2-24_Block_Diagram.pdf"));
}

void HistoryAndLogTest::captionAndConstants()
{
    CoreFixture f;
    QCOMPARE(f.core.display.caption(), QStringLiteral("KVX2    ( Ver. A3X11 )"));
    QCOMPARE(f.core.TemplateVersion, QStringLiteral("1.0.0"));
    QCOMPARE(f.core.conn.ModelFilter, QStringLiteral("KV"));
    QCOMPARE(f.core.conn.FamilyFilter, QStringLiteral("KV-X"));
    QCOMPARE(f.core.conn.SelectedListIndex, QStringLiteral("-1"));
}

// Runs the tests with a core application only, so no display is needed. The moc include below is
// required because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(HistoryAndLogTest)
#include "tst_history_and_log.moc"
