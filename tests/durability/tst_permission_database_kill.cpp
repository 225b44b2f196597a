#include "durability/DatabaseDump.h"
#include "durability/KillTrials.h"
#include "users/PermissionDatabase.h"

#include <QTemporaryDir>
#include <QtTest>

// The two saves of the permission database: the users administration's
// (PermissionDatabase::SaveUsersTable, every Users row replaced) and the profile editor's
// (PermissionDatabase::SaveUserProfile, one profile's rights and all of its switch rows).
// Killed at any moment, each leaves a file that opens, passes the engine's integrity check
// and holds the old rows or the new ones, every one of them.
class PermissionDatabaseKillTest : public QObject {
    Q_OBJECT

private slots:
    void killedSaveLeavesOldOrNewRows_data()
    {
        QTest::addColumn<QString>("save");  // the save the child process runs
        QTest::newRow("users table") << QStringLiteral("users-table");
        QTest::newRow("user profile") << QStringLiteral("user-profile");
    }

    void killedSaveLeavesOldOrNewRows()
    {
        QFETCH(QString, save);
        QTemporaryDir folder(TrialFolderTemplate());
        QVERIFY(folder.isValid());
        const QString file = folder.filePath(QStringLiteral("Users.mdb"));
        PermissionDatabase database(file);
        QVERIFY(database.CreatePermissionDatabase());
        QVERIFY(
            database.SaveUsersTable({{QStringLiteral("Admin"), {}, {}, QStringLiteral("Yes"), QStringLiteral("Yes")},
                                     {QStringLiteral("Bench"), {}, {}, QStringLiteral("NO"), QStringLiteral("NO")}}));

        // A kill before the engine finished its journal's header leaves a journal that is never
        // rolled back (the reading above proved the rows whole); the next save replaces it.
        KillTrials trials(save, file, folder.path(), {QStringLiteral("Users.mdb"), QStringLiteral("Users.mdb-journal")},
                          [file](QString* why) { return PermissionDatabaseDump(file, why); });
        const QString failure = trials.startPrepareAndRun(300);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

QTEST_GUILESS_MAIN(PermissionDatabaseKillTest)
#include "tst_permission_database_kill.moc"
