// Every permission file the program writes holds password hashes and is shared by the
// operators' group: whichever way it was written, it has the mode of a new one (0660),
// whatever the umask, the folder, or the mode another tool gave the file before.
#include "AdminFixture.h"

#include "base/GroupSharing.h"

#include <QFile>
#include <QProcess>
#include <QtTest>
#include <sys/stat.h>

namespace {

const QString Schema = QStringLiteral(
    "CREATE TABLE Users (Name TEXT NOT NULL, PWD TEXT, Permissions TEXT, ConnectAdditionalBox TEXT);"
    "CREATE UNIQUE INDEX NameIndex ON Users (Name);"
    "CREATE TABLE SpecificUserPermission (ProfileName TEXT NOT NULL, BoxNo TEXT NOT NULL, SwitchNumber TEXT NOT "
    "NULL, SwitchLabel TEXT, SwitchActive TEXT, InitialState TEXT, Port1Label TEXT, Port2Label TEXT, Port3Label "
    "TEXT, Port4Label TEXT, Port5Label TEXT, Port6Label TEXT, Port7Label TEXT, Port8Label TEXT);"
    "INSERT INTO Users VALUES ('Admin', '', 'Yes', 'NO');"
    "INSERT INTO Users VALUES ('bob', 'pw', 'NO', 'NO');");

// Masking with 07777 drops the file type and keeps the permission bits along with setuid, setgid
// and sticky. A file that cannot be read by stat gives 0, which matches neither the 0644 nor the
// 0660 expected here.
mode_t modeOf(const QString& path)
{
    struct stat s {};
    return ::stat(QFile::encodeName(path).constData(), &s) == 0 ? (s.st_mode & 07777) : 0;
}

// A permission file made by the sqlite3 tool, with the mode the umask gives it.
void madeByTool(const QString& file, const QString& sql = Schema)
{
    QProcess tool;
    tool.start(QStringLiteral("sqlite3"), {file, sql});
    QVERIFY2(tool.waitForFinished(10000), "sqlite3 did not finish");
    QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
    // The starting mode must let others read, and so differ from 0660; otherwise the final check
    // could pass without the program having set anything.
    QCOMPARE(modeOf(file), mode_t(0644));
}

}

class TestPermissionFileModes : public QObject {
    Q_OBJECT
private slots:
    // The umask belongs to the whole process and is inherited by the sqlite3 child. With 022 a
    // file merely created as 0660 would end up 0640, so the program has to set the mode itself.
    void initTestCase() { previousMask_ = ::umask(022); }
    void cleanupTestCase() { ::umask(previousMask_); }
    void writtenFile_data();
    void writtenFile();

private:
    mode_t previousMask_ = 022;
};

// Seven ways of writing in two kinds of folder make 14 rows. The strings in "write" choose the
// branch in writtenFile(), so the two must be changed together.
void TestPermissionFileModes::writtenFile_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("sharedFolder");  // a setgid folder of the operators' group
    for (const bool shared : {false, true}) {
        const char* where = shared ? ", shared folder" : "";
        QTest::addRow("Save of a new table%s", where) << "new" << shared;
        QTest::addRow("Save As from a saved file%s", where) << "save as" << shared;
        QTest::addRow("Save As from a file of another tool%s", where) << "save as from tool" << shared;
        QTest::addRow("Save As onto a file of another tool%s", where) << "save as onto tool" << shared;
        QTest::addRow("Save into a file of another tool%s", where) << "save into tool" << shared;
        QTest::addRow("profile saved into a file of another tool%s", where) << "profile" << shared;
        QTest::addRow("older file upgraded by the check%s", where) << "upgrade" << shared;
    }
}

void TestPermissionFileModes::writtenFile()
{
    QFETCH(QString, write);
    QFETCH(bool, sharedFolder);
    AdminFixture f;
    // The leading 2 is the setgid bit: files created in the folder take over its group.
    if (sharedFolder)
        QVERIFY(::chmod(QFile::encodeName(f.dir.path()).constData(), 02775) == 0);
    const QString old = f.file("old." + AdminFixture::Extension);
    const QString target = f.file("new." + AdminFixture::Extension);
    QString written = target;

    if (write == QLatin1String("new")) {
        f.admin->open();
        // The answer has no extension, while the check below looks at `target`; save() must
        // therefore turn "new" into "new.KV22SP6T90".
        f.saveAnswers = {f.file("new")};
        QVERIFY(f.admin->save());
    } else if (write.startsWith(QLatin1String("save as"))) {
        // Three rows share the prefix "save as". The plain one starts from a file written by the
        // program, the other two from one with mode 0644.
        if (write == QLatin1String("save as"))
            AdminFixture::makeDatabase(old, {entry("Admin"), entry("bob", "pw")});
        else
            madeByTool(old);
        if (write == QLatin1String("save as onto tool")) {
            // The target has to exist before saveAs(), so that the overwrite question comes up and
            // takes the scripted Yes.
            madeByTool(target);
            f.prompt.answers = {PromptAnswer::Yes};  // "File Exist , Overwrite ?"
        }
        // The path must be set before open(), which fills the table from that file; the names
        // compared after saveAs() show that the rows were carried over.
        f.login.PermissionFilePath = old;
        f.admin->open();
        f.saveAnswers = {f.file("new")};
        QVERIFY(f.admin->saveAs());
        QCOMPARE(AdminFixture::namesOf(target), (QStringList{"Admin", "bob"}));
    } else if (write == QLatin1String("save into tool")) {
        madeByTool(target);
        f.login.PermissionFilePath = target;
        f.admin->open();
        // Row 1 is bob, the second user inserted by Schema.
        f.admin->table().setNewPassword(1, QStringLiteral("new secret"));
        QVERIFY(f.admin->save());
    } else if (write == QLatin1String("profile")) {
        madeByTool(target);
        // This way and the upgrade below go straight to PermissionDatabase, without
        // UsersAdministration.
        QVERIFY(PermissionDatabase(target).SaveUserProfile(QStringLiteral("bob"), true, false, {}).ok);
    } else if (write == QLatin1String("upgrade")) {
        // Compared with Schema, this file lacks the ConnectAdditionalBox column, the name index
        // and nearly all columns of SpecificUserPermission.
        madeByTool(target,
                   QStringLiteral("CREATE TABLE Users (Name TEXT, PWD TEXT, Permissions TEXT);"
                                  "CREATE TABLE SpecificUserPermission (ProfileName TEXT);"
                                  "INSERT INTO Users VALUES ('Admin', 'secret', 'Yes');"));
        QCOMPARE(PermissionDatabase(target).CheckPermissionFile(), 1);
    }

    // The comparison covers the special bits too, so a setgid bit on the file would fail it as
    // well.
    QCOMPARE(modeOf(written), mode_t(GroupSharing::OwnerAndGroupMode));
    // Nothing the save made on the way (a staged copy, a journal) is left for others to read.
    const QFileInfoList left = QDir(f.dir.path()).entryInfoList(QDir::Files | QDir::Hidden);
    // `old` is left out because sqlite3 may have made it 0644, and Save As only reads it. The mask
    // 0007 picks the bits for others.
    for (const QFileInfo& file : left)
        if (file.absoluteFilePath() != old)
            QCOMPARE(modeOf(file.absoluteFilePath()) & 0007, mode_t(0));
}

QTEST_GUILESS_MAIN(TestPermissionFileModes)
#include "tst_permission_file_modes.moc"
