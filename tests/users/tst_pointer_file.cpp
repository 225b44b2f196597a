/*
 * Checks the small file UPerm.dat, whose first line is the path of the permission file and whose
 * second is a flag. read() compares what PointerFile makes of given bytes, and save() writes the
 * file and reads it back. pointsAtNoPermissionFile() follows the whole path of a log-in: a pointer
 * is written, DatabaseProfiles reads the location, the location is put into LogInState, and user
 * names and a profile are then asked for. Each run has its own temporary folder.
 */
#include "PermissionFiles.h"
#include "model/ChassisModel.h"
#include "users/DatabaseProfiles.h"
#include "users/LogInState.h"
#include "users/PointerFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

// UPerm.dat: what is read from files of every size and content, what the log-in
// makes of a pointer to something that is no permission file, and how it is written.
class PointerFileTest : public QObject {
    Q_OBJECT

private:
    // Replaces an existing pointer file. The data is on disk when this returns, because the QFile
    // closes as it goes out of scope. A failed check leaves this helper only, and the calling test
    // runs on.
    static void writePointer(const QString& folder, const QByteArray& bytes)
    {
        QFile file(QDir(folder).filePath(QStringLiteral("UPerm.dat")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

private slots:
    // A warning from Qt here means a path or connection was misused.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("."))); }

    void read_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("controlIsRequired");

        // A missing file is no error for the reader: it gives an empty location and flag 0, the
        // same as an empty file.
        QTest::newRow("missing") << false << QByteArray() << "" << 0;
        QTest::newRow("empty") << true << QByteArray() << "" << 0;
        // One byte gives no location, while the two bytes of the next row do, so together they fix
        // the smallest size that is read.
        QTest::newRow("one byte") << true << QByteArray("C") << "" << 0;
        QTest::newRow("two bytes") << true << QByteArray("C:") << "C:" << 0;
        // The final "." belongs to the stored path and is returned with it; only the line end is
        // taken off.
        QTest::newRow("as written") << true << QByteArray("/srv/perm.KV24.\r\n1\r\n") << "/srv/perm.KV24." << 1;
        QTest::newRow("flag 0") << true << QByteArray("/srv/perm.KV24\r\n0\r\n") << "/srv/perm.KV24" << 0;
        // Blanks around the flag are ignored, but those at the end of a path are part of the file
        // name and must survive, as a later row shows.
        QTest::newRow("flag with blanks") << true << QByteArray("/srv/p\r\n  1  \r\n") << "/srv/p" << 1;
        QTest::newRow("flag not a number") << true << QByteArray("/srv/p\r\nyes\r\n") << "/srv/p" << 0;
        QTest::newRow("no line 2") << true << QByteArray("/srv/p\r\n") << "/srv/p" << 0;
        QTest::newRow("no line end") << true << QByteArray("/srv/p") << "/srv/p" << 0;
        QTest::newRow("line feeds only") << true << QByteArray("/srv/p\n1\n") << "/srv/p" << 1;
        QTest::newRow("blanks kept in the path")
            << true << QByteArray("/srv/my perms \r\n1\r\n") << "/srv/my perms " << 1;
        QTest::newRow("UTF-8 path") << true << QByteArray("/srv/données/权限.db\r\n1\r\n")
                                    << QStringLiteral("/srv/données/权限.db") << 1;
        // The content starts like a valid file, 11 bytes followed by 65536, so 65547 in all. The
        // empty result shows that the size alone rules it out, before either line counts.
        QTest::newRow("64 KiB and more") << true << QByteArray("/srv/p\r\n1\r\n").append(64 * 1024, 'x') << "" << 0;
        QTest::newRow("1 MB") << true << QByteArray(1024 * 1024, 'a') << "" << 0;
    }

    void read()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, location);
        QFETCH(int, controlIsRequired);
        PermissionFiles files;
        // An empty name gives the temporary folder itself.
        const QString folder = files.path(QString());
        if (exists)
            writePointer(folder, bytes);
        QCOMPARE(PointerFile::ReadPermissionFileLocation(folder), location);
        // No row expects -7, so the call must set the flag in every case, also when there is no
        // file to read it from.
        int flag = -7;
        QCOMPARE(PointerFile::GetUsersPermissionsFileName(folder, flag), location);
        QCOMPARE(flag, controlIsRequired);
    }

    // In the first five rows the pointer is well formed and its target is wrong; in the last the
    // pointer itself is unreadable.
    void pointsAtNoPermissionFile_data()
    {
        QTest::addColumn<QString>(
            "target");  // "missing", "folder", "text", "other tables", "renamed columns", "binary pointer"
        QTest::newRow("missing file") << "missing";
        QTest::newRow("folder") << "folder";
        QTest::newRow("not a database") << "text";
        QTest::newRow("database with other tables") << "other tables";
        QTest::newRow("Users with renamed columns") << "renamed columns";
        QTest::newRow("binary pointer file") << "binary pointer";
    }

    // The log-in then finds no profile, nothing crashes and nothing is created.
    void pointsAtNoPermissionFile()
    {
        QFETCH(QString, target);
        PermissionFiles files;
        const QString folder = files.path(QString());
        const QString file = files.path(QStringLiteral("perm.KV24"));
        // "missing" has no branch, so nothing is made for it. The renamed table holds an Admin row
        // with an empty password and "Yes" at the usual positions, so code that took the columns
        // by position without checking names would let the log-in below succeed.
        if (target == QLatin1String("folder"))
            QVERIFY(QDir(folder).mkdir(QStringLiteral("perm.KV24")));
        else if (target == QLatin1String("text"))
            files.withBytes(QStringLiteral("perm.KV24"), QByteArray("Name;PWD;Permissions\nAdmin;;Yes\n").repeated(50));
        else if (target == QLatin1String("other tables"))
            files.withStatements(QStringLiteral("perm.KV24"),
                                 {QStringLiteral("CREATE TABLE Customers (Name TEXT)"),
                                  QStringLiteral("INSERT INTO Customers VALUES ('Admin')")});
        else if (target == QLatin1String("renamed columns"))
            files.withStatements(
                QStringLiteral("perm.KV24"),
                {QStringLiteral("CREATE TABLE Users (Login TEXT, Secret TEXT, Rights TEXT, ConnectAdditionalBox TEXT)"),
                 QStringLiteral("CREATE TABLE SpecificUserPermission (ProfileName TEXT)"),
                 QStringLiteral("INSERT INTO Users VALUES ('Admin', '', 'Yes', 'Yes')")});
        if (target == QLatin1String("binary pointer")) {
            QByteArray binary;
            // 37 is odd, so the products run through all 256 byte values before repeating, and 512
            // bytes hold each value twice, among them zero, CR, LF and sequences that are not
            // valid UTF-8. For i = 7 the byte is 259 % 256 = 3.
            for (int i = 0; i < 512; ++i)
                binary.append(char(i * 37 % 256));
            writePointer(folder, binary);
        } else {
            writePointer(folder, file.toUtf8() + "\r\n1\r\n");
        }
        // Taken after the setup, so that a name appearing later can only come from the log-in
        // calls.
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        LogInState login;
        ChassisModel chassis;
        DatabaseProfiles profiles(login, chassis);
        // Neither call below takes a path, so the location has to be in the log-in state before
        // they run.
        login.PermissionFilePath = profiles.ReadPermissionFileLocation(folder);
        QCOMPARE(profiles.ReadUserNames(), QString());
        QCOMPARE(profiles.LoadUserProfile(QStringLiteral("Admin"), QString()), 0);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }

    // Two CR LF lines, readable and writable by owner and group only, replacing the old file.
    void save()
    {
        PermissionFiles files;
        const QString folder = files.path(QString());
        // The old file has 14 + 5000 bytes and is far longer than the new one, so writing over it
        // without cutting it off would leave a tail of "z" behind.
        writePointer(folder, QByteArray("/old/path\r\n0\r\n").append(5000, 'z'));
        // The blank, the letters outside ASCII and the final "." must all come back unchanged.
        const QString name = QStringLiteral("/srv/Permissions/ünï perm.KV24.");
        QVERIFY(PointerFile::SaveUsersPermissionsFileName(folder, name, 1));
        const QString pointer = QDir(folder).filePath(QStringLiteral("UPerm.dat"));
        QCOMPARE(PermissionFiles::bytesOf(pointer), name.toUtf8() + "\r\n1\r\n");
        // The mask 0x7077 keeps the digits for owner, group and others and drops the one for the
        // current user. Read and write for owner and group give 0x6060, so an execute right or
        // anything for others fails the comparison.
        QCOMPARE(QFileInfo(pointer).permissions() & 0x7077,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup);
        // Starts at 0 so that the 1 below must have come from the file.
        int flag = 0;
        QCOMPARE(PointerFile::GetUsersPermissionsFileName(folder, flag), name);
        QCOMPARE(flag, 1);

        // The folder does not exist, so saving must return false and explain why in `error`, not
        // fail silently.
        QString error;
        QVERIFY(
            !PointerFile::SaveUsersPermissionsFileName(files.path(QStringLiteral("no/such/folder")), name, 1, &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(PointerFileTest)
#include "tst_pointer_file.moc"
