/*
 * Runs PermissionDatabase against files of known shape and compares the result, the error text and
 * what is on disk afterwards. check() makes one file per row, calls CheckProfileFile and then
 * CheckPermissionFile; the second may add a column, so the comparison of unchanged bytes has to
 * come between them. The remaining tests cover rows kept by the upgrade, unusual file names and
 * the creation of a new file. Each test run makes its own PermissionFiles, so no file passes from
 * one to the next.
 */
#include "PermissionFiles.h"
#include "users/PermissionDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QtTest>

// Whether a file is taken as a permission file: the Users columns by position, both
// tables present, the older three-column layout upgraded only by the users window's
// check, and every kind of non-database refused with result 0 and nothing written.
class PermissionFileCheckTest : public QObject {
    Q_OBJECT

private:
    // The text goes into the statement as it is, so the order of names in `columns` is the order
    // of positions that the check sees.
    static QString usersTable(const QString& columns) { return QStringLiteral("CREATE TABLE Users (%1)").arg(columns); }
    // Has the 14 columns of the table that CreatePermissionDatabase makes, with no index.
    static QString switchTable()
    {
        return QStringLiteral("CREATE TABLE SpecificUserPermission (ProfileName TEXT, BoxNo TEXT, SwitchNumber TEXT, "
                              "SwitchLabel TEXT, SwitchActive TEXT, InitialState TEXT, Port1Label TEXT, Port2Label "
                              "TEXT, Port3Label TEXT, Port4Label TEXT, Port5Label TEXT, Port6Label TEXT, Port7Label "
                              "TEXT, Port8Label TEXT)");
    }
    static QByteArray accessHeader(const QByteArray& engine)
    {
        // The length is given because the bytes contain zeros; without it the array would end
        // before the first one and be empty. For "Jet" the result is 4 + 15 + 2048 = 2067 bytes,
        // with the engine's name starting at offset 4.
        QByteArray bytes("\x00\x01\x00\x00", 4);
        bytes += "Standard " + engine + " DB";
        bytes += QByteArray(2048, '\0');
        return bytes;
    }

private slots:
    // A warning from Qt here means a path or connection was misused.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("."))); }

    // Each row gives one result that both checks must return. The columns are those found after
    // the second check, so a refused database lists the ones it started with.
    void check_data()
    {
        QTest::addColumn<QString>("kind");  // "created", "sql", "bytes", "missing", "folder"
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("engineError");              // a part of the text; "" when none is expected
        QTest::addColumn<QStringList>("columnsAfterUpgrade");  // empty: the file is not a database to look into

        const QStringList current = {QStringLiteral("Name"), QStringLiteral("PWD"), QStringLiteral("Permissions"),
                                     QStringLiteral("ConnectAdditionalBox")};
        QTest::newRow("made by this program") << "created" << QStringList() << QByteArray() << 1 << "" << current;
        // Result 1 is expected from both checks, although the first runs while the fourth column
        // is still missing; the column appears only with the second.
        QTest::newRow("older file with three Users columns")
            << "sql" << QStringList{usersTable("Name TEXT, PWD TEXT, Permissions TEXT"), switchTable()} << QByteArray()
            << 1 << "" << current;
        // Counting from 0, column 3 is Remark here. Its name does not get the file refused: the
        // missing column is added at the end and the table has five.
        QTest::newRow("column 3 of another name gains the column after it")
            << "sql" << QStringList{usersTable("Name TEXT, PWD TEXT, Permissions TEXT, Remark TEXT"), switchTable()}
            << QByteArray() << 1 << "" << QStringList{"Name", "PWD", "Permissions", "Remark", "ConnectAdditionalBox"};
        // The refused databases from here on keep their columns. This one already has
        // ConnectAdditionalBox, so only the name at position 0 is wrong.
        QTest::newRow("column 0 renamed")
            << "sql"
            << QStringList{usersTable("UserName TEXT, PWD TEXT, Permissions TEXT, ConnectAdditionalBox TEXT"),
                           switchTable()}
            << QByteArray() << 0 << "" << QStringList{"UserName", "PWD", "Permissions", "ConnectAdditionalBox"};
        QTest::newRow("column 1 renamed")
            << "sql" << QStringList{usersTable("Name TEXT, Password TEXT, Permissions TEXT"), switchTable()}
            << QByteArray() << 0 << "" << QStringList{"Name", "Password", "Permissions"};
        QTest::newRow("column 2 renamed")
            << "sql" << QStringList{usersTable("Name TEXT, PWD TEXT, Rights TEXT"), switchTable()} << QByteArray() << 0
            << "" << QStringList{"Name", "PWD", "Rights"};
        // The three names are all there, but position 0 holds PWD, so looking columns up by name
        // would wrongly accept this file.
        QTest::newRow("right names in another order")
            << "sql" << QStringList{usersTable("PWD TEXT, Name TEXT, Permissions TEXT"), switchTable()} << QByteArray()
            << 0 << "" << QStringList{"PWD", "Name", "Permissions"};
        QTest::newRow("Users with two columns")
            << "sql" << QStringList{usersTable("Name TEXT, PWD TEXT"), switchTable()} << QByteArray() << 0 << ""
            << QStringList{"Name", "PWD"};
        // Users alone would qualify for the upgrade. It must stay at three columns, which shows
        // that the second table is looked for before anything is written.
        QTest::newRow("Users without SpecificUserPermission")
            << "sql" << QStringList{usersTable("Name TEXT, PWD TEXT, Permissions TEXT")} << QByteArray() << 0 << ""
            << QStringList{"Name", "PWD", "Permissions"};
        // There is no Users table to list, so the empty column list makes check() compare the
        // file's bytes instead.
        QTest::newRow("other tables only")
            << "sql" << QStringList{QStringLiteral("CREATE TABLE Customers (Name TEXT, PWD TEXT, Permissions TEXT)")}
            << QByteArray() << 0 << "" << QStringList();
        QTest::newRow("a further table besides both")
            << "sql"
            << QStringList{usersTable("Name TEXT, PWD TEXT, Permissions TEXT, ConnectAdditionalBox TEXT"),
                           switchTable(), QStringLiteral("CREATE TABLE Notes (Text TEXT)")}
            << QByteArray() << 1 << "" << current;
        // SQLite takes a file of zero bytes as a database without tables, so this one is refused
        // with no engine error, unlike the text file below.
        QTest::newRow("empty file") << "bytes" << QStringList() << QByteArray() << 0 << "" << QStringList();
        // Repeated to 20 × 50 = 1000 bytes, which is longer than the 100-byte header of an SQLite
        // file, so the content and not the size gives it away.
        QTest::newRow("text file") << "bytes" << QStringList()
                                   << QByteArray("This is a plain text file and no database at all.\n").repeated(20)
                                   << 0 << "file is not a database" << QStringList();
        QTest::newRow("Jet file") << "bytes" << QStringList() << accessHeader("Jet") << 0 << "is an Access database"
                                  << QStringList();
        QTest::newRow("ACE file") << "bytes" << QStringList() << accessHeader("ACE") << 0 << "is an Access database"
                                  << QStringList();
        QTest::newRow("missing file") << "missing" << QStringList() << QByteArray() << 0 << "does not exist"
                                      << QStringList();
        QTest::newRow("folder") << "folder" << QStringList() << QByteArray() << 0 << "is not a file" << QStringList();
    }

    // CheckProfileFile never changes the file; CheckPermissionFile then upgrades it when it is usable.
    void check()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, statements);
        QFETCH(QByteArray, bytes);
        QFETCH(int, result);
        QFETCH(QString, engineError);
        QFETCH(QStringList, columnsAfterUpgrade);

        PermissionFiles files;
        QString file = files.path(QStringLiteral("perm.db"));
        if (kind == QLatin1String("created"))
            files.created();
        else if (kind == QLatin1String("sql"))
            files.withStatements(QStringLiteral("perm.db"), statements);
        else if (kind == QLatin1String("bytes"))
            files.withBytes(QStringLiteral("perm.db"), bytes);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir(files.path(QString())).mkdir(QStringLiteral("perm.db")));
        // For the kinds "missing" and "folder" this is empty, because bytesOf cannot open them;
        // the comparison after the first check then says little about those two.
        const QByteArray before = PermissionFiles::bytesOf(file);

        PermissionDatabase database(file);
        // Starts with a text so that the comparison with an empty string proves the call clears it
        // when there is no engine error.
        QString error = QStringLiteral("left over");
        // Must run before CheckPermissionFile: an older file is still in its three-column state
        // here, and this check has to accept it without adding the column.
        QCOMPARE(database.CheckProfileFile(&error), result);
        if (engineError.isEmpty())
            QCOMPARE(error, QString());
        else
            QVERIFY2(error.contains(engineError), qPrintable(error));
        QCOMPARE(PermissionFiles::bytesOf(file), before);

        QCOMPARE(database.CheckPermissionFile(&error), result);
        if (engineError.isEmpty())
            QCOMPARE(error, QString());
        else
            QVERIFY2(error.contains(engineError), qPrintable(error));

        // SQLite's usual way of opening creates a missing file, so a check that simply opened the
        // path would leave one behind.
        if (kind == QLatin1String("missing"))
            QVERIFY(!QFileInfo::exists(file));
        // Databases with a Users table are compared by columns, since an upgrade changes their
        // bytes. Other files must be the same byte for byte, and a folder has no bytes to compare.
        // usersColumns removes its own connection again, so the count of connections below is not
        // disturbed.
        if (!columnsAfterUpgrade.isEmpty())
            QCOMPARE(PermissionFiles::usersColumns(file), columnsAfterUpgrade);
        else if (kind != QLatin1String("folder"))
            QCOMPARE(PermissionFiles::bytesOf(file), before);
        // The check opens and closes: nothing of the engine stays behind.
        QCOMPARE(QSqlDatabase::connectionNames(), QStringList());
    }

    // The older layout reads its rows after the upgrade, the new column missing.
    void upgradeKeepsRows()
    {
        PermissionFiles files;
        const QString file = files.withStatements(QStringLiteral("old.db"),
                                                  {usersTable("Name TEXT, PWD TEXT, Permissions TEXT"), switchTable(),
                                                   QStringLiteral("INSERT INTO Users VALUES ('Admin', '', 'Yes')"),
                                                   QStringLiteral("INSERT INTO Users VALUES ('Bob', 'pw', 'NO')")});
        PermissionDatabase database(file);
        QCOMPARE(database.CheckPermissionFile(), 1);
        // rowid keeps the order of insertion. The added column reads "<null>" for both rows, while
        // Admin's empty password stays "" and does not become a missing value.
        QCOMPARE(PermissionFiles::select(file, QStringLiteral("SELECT * FROM Users ORDER BY rowid")),
                 (QList<QStringList>{{"Admin", "", "Yes", "<null>"}, {"Bob", "pw", "NO", "<null>"}}));
        // A second check finds the column in place and must not add another, so the count stays at
        // 4.
        QCOMPARE(database.CheckPermissionFile(), 1);
        QCOMPARE(PermissionFiles::usersColumns(file).size(), 4);
    }

    // A path ending in one "." names the file without it.
    void trailingDot()
    {
        PermissionFiles files;
        // The file on disk is "perm", while the database object is given "perm."; the check has to
        // reach the first and must not create the second.
        const QString file = files.created(QStringLiteral("perm"));
        PermissionDatabase dotted(file + QLatin1Char('.'));
        QCOMPARE(PermissionDatabase::fileOnDisk(dotted.path()), file);
        QCOMPARE(dotted.CheckPermissionFile(), 1);
        QVERIFY(!QFileInfo::exists(file + QLatin1Char('.')));
    }

    void awkwardFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("blanks") << "my permissions.KV24";
        // In a URI "?" starts the query and "#" the fragment. Unescaped, this name would open a
        // file called "perm" with mode=rwc, which creates it.
        QTest::newRow("question mark and hash") << "perm?mode=rwc#x.KV24";
        // A URI decodes percent escapes, so unless "%" is itself escaped this name would become
        // "perm ?.KV24".
        QTest::newRow("percent escapes") << "perm%20%3F.KV24";
        QTest::newRow("non-Latin-1") << "права доступа 权限.KV24";
        QTest::newRow("no extension") << "perm";
    }

    // The engine is reached through a URI; the file name must still be exactly the one given.
    void awkwardFileNames()
    {
        QFETCH(QString, name);
        PermissionFiles files;
        const QString file = files.path(name);
        PermissionDatabase database(file);
        // The file does not exist yet, so the check refuses it. Had it created a file under a
        // mangled name, the folder listing after the creation would show two entries.
        QCOMPARE(database.CheckPermissionFile(), 0);
        QVERIFY(database.CreatePermissionDatabase());
        QCOMPARE(QDir(files.path(QString())).entryList(QDir::Files), QStringList{name});
        QCOMPARE(database.CheckPermissionFile(), 1);
        // Writing and reading go through the same name again; the second listing shows that
        // neither opened another file or left a journal beside it.
        QVERIFY(database.SaveUsersTable({{QStringLiteral("Admin"), QString(), std::nullopt, QString(), QString()}}));
        // The expected text has a line feed before the name, even with a single user.
        QCOMPARE(database.ReadUserNames(), QStringLiteral("\nAdmin"));
        QCOMPARE(QDir(files.path(QString())).entryList(QDir::Files), QStringList{name});
    }

    // Made under exactly the name given, empty, for owner and group only, never over an existing file.
    void create()
    {
        PermissionFiles files;
        const QString file = files.path(QStringLiteral("perm.KV24"));
        QVERIFY(PermissionDatabase(file).CreatePermissionDatabase());
        // Owner, group and others (the flags for this process' own user say nothing of the mode).
        QCOMPARE(QFileInfo(file).permissions() & 0x7077,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup);
        QCOMPARE(QDir(files.path(QString())).entryList(QDir::Files), QStringList{"perm.KV24"});
        // Only the two named indexes may be present. SQLite lists the automatic index of a UNIQUE
        // or PRIMARY KEY constraint here too, so adding one to the tables can make this fail.
        QCOMPARE(PermissionFiles::select(file,
                                         QStringLiteral("SELECT name, tbl_name FROM sqlite_master WHERE type = "
                                                        "'index' ORDER BY name")),
                 (QList<QStringList>{{"NameIndex", "Users"}, {"ProfileNameIndex", "SpecificUserPermission"}}));
        QCOMPARE(PermissionFiles::select(file,
                                         QStringLiteral("SELECT name FROM pragma_table_info('SpecificUserPermission')"))
                     .size(),
                 14);
        QCOMPARE(PermissionFiles::select(file, QStringLiteral("SELECT count(*) FROM Users")).first().first(), "0");

        // This row is the marker for the second creation: it must still be there after the
        // refusal, which a file replaced by an empty one would not show.
        PermissionFiles::addUser(file, QStringLiteral("Admin"), QStringLiteral(""));
        const DatabaseOutcome again = PermissionDatabase(file).CreatePermissionDatabase();
        QVERIFY(!again);
        QVERIFY(!again.error.isEmpty());
        QCOMPARE(PermissionFiles::select(file, QStringLiteral("SELECT Name FROM Users")).size(), 1);
    }
};

QTEST_GUILESS_MAIN(PermissionFileCheckTest)
#include "tst_permission_file_check.moc"
