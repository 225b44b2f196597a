// An operator's application folder brought up to the installed data: what is
// missing arrives, an upgrade replaces what the operator never changed, and
// nothing the operator changed is overwritten.
#include "base/InstalledDataSeed.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

void writeFile(const QString& path, const QByteArray& bytes, qint64 shiftSeconds = 0)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    // A package upgrade gives the installed file another time as well as other bytes.
    if (shiftSeconds != 0) {
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(shiftSeconds), QFileDevice::FileModificationTime));
    }
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}

class TestInstalledDataSeed : public QObject {
    Q_OBJECT
private slots:
    void init();
    void firstStartCopiesEverything();
    void upgrade_data();
    void upgrade();
    void deletedFileComesBack();

private:
    QString installed(const QString& name) const { return installedDir_->path() + QLatin1Char('/') + name; }
    QString own(const QString& name) const { return ownDir_->path() + QStringLiteral("/kvx2/") + name; }
    void seed() { InstalledDataSeed::bringUpToDate(installedDir_->path(), ownDir_->path() + QStringLiteral("/kvx2")); }

    std::unique_ptr<QTemporaryDir> installedDir_;
    std::unique_ptr<QTemporaryDir> ownDir_;
};

void TestInstalledDataSeed::init()
{
    installedDir_ = std::make_unique<QTemporaryDir>();
    ownDir_ = std::make_unique<QTemporaryDir>();
    writeFile(installed(QStringLiteral("settings/ReadMe.txt")), "read me 1\n");
    writeFile(installed(QStringLiteral("settings/template/Template.txt")), "template 1\n");
    writeFile(installed(QStringLiteral("images/M_Block_Diagram.pdf")), QByteArray(70000, 'p'));
}

void TestInstalledDataSeed::firstStartCopiesEverything()
{
    seed();
    QCOMPARE(readFile(own(QStringLiteral("settings/ReadMe.txt"))), QByteArray("read me 1\n"));
    QCOMPARE(readFile(own(QStringLiteral("settings/template/Template.txt"))), QByteArray("template 1\n"));
    QCOMPARE(readFile(own(QStringLiteral("images/M_Block_Diagram.pdf"))), QByteArray(70000, 'p'));
}

void TestInstalledDataSeed::upgrade_data()
{
    QTest::addColumn<QByteArray>("beforeRecord");  // in the folder before any seeding (older versions); empty: none
    QTest::addColumn<QByteArray>("operators");     // what the operator left in the file after seeding; empty: untouched
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("untouched copy follows the upgrade") << QByteArray() << QByteArray() << QByteArray("read me 2\n");
    QTest::newRow("operator's edit stays") << QByteArray() << QByteArray("my notes\n") << QByteArray("my notes\n");
    // A folder filled before copies were recorded: a file that differs may be the operator's.
    QTest::newRow("unrecorded differing file stays")
        << QByteArray("older text\n") << QByteArray() << QByteArray("older text\n");
    QTest::newRow("unrecorded copy follows") << QByteArray("read me 1\n") << QByteArray() << QByteArray("read me 2\n");
}

void TestInstalledDataSeed::upgrade()
{
    QFETCH(QByteArray, beforeRecord);
    QFETCH(QByteArray, operators);
    QFETCH(QByteArray, expected);

    if (!beforeRecord.isEmpty())
        writeFile(own(QStringLiteral("settings/ReadMe.txt")), beforeRecord);
    seed();
    if (!operators.isEmpty())
        writeFile(own(QStringLiteral("settings/ReadMe.txt")), operators);

    writeFile(installed(QStringLiteral("settings/ReadMe.txt")), "read me 2\n", 120);
    seed();
    QCOMPARE(readFile(own(QStringLiteral("settings/ReadMe.txt"))), expected);
    // Files the upgrade did not touch stay as they are.
    QCOMPARE(readFile(own(QStringLiteral("settings/template/Template.txt"))), QByteArray("template 1\n"));

    // The next upgrade again reaches a file the operator never changed, and still spares an edited one.
    writeFile(installed(QStringLiteral("settings/ReadMe.txt")), "read me 3\n", 240);
    seed();
    QCOMPARE(readFile(own(QStringLiteral("settings/ReadMe.txt"))),
             expected == "read me 2\n" ? QByteArray("read me 3\n") : expected);
}

void TestInstalledDataSeed::deletedFileComesBack()
{
    seed();
    QVERIFY(QFile::remove(own(QStringLiteral("settings/template/Template.txt"))));
    seed();
    QCOMPARE(readFile(own(QStringLiteral("settings/template/Template.txt"))), QByteArray("template 1\n"));
}

QTEST_GUILESS_MAIN(TestInstalledDataSeed)
#include "tst_installed_data_seed.moc"
