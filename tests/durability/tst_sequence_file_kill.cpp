#include "durability/KillTrials.h"

#include <QTemporaryDir>
#include <QtTest>

// A sequence file save (SequenceFile::write) killed at any moment leaves the old file or the new one, whole, and
// nothing beside it that could be taken for data.
class SequenceFileKillTest : public QObject {
    Q_OBJECT

private slots:
    void killedSaveLeavesOneWholeFile()
    {
        QTemporaryDir folder(TrialFolderTemplate());
        QVERIFY(folder.isValid());
        const QString file = folder.filePath(QStringLiteral("Bench.seq"));
        KillTrials trials(QStringLiteral("sequence"), file, folder.path(), {QStringLiteral("Bench.seq")},
                          [file](QString* why) { return FileBytes(file, why); });
        const QString failure = trials.startPrepareAndRun(300);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

QTEST_GUILESS_MAIN(SequenceFileKillTest)
#include "tst_sequence_file_kill.moc"
