// The log-in window against permission files as other programs leave them: written by
// the sqlite3 command-line tool, held locked by it, emptied, damaged or of another
// shape. Only a file that is not there leaves the log-in without profile control; a
// file that is there but cannot be used lets nobody in.
#include "fixtures/ControlLookup.h"
#include "fixtures/CoreFixture.h"
#include "ui/start/StartForm.h"
#include "users/DatabaseProfiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <memory>
#include <unistd.h>

namespace {

// WaitWatch compares this with the label by equality, so it has to match the window's text to the
// last character.
const QString Waiting = QStringLiteral("Waiting for the permission file\u2026");

// The program's tables, as the sqlite3 tool makes them.
const QString Schema = QStringLiteral(
    "CREATE TABLE Users (Name TEXT NOT NULL, PWD TEXT, Permissions TEXT, ConnectAdditionalBox TEXT);"
    "CREATE UNIQUE INDEX NameIndex ON Users (Name);"
    "CREATE TABLE SpecificUserPermission (ProfileName TEXT NOT NULL, BoxNo TEXT NOT NULL, SwitchNumber TEXT NOT "
    "NULL, SwitchLabel TEXT, SwitchActive TEXT, InitialState TEXT, Port1Label TEXT, Port2Label TEXT, Port3Label "
    "TEXT, Port4Label TEXT, Port5Label TEXT, Port6Label TEXT, Port7Label TEXT, Port8Label TEXT);");
// "Admin" without a password and "Bench" with "pw" (stored as typed, as another tool does).
const QString TwoProfiles = QStringLiteral("INSERT INTO Users VALUES ('Admin', '', 'Yes', 'NO');"
                                           "INSERT INTO Users VALUES ('Bench', 'pw', 'NO', 'NO');");

// Runs the statements on the file, which the tool creates if needed, and waits for its end so that
// nothing else has the file open when the log-in reads it. A failing QVERIFY2 in a helper returns
// from the helper only: the test is marked failed but runs on.
void sqlite(const QString& file, const QString& sql)
{
    QProcess tool;
    tool.start(QStringLiteral("sqlite3"), {file, sql});
    QVERIFY2(tool.waitForFinished(10000), "sqlite3 did not finish");
    QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
}

// A second process, the sqlite3 tool, holding the file in an exclusive transaction
// until it is told to let go.
class LockHolder {
public:
    explicit LockHolder(const QString& file)
    {
        // Without SQL on the command line the tool reads statements from its input, so the
        // transaction stays open for as long as the input does.
        tool_.start(QStringLiteral("sqlite3"), {file});
        QVERIFY(tool_.waitForStarted(10000));
        // Statements run in order, so "locked" in the output tells that BEGIN EXCLUSIVE has been
        // run before.
        tool_.write("BEGIN EXCLUSIVE;\nSELECT 'locked';\n");
        QByteArray out;
        // The output may arrive in pieces, so it is collected until the word is complete; the loop
        // also ends when nothing comes for ten seconds.
        while (!out.contains("locked") && tool_.waitForReadyRead(10000))
            out += tool_.readAllStandardOutput();
        QVERIFY2(out.contains("locked"), tool_.readAllStandardError().constData());
    }
    ~LockHolder()
    {
        // Lets go in case no test did, then waits for the tool to exit, so that the process is not
        // killed while it still has the database open.
        release();
        tool_.waitForFinished(10000);
    }
    // Lets go after `ms`, inside the waits of the code under test.
    void releaseAfter(int ms)
    {
        // The timer fires only while events are processed. The code under test therefore has to
        // keep the event loop going while it waits, or the lock is never released.
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] { release(); });
        timer_.start(ms);
    }
    void release()
    {
        // May be called more than once, by the timer and again by the destructor; the flag makes
        // sure that COMMIT is sent a single time.
        if (tool_.state() != QProcess::Running || released_)
            return;
        released_ = true;
        tool_.write("COMMIT;\n");
        // End of input makes the tool exit after the COMMIT, which the destructor waits for.
        tool_.closeWriteChannel();
    }

private:
    QProcess tool_;
    QTimer timer_;
    bool released_ = false;
};

// What the window showed while it waited, sampled by a timer that runs inside the wait.
struct WaitWatch {
    // Sampling starts at once, so the object must be made before the call that waits. The window
    // is not owned and has to outlive the watch.
    explicit WaitWatch(QWidget* window) : window_(window)
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { sample(); });
        timer_.start();
    }
    void sample()
    {
        auto* status = window_->findChild<QLabel*>(QStringLiteral("LogInStatus"));
        auto* start = window_->findChild<QPushButton*>(QStringLiteral("Command2"));
        // Moments without the waiting text do not count, so all four flags stay false when the
        // window never had to wait.
        if (!status || !status->isVisible() || status->text() != Waiting)
            return;
        // This is null when no override cursor is set, hence the check before its shape is read.
        const QCursor* cursor = QApplication::overrideCursor();
        sawWaiting = true;
        // The flags only ever go from false to true: one sample is enough, as the first ones may
        // come before the window is exposed. windowHandle() is null until the native window
        // exists.
        inView = inView || (window_->windowHandle() && window_->windowHandle()->isExposed());
        busyCursor = busyCursor || (cursor && cursor->shape() == Qt::BusyCursor);
        startLocked = startLocked || (start && !start->isEnabled());
    }
    bool sawWaiting = false;
    bool inView = false;  // the window was on the screen while it waited
    bool busyCursor = false;
    bool startLocked = false;

private:
    QWidget* window_;
    QTimer timer_;
};

// A core with a public folder of its own and the log-in window on it.
struct LogInBench {
    LogInBench()
    {
        // Set before the form is made, which is why the form is a pointer filled in here: the
        // other members are already built when this body runs.
        qputenv("KVX2_PUBLIC_DIR", publicDir.path().toLocal8Bit());
        form = std::make_unique<StartForm>(fx.core, profiles);
    }
    // The path is asked of the form, so the test writes the pointer file into the folder the form
    // itself names.
    QString pointer() const { return QDir(form->modelSettingsFolder()).filePath(QStringLiteral("UPerm.dat")); }
    void writePointer(const QByteArray& bytes) const
    {
        QFile file(pointer());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The first line of the pointer file is the path of the database, and lines end with CR LF.
    void pointTo(const QString& database) const { writePointer(database.toUtf8() + "\r\n1\r\n"); }
    QComboBox* users() const { return control<QComboBox>(form.get(), QStringLiteral("UsersCombo")); }
    QLineEdit* password() const { return control<QLineEdit>(form.get(), QStringLiteral("Text3")); }
    QLabel* status() const { return control<QLabel>(form.get(), QStringLiteral("LogInStatus")); }

    // The folders come first so that they are removed last. The profiles refer to the core in the
    // fixture, and the form to both, so the form is destroyed before them.
    QTemporaryDir publicDir;
    QTemporaryDir files;
    CoreFixture fx;
    DatabaseProfiles profiles{fx.core.login, fx.core.chassis};
    std::unique_ptr<StartForm> form;
};

}

// Covers two moments: the reading when the window opens, and the second reading when "Start" is
// pressed.
class TestLogInPermissionFile : public QObject {
    Q_OBJECT
private slots:
    // Runs before the other slots. When it fails, Qt Test runs none of them, which gives one clear
    // message instead of a failure for each row.
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            QFAIL("the sqlite3 tool (Debian package sqlite3) is needed");
    }
    void fileAsFound_data();
    void fileAsFound();
    void lockedAtStart_data();
    void lockedAtStart();
};

// Each row is one state of the file. The outcome picks the branch at the end of the test, and
// `waits` says whether the window must be seen waiting.
void TestLogInPermissionFile::fileAsFound_data()
{
    QTest::addColumn<QString>("file");     // what the pointer file names and how it was left
    QTest::addColumn<QString>("outcome");  // "profiles", "admin" (no profile control) or "refused"
    QTest::addColumn<QString>("told");     // a part of the message shown; "" for none
    QTest::addColumn<bool>("waits");

    QTest::newRow("no pointer file") << "no pointer"
                                     << "admin"
                                     << "" << false;
    QTest::newRow("pointer naming no file") << "empty pointer"
                                            << "admin"
                                            << "names no permission file" << false;
    QTest::newRow("pointer naming a missing file") << "missing"
                                                   << "admin"
                                                   << "which does not exist" << false;
    // A sound database with an empty Users table counts as no profile control, and no message is
    // shown for it.
    QTest::newRow("database without users") << "no users"
                                            << "admin"
                                            << "" << false;
    QTest::newRow("database with profiles") << "profiles"
                                            << "profiles"
                                            << "" << false;
    // The same lock as in the next row, but released after 1.5 seconds: the log-in has to go on
    // with the profiles and without a message.
    QTest::newRow("lock let go while waited for") << "lock let go"
                                                  << "profiles"
                                                  << "" << true;
    QTest::newRow("locked by another writer") << "locked"
                                              << "refused"
                                              << "locked (database is locked)" << true;
    QTest::newRow("empty file") << "empty"
                                << "refused"
                                << "it is empty" << false;
    QTest::newRow("damaged header") << "damaged"
                                    << "refused"
                                    << "file is not a database" << false;
    QTest::newRow("text file") << "text"
                               << "refused"
                               << "file is not a database" << false;
    QTest::newRow("Users columns renamed") << "renamed columns"
                                           << "refused"
                                           << "does not begin with the columns" << false;
    QTest::newRow("no switch table") << "no switch table"
                                     << "refused"
                                     << "lacks the table" << false;
    QTest::newRow("a folder") << "folder"
                              << "refused"
                              << "is not a file" << false;
    QTest::newRow("Access file") << "access"
                                 << "refused"
                                 << "is an Access database" << false;
    QTest::newRow("no read right") << "unreadable"
                                   << "refused"
                                   << "cannot be read with the rights" << false;
}

// The order of the setup matters: the database is made, then damaged or closed to reading, then
// the pointer is written, and the lock is taken last, just before the window opens.
void TestLogInPermissionFile::fileAsFound()
{
    QFETCH(QString, file);
    QFETCH(QString, outcome);
    QFETCH(QString, told);
    QFETCH(bool, waits);
    // Permission bits do not stop root from reading, so this row would fail for the wrong reason
    // there.
    if (file == QLatin1String("unreadable") && ::geteuid() == 0)
        QSKIP("every file is readable to root");

    LogInBench b;
    const QString database = b.files.filePath(QStringLiteral("staff.KVX2"));
    // Declared after the bench, so the lock is released and the tool has ended before the
    // temporary folders are removed.
    std::unique_ptr<LockHolder> lock;
    // These five start from the same sound database; what sets them apart is done to it further
    // down.
    if (file == QLatin1String("profiles") || file == QLatin1String("locked") || file == QLatin1String("lock let go")
        || file == QLatin1String("damaged") || file == QLatin1String("unreadable"))
        sqlite(database, Schema + TwoProfiles);
    if (file == QLatin1String("no users"))
        sqlite(database, Schema);
    if (file == QLatin1String("renamed columns"))
        sqlite(database,
               QStringLiteral("CREATE TABLE Users (Login TEXT, Secret TEXT, Rights TEXT);"
                              "CREATE TABLE SpecificUserPermission (ProfileName TEXT);"
                              "INSERT INTO Users VALUES ('Admin', '', 'Yes');"));
    if (file == QLatin1String("no switch table"))
        sqlite(database,
               QStringLiteral("CREATE TABLE Users (Name TEXT, PWD TEXT, Permissions TEXT);"
                              "INSERT INTO Users VALUES ('Admin', '', 'Yes');"));
    if (file == QLatin1String("damaged")) {
        QFile damaged(database);
        // ReadWrite keeps the content, where WriteOnly would empty the file. The 100 bytes written
        // next cover just the header of an SQLite database and leave the tables behind it in
        // place.
        QVERIFY(damaged.open(QIODevice::ReadWrite));
        damaged.write(QByteArray(100, '\x5a'));
    }
    if (file == QLatin1String("empty") || file == QLatin1String("text") || file == QLatin1String("access")) {
        QFile written(database);
        QVERIFY(written.open(QIODevice::WriteOnly));
        // The row "empty" writes neither of the two contents: opening the file for writing has
        // already left it with zero bytes.
        if (file == QLatin1String("text"))
            written.write(QByteArray("Name;PWD;Permissions\nAdmin;;Yes\n").repeated(50));
        // The length has to be given because the text starts with a zero byte, where a plain C
        // string would end: 4 bytes and the 15 letters and spaces of the name make 19.
        if (file == QLatin1String("access"))
            written.write(QByteArray("\x00\x01\x00\x00Standard Jet DB", 19) + QByteArray(1000, '\x01'));
    }
    // A folder is put at the very path that the pointer names as the file.
    if (file == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(database));
    // Empty permissions take away all rights, so this has to come after the tool has written the
    // database.
    if (file == QLatin1String("unreadable"))
        QVERIFY(QFile::setPermissions(database, QFileDevice::Permissions()));
    // The first line is left empty, so the pointer exists but names nothing. "no pointer" writes
    // no file at all, and "missing" names a database that was not made.
    if (file == QLatin1String("empty pointer"))
        b.writePointer("\r\n1\r\n");
    else if (file != QLatin1String("no pointer"))
        b.pointTo(database);
    if (file == QLatin1String("locked") || file == QLatin1String("lock let go"))
        lock = std::make_unique<LockHolder>(database);
    // The time starts here, before the window is shown, but the release itself happens inside the
    // event processing of the wait.
    if (file == QLatin1String("lock let go"))
        lock->releaseAfter(1500);

    LogInState& login = b.fx.core.login;
    // A marker for nobody logged in; the refused rows check at the end that it is still there.
    login.CurrentProfileName = QStringLiteral("0");
    // Has to exist before show(), or the start of the wait could pass unseen.
    WaitWatch watch(b.form.get());
    b.form->show();
    // listFilled() must become true for a refused file too. Twice the lock wait leaves room for
    // the rows that use up the whole wait.
    QTRY_VERIFY_WITH_TIMEOUT(b.form->listFilled(), 2 * LogInDecision::LockWaitMs);

    // Comparing with `waits` works both ways: the locked rows must show the waiting state, and the
    // others must never show it.
    QCOMPARE(watch.sawWaiting, waits);
    QCOMPARE(watch.inView, waits);
    QCOMPARE(watch.busyCursor, waits);
    QCOMPARE(watch.startLocked, waits);
    // A cursor left on the override stack would stay busy for the whole application.
    QVERIFY(!QApplication::overrideCursor());
    // The status text goes away once the wait is over, except on a refusal, where it gives the
    // reason.
    QVERIFY(!b.status()->isVisible() || outcome == QLatin1String("refused"));
    if (told.isEmpty()) {
        QCOMPARE(b.fx.prompt.texts(), QStringList());
    } else {
        QCOMPARE(b.fx.prompt.shown.size(), 1);
        const ScriptedPrompt::Shown& message = b.fx.prompt.shown.first();
        QVERIFY2(message.text.contains(told), qPrintable(message.text));
        // The message names the file, and so does the log.
        const QString named = file == QLatin1String("empty pointer") ? b.pointer() : database;
        // An empty pointer names no database, so its message has to name the pointer file instead.
        QVERIFY2(message.text.contains(named), qPrintable(message.text));
        QVERIFY2(b.fx.logText().contains(told), qPrintable(b.fx.logText()));
        // A refusal is shown as a warning; a message that still leaves the log-in open is mere
        // information.
        QCOMPARE(message.icon, outcome == QLatin1String("refused") ? PromptIcon::Exclamation : PromptIcon::Information);
    }

    // Without profile control "Admin" is the one entry, no password is asked for, and manual
    // commands are allowed.
    if (outcome == QLatin1String("admin")) {
        QCOMPARE(b.users()->count(), 1);
        QCOMPARE(b.users()->currentText(), QStringLiteral("Admin"));
        QVERIFY(!b.password()->isVisible());
        b.form->start();
        QCOMPARE(b.form->result(), int(QDialog::Accepted));
        QCOMPARE(login.CurrentProfileName, QStringLiteral("Admin"));
        QVERIFY(isSet(login.ManualCommandsAllowed));
        QVERIFY(!b.fx.exit.requested());
        return;
    }
    if (outcome == QLatin1String("profiles")) {
        QCOMPARE(b.users()->count(), 2);
        QCOMPARE(b.users()->itemText(1), QStringLiteral("Bench"));
        QVERIFY(b.password()->isVisible());
        // Index 1 is "Bench", whose password is "pw" and whose Permissions entry is "NO"; it gets
        // in, but without manual commands.
        b.users()->setCurrentIndex(1);
        b.password()->setText(QStringLiteral("pw"));
        b.form->start();
        QCOMPARE(b.form->result(), int(QDialog::Accepted));
        QCOMPARE(login.CurrentProfileName, QStringLiteral("Bench"));
        QVERIFY(!isSet(login.ManualCommandsAllowed));
        return;
    }

    // Refused: nobody is offered, nothing passes without a password, and the window says why.
    QCOMPARE(b.users()->count(), 0);
    // With an empty and disabled list there is no name that could be started with.
    QVERIFY(!b.users()->isEnabled());
    QVERIFY(b.status()->isVisible());
    QVERIFY2(b.status()->text().contains(told), qPrintable(b.status()->text()));
    // Set although no profile could be read: a file that is there counts as profile control, so
    // the log-in does not fall back to the open "Admin" case.
    QVERIFY(isSet(login.ProfilesExist));
    QVERIFY(!login.PermissionFilePath.isEmpty());
    QVERIFY(!isSet(login.ManualCommandsAllowed));
    QVERIFY(!isSet(b.fx.core.chassis.Switches(1).SwitchActive));
    // Called directly to show that the check itself turns the log-in down, not just the disabled
    // list.
    QCOMPARE(b.form->CheckLogIn(), StartForm::TryAgain);
    QCOMPARE(login.CurrentProfileName, QStringLiteral("0"));

    // "Start" reads the file again; it is still refused.
    b.form->start();
    // One message came from the first reading and one from this. In the row "locked" the holder
    // still has the file, as it lives until the test returns.
    QCOMPARE(b.fx.prompt.shown.size(), 2);
    QVERIFY(b.form->isVisible());
    QCOMPARE(login.CurrentProfileName, QStringLiteral("0"));
    QVERIFY(!b.fx.exit.requested());

    // Closing the window ends the application, as a refused log-in does.
    b.form->close();
    // The exit is requested only by closing; the check just above shows that a refused "Start"
    // leaves the window open.
    QCOMPARE(b.form->result(), int(QDialog::Rejected));
    QVERIFY(b.fx.exit.requested());
    QCOMPARE(login.CurrentProfileName, QStringLiteral("0"));
    QVERIFY(!isSet(login.ManualCommandsAllowed));
}

// The list was read; by the time "Start" is pressed another writer holds the file.
void TestLogInPermissionFile::lockedAtStart_data()
{
    QTest::addColumn<bool>("letGo");
    QTest::newRow("let go while waited for") << true;
    QTest::newRow("held for good") << false;
}

void TestLogInPermissionFile::lockedAtStart()
{
    QFETCH(bool, letGo);
    LogInBench b;
    const QString database = b.files.filePath(QStringLiteral("staff.KVX2"));
    sqlite(database, Schema + TwoProfiles);
    b.pointTo(database);
    b.form->show();
    // The first reading has to finish before the lock is taken, so that only the one at "Start"
    // meets it.
    QTRY_VERIFY(b.form->listFilled());
    QCOMPARE(b.users()->count(), 2);

    // Made after the bench, so it is destroyed first, and the tool is gone before the database is
    // deleted.
    LockHolder lock(database);
    if (letGo)
        lock.releaseAfter(1500);
    WaitWatch watch(b.form.get());
    b.users()->setCurrentIndex(1);
    b.password()->setText(QStringLiteral("pw"));
    // The answer is set in advance because start() shows its message before it returns. When the
    // lock is let go in time no message comes and the answer is not used.
    b.fx.prompt.answers = {PromptAnswer::Cancel};
    // The wait for the lock happens inside this call; the release timer and the watch run on the
    // events processed during it.
    b.form->start();

    QVERIFY(watch.sawWaiting);
    QVERIFY(watch.busyCursor);
    QVERIFY(!QApplication::overrideCursor());
    const LogInState& login = b.fx.core.login;
    if (letGo) {
        QCOMPARE(b.form->result(), int(QDialog::Accepted));
        QCOMPARE(login.CurrentProfileName, QStringLiteral("Bench"));
        // A lock that ends within the wait must leave no trace for the user.
        QVERIFY(b.fx.prompt.shown.isEmpty());
        return;
    }
    QCOMPARE(b.fx.prompt.shown.size(), 1);
    QVERIFY2(b.fx.prompt.shown.first().text.contains(database), qPrintable(b.fx.prompt.shown.first().text));
    QVERIFY2(b.fx.prompt.shown.first().text.contains(QLatin1String("locked")),
             qPrintable(b.fx.prompt.shown.first().text));
    // Here the message offers a choice, and the scripted Cancel is what leads to the exit request
    // below.
    QCOMPARE(b.fx.prompt.shown.first().buttons, PromptButtons::OkCancel);
    QVERIFY(b.fx.exit.requested());
    // The name and password were right, but without a second look at the file they must not count:
    // no profile is logged in and switch 1 stays inactive.
    QCOMPARE(login.CurrentProfileName, QStringLiteral("0"));
    QVERIFY(!isSet(login.ProfileLoggedIn));
    QVERIFY(!isSet(b.fx.core.chassis.Switches(1).SwitchActive));
}

QTEST_MAIN(TestLogInPermissionFile)
#include "tst_login_permission_file.moc"
