/*
 * Runs UsersAdministration through whole sessions on real SQLite files: a test makes a database,
 * sets the log-in path, opens or loads, edits the table and saves. It then compares the file on
 * disk, the pointer file, the log-in state and the prompts shown, which must tell the same story
 * about whether the save took place. Dialog and prompt answers are queued before the call that
 * uses them. Each test builds its own fixture, so no folder or log-in state carries over from one
 * to the next.
 */
#include "AdminFixture.h"
#include "users/PasswordHash.h"
#include "users/admin/StagedPermissionFile.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Compared as a whole, so the blanks around the dash and before the exclamation mark count.
const QString Saved = QStringLiteral("Permission data file - Saved !");

// Takes the first row whose name matches exactly, without trimming, and returns a copy that
// outlives the list.
std::optional<UserRow> userNamed(const QList<UserRow>& rows, const QString& name)
{
    for (const UserRow& row : rows) {
        if (row.Name == name)
            return row;
    }
    return std::nullopt;
}

QList<SwitchRow> switchRowsOf(const QString& path, const QString& profile)
{
    QList<SwitchRow> rows;
    PermissionDatabase(path).readSwitchRows(profile, QStringLiteral("1"), rows);
    return rows;
}

// Makes every later insert into Users fail, as a broken or foreign file would.
void refuseInserts(const QString& path)
{
    {
        // The inner block destroys the query and the connection object before removeDatabase is
        // called. Qt warns when a connection is removed while still in use, and init() turns such
        // a warning into a failure.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("refuse"));
        db.setDatabaseName(PermissionDatabase::fileOnDisk(path));
        QVERIFY(db.open());
        QSqlQuery query(db);
        // The trigger is stored in the file, so it also acts on connections opened later. ABORT
        // undoes just the failing statement and leaves an open transaction to its owner. The text
        // is what failedSaveKeepsTheEditsAndTheOldRows looks for in the prompt.
        QVERIFY2(query.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Users "
                                           "BEGIN SELECT RAISE(ABORT, 'inserts refused'); END")),
                 qPrintable(query.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("refuse"));
}

}

// Opening, loading and saving permission files: the naming of new files, copies on
// Save As, the pointer file and the log-in state, and saves that fail or are refused.
class TestUsersAdminSaving : public QObject {
    Q_OBJECT
private slots:
    // A warning of Qt (a connection left open, a failed query) is a fault here.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("."))); }
    void openingFillsTheTableFromTheLoggedInFile();
    void openingAnUnusableFileSaysSo();
    void saveOnANewTableBehavesAsSaveAs();
    void savedPasswordVerifies();
    void saveAsCopiesTheOldFileFirst();
    void saveAsOntoAnExistingFile();
    void copyOfAFileLeftMidSaveTakesItsLastWholeState();
    void saveOfALoadedFileKeepsItsTrailingDot();
    void adminRowIsRequired();
    void duplicateNamesAreRefusedBeforeWriting();
    void failedSaveKeepsTheEditsAndTheOldRows();
    void saveAsIntoAMissingFolderKeepsThePath();
    void loadAppendsTheDotAndRefusesInvalidFiles();
    void editingAProfileNeedsASavedFile();
};

void TestUsersAdminSaving::openingFillsTheTableFromTheLoggedInFile()
{
    AdminFixture f;
    const QString path = f.file("perm." + AdminFixture::Extension);
    AdminFixture::makeDatabase(path, {entry("Admin", "a"), entry("bob")});
    // The fixture has already built admin with an empty path; open() picks up the path set here.
    f.login.PermissionFilePath = path;
    f.admin->open();
    QCOMPARE(f.admin->path(), path);
    // Two users and the two spare rows.
    QCOMPARE(f.admin->table().userRowCount(), 4);
    QCOMPARE(f.admin->table().row(1).name, QStringLiteral("bob"));
    QVERIFY(f.admin->table().row(0).hasPassword());
    QVERIFY(f.prompt.shown.isEmpty());

    // Another profile sees the reset layout without "Admin" and no users.
    AdminFixture other;
    other.login.PermissionFilePath = path;
    other.login.CurrentProfileName = QStringLiteral("bob");
    other.admin->open();
    QCOMPARE(other.admin->table().userRowCount(), 2);
    QVERIFY(other.admin->table().row(0).name.isEmpty());
}

void TestUsersAdminSaving::openingAnUnusableFileSaysSo()
{
    AdminFixture f;
    const QString path = f.file("garbage." + AdminFixture::Extension);
    QFile garbage(path);
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    // The file exists and can be opened, but it does not begin with SQLite's header, so reading it
    // as a database fails.
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    f.login.PermissionFilePath = path;
    f.admin->open();
    QVERIFY(f.prompt.shown.size() >= 1);
    QCOMPARE(f.prompt.shown.last().text, QStringLiteral("File is not valid"));
    QCOMPARE(f.prompt.shown.last().icon, PromptIcon::Information);
    // The path is kept although nothing could be read from it, while the table falls back to the
    // reset layout with "Admin" and one empty row.
    QCOMPARE(f.admin->path(), path);
    QCOMPARE(f.admin->table().userRowCount(), 2);
    QCOMPARE(f.admin->table().row(0).name, QStringLiteral("Admin"));
}

void TestUsersAdminSaving::saveOnANewTableBehavesAsSaveAs()
{
    AdminFixture f;
    f.admin->open();
    f.admin->table().setName(1, QStringLiteral("bob"));
    f.admin->markChanged();
    // The answer has no extension; the save has to add it, giving the target name below.
    f.saveAnswers = {f.file("staff")};
    QVERIFY(f.admin->save());

    const QString target = f.file("staff." + AdminFixture::Extension);
    // No file is open yet, so the dialog starts from the settings folder. Once there is one, that
    // file is proposed instead, as saveAsCopiesTheOldFileFirst shows.
    QCOMPARE(f.saveProposals, QStringList{f.settingsFolder()});
    QCOMPARE(f.admin->path(), target);
    QCOMPARE(AdminFixture::namesOf(target), (QStringList{"Admin", "bob"}));
    // The pointer file and the log-in state must both name the new file, so that the next start
    // and the running session use the same one.
    QCOMPARE(f.pointedFile(), target);
    QCOMPARE(f.login.PermissionFilePath, target);
    QVERIFY(isSet(f.login.ProfilesExist));
    QCOMPARE(f.login.ProfileControlRequired, Flag(1));
    QCOMPARE(f.prompt.texts(), QStringList{Saved});
    QVERIFY(!f.admin->changed());
    const QList<UserRow> rows = AdminFixture::usersOf(target);
    // bob was typed in without any rights, and is stored with an explicit "NO" instead of an empty
    // value.
    QCOMPARE(rows[1].Permissions, std::optional<QString>(QStringLiteral("NO")));
    // Masking with the two bits for other users must leave nothing: the saved file is neither
    // readable nor writable for them.
    QCOMPARE(QFile::permissions(target) & (QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
    // No staging file is left beside it.
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"staff." + AdminFixture::Extension});

    // Cancelling the dialog ends the save without a message.
    AdminFixture cancelled;
    cancelled.admin->open();
    QVERIFY(!cancelled.admin->save());
    QCOMPARE(cancelled.saveProposals.size(), 1);
    QVERIFY(cancelled.prompt.shown.isEmpty());
}

// One save covers the three states a password can be in: carol's is new, Admin's is cleared and
// bob's is untouched.
void TestUsersAdminSaving::savedPasswordVerifies()
{
    AdminFixture f;
    const QString path = f.file("perm." + AdminFixture::Extension);
    AdminFixture::makeDatabase(path, {entry("Admin", "old"), entry("bob", "bobs")});
    f.login.PermissionFilePath = path;
    f.admin->open();
    UsersTable& table = f.admin->table();
    table.setName(2, QStringLiteral("carol"));
    table.setNewPassword(2, QStringLiteral("Car0l's"));
    table.setNewPassword(0, QString());  // cleared
    QVERIFY(f.admin->save());
    // A table that came from a file is written back to it without asking for a name.
    QVERIFY(f.saveProposals.isEmpty());

    const QList<UserRow> rows = AdminFixture::usersOf(path);
    QCOMPARE(rows.size(), 3);
    const std::optional<UserRow> carol = userNamed(rows, "carol");
    // Both the row and its password are optional, and the lines below dereference them without
    // another check.
    QVERIFY(carol && carol->PWD);
    // What reaches the file must be a hash and not the typed text. The two checks after it show
    // that it fits this password and not one differing in case.
    QVERIFY(PasswordHash::isHash(*carol->PWD));
    QVERIFY(PasswordHash::matches(*carol->PWD, QStringLiteral("Car0l's")));
    QVERIFY(!PasswordHash::matches(*carol->PWD, QStringLiteral("car0l's")));
    // An untouched password stays as stored; a cleared one is empty.
    QVERIFY(PasswordHash::matches(userNamed(rows, "bob")->PWD.value_or(QString()), QStringLiteral("bobs")));
    QCOMPARE(userNamed(rows, "Admin")->PWD.value_or(QString()), QString());
}

void TestUsersAdminSaving::saveAsCopiesTheOldFileFirst()
{
    AdminFixture f;
    const QString old = f.file("old." + AdminFixture::Extension);
    AdminFixture::makeDatabase(old, {entry("Admin"), entry("bob", "pw")});
    // Switch rows are not part of the users table in the editor. They can reach the new file just
    // by way of the old one, which makes this row the proof that a copy was made.
    SwitchRow labelled{QStringLiteral("bob"),
                       QStringLiteral("1"),
                       QStringLiteral("3"),
                       QStringLiteral("Antenna"),
                       QStringLiteral("NO"),
                       QStringLiteral("2"),
                       {}};
    QVERIFY(PermissionDatabase(old).SaveUserProfile(QStringLiteral("bob"), true, false, {labelled}).ok);
    // Taken after the profile is written and before open(), so the final comparison covers the
    // opening as well as the save.
    const QByteArray oldBytes = AdminFixture::bytesOf(old);

    f.login.PermissionFilePath = old;
    f.admin->open();
    f.admin->table().setName(2, QStringLiteral("carol"));
    f.saveAnswers = {f.file("new")};
    QVERIFY(f.admin->saveAs());

    const QString target = f.file("new." + AdminFixture::Extension);
    QCOMPARE(f.saveProposals, QStringList{old});
    // The copy carries the old users and the edited table is then saved into it, so carol appears
    // next to Admin and bob.
    QCOMPARE(AdminFixture::namesOf(target), (QStringList{"Admin", "bob", "carol"}));
    const QList<SwitchRow> kept = switchRowsOf(target, "bob");
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept[0].SwitchLabel, std::optional<QString>(QStringLiteral("Antenna")));
    // bob's right was set by SaveUserProfile above, read into the table by open() and written out
    // again with the other rows.
    QCOMPARE(userNamed(AdminFixture::usersOf(target), "bob")->Permissions,
             std::optional<QString>(QStringLiteral("Yes")));
    QCOMPARE(f.pointedFile(), target);
    // The old file is left as it was.
    QCOMPARE(AdminFixture::bytesOf(old), oldBytes);
}

void TestUsersAdminSaving::copyOfAFileLeftMidSaveTakesItsLastWholeState()
{
    AdminFixture f;
    const QString live = f.file("live." + AdminFixture::Extension);
    const QString killed = f.file("killed." + AdminFixture::Extension);
    QList<UserEntry> entries{entry("Admin")};
    QStringList names{"Admin"};
    // With Admin this makes 301 rows, enough for the update below to outgrow the small page cache.
    for (int i = 0; i < 300; ++i) {
        entries.append(entry(QStringLiteral("user %1").arg(i)));
        names.append(entries.last().Name);
    }
    AdminFixture::makeDatabase(live, entries);

    // A save caught part-way: its journal written and some rewritten pages already in the file,
    // as a process killed at that moment leaves them. Taken as a copy of both files while the
    // transaction is open, which is what the disk holds after such a kill.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("midsave"));
        db.setDatabaseName(PermissionDatabase::fileOnDisk(live));
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("PRAGMA cache_size = 10")));  // small: the pages spill to the file
        QVERIFY(query.exec(QStringLiteral("BEGIN")));
        // Each value is 10 characters plus 400 hex digits, so 301 rows take about 123,000 bytes.
        // Ten pages of the usual 4096 bytes hold 40,960, so SQLite has to write changed pages to
        // the file before the transaction ends.
        QVERIFY2(query.exec(QStringLiteral("UPDATE Users SET Permissions = 'half-saved' || hex(randomblob(200))")),
                 qPrintable(query.lastError().text()));
        const QString liveFile = PermissionDatabase::fileOnDisk(live);
        const QString killedFile = PermissionDatabase::fileOnDisk(killed);
        // Makes sure the scene is set: without a journal on disk there would be no unfinished save
        // to recover from.
        QVERIFY(QFile::exists(liveFile + QStringLiteral("-journal")));
        // Both copies have to be made before ROLLBACK, which restores the pages and ends the
        // journal.
        QVERIFY(QFile::copy(liveFile, killedFile));
        // SQLite looks for a journal named after its database file, so the copy must be called
        // after the killed file or it would not be found.
        QVERIFY(QFile::copy(liveFile + QStringLiteral("-journal"), killedFile + QStringLiteral("-journal")));
        QVERIFY(query.exec(QStringLiteral("ROLLBACK")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("midsave"));

    StagedPermissionFile staged(f.file("copy." + AdminFixture::Extension));
    // The last whole state exists just in the file and its journal together. Copying the bytes of
    // the main file alone would bring the half-saved rows along.
    QVERIFY(staged.copyOf(PermissionDatabase::fileOnDisk(killed)).ok);
    const QList<UserRow> copied = AdminFixture::usersOf(staged.path());
    QStringList copiedNames;
    for (const UserRow& row : copied) {
        copiedNames.append(row.Name);
        QVERIFY2(!row.Permissions.value_or(QString()).startsWith(QLatin1String("half-saved")), qPrintable(row.Name));
    }
    // The full list is compared, so a lost, doubled or reordered user among the 301 fails as well.
    QCOMPARE(copiedNames, names);
}

void TestUsersAdminSaving::saveAsOntoAnExistingFile()
{
    AdminFixture f;
    const QString existing = f.file("taken." + AdminFixture::Extension);
    AdminFixture::makeDatabase(existing, {entry("Admin"), entry("zed")});
    QVERIFY(PermissionDatabase(existing)
                .SaveUserProfile(QStringLiteral("zed"), false, false, {SwitchRow{"zed", "1", "1", {}, {}, {}, {}}})
                .ok);
    // Byte equality after the refusal proves more than equal names would: the file was not even
    // rewritten.
    const QByteArray before = AdminFixture::bytesOf(existing);

    // No: nothing happens.
    f.admin->open();
    f.prompt.answers = {PromptAnswer::No};
    // No file called "taken" exists; the question can arise just because the check is made on the
    // name with its extension.
    f.saveAnswers = {f.file("taken")};
    QVERIFY(!f.admin->saveAs());
    QCOMPARE(f.prompt.texts(), QStringList{"File Exist , Overwrite ?"});
    QCOMPARE(f.prompt.shown[0].buttons, PromptButtons::YesNo);
    QCOMPARE(AdminFixture::bytesOf(existing), before);
    // A refused overwrite must not adopt the chosen file as the current one.
    QVERIFY(f.admin->path().isEmpty());

    // Yes from a table that was never saved: the file is made anew, its old profiles go.
    f.prompt.answers = {PromptAnswer::Yes};
    f.saveAnswers = {f.file("taken")};
    QVERIFY(f.admin->saveAs());
    // Here no file was open, so there is nothing to copy from, and the result holds just the Admin
    // row of the reset table.
    QCOMPARE(AdminFixture::namesOf(existing), QStringList{"Admin"});
    QVERIFY(switchRowsOf(existing, "zed").isEmpty());
    QCOMPARE(f.admin->path(), existing);
}

void TestUsersAdminSaving::saveOfALoadedFileKeepsItsTrailingDot()
{
    AdminFixture f;
    const QString file = f.file("plain");
    AdminFixture::makeDatabase(file, {entry("Admin")});
    f.openAnswers = {file};
    f.admin->load();
    // load() adds a dot to the chosen path. The file itself is still called "plain", and both
    // spellings lead to it, as reading the names back below shows.
    QCOMPARE(f.admin->path(), file + ".");
    f.admin->table().setName(1, QStringLiteral("bob"));
    QVERIFY(f.admin->save());
    // The dotted path counts as a known file, so no dialog comes up and no model extension is
    // added.
    QVERIFY(f.saveProposals.isEmpty());
    QCOMPARE(AdminFixture::namesOf(file), (QStringList{"Admin", "bob"}));
    // The pointer file and the log-in state keep the dotted spelling, the same as path().
    QCOMPARE(f.pointedFile(), file + ".");
    QCOMPARE(f.login.PermissionFilePath, file + ".");
}

void TestUsersAdminSaving::adminRowIsRequired()
{
    AdminFixture f;
    f.admin->open();
    // The lower-case name does not count as Admin, so the required row is now missing.
    f.admin->table().setName(0, QStringLiteral("admin"));
    f.saveAnswers = {f.file("staff")};
    QVERIFY(!f.admin->save());
    QCOMPARE(f.prompt.texts(), QStringList{"User Admin is missing and  must be included in the list"});
    QCOMPARE(f.prompt.shown[0].icon, PromptIcon::Information);
    // The check comes before the dialog: the queued answer is not used, and the user is not asked
    // for a name in vain.
    QVERIFY(f.saveProposals.isEmpty());
    QVERIFY(!QFile::exists(f.file("staff." + AdminFixture::Extension)));
}

void TestUsersAdminSaving::duplicateNamesAreRefusedBeforeWriting()
{
    AdminFixture f;
    const QString path = f.file("perm." + AdminFixture::Extension);
    AdminFixture::makeDatabase(path, {entry("Admin", "a"), entry("bob", "b")});
    const QByteArray before = AdminFixture::bytesOf(path);
    f.login.PermissionFilePath = path;
    f.admin->open();
    // Row 2 is the first spare row after the two users.
    f.admin->table().setName(2, QStringLiteral("bob"));
    QVERIFY(!f.admin->save());
    QCOMPARE(f.prompt.shown.size(), 1);
    // The message has to name the duplicate, so that the user can find it in the table.
    QVERIFY2(f.prompt.shown[0].text.contains("\"bob\""), qPrintable(f.prompt.shown[0].text));
    // The refusal comes before any write, so the file must be the same to the byte.
    QCOMPARE(AdminFixture::bytesOf(path), before);
    QCOMPARE(AdminFixture::namesOf(path), (QStringList{"Admin", "bob"}));
    // The rejected edit stays in the table for the user to correct.
    QCOMPARE(f.admin->table().row(2).name, QStringLiteral("bob"));
}

void TestUsersAdminSaving::failedSaveKeepsTheEditsAndTheOldRows()
{
    AdminFixture f;
    const QString path = f.file("perm." + AdminFixture::Extension);
    AdminFixture::makeDatabase(path, {entry("Admin", "a"), entry("bob", "b")});
    f.login.PermissionFilePath = path;
    f.login.ProfilesExist = True;
    f.admin->open();
    // Added after open(), so loading works normally and the save is the first to meet the trigger.
    refuseInserts(path);
    f.admin->table().setName(1, QStringLiteral("robert"));
    f.admin->markChanged();
    QVERIFY(!f.admin->save());

    QCOMPARE(f.prompt.shown.size(), 1);
    // The database's own error text must get through to the user.
    QVERIFY2(f.prompt.shown[0].text.contains("inserts refused"), qPrintable(f.prompt.shown[0].text));
    QVERIFY(f.prompt.shown[0].text != Saved);
    // Although the save failed at its inserts, the old rows must still be there in full, with no
    // mix of old and new names.
    QCOMPARE(AdminFixture::namesOf(path), (QStringList{"Admin", "bob"}));
    QCOMPARE(f.admin->table().row(1).name, QStringLiteral("robert"));
    // The edits are still unsaved, so the flag has to stay set.
    QVERIFY(f.admin->changed());
    // The pointer file is written after a successful save and not before; here it was never
    // created.
    QVERIFY(f.pointedFile().isEmpty());
}

void TestUsersAdminSaving::saveAsIntoAMissingFolderKeepsThePath()
{
    AdminFixture f;
    const QString path = f.file("perm." + AdminFixture::Extension);
    AdminFixture::makeDatabase(path, {entry("Admin")});
    f.login.PermissionFilePath = path;
    f.admin->open();
    // The folder "gone" does not exist, so the target cannot be created in it.
    f.saveAnswers = {f.file("gone/staff")};
    QVERIFY(!f.admin->saveAs());
    QCOMPARE(f.prompt.shown.size(), 1);
    QVERIFY(f.prompt.shown[0].text.startsWith("The permission data file was not saved."));
    // The current path changes just when a save succeeds, so the user goes on working with the old
    // file.
    QCOMPARE(f.admin->path(), path);
    QVERIFY(f.pointedFile().isEmpty());
}

void TestUsersAdminSaving::loadAppendsTheDotAndRefusesInvalidFiles()
{
    AdminFixture f;
    const QString good = f.file("good." + AdminFixture::Extension);
    AdminFixture::makeDatabase(good, {entry("Admin"), entry("bob")});
    QFile bad(f.file("bad.txt"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("not a database at all, not at all");
    bad.close();

    f.admin->open();
    // One answer for each of the three load() calls below: a valid file, an invalid one and a
    // cancelled dialog.
    f.openAnswers = {good, bad.fileName(), QString()};
    f.admin->load();
    // With no file open the dialog starts in the settings folder; from the second call on it
    // starts in the folder of the loaded file.
    QCOMPARE(f.openFolders, QStringList{f.settingsFolder()});
    QCOMPARE(f.admin->path(), good + ".");
    QCOMPARE(f.admin->table().row(1).name, QStringLiteral("bob"));

    f.admin->load();
    QCOMPARE(f.openFolders.last(), f.dir.path());
    QCOMPARE(f.prompt.shown.last().text, QStringLiteral("File is not valid"));
    // Unlike open(), which falls back to an empty layout, a load that fails leaves the current
    // path and table as they were.
    QCOMPARE(f.admin->path(), good + ".");
    QCOMPARE(f.admin->table().row(1).name, QStringLiteral("bob"));

    // Counted first because the failed load has already shown a message; cancelling must add none.
    const int shown = f.prompt.shown.size();
    f.admin->load();  // cancelled
    QCOMPARE(f.prompt.shown.size(), shown);
    QCOMPARE(f.admin->path(), good + ".");
}

void TestUsersAdminSaving::editingAProfileNeedsASavedFile()
{
    AdminFixture f;
    f.admin->open();
    // Row 0 has the name "Admin", but there is no file that could hold its profile, so the answer
    // is a message and no name.
    QCOMPARE(f.admin->profileToEdit(0), std::nullopt);
    QCOMPARE(f.prompt.texts(), QStringList{"Permission Name is required !"});
    // Cleared so that the next check sees just the messages of its own call.
    f.prompt.shown.clear();
    // A row without a name asks nothing.
    QCOMPARE(f.admin->profileToEdit(1), std::nullopt);
    QVERIFY(f.prompt.shown.isEmpty());

    const QString path = f.file("perm." + AdminFixture::Extension);
    AdminFixture::makeDatabase(path, {entry("Admin"), entry(" bob ")});
    f.login.PermissionFilePath = path;
    f.admin->open();
    // The name is returned trimmed although the file still holds " bob ". Nothing was edited, so
    // no question is asked.
    QCOMPARE(f.admin->profileToEdit(1), std::optional<QString>(QStringLiteral("bob")));
    QVERIFY(f.prompt.shown.isEmpty());

    f.admin->table().setName(2, QStringLiteral("carol"));
    f.admin->markChanged();
    f.prompt.answers = {PromptAnswer::No};
    // Unsaved edits bring up the question first, even for bob, whose row was not the one changed.
    // Answering No gives up the profile and leaves the file alone.
    QCOMPARE(f.admin->profileToEdit(1), std::nullopt);
    QCOMPARE(f.prompt.texts(), QStringList{"Saving Permission file is required. Save now ?"});
    QCOMPARE(AdminFixture::namesOf(path), (QStringList{"Admin", " bob "}));

    f.prompt.shown.clear();
    f.prompt.answers = {PromptAnswer::Yes};
    // With Yes the save comes first and the name is returned after it, so carol is already in the
    // file when her profile is opened.
    QCOMPARE(f.admin->profileToEdit(2), std::optional<QString>(QStringLiteral("carol")));
    QCOMPARE(f.prompt.texts(), (QStringList{"Saving Permission file is required. Save now ?", Saved}));
    // Saved under the name the profile editor opens it by.
    QCOMPARE(AdminFixture::namesOf(path), (QStringList{"Admin", "bob", "carol"}));
}

QTEST_GUILESS_MAIN(TestUsersAdminSaving)
#include "tst_users_admin_saving.moc"
