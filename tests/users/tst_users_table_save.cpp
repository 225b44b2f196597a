/*
 * Checks what PermissionDatabase writes: the whole Users table through SaveUsersTable, and one
 * profile's rights and switch rows through SaveUserProfile. Results are read back from the file,
 * either through a PermissionDatabase or with plain SQL. The executable has two roles, chosen in
 * main: it runs the tests, or it acts as a child process that saves one table. SavingChild starts
 * that second role and follows it by the lines it prints, "started", "ready" if it pauses, then
 * "ok" or an error, and lets a paused save go on by sending a line. That makes it possible to kill
 * a save half-way or to let two of them meet.
 */
#include "PermissionFiles.h"
#include "fixtures/FileSizeLimit.h"
#include "model/ChassisModel.h"
#include "users/LogInState.h"
#include "users/PasswordHash.h"
#include "users/PermissionDatabase.h"
#include "users/UserProfileLoading.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <sys/resource.h>

namespace {

// Builds names numbered from 0, so entries("New", 3) gives New0, New1 and New2. The values of an
// entry are the name, the stored password, a newly typed password (none here), Permissions and
// ConnectAdditionalBox.
QList<UserEntry> entries(const QString& prefix, int count)
{
    QList<UserEntry> list;
    for (int i = 0; i < count; ++i)
        list.append({prefix + QString::number(i), QString(), std::nullopt, QStringLiteral("Yes"), QString()});
    return list;
}

QStringList names(const QList<UserRow>& rows)
{
    QStringList list;
    for (const UserRow& row : rows)
        list.append(row.Name);
    return list;
}

// Gives the names of a table to be saved in the same form as those read back, so the two can be
// compared directly.
QStringList names(const QList<UserEntry>& list)
{
    QStringList result;
    for (const UserEntry& entry : list)
        result.append(entry.Name);
    return result;
}

// Reads the names back through a PermissionDatabase of its own. A failed read comes back as a list
// holding the error text, so the comparison in the test fails and shows the reason instead of
// looking like an empty table.
QStringList storedNames(const QString& file)
{
    QList<UserRow> rows;
    const DatabaseOutcome read = PermissionDatabase(file).readAllUsers(rows);
    if (!read)
        return {QStringLiteral("read failed: ") + read.error};
    return names(rows);
}

// The child side of the two-process tests: saves `count` rows named `prefix`0.. and,
// after row `pauseAfter`, says "ready" and waits for a line on stdin before it goes on.
int saveAsChild(const QString& file, const QString& prefix, int count, int pauseAfter)
{
    // std::endl matters: stdout is a pipe here, and an unflushed line would stay in the child's
    // buffer while the parent waits for it. The line only says that the process runs, not that its
    // save has begun.
    std::cout << "started" << std::endl;
    const DatabaseOutcome saved =
        PermissionDatabase(file).SaveUsersTable(entries(prefix, count), [pauseAfter](int row) {
            // Rows count from 0, so a pauseAfter of 3 stops after the fourth row, and -1 matches
            // no row and lets the save run through.
            if (row != pauseAfter)
                return;
            std::cout << "ready" << std::endl;
            std::string line;
            // Blocks inside the save's callback, which keeps the transaction open for as long as
            // the parent wishes. It also returns when stdin is closed.
            std::getline(std::cin, line);
        });
    // The outcome travels in this line; the exit code is 0 either way.
    std::cout << (saved ? std::string("ok") : "error: " + saved.error.toStdString()) << std::endl;
    return 0;
}

// A child process of this executable running saveAsChild.
class SavingChild {
public:
    SavingChild(const QString& file, const QString& prefix, int count, int pauseAfter)
    {
        // Errors of the child appear in the test's own error output, which leaves stdout to the
        // lines that nextLine reads.
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The order must match what main takes from argv: the flag, file, prefix, count and pause
        // row, which together with the program name make six. A process that fails to start is not
        // reported here but shows up as an empty nextLine().
        process_.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--save-as-child"), file, prefix, QString::number(count), QString::number(pauseAfter)});
    }
    // A failed check leaves the test early, perhaps with the child still waiting for its line.
    // Killing it frees the file, and waiting for its end avoids the warning Qt prints when a
    // running QProcess is destroyed, which init() would count as a failure.
    ~SavingChild()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    // The next line the child prints ("" when it ends first).
    QString nextLine()
    {
        // Waits up to 60 seconds at a time until a whole line is there. A wait also fails when the
        // child ends, so the buffer is checked once more for a last line that came with the end;
        // the nested call then finds it without waiting.
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(60000))
                return process_.canReadLine() ? nextLine() : QString();
        return QString::fromUtf8(process_.readLine()).trimmed();
    }
    // The line break is what the child's getline waits for. QProcess may buffer it, and the wait
    // in a following nextLine() sends it out.
    void goOn() { process_.write("\n"); }
    QProcess& process() { return process_; }

private:
    QProcess process_;
};

}

// Replacing the Users table and a profile's switch rows: what is stored, how passwords
// are stored, names that look like SQL, and saves that fail, are killed or meet another
// process' save, which must leave whole tables behind.
class UsersTableSaveTest : public QObject {
    Q_OBJECT

private:
    // A file holding Admin and Old1..Old5, and a switch row of Old1.
    static QString fileWithOldTable(PermissionFiles& files)
    {
        const QString file = files.created();
        PermissionFiles::addUser(file, QStringLiteral("Admin"), QStringLiteral(""), QStringLiteral("Yes"));
        // These users get addUser's default right, which busyDatabaseReports expects to find as
        // "NO" afterwards.
        for (int i = 1; i <= 5; ++i)
            PermissionFiles::addUser(file, QStringLiteral("Old%1").arg(i), QStringLiteral(""));
        PermissionFiles::addSwitchRow(
            file,
            switchRow(QStringLiteral("Old1"), QStringLiteral("1"), 1, QStringLiteral("NO"), QStringLiteral("-1")));
        return file;
    }
    // Must list the same names in the same order as fileWithOldTable adds them; the tests compare
    // it with what is read back after a save that failed.
    static QStringList oldTable() { return {"Admin", "Old1", "Old2", "Old3", "Old4", "Old5"}; }

private slots:
    // A warning from Qt here means a path or connection was misused.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("."))); }

    void rowsInGivenOrder()
    {
        PermissionFiles files;
        const QString file = fileWithOldTable(files);
        // The order is neither alphabetical nor led by Admin, so any sorting on the way to the
        // file or back would show.
        const QList<UserEntry> table = {
            {QStringLiteral("Zed"), QString(), std::nullopt, QString(), QString()},
            {QStringLiteral("Admin"), QString(), std::nullopt, QStringLiteral("Yes"), QStringLiteral("Yes")},
            {QStringLiteral("bob"), QString(), std::nullopt, QStringLiteral("NO"), QString()},
        };
        // The callback gets the index of each row written, from 0. The two-process tests rely on
        // this to pause at a chosen row.
        QList<int> written;
        QVERIFY(PermissionDatabase(file).SaveUsersTable(table, [&written](int row) { written.append(row); }));
        QCOMPARE(written, (QList<int>{0, 1, 2}));
        // Empty rights are stored as "NO": Zed has none and gets it twice, bob gets it for the
        // additional chassis.
        QCOMPARE(
            PermissionFiles::select(
                file, QStringLiteral("SELECT Name, PWD, Permissions, ConnectAdditionalBox FROM Users ORDER BY rowid")),
            (QList<QStringList>{{"Zed", "", "NO", "NO"}, {"Admin", "", "Yes", "Yes"}, {"bob", "", "NO", "NO"}}));
        QCOMPARE(PermissionDatabase(file).ReadUserNames(), QStringLiteral("\nZed\nAdmin\nbob"));
        // Rows of profiles that left the table stay.
        QCOMPARE(PermissionFiles::select(file, QStringLiteral("SELECT ProfileName FROM SpecificUserPermission")),
                 (QList<QStringList>{{"Old1"}}));
    }

    void passwordStorage_data()
    {
        QTest::addColumn<QString>("stored");
        // Keeps "nothing typed" apart from "an empty password typed": the first leaves the stored
        // password in force, the second removes it, although newPassword is "" in both.
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("verifies");  // the password the stored value must hold; "" for none

        const QString oldHash = PasswordHash::hash(QStringLiteral("old secret"));
        QTest::newRow("typed password") << "" << true << "Secret 1"
                                        << "Secret 1";
        QTest::newRow("typed over a hash") << oldHash << true << "Secret 2"
                                           << "Secret 2";
        QTest::newRow("typed empty clears") << oldHash << true << ""
                                            << "";
        QTest::newRow("stored hash kept") << oldHash << false << ""
                                          << "old secret";
        // Nothing is typed here, yet the stored plain text has to be replaced by a hash of itself
        // when the table is saved.
        QTest::newRow("legacy plain password") << "legacy" << false << ""
                                               << "legacy";
        // This looks like the start of a hash but is not a complete one, so it must be treated as
        // a plain password and hashed; keeping it would store the password readable.
        QTest::newRow("legacy password like a prefix") << "$argon" << false << ""
                                                       << "$argon";
        QTest::newRow("no password") << "" << false << ""
                                     << "";
        QTest::newRow("non-Latin-1 password") << "" << true << "пароль密码"
                                              << "пароль密码";
    }

    // No typed or legacy password is ever stored as it was typed; a stored hash stays as it is.
    void passwordStorage()
    {
        QFETCH(QString, stored);
        QFETCH(bool, typed);
        QFETCH(QString, newPassword);
        QFETCH(QString, verifies);

        PermissionFiles files;
        const QString file = files.created();
        UserEntry entry{QStringLiteral("Admin"), stored, std::nullopt, QStringLiteral("Yes"), QString()};
        // Without a typed password NewPassword stays unset, which asks the save to go by the
        // stored value.
        if (typed)
            entry.NewPassword = newPassword;
        QVERIFY(PermissionDatabase(file).SaveUsersTable({entry}));

        const QString pwd = PermissionFiles::select(file, QStringLiteral("SELECT PWD FROM Users")).first().first();
        // No password is stored as an empty text, not as the hash of an empty one.
        if (verifies.isEmpty()) {
            QCOMPARE(pwd, QString());
            return;
        }
        QVERIFY2(pwd.startsWith(QLatin1String("$argon2id$")), qPrintable(pwd));
        QVERIFY(PasswordHash::matches(pwd, verifies));
        // Guards against a match that accepts anything: one character more must be refused.
        QVERIFY(!PasswordHash::matches(pwd, verifies + QLatin1Char('x')));
        // A hash that is kept must be the same text, character by character. Hashing again would
        // bring a new salt and so another text, even for the same password.
        if (!typed && PasswordHash::isHash(stored))
            QCOMPARE(pwd, stored);

        LogInState login;
        ChassisModel chassis;
        PermissionDatabase database(file);
        // The stored value also has to work in a real log-in, not only in a direct comparison.
        QCOMPARE(LoadUserProfile(database, QStringLiteral("Admin"), verifies, login, chassis), ProfileLoad::Loaded);
    }

    void namesAreValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("apostrophe") << "O'Brien";
        QTest::newRow("double quotes") << "say \"hello\"";
        QTest::newRow("semicolon") << "a;b";
        // Pasted into a statement as text, the apostrophe and bracket would close the value and
        // the rest would run as SQL. As a bound value it is just a long name.
        QTest::newRow("statement") << "x'); DROP TABLE Users;--";
        QTest::newRow("statement in the other table") << "x'); DELETE FROM SpecificUserPermission;--";
        QTest::newRow("longer than 30 characters") << "An operator name that runs well past thirty characters";
        QTest::newRow("Latin-1") << "Jürgen Größe µ";
        // The last sign lies beyond 16 bits and takes two QChars, so it also shows whether such
        // pairs survive being stored and read.
        QTest::newRow("beyond Latin-1") << "Ωμέγα 操作员 🔧";
        // In an SQL LIKE these two characters are wildcards; the name has to be looked up by
        // equality.
        QTest::newRow("percent and underscore") << "100%_sure";
    }

    // Every name is stored, listed, found, loaded and given switch rows exactly as written.
    void namesAreValues()
    {
        QFETCH(QString, name);
        PermissionFiles files;
        const QString file = files.created();
        // A row of another profile, which must survive all the saves below, including the one that
        // empties the named profile.
        PermissionFiles::addSwitchRow(
            file,
            switchRow(QStringLiteral("Other"), QStringLiteral("1"), 1, QStringLiteral("Yes"), QStringLiteral("-1")));
        PermissionDatabase database(file);
        const QList<UserEntry> table = {
            {QStringLiteral("Admin"), QString(), std::nullopt, QStringLiteral("Yes"), QString()},
            {name, QString(), QStringLiteral("pw"), QStringLiteral("NO"), QString()},
        };
        QVERIFY(database.SaveUsersTable(table));
        QCOMPARE(database.ReadUserNames(), QStringLiteral("\nAdmin\n") + name);

        std::optional<UserRow> row;
        QVERIFY(database.readProfile(name, row));
        QVERIFY(row);
        QCOMPARE(row->Name, name);
        // The lookup is exact: capitals and a blank at the end make it another name. Finding
        // nothing is a success without a row, and the row left in the variable by the previous
        // call must be cleared.
        QVERIFY(database.readProfile(name.toUpper() + QLatin1Char(' '), row));
        QVERIFY(!row);

        const QList<SwitchRow> rows = {
            switchRow(name, QStringLiteral("1"), 1, QStringLiteral("NO"), QStringLiteral("2"), name)};
        // The arguments after the name are the right to manual commands, the right to the
        // additional chassis and the new switch rows. The table above gave this profile "NO", so
        // the manual right checked after the log-in can only come from this call.
        QVERIFY(database.SaveUserProfile(name, true, false, rows));
        QList<SwitchRow> read;
        QVERIFY(database.readSwitchRows(name, QStringLiteral("1"), read));
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first().ProfileName, name);
        QCOMPARE(read.first().SwitchLabel, StoredText(name));

        LogInState login;
        ChassisModel chassis;
        QCOMPARE(LoadUserProfile(database, name, QStringLiteral("pw"), login, chassis), ProfileLoad::Loaded);
        QCOMPARE(chassis.Switches(1).Name, name);
        QVERIFY(isSet(login.ManualCommandsAllowed));

        // An empty list removes the profile's switch rows. The read that follows reuses the list
        // filled before, so it also has to empty that list.
        QVERIFY(database.SaveUserProfile(name, false, false, {}));
        QVERIFY(database.readSwitchRows(name, QStringLiteral("1"), read));
        QVERIFY(read.isEmpty());
        // Nothing but the named rows went.
        QCOMPARE(PermissionFiles::select(file, QStringLiteral("SELECT ProfileName FROM SpecificUserPermission")),
                 (QList<QStringList>{{"Other"}}));
        QCOMPARE(database.CheckProfileFile(), 1);
    }

    // The unique name index refuses the table; the old one stays and the engine says why.
    void duplicateNamesKeepOldTable()
    {
        PermissionFiles files;
        const QString file = fileWithOldTable(files);
        QList<UserEntry> table = entries(QStringLiteral("New"), 3);
        // The table is now New0, New1, New2, New1.
        table.append(table.at(1));
        const DatabaseOutcome saved = PermissionDatabase(file).SaveUsersTable(table);
        QVERIFY(!saved);
        QVERIFY2(saved.error.contains(QLatin1String("UNIQUE")), qPrintable(saved.error));
        QCOMPARE(storedNames(file), oldTable());
    }

    void failedWriteKeepsOldTable_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("read-only file") << true;
        QTest::newRow("no room for the journal") << false;
    }

    void failedWriteKeepsOldTable()
    {
        QFETCH(bool, readOnly);
        PermissionFiles files;
        const QString file = fileWithOldTable(files);
        DatabaseOutcome saved;
        if (readOnly) {
            QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
            // Root may write in spite of the permissions, so the save would succeed and the case
            // would prove nothing.
            if (QFileInfo(file).isWritable())
                QSKIP("this process may write to a read-only file (it runs with root's rights)");
            saved = PermissionDatabase(file).SaveUsersTable(entries(QStringLiteral("New"), 3));
        } else {
            // The limit lasts until the end of this block, so reading the names back below is not
            // affected by it.
            const FileSizeLimit limit(0);
            saved = PermissionDatabase(file).SaveUsersTable(entries(QStringLiteral("New"), 3));
        }
        QVERIFY(!saved);
        QVERIFY(!saved.error.isEmpty());
        QCOMPARE(storedNames(file), oldTable());
    }

    // Another process holds the file: the save waits a few seconds, then reports the engine's text.
    void busyDatabaseReports()
    {
        PermissionFiles files;
        const QString file = fileWithOldTable(files);
        {
            // The lock is held by a second connection in this process. The nested blocks matter:
            // the query and then the connection object must be gone before removeDatabase, or Qt
            // warns that the connection is still in use, and init() turns a warning into a
            // failure.
            QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
            holder.setDatabaseName(file);
            QVERIFY(holder.open());
            {
                QSqlQuery lock(holder);
                // An exclusive transaction keeps other connections from writing, so the save below
                // cannot get its lock while this one lasts.
                QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
                const DatabaseOutcome saved =
                    PermissionDatabase(file).SaveUserProfile(QStringLiteral("Old1"), true, true, {});
                QVERIFY(!saved);
                QVERIFY2(saved.error.contains(QLatin1String("locked")), qPrintable(saved.error));
                // Releases the file before the checks below read it.
                QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
            }
            holder.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
        QCOMPARE(storedNames(file), oldTable());
        QCOMPARE(PermissionFiles::select(file, QStringLiteral("SELECT ProfileName FROM SpecificUserPermission")),
                 (QList<QStringList>{{"Old1"}}));
        // The save asked for both rights, so "NO" shows that the change of rights did not get
        // through either, just as the switch row is still there.
        QCOMPARE(PermissionFiles::select(file, QStringLiteral("SELECT Permissions FROM Users WHERE Name = 'Old1'")),
                 (QList<QStringList>{{"NO"}}));
    }

    // A save killed half-way leaves the old table whole, and the file takes the next save.
    void killedSaveKeepsOldTable()
    {
        PermissionFiles files;
        const QString file = fileWithOldTable(files);
        // Twenty rows with a pause after row 3: the child stops with 4 rows written and 16 to go.
        SavingChild child(file, QStringLiteral("New"), 20, 3);
        QCOMPARE(child.nextLine(), QStringLiteral("started"));
        QCOMPARE(child.nextLine(), QStringLiteral("ready"));
        // Four new rows are written in the child's open transaction; readers still see the old table.
        QCOMPARE(storedNames(file), oldTable());
        // The child gets no chance to roll back or clean up. Its locks vanish with the process,
        // and SQLite undoes what it left unfinished when the file is next used.
        child.process().kill();
        QVERIFY(child.process().waitForFinished());
        // Confirms that the child was really killed and did not finish its save before.
        QCOMPARE(child.process().exitStatus(), QProcess::CrashExit);

        QCOMPARE(storedNames(file), oldTable());
        QCOMPARE(PermissionDatabase(file).CheckPermissionFile(), 1);
        QVERIFY(PermissionDatabase(file).SaveUsersTable(entries(QStringLiteral("After"), 2)));
        QCOMPARE(storedNames(file), (QStringList{"After0", "After1"}));
    }

    // Two processes save at once: the second waits for the first, and the file holds the
    // second table whole, no row of the first left over or written twice.
    void concurrentSaves()
    {
        PermissionFiles files;
        const QString file = fileWithOldTable(files);
        // Pauses after row 10, with 11 of its 40 rows written and the transaction still open, so
        // the second process starts while the first one is in the middle of its save.
        SavingChild first(file, QStringLiteral("A"), 40, 10);
        QCOMPARE(first.nextLine(), QStringLiteral("started"));
        QCOMPARE(first.nextLine(), QStringLiteral("ready"));
        SavingChild second(file, QStringLiteral("B"), 40, -1);
        QCOMPARE(second.nextLine(), QStringLiteral("started"));
        // Let go only after the second process has reported that it runs. Whether that one already
        // waits for the lock at this moment is not known.
        first.goOn();
        QCOMPARE(first.nextLine(), QStringLiteral("ok"));
        const QString secondResult = second.nextLine();
        // The second save may also give up waiting on a slow machine. Then its error must say
        // "locked" and the first table, A0 to A39, must be whole; a mix of both is wrong in either
        // case.
        if (secondResult == QLatin1String("ok"))
            QCOMPARE(storedNames(file), names(entries(QStringLiteral("B"), 40)));
        else {
            QVERIFY2(secondResult.contains(QLatin1String("locked")), qPrintable(secondResult));
            QCOMPARE(storedNames(file), names(entries(QStringLiteral("A"), 40)));
        }
    }

    // The rights of an existing profile change and its switch rows are replaced; a
    // profile without a Users row gets switch rows only.
    void saveUserProfile()
    {
        PermissionFiles files;
        const QString file = fileWithOldTable(files);
        PermissionDatabase database(file);
        // The active text is a single blank, to show that SaveUserProfile stores switch values as
        // given and does not turn them into "Yes" or "NO".
        SwitchRow withGaps = switchRow(QStringLiteral("Old1"), QStringLiteral("2"), 7, QStringLiteral(" "),
                                       QStringLiteral("3"), QStringLiteral(""));
        withGaps.SwitchLabel = std::nullopt;
        // The indices count from 0, so these are ports 3 and 6. In the rows read back below they
        // are the 9th and 12th values, after the six columns that precede the port labels.
        withGaps.PortLabel[2] = QStringLiteral("Antenna");
        withGaps.PortLabel[5] = std::nullopt;
        QVERIFY(database.SaveUserProfile(QStringLiteral("Old1"), true, true,
                                         {switchRow(QStringLiteral("Old1"), QStringLiteral("1"), 2,
                                                    QStringLiteral("Yes"), QStringLiteral("0"), QStringLiteral("Rx")),
                                          withGaps}));
        QCOMPARE(PermissionFiles::select(file, QStringLiteral("SELECT * FROM Users WHERE Name = 'Old1'")),
                 (QList<QStringList>{{"Old1", "", "Yes", "Yes"}}));
        // The old row for box 1, switch 1 is gone although the new rows cover other switches, so
        // the profile's rows are replaced as a whole. The text "<null>" marks columns without a
        // value, as opposed to empty ones.
        QCOMPARE(
            PermissionFiles::select(file, QStringLiteral("SELECT * FROM SpecificUserPermission ORDER BY rowid")),
            (QList<QStringList>{{"Old1", "1", "2", "Rx", "Yes", "0", "", "", "", "", "", "", "", ""},
                                {"Old1", "2", "7", "<null>", " ", "3", "", "", "Antenna", "", "", "<null>", "", ""}}));

        QVERIFY(database.SaveUserProfile(
            QStringLiteral("Nobody"), true, true,
            {switchRow(QStringLiteral("Nobody"), QStringLiteral("1"), 1, QStringLiteral("NO"), QStringLiteral("-1"))}));
        QCOMPARE(storedNames(file), oldTable());
        // Two rows of Old1 and one of Nobody: saving one profile leaves the rows of the other in
        // place.
        QCOMPARE(PermissionFiles::select(file, QStringLiteral("SELECT count(*) FROM SpecificUserPermission")),
                 (QList<QStringList>{{"3"}}));
    }

    // The profile editor does not upgrade older files: only Permissions is written there.
    void saveUserProfileInOlderFile()
    {
        PermissionFiles files;
        const QString file = files.withStatements(
            QStringLiteral("old.db"),
            {QStringLiteral("CREATE TABLE Users (Name TEXT, PWD TEXT, Permissions TEXT)"),
             QStringLiteral("CREATE TABLE SpecificUserPermission (ProfileName TEXT, BoxNo TEXT, SwitchNumber TEXT, "
                            "SwitchLabel TEXT, SwitchActive TEXT, InitialState TEXT, Port1Label TEXT, Port2Label TEXT, "
                            "Port3Label TEXT, Port4Label TEXT, Port5Label TEXT, Port6Label TEXT, Port7Label TEXT, "
                            "Port8Label TEXT)"),
             QStringLiteral("INSERT INTO Users VALUES ('Bob', '', 'NO')")});
        // The right to the additional chassis has no column to go to in this table. The save must
        // still succeed and write the other right.
        QVERIFY(PermissionDatabase(file).SaveUserProfile(QStringLiteral("Bob"), true, true, {}));
        QCOMPARE(PermissionFiles::select(file, QStringLiteral("SELECT * FROM Users")),
                 (QList<QStringList>{{"Bob", "", "Yes"}}));
    }
};

int main(int argc, char** argv)
{
    // Decided before Qt Test sees the arguments, as it does not know this option. Six arguments
    // are the program name, the flag and the four values that SavingChild passes.
    if (argc == 6 && qstrcmp(argv[1], "--save-as-child") == 0) {
        // The child needs an application object of its own, since Qt loads the database driver as
        // a plugin.
        QCoreApplication app(argc, argv);
        return saveAsChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]),
                           std::atoi(argv[5]));
    }
    QCoreApplication app(argc, argv);
    // Written out instead of using a QTEST_MAIN macro, because the macro's main would leave no
    // place for the child branch above.
    UsersTableSaveTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_users_table_save.moc"
