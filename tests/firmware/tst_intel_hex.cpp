/*
 * Checks the two halves of firmware file handling: IntelHexFile decides whether a file is sound,
 * and BootLoaderRecords cuts its content into the pieces sent to the boot loader. The file check
 * works line by line and reports the first problem with its line number. The split does no
 * checking of its own; it goes by start characters and the size of a report, so it also takes text
 * that the file check would refuse. A report holds at most 63 characters, a limit that both halves
 * share.
 */
#include "model/firmware/BootLoaderRecords.h"
#include "model/firmware/IntelHexFile.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
const QByteArray Data1 = ":10010000214601360121470136007EFE09D2190140";
const QByteArray Data2 = ":100110002146017E17C20001FF5F16002148011928";
const QByteArray End = ":00000001FF";
// 26 data bytes: 63 characters, the most one report carries.
const QByteArray Longest = ":1A000000000102030405060708090A0B0C0D0E0F10111213141516171819A1";
}

class TestIntelHex : public QObject {
    Q_OBJECT
private slots:
    void fileCheck_data();
    void fileCheck();
    void unreadableFileIsRefused();
    void threeRecordsGoOneReportEachWithTheirLineEnds_data();
    void threeRecordsGoOneReportEachWithTheirLineEnds();
    void longRecordIsCutToOneReport();
    void semicolonAlsoStartsARecord();
};

void TestIntelHex::fileCheck_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("problem");  // empty: accepted; else a part of the problem text
    QTest::newRow("CR LF") << Data1 + "\r\n" + Data2 + "\r\n" + End + "\r\n"
                           << "";
    // The last line may go without a line end; a line end after it is allowed but not required.
    QTest::newRow("LF, no line end after the end record") << Data1 + "\n" + End << "";
    QTest::newRow("lower-case digits") << Data1.toLower() + "\n" + End + "\n"
                                       << "";
    QTest::newRow("types 02 to 05") << ":020000040800F2\n:00000006FA\n" + End << "line 2: unknown record type 0x06";
    QTest::newRow("extended address") << ":020000040800F2\n" + End + "\n"
                                      << "";
    QTest::newRow("the longest record") << Longest + "\n" + End + "\n"
                                        << "";
    // 1B is 27 data bytes: 1 + 8 + 54 + 2 = 65 characters, two more than a report can carry.
    QTest::newRow("a record too long for a report")
        << ":1B000000000102030405060708090A0B0C0D0E0F101112131415161718191A86\n" + End << "line 1: 65 characters";
    QTest::newRow("empty file") << QByteArray() << "empty";
    QTest::newRow("no end record") << Data1 + "\r\n" + Data2 + "\r\n"
                                   << "the file ends after line 2 without an end record";
    // The number given is that of the end record, not of the line that follows it.
    QTest::newRow("after the end record") << End + "\n" + Data1 + "\n"
                                          << "line 1: more follows the end record";
    // The first line feed closes the end record; the second makes an empty line, and that already
    // counts as more.
    QTest::newRow("blank line after the end") << End + "\n\n"
                                              << "line 1: more follows the end record";
    QTest::newRow("blank line") << Data1 + "\n\n" + End << "line 2: does not start";
    QTest::newRow("no colon") << Data1.mid(1) + "\n" + End << "line 1: does not start";
    QTest::newRow("leading blank") << " " + Data1 + "\n" + End << "line 1: does not start";
    // The last digit 0 is replaced by 1, turning the checksum 40 into 41 while the data stays the
    // same.
    QTest::newRow("bad checksum") << Data1.left(Data1.size() - 1) + "1\n" + End
                                  << "line 1: checksum 0x41, expected 0x40";
    // The length byte is raised by one and the checksum lowered by one, 40 to 3F. The sum still
    // holds, so the mismatch with the 16 data bytes is what gets reported.
    QTest::newRow("length byte too large")
        << ":11010000214601360121470136007EFE09D219013F\n" + End << "line 1: length byte 0x11 does not match 16";
    // 42 digits follow the colon in the good record; one more leaves a digit without a partner.
    QTest::newRow("odd digit count") << Data1 + "0\n" + End << "line 1: odd count";
    // The G is the 30th character, counted from 1 with the colon included.
    QTest::newRow("not a digit") << ":1001000021460136012147013600GEFE09D2190140\n" + End << "line 1: character 30";
    // Length, address, type and checksum need five bytes, or 11 characters with the colon. This
    // line has four bytes.
    QTest::newRow("too short") << ":00000001\n" + End << "line 1: too short";
    QTest::newRow("lone CR") << Data1 + "\r" + End << "line 1: a carriage return";
    QTest::newRow("CR at the very end") << Data1 + "\n" + End + "\r"
                                        << "line 2: a carriage return";
    QTest::newRow("LF CR") << Data1 + "\n\r" + End << "line 2: a carriage return";
}

void TestIntelHex::fileCheck()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, problem);
    const IntelHexFile file = IntelHexFile::fromContent(content);
    if (problem.isEmpty()) {
        QVERIFY2(file.isValid(), qPrintable(file.problem()));
    } else {
        QVERIFY(!file.isValid());
        QVERIFY2(file.problem().contains(problem), qPrintable(file.problem()));
    }
}

void TestIntelHex::unreadableFileIsRefused()
{
    QTemporaryDir dir;
    // A file that can't be read still gives an object, invalid and with empty content, so callers
    // have a single check to make.
    const IntelHexFile missing = IntelHexFile::read(dir.filePath(QStringLiteral("none.hex")));
    QVERIFY(!missing.isValid());
    QVERIFY(missing.content().isEmpty());

    QFile f(dir.filePath(QStringLiteral("fw.hex")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(Data1 + "\r\n" + End + "\r\n");
    f.close();
    const IntelHexFile read = IntelHexFile::read(f.fileName());
    QVERIFY2(read.isValid(), qPrintable(read.problem()));
    // The content is kept byte for byte with its line ends, because the split passes those on.
    QCOMPARE(read.content(), Data1 + "\r\n" + End + "\r\n");
}

void TestIntelHex::threeRecordsGoOneReportEachWithTheirLineEnds_data()
{
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("LF") << QByteArray("\n");
}

void TestIntelHex::threeRecordsGoOneReportEachWithTheirLineEnds()
{
    QFETCH(QByteArray, lineEnd);
    const QByteArray content = Data1 + lineEnd + Data2 + lineEnd + End + lineEnd;
    const QList<BootLoaderRecord> records = BootLoaderRecords::split(content);
    QCOMPARE(records.size(), 3);
    QCOMPARE(records[0].text, Data1 + lineEnd);
    QCOMPARE(records[1].text, Data2 + lineEnd);
    QCOMPARE(records[2].text, End + lineEnd);
    // Each goes when the walk reaches the ":" after it; the last at the end of the file.
    QCOMPARE(records[0].position, Data1.size() + lineEnd.size() + 1);
    // With CR LF the positions are 46, 91 and 103; with LF alone they are 45, 89 and 100.
    QCOMPARE(records[1].position, 2 * (Data1.size() + lineEnd.size()) + 1);
    QCOMPARE(records[2].position, content.size());
}

void TestIntelHex::longRecordIsCutToOneReport()
{
    const QByteArray longRecord = ":1B000000000102030405060708090A0B0C0D0E0F101112131415161718191A86\r\n";
    const QList<BootLoaderRecord> records = BootLoaderRecords::split(longRecord + Longest + "\r\n" + End);
    QCOMPARE(records.size(), 3);
    // The 65 characters and CR LF make 67. The last four, "86" and the line end, are dropped and
    // not moved to another report, which is why the count stays at three.
    QCOMPARE(records[0].text, longRecord.left(63));
    // This record fills the report by itself, so its line end is lost. One of up to 61 characters
    // keeps its CR LF.
    QCOMPARE(records[1].text, Longest);
    QCOMPARE(records[2].text, End);
}

void TestIntelHex::semicolonAlsoStartsARecord()
{
    // Text in front of the first start character forms a piece of its own, and each start
    // character stays with the piece it opens.
    const QList<BootLoaderRecord> records = BootLoaderRecords::split("ab;cd:ef");
    QCOMPARE(records.size(), 3);
    QCOMPARE(records[0].text, QByteArray("ab"));
    QCOMPARE(records[1].text, QByteArray(";cd"));
    QCOMPARE(records[2].text, QByteArray(":ef"));
}

QTEST_GUILESS_MAIN(TestIntelHex)
#include "tst_intel_hex.moc"
