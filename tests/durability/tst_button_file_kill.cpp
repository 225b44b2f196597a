#include "durability/KillTrials.h"

#include <QTemporaryDir>
#include <QtTest>

// A button file save (WriteButtonsConfig) killed at any moment leaves the old file or the new one, whole, and nothing
// beside it that could be taken for data.
class ButtonFileKillTest : public QObject {
    Q_OBJECT

private slots:
    void killedSaveLeavesOneWholeFile()
    {
        QTemporaryDir folder(TrialFolderTemplate());
        QVERIFY(folder.isValid());
        const QString file = folder.filePath(QStringLiteral("Bench.txt"));
        KillTrials trials(QStringLiteral("buttons"), file, folder.path(), {QStringLiteral("Bench.txt")},
                          [file](QString* why) { return FileBytes(file, why); });
        const QString failure = trials.startPrepareAndRun(300);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

QTEST_GUILESS_MAIN(ButtonFileKillTest)
#include "tst_button_file_kill.moc"
