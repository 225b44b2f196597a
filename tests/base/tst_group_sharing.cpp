// Folders and files the program creates in a shared (setgid) public folder are
// writable by the folder's group, whatever the operator's umask; elsewhere they
// keep the umask's modes.
#include "base/AtomicFile.h"
#include "base/PublicFolders.h"
#include "users/DatabaseConnection.h"

#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {

// The mask keeps the setuid, setgid and sticky bits along with the permissions, so a lost setgid
// bit shows. A failed stat gives 0, which equals none of the expected modes.
mode_t modeOf(const QString& path)
{
    struct stat s {};
    return ::stat(QFile::encodeName(path).constData(), &s) == 0 ? (s.st_mode & 07777) : 0;
}

}

class TestGroupSharing : public QObject {
    Q_OBJECT
private slots:
    // With a fixed mask of 022 new files lose group write, so a 0664 file has to come from
    // deliberate widening. The mask belongs to the whole process, hence the restore at the end.
    void initTestCase() { previousMask_ = ::umask(022); }
    void cleanupTestCase() { ::umask(previousMask_); }
    void createdEntries_data();
    void createdEntries();

private:
    mode_t previousMask_ = 022;
};

void TestGroupSharing::createdEntries_data()
{
    QTest::addColumn<bool>("shared");
    QTest::newRow("setgid public folder") << true;
    QTest::newRow("private folder") << false;
}

void TestGroupSharing::createdEntries()
{
    QFETCH(bool, shared);
    QTemporaryDir dir;
    // Sets the mode outright, because QTemporaryDir creates a folder for its owner only and chmod
    // ignores the umask.
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), shared ? 02775 : 0755) == 0);

    const QString settings = PublicFolders::prepareModelSettingsFolder(dir.path(), QStringLiteral("KV-X2-24"));
    const QString data = PublicFolders::preparePublicDataFolder(dir.path());
    const QString buttons = settings + QStringLiteral("/Buttons.txt");
    QVERIFY(WriteFileAtomically(buttons, "button file\n"));
    const QString permissions = data + QStringLiteral("/Permissions.db");
    {
        // The inner block closes the connection before the file's mode is read.
        DatabaseConnection db(permissions, DatabaseConnection::Mode::CreateFile);
        QVERIFY2(db.isOpen(), qPrintable(db.error()));
        QVERIFY(db.exec(QStringLiteral("CREATE TABLE t (x)")).isEmpty());
    }

    const mode_t folder = shared ? 02775 : 0755;
    const mode_t file = shared ? 0664 : 0644;
    // Lists the intermediate folders too, since each level has to pass the sharing on to the next.
    for (const QString& f : {dir.path() + QStringLiteral("/Halvorn"), dir.path() + QStringLiteral("/Halvorn/KV-X2-24"),
                             settings, data})
        QCOMPARE(modeOf(f), folder);
    QCOMPARE(modeOf(buttons), file);
    QCOMPARE(modeOf(permissions), file);
}

QTEST_GUILESS_MAIN(TestGroupSharing)
#include "tst_group_sharing.moc"
