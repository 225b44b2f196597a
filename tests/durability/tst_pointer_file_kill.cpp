#include "durability/KillTrials.h"

#include <QTemporaryDir>
#include <QtTest>

// Saving the pointer file UPerm.dat (PointerFile::SaveUsersPermissionsFileName) killed at any moment leaves the old
// file or the new one, whole, and nothing beside it that could be taken for data.
class PointerFileKillTest : public QObject {
    Q_OBJECT

private slots:
    void killedSaveLeavesOneWholeFile()
    {
        QTemporaryDir folder(TrialFolderTemplate());
        QVERIFY(folder.isValid());
        const QString file = folder.filePath(QStringLiteral("UPerm.dat"));
        KillTrials trials(QStringLiteral("pointer"), folder.path(), folder.path(), {QStringLiteral("UPerm.dat")},
                          [file](QString* why) { return FileBytes(file, why); });
        const QString failure = trials.startPrepareAndRun(300);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

QTEST_GUILESS_MAIN(PointerFileKillTest)
#include "tst_pointer_file_kill.moc"
