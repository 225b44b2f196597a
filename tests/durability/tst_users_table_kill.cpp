#include "durability/DatabaseDump.h"
#include "durability/KillTrials.h"
#include "users/PermissionDatabase.h"

#include <QTemporaryDir>
#include <QtTest>

// The users administration's save (PermissionDatabase::SaveUsersTable): every Users row replaced.
// Killed at any moment, it leaves a file that opens, passes the engine's integrity check
// and holds the old rows or the new ones, every one of them.
class UsersTableKillTest : public QObject {
    Q_OBJECT

private slots:
    void killedSaveLeavesOldOrNewRows()
    {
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
        KillTrials trials(QStringLiteral("users-table"), file, folder.path(),
                          {QStringLiteral("Users.mdb"), QStringLiteral("Users.mdb-journal")},
                          [file](QString* why) { return PermissionDatabaseDump(file, why); });
        const QString failure = trials.startPrepareAndRun(300);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

QTEST_GUILESS_MAIN(UsersTableKillTest)
#include "tst_users_table_kill.moc"
