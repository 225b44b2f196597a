#include "durability/DatabaseDump.h"
#include "durability/KillTrials.h"
#include "users/PermissionDatabase.h"

#include <QTemporaryDir>
#include <QtTest>

// The permission database's saves killed at any moment: the file opens, passes the engine's
// integrity check and holds the old rows or the new ones, every one of them; after the first
// reading no journal is left beside it.
class PermissionDatabaseKillTest : public QObject {
    Q_OBJECT

private slots:
    void killedSaveLeavesOldOrNewRows_data()
    {
        QTest::addColumn<QString>("kind");
        // The users administration's save: every Users row replaced.
        QTest::newRow("SaveUsersTable") << "users-table";
        // The profile editor's save: one profile's rights and all of its switch rows.
        QTest::newRow("SaveUserProfile") << "user-profile";
    }

    void killedSaveLeavesOldOrNewRows()
    {
        QFETCH(QString, kind);
        QTemporaryDir folder(TrialFolderTemplate());
        QVERIFY(folder.isValid());
        const QString file = folder.filePath(QStringLiteral("Users.mdb"));
        PermissionDatabase database(file);
        QVERIFY(database.CreatePermissionDatabase());
        QVERIFY(
            database.SaveUsersTable({{QStringLiteral("Admin"), {}, {}, QStringLiteral("Yes"), QStringLiteral("Yes")},
                                     {QStringLiteral("Bench"), {}, {}, QStringLiteral("NO"), QStringLiteral("NO")}}));

        KillTrials trials(kind, file, folder.path(), {QStringLiteral("Users.mdb")},
                          [file](QString* why) { return PermissionDatabaseDump(file, why); });
        const QString failure = trials.startPrepareAndRun(300);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

QTEST_GUILESS_MAIN(PermissionDatabaseKillTest)
#include "tst_permission_database_kill.moc"
