// History trimming, the log file's life and the settings-file helpers.
#include "base/SettingsFiles.h"
#include "engine/Startup.h"
#include "fixtures/CoreFixture.h"

#include <QRegularExpression>
#include <QtTest>

class HistoryAndLogTest : public QObject {
    Q_OBJECT
private slots:
    void historyKeepsTheNewest202Lines();
    void historyCopiesEachLineToTheLog();
    void secondStartBeginsAFreshLog();
    void stampedLogLines();
    void unwritableLogNeverStopsACommand();
    void readWholeFile();
    void textToNumber_data();
    void textToNumber();
    void keyFolderChoice();
    void captionAndConstants();
};

void HistoryAndLogTest::historyKeepsTheNewest202Lines()
{
    CoreFixture f;
    f.core.conn.DemoMode = True;
    for (int i = 1; i <= 250; ++i)
        f.core.RunCommand(1, QStringLiteral(":SPDT:1:STATE:%1").arg(i % 2 + 1), true);
    f.core.history.HistoryBoxUpdate(QStringLiteral("the last line"));
    const QStringList lines = f.core.history.text().split(QStringLiteral("\r\n"));
    QVERIFY2(lines.size() <= 202, qPrintable(QString::number(lines.size())));
    QVERIFY(lines.size() >= 200);
    QCOMPARE(lines.last(), QStringLiteral("the last line"));
    QVERIFY(lines.at(lines.size() - 2).contains(QLatin1String(":SPDT:1:STATE:1")));
    QCOMPARE(f.core.history.caretPosition(), f.core.history.text().size() - 50);
}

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
    initialize(f.core);
    f.core.log.WriteLog(QStringLiteral("second run"), false);
    QCOMPARE(f.logText(), QStringLiteral("second run\r\n"));
    QCOMPARE(f.core.paths.LogFilePath, f.appFolder() + QStringLiteral("/log/kvx2.log"));
}

void HistoryAndLogTest::stampedLogLines()
{
    CoreFixture f;
    f.core.log.WriteLog(QStringLiteral("hello"), true);
    f.core.log.writeError(QStringLiteral("HistoryBoxUpdate"), QStringLiteral("Overflow"));
    const QStringList lines = f.logText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    const QString stamp = QStringLiteral(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] )");
    QVERIFY(QRegularExpression(stamp + QStringLiteral("hello$")).match(lines.at(0)).hasMatch());
    QVERIFY(QRegularExpression(stamp + QStringLiteral(R"(Error: \(HistoryBoxUpdate \)Overflow$)")).match(lines.at(1)).hasMatch());
}

void HistoryAndLogTest::unwritableLogNeverStopsACommand()
{
    CoreFixture f;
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
    QString text = QStringLiteral("kept");
    ReadWholeFile(f.core.log, f.appFolder() + QStringLiteral("/settings/missing.txt"), text);
    QCOMPARE(text, QStringLiteral("kept"));
    QVERIFY(f.logText().contains(QStringLiteral("] Error: Configuration file:") + f.appFolder() + QStringLiteral("/settings/missing.txt Not found!")));

    ReadWholeFile(f.core.log, f.appFolder() + QStringLiteral("/settings/x.txt"), text);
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
    QTest::newRow("only first comma") << "3,5,7" << 3.5;
    QTest::newRow("negative") << "-4" << -4.0;
}

void HistoryAndLogTest::textToNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(TextToNumber(text), value);
}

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

QTEST_GUILESS_MAIN(HistoryAndLogTest)
#include "tst_history_and_log.moc"
