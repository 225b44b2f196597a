/*
 * Checks the users table, the naming of save targets and the editor's key moves as plain logic,
 * with no window and no file. The table tests fill or reset a UsersTable, act on rows by index and
 * read back the rows, the cell data or the entries that a save would write. Slots ending in _data
 * supply the cases that Qt Test feeds one by one to the slot of the same name. A filled table has
 * two empty rows after its users, and row numbers and counts here include them.
 */
#include "users/admin/SaveTargetName.h"
#include "users/admin/UsersEditorMoves.h"
#include "users/admin/UsersTable.h"

#include <QtTest>

using namespace UsersEditorMoves;

// Needed for Key to serve as a column type in editorMoves_data and QFETCH. The macro has to stand
// at global scope, outside the anonymous namespace below.
Q_DECLARE_METATYPE(UsersEditorMoves::Key)

namespace {

// Arguments left out become present but empty strings, not std::nullopt. A test that needs absent
// values builds its UserRow by hand, as fillLeavesTwoSpareRows does.
UserRow user(const QString& name, const QString& pwd = {}, const QString& permissions = {},
             const QString& additional = {})
{
    return UserRow{name, pwd, permissions, additional};
}

// Empty rows are listed as "", so comparing the result checks the number of rows and their order
// as well as the names.
QStringList names(const UsersTable& table)
{
    QStringList all;
    for (int r = 0; r < table.userRowCount(); ++r)
        all.append(table.row(r).name);
    return all;
}

}

// The rules of the users table without a window: the naming of saved files, the
// "Admin" row, what Delete and Insert do to rows, and where the editor's keys lead.
class TestUsersAdminRules : public QObject {
    Q_OBJECT
private slots:
    // A warning of Qt (a connection left open, a failed query) is a fault here.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("."))); }
    void saveTargetName_data();
    void saveTargetName();
    void requireAdminRow_data();
    void requireAdminRow();
    void deleteKeepsTheNameInATableOfTwoRows();
    void deleteAndInsertLeaveOtherRowsAlone();
    void removeRowKeepsOneRowToTypeInto();
    void passwordsAreShownMaskedAndEditedFromEmpty();
    void entriesCarryRowsWithANameAndTheirRights();
    void duplicateNames_data();
    void duplicateNames();
    void fillLeavesTwoSpareRows();
    void editorMoves_data();
    void editorMoves();
};

// The extension is the model without its dashes: KV-22SP6T-90 gives KV22SP6T90. It is added after
// a dot unless the file name already holds it, so "/p/staff" becomes "/p/staff.KV22SP6T90".
void TestUsersAdminRules::saveTargetName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("target");
    const QString model = QStringLiteral("KV-22SP6T-90");
    QTest::newRow("plain name gets the dash-free model") << "/p/staff" << model << "/p/staff.KV22SP6T90";
    QTest::newRow("name holding the extension stays") << "/p/staff.KV22SP6T90" << model << "/p/staff.KV22SP6T90";
    QTest::newRow("extension inside the name") << "/p/KV22SP6T90.users" << model << "/p/KV22SP6T90.users";
    // Holding the extension spares the name a second one, but a name without a dot still gets one
    // at its end.
    QTest::newRow("extension inside a name without a dot") << "/p/KV22SP6T90users" << model << "/p/KV22SP6T90users.";
    QTest::newRow("case-sensitive") << "/p/staff.kv22sp6t90" << model << "/p/staff.kv22sp6t90.KV22SP6T90";
    QTest::newRow("dashed model in the name is not the extension")
        << "/p/staff.KV-22SP6T-90" << model << "/p/staff.KV-22SP6T-90.KV22SP6T90";
    QTest::newRow("trailing dot is no part of the name") << "/p/staff." << model << "/p/staff.KV22SP6T90";
    QTest::newRow("trailing dot after the extension") << "/p/staff.KV22SP6T90." << model << "/p/staff.KV22SP6T90";
    // Just the last part of the path is searched for the extension; a match in a folder name must
    // not suppress it.
    QTest::newRow("folder named after the model does not count")
        << "/p/KV22SP6T90/staff" << model << "/p/KV22SP6T90/staff.KV22SP6T90";
    QTest::newRow("model without dashes") << "/p/staff"
                                          << "RC4SPDT"
                                          << "/p/staff.RC4SPDT";
    // Without a model there is no extension to add, which leaves the dot rule alone: "staff"
    // becomes "staff." and "staff.db" is unchanged.
    QTest::newRow("no model: a name without a dot ends with one") << "/p/staff"
                                                                  << ""
                                                                  << "/p/staff.";
    QTest::newRow("no model: a dotted name stays") << "/p/staff.db"
                                                   << ""
                                                   << "/p/staff.db";
    // Once the trailing dot is taken off, no name is left. The empty result tells this apart from
    // a real target such as "/p/.KV22SP6T90".
    QTest::newRow("only a dot names nothing") << "/p/." << model << "";
}

void TestUsersAdminRules::saveTargetName()
{
    QFETCH(QString, chosen);
    QFETCH(QString, model);
    QFETCH(QString, target);
    QCOMPARE(SaveTargetName::targetFor(chosen, model), target);
}

// The name must match "Admin" in exact case after trimming, in whatever row it stands.
void TestUsersAdminRules::requireAdminRow_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("Admin") << QStringList{"Admin", "bob"} << true;
    QTest::newRow("Admin after others") << QStringList{"bob", "", "Admin"} << true;
    QTest::newRow("lower case") << QStringList{"admin", "bob"} << false;
    QTest::newRow("upper case") << QStringList{"ADMIN"} << false;
    QTest::newRow("blanks around it are no part of the name") << QStringList{" Admin "} << true;
    QTest::newRow("only blanks") << QStringList{"   "} << false;
    QTest::newRow("empty table") << QStringList{"", ""} << false;
}

void TestUsersAdminRules::requireAdminRow()
{
    QFETCH(QStringList, rows);
    QFETCH(bool, accepted);
    UsersTable table;
    QList<UserRow> users;
    for (const QString& name : rows)
        users.append(user(name));
    // Two spare rows are added here too, so the "empty table" case really checks four nameless
    // rows.
    table.fill(users);
    QCOMPARE(table.RequireAdminRow(), accepted);
}

// With two rows left, deleteRow empties the row's values in place and keeps both the row and its
// name, so "Admin" cannot be lost this way.
void TestUsersAdminRules::deleteKeepsTheNameInATableOfTwoRows()
{
    UsersTable table;
    table.reset(true);
    table.setNewPassword(0, QStringLiteral("secret"));
    QCOMPARE(table.userRowCount(), 2);
    QCOMPARE(table.deleteRow(0), 0);
    QCOMPARE(table.userRowCount(), 2);
    QCOMPARE(table.row(0).name, QStringLiteral("Admin"));
    QVERIFY(!table.row(0).hasPassword());

    // A stored password and the rights are emptied as well.
    table.fill({user("Admin", "h", "Yes", "Yes")});
    // One user plus two spare rows makes three. Removing the last brings the table down to the two
    // rows at which deleteRow starts to keep the row.
    table.removeRow(2);
    QCOMPARE(table.userRowCount(), 2);
    table.deleteRow(0);
    QCOMPARE(table.row(0).name, QStringLiteral("Admin"));
    QVERIFY(!table.row(0).hasPassword());
    QVERIFY(table.row(0).permissions.isEmpty());
    QVERIFY(table.row(0).connectAdditionalBox.isEmpty());
    // A NewPassword that is present wins over StoredPWD when the row is saved. The check below
    // therefore accepts a cleared new password as well as an emptied stored one.
    const QList<UserEntry> saved = table.entries();
    QCOMPARE(saved.size(), 1);
    // What is saved for the row is no password at all.
    QVERIFY(saved[0].NewPassword.value_or(saved[0].StoredPWD).isEmpty());
}

void TestUsersAdminRules::deleteAndInsertLeaveOtherRowsAlone()
{
    UsersTable table;
    table.fill({user("Admin", "a", "Yes"), user("bob", "b", "NO", "Yes"), user("carol", "c")});
    table.insertEmptyRowAt(1);
    // The new row takes index 1 and bob moves from 1 to 2. His stored password and rights must
    // move with him, or they would end up on another profile.
    QCOMPARE(names(table), (QStringList{"Admin", "", "bob", "carol", "", ""}));
    QCOMPARE(table.row(2).storedPWD, QStringLiteral("b"));
    QCOMPARE(table.row(2).connectAdditionalBox, QStringLiteral("Yes"));
    QVERIFY(!table.row(1).hasPassword());
    QCOMPARE(table.data(table.index(1, UsersTable::ConfigurationColumn)).toString(), QStringLiteral("Edit..."));

    // The return value is the row to make current. After bob is gone, index 2 is carol, who moved
    // up, so the selection stays at 2.
    QCOMPARE(table.deleteRow(2), 2);
    QCOMPARE(names(table), (QStringList{"Admin", "", "carol", "", ""}));
    QCOMPARE(table.row(0).storedPWD, QStringLiteral("a"));
    QCOMPARE(table.row(0).permissions, QStringLiteral("Yes"));
    QCOMPARE(table.row(2).storedPWD, QStringLiteral("c"));

    // Delete on the last row: the row before it becomes current.
    QCOMPARE(table.deleteRow(4), 3);
}

// removeRow goes further down than deleteRow: it takes rows away, "Admin" included, until one is
// left.
void TestUsersAdminRules::removeRowKeepsOneRowToTypeInto()
{
    UsersTable table;
    table.fill({user("Admin"), user("bob")});
    // Two users and two spare rows give indexes 0 to 3. Removing the last returns 2, the new last
    // row.
    QCOMPARE(table.removeRow(3), 2);
    table.removeRow(0);
    table.removeRow(0);
    QCOMPARE(names(table), QStringList{""});
    table.setName(0, QStringLiteral("x"));
    // The single remaining row is emptied instead of removed, and stays current at index 0.
    QCOMPARE(table.removeRow(0), 0);
    QCOMPARE(names(table), QStringList{""});
}

void TestUsersAdminRules::passwordsAreShownMaskedAndEditedFromEmpty()
{
    UsersTable table;
    table.fill({user("Admin", "$argon2id$v=19$stored"), user("bob")});
    const QModelIndex adminPassword = table.index(0, UsersTable::PasswordColumn);
    const QModelIndex bobPassword = table.index(1, UsersTable::PasswordColumn);
    // The mask has a fixed length: the long stored hash and the two letters "pw" below both show
    // eight asterisks, so it tells nothing about the password's length.
    QCOMPARE(table.data(adminPassword).toString(), QStringLiteral("********"));
    // An editor starts from the edit role, so it opens empty and neither the hash nor the mask can
    // be taken for typed text.
    QCOMPARE(table.data(adminPassword, Qt::EditRole).toString(), QString());
    QCOMPARE(table.data(bobPassword).toString(), QString());

    QVERIFY(table.setData(bobPassword, QStringLiteral("pw")));
    QCOMPARE(table.data(bobPassword).toString(), QStringLiteral("********"));
    // Committing an empty text counts as a new, empty password, not as "unchanged". That is why
    // the mask disappears although the stored hash is still in the row.
    QVERIFY(table.setData(adminPassword, QString()));
    QCOMPARE(table.data(adminPassword).toString(), QString());
    // The stored hash goes along with the row; the cleared password is what is saved.
    QCOMPARE(table.row(0).storedPWD, QStringLiteral("$argon2id$v=19$stored"));
    QCOMPARE(table.entries()[0].NewPassword, std::optional<QString>(QString()));

    // Refused in both ways: the flag keeps a view from opening an editor, and setData turns down a
    // direct call.
    QVERIFY(!table.setData(table.index(0, UsersTable::ConfigurationColumn), QStringLiteral("x")));
    QVERIFY(!(table.flags(table.index(0, UsersTable::ConfigurationColumn)) & Qt::ItemIsEditable));
    QVERIFY(table.flags(table.index(0, UsersTable::NameColumn)) & Qt::ItemIsEditable);
}

void TestUsersAdminRules::entriesCarryRowsWithANameAndTheirRights()
{
    UsersTable table;
    table.fill({user("Admin", "h1", "Yes", ""), user("bob", "", "NO", "Yes")});
    table.setName(2, QStringLiteral("carol"));
    table.setNewPassword(2, QStringLiteral("pw"));
    table.setNewPassword(3, QStringLiteral("ignored: no name"));
    // Whatever was typed, the entry must come out with exactly NameLength characters, as checked
    // below.
    table.setName(1, QString(40, QLatin1Char('n')));
    // The row that was given a password without a name moves from index 3 to 4 and is the one
    // named dave below. The new row 3 gets blanks, so five rows yield four entries.
    table.insertEmptyRowAt(3);
    table.setName(3, QStringLiteral("   "));  // only blanks: no profile
    table.setName(4, QStringLiteral(" dave "));
    const QList<UserEntry> saved = table.entries();
    QCOMPARE(saved.size(), 4);
    // Names are trimmed on the way out: " dave " is saved as "dave".
    QCOMPARE(saved[3].Name, QStringLiteral("dave"));
    QCOMPARE(saved[0].Name, QStringLiteral("Admin"));
    QCOMPARE(saved[0].StoredPWD, QStringLiteral("h1"));
    // An absent NewPassword means the stored hash is kept. It differs from a present but empty
    // one, which clears the password.
    QVERIFY(!saved[0].NewPassword);
    QCOMPARE(saved[0].Permissions, QStringLiteral("Yes"));
    QCOMPARE(saved[1].Name.size(), UsersTable::NameLength);
    QCOMPARE(saved[1].ConnectAdditionalBox, QStringLiteral("Yes"));
    QCOMPARE(saved[2].Name, QStringLiteral("carol"));
    QCOMPARE(saved[2].NewPassword, std::optional<QString>(QStringLiteral("pw")));
}

// Names are compared trimmed and in exact case, and empty rows do not count as duplicates of each
// other. Since entries() trims, "bob" and " bob " would be saved under one name.
void TestUsersAdminRules::duplicateNames_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("duplicate");
    QTest::newRow("none") << QStringList{"Admin", "bob", "", ""} << QString();
    QTest::newRow("twice") << QStringList{"Admin", "bob", "carol", "bob"} << "bob";
    QTest::newRow("case differs") << QStringList{"Admin", "bob", "Bob"} << QString();
    QTest::newRow("blanks around one of them") << QStringList{"Admin", "bob", " bob "} << "bob";
}

void TestUsersAdminRules::duplicateNames()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, duplicate);
    UsersTable table;
    QList<UserRow> users;
    for (const QString& name : rows)
        users.append(user(name));
    table.fill(users);
    QCOMPARE(table.duplicateName().value_or(QString()), duplicate);
}

// A reset table has two rows, the first named "Admin" if asked for. A filled one has the users
// plus two, so two users give four rows.
void TestUsersAdminRules::fillLeavesTwoSpareRows()
{
    UsersTable table;
    table.reset(false);
    QCOMPARE(names(table), (QStringList{"", ""}));
    table.reset(true);
    QCOMPARE(names(table), (QStringList{"Admin", ""}));
    // Absent values, unlike empty strings, must also be read as no password, and the row is still
    // listed.
    UserRow withoutValues{QStringLiteral("old"), std::nullopt, std::nullopt, std::nullopt};
    table.fill({user("Admin"), withoutValues});
    QCOMPARE(names(table), (QStringList{"Admin", "old", "", ""}));
    QVERIFY(!table.row(1).hasPassword());
    QCOMPARE(table.data(table.index(3, UsersTable::ConfigurationColumn)).toString(), QStringLiteral("Edit..."));
    QCOMPARE(table.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Profile Name"));
    QCOMPARE(table.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Password"));
    QCOMPARE(table.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Configuration"));
}

void TestUsersAdminRules::editorMoves_data()
{
    QTest::addColumn<Key>("key");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("toRow");
    QTest::addColumn<int>("toColumn");
    QTest::addColumn<bool>("appendRow");
    // The outcomes pass through the table as int, because Key is the one enum declared as a
    // metatype. editorMoves turns them back into Outcome.
    const int stay = int(Outcome::Stay), move = int(Outcome::Move), profile = int(Outcome::OpenProfile);
    // A table of 3 rows.
    QTest::newRow("Enter name->password") << Key::Enter << 0 << 0 << move << 0 << 1 << false;
    // Enter leads on to the Configuration column and opens the profile, whereas Tab skips that
    // column and goes to the next row's name.
    QTest::newRow("Enter password->Edit...") << Key::Enter << 1 << 1 << profile << 1 << 2 << false;
    QTest::newRow("Tab name->password") << Key::Tab << 2 << 0 << move << 2 << 1 << false;
    QTest::newRow("Tab password->next row") << Key::Tab << 0 << 1 << move << 1 << 0 << false;
    // Row 3 does not exist yet in a table of rows 0 to 2. The flag at the end tells the caller to
    // append it before moving there.
    QTest::newRow("Tab last cell adds a row") << Key::Tab << 2 << 1 << move << 3 << 0 << true;
    QTest::newRow("Shift+Tab password->name") << Key::BackTab << 1 << 1 << move << 1 << 0 << false;
    // A stay reports the starting cell as its target, so the caller gets a valid position in that
    // case too.
    QTest::newRow("Shift+Tab from the name stays") << Key::BackTab << 1 << 0 << stay << 1 << 0 << false;
    QTest::newRow("Up") << Key::Up << 2 << 1 << move << 1 << 1 << false;
    QTest::newRow("Up from the first row stays") << Key::Up << 0 << 0 << stay << 0 << 0 << false;
    QTest::newRow("Down") << Key::Down << 0 << 0 << move << 1 << 0 << false;
    QTest::newRow("Down from the last row stays") << Key::Down << 2 << 1 << stay << 2 << 1 << false;
}

void TestUsersAdminRules::editorMoves()
{
    QFETCH(Key, key);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, outcome);
    QFETCH(int, toRow);
    QFETCH(int, toColumn);
    QFETCH(bool, appendRow);
    const Move expected{Outcome(outcome), {toRow, toColumn}, appendRow};
    // The 3 is the row count that the cases above are written for; it decides what counts as the
    // last row.
    QCOMPARE(moveFor(key, {row, column}, 3), expected);
}

// A core application without a GUI is enough, since the table is tested as a model and no view is
// created.
QTEST_GUILESS_MAIN(TestUsersAdminRules)
#include "tst_users_admin_rules.moc"
