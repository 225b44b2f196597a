#include "durability/KillTrials.h"

#include <QTemporaryDir>
#include <QtTest>

// The program's plain-file saves, killed at any moment, leave the old file or the new one, whole,
// and nothing beside it that could be taken for data:
//  - the button file (WriteButtonsConfig);
//  - LastConfigLoaded.txt, which remembers the button file (SaveLastConfigFileName);
//  - a sequence file (SequenceFile::write);
//  - the pointer file UPerm.dat (PointerFile::SaveUsersPermissionsFileName), which is given its folder.
class SavedFileKillTest : public QObject {
    Q_OBJECT

private slots:
    void killedSaveLeavesOneWholeFile_data()
    {
        QTest::addColumn<QString>("save");         // the save the child process runs
        QTest::addColumn<QString>("fileName");     // the file it writes
        QTest::addColumn<bool>("givenTheFolder");  // the save is told the folder, not the file
        QTest::newRow("button file") << QStringLiteral("buttons") << QStringLiteral("Bench.txt") << false;
        QTest::newRow("last config") << QStringLiteral("last-config") << QStringLiteral("LastConfigLoaded.txt")
                                     << false;
        QTest::newRow("sequence file") << QStringLiteral("sequence") << QStringLiteral("Bench.seq") << false;
        QTest::newRow("pointer file") << QStringLiteral("pointer") << QStringLiteral("UPerm.dat") << true;
    }

    void killedSaveLeavesOneWholeFile()
    {
        QFETCH(QString, save);
        QFETCH(QString, fileName);
        QFETCH(bool, givenTheFolder);
        QTemporaryDir folder(TrialFolderTemplate());
        QVERIFY(folder.isValid());
        const QString file = folder.filePath(fileName);
        KillTrials trials(save, givenTheFolder ? folder.path() : file, folder.path(), {fileName},
                          [file](QString* why) { return FileBytes(file, why); });
        const QString failure = trials.startPrepareAndRun(300);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

QTEST_GUILESS_MAIN(SavedFileKillTest)
#include "tst_saved_file_kill.moc"
