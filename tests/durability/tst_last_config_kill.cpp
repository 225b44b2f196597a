#include "durability/KillTrials.h"

#include <QTemporaryDir>
#include <QtTest>

// Remembering the button file in LastConfigLoaded.txt (SaveLastConfigFileName) killed at any moment leaves the old file
// or the new one, whole, and nothing beside it that could be taken for data.
class LastConfigKillTest : public QObject {
    Q_OBJECT

private slots:
    void killedSaveLeavesOneWholeFile()
    {
        QTemporaryDir folder(TrialFolderTemplate());
        QVERIFY(folder.isValid());
        const QString file = folder.filePath(QStringLiteral("LastConfigLoaded.txt"));
        KillTrials trials(QStringLiteral("last-config"), file, folder.path(), {QStringLiteral("LastConfigLoaded.txt")},
                          [file](QString* why) { return FileBytes(file, why); });
        const QString failure = trials.startPrepareAndRun(300);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

QTEST_GUILESS_MAIN(LastConfigKillTest)
#include "tst_last_config_kill.moc"
