/*
 * Runs log-ins against real database files in a temporary folder and checks what they leave in the
 * log-in rights and the switch records. A test builds its file through PermissionFiles, presets
 * LogInState and ChassisModel where the old values matter, calls the loader, and compares the
 * result with the preset. Most cases call LoadUserProfile on a PermissionDatabase directly; the
 * last ones go through DatabaseProfiles, which reads the path from the LogInState it was given, so
 * that path has to be set before names or a profile are asked for. Files and records are local to
 * a test, so no test depends on another having run first.
 */
#include "PermissionFiles.h"
#include "model/ChassisModel.h"
#include "users/DatabaseProfiles.h"
#include "users/LogInState.h"
#include "users/PasswordHash.h"
#include "users/PermissionDatabase.h"
#include "users/PointerFile.h"
#include "users/UserProfileLoading.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>
#include <sodium.h>

// A log-in against the database: the password check, the two rights ("Yes" exactly,
// "Admin" always allowed), the switch rows of box 1 with missing values, and what a
// refused or unreadable log-in leaves behind.
class ProfileLoadingTest : public QObject {
    Q_OBJECT

private:
    // Every switch active with an initial state and a name, manual commands on: what a
    // refused log-in must take away.
    static void grantEverything(LogInState& login, ChassisModel& chassis)
    {
        // These values are the opposite of what verifyReset expects, so a loader that returned
        // early without resetting would be caught.
        login.ManualCommandsAllowed = True;
        login.AdditionalBoxAllowed = True;
        for (int slot = 1; slot <= ChassisModel::MaxSlot; ++slot) {
            chassis.Switches(slot).SwitchActive = True;
            chassis.Switches(slot).InitialState = 3;
            // The slot number in the name makes it possible to tell a kept name from one that was
            // cleared or written to the wrong slot.
            chassis.Switches(slot).Name = QStringLiteral("Kept %1").arg(slot);
        }
    }

    // Needs grantEverything to have run on the same two objects, because it looks for the names
    // given there. A failing QCOMPARE leaves only this helper, not the test that called it, so
    // statements after the call still run.
    static void verifyReset(const LogInState& login, ChassisModel& chassis)
    {
        QCOMPARE(login.ManualCommandsAllowed, False);
        QCOMPARE(login.AdditionalBoxAllowed, False);
        for (int slot = 1; slot <= ChassisModel::MaxSlot; ++slot) {
            QCOMPARE(chassis.Switches(slot).SwitchActive, False);
            QCOMPARE(chassis.Switches(slot).InitialState, qint16(-1));
            // A reset takes away rights, active flags and initial states, but leaves the switch
            // names as they were.
            QCOMPARE(chassis.Switches(slot).Name, QStringLiteral("Kept %1").arg(slot));
        }
    }

    // Makes a hash with libsodium directly instead of through PasswordHash, so the password check
    // also meets an argon2i string. Any failure gives an empty string, which the caller's prefix
    // check turns into a test failure.
    static QString argon2iHash(const QByteArray& password)
    {
        char out[crypto_pwhash_STRBYTES];
        // sodium_init returns 1 when the library is already initialised, so only a negative value
        // counts as failure.
        if (sodium_init() < 0
            || crypto_pwhash_argon2i_str(out, password.constData(), static_cast<unsigned long long>(password.size()),
                                         crypto_pwhash_argon2i_OPSLIMIT_INTERACTIVE,
                                         crypto_pwhash_argon2i_MEMLIMIT_INTERACTIVE)
                != 0)
            return {};
        return QString::fromLatin1(out);
    }

private slots:
    // A warning from Qt here means a path or connection was misused.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("."))); }

    // The stored value comes in four kinds: a hash from PasswordHash, an argon2i hash, plain text,
    // and an empty or missing value. Each kind has a row that loads and at least one that is
    // refused.
    void password_data()
    {
        QTest::addColumn<StoredText>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("loaded");

        const QString hash = PasswordHash::hash(QStringLiteral("Secret"));
        QTest::newRow("hash, right password") << StoredText(hash) << "Secret" << true;
        QTest::newRow("hash, other case") << StoredText(hash) << "secret" << false;
        QTest::newRow("hash, empty") << StoredText(hash) << "" << false;
        // Typing the stored hash must not open the profile, which would happen if a hash were also
        // compared as plain text.
        QTest::newRow("hash, the hash itself") << StoredText(hash) << hash << false;
        const QString older = argon2iHash("Secret");
        // The closing dollar sign matters: "$argon2id$" does not start with "$argon2i$", so a hash
        // of the other variant would stop the test data here.
        QVERIFY(older.startsWith(QLatin1String("$argon2i$")));
        QTest::newRow("argon2i hash") << StoredText(older) << "Secret" << true;
        QTest::newRow("argon2i hash, wrong") << StoredText(older) << "Secret!" << false;
        QTest::newRow("plain, right") << StoredText(QStringLiteral("Secret")) << "Secret" << true;
        QTest::newRow("plain, other case") << StoredText(QStringLiteral("Secret")) << "secret" << false;
        // Nothing is trimmed from the typed password: "Secret " with its blank differs from
        // "Secret".
        QTest::newRow("plain, trailing blank") << StoredText(QStringLiteral("Secret")) << "Secret " << false;
        QTest::newRow("empty, empty") << StoredText(QStringLiteral("")) << "" << true;
        QTest::newRow("empty, typed") << StoredText(QStringLiteral("")) << "x" << false;
        // A missing password behaves like an empty one: an empty entry logs in and "x" is refused.
        QTest::newRow("missing, empty") << StoredText() << "" << true;
        QTest::newRow("missing, typed") << StoredText() << "x" << false;
    }

    // Starts from full rights so that a refusal has something to take away. The two outcomes are
    // checked differently: a refused log-in through verifyReset, a loaded one through the right
    // its row grants.
    void password()
    {
        QFETCH(StoredText, stored);
        QFETCH(QString, typed);
        QFETCH(bool, loaded);

        PermissionFiles files;
        const QString file = files.created();
        // Permissions is "Yes" so that a loaded log-in has to end with manual commands allowed;
        // the connect value stays at its default "NO".
        PermissionFiles::addUser(file, QStringLiteral("Op"), stored, QStringLiteral("Yes"));
        LogInState login;
        ChassisModel chassis;
        grantEverything(login, chassis);
        PermissionDatabase database(file);
        const ProfileLoad result = LoadUserProfile(database, QStringLiteral("Op"), typed, login, chassis);
        QCOMPARE(result, loaded ? ProfileLoad::Loaded : ProfileLoad::Refused);
        if (!loaded)
            verifyReset(login, chassis);
        else
            QCOMPARE(login.ManualCommandsAllowed, True);
    }

    // The manual column follows from permissions and the additional column from connect. For the
    // profile Op each needs the exact text "Yes"; "yes", "YES", "Yes " and a missing value all
    // count as no.
    void rights_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<StoredText>("permissions");
        QTest::addColumn<StoredText>("connect");
        QTest::addColumn<bool>("olderFile");  // Users without ConnectAdditionalBox
        QTest::addColumn<bool>("manual");
        QTest::addColumn<bool>("additional");

        const StoredText yes = QStringLiteral("Yes");
        QTest::newRow("Yes, Yes") << "Op" << yes << yes << false << true << true;
        QTest::newRow("yes, yes") << "Op" << StoredText(QStringLiteral("yes")) << StoredText(QStringLiteral("yes"))
                                  << false << false << false;
        QTest::newRow("YES") << "Op" << StoredText(QStringLiteral("YES")) << StoredText() << false << false << false;
        QTest::newRow("Yes with a blank")
            << "Op" << StoredText(QStringLiteral("Yes ")) << StoredText() << false << false << false;
        QTest::newRow("NO, NO") << "Op" << StoredText(QStringLiteral("NO")) << StoredText(QStringLiteral("NO")) << false
                                << false << false;
        QTest::newRow("missing values") << "Op" << StoredText() << StoredText() << false << false << false;
        // Being Admin replaces only the Permissions value. With "NO" in both columns manual
        // commands are allowed, but the additional chassis is not; that still takes a "Yes", as
        // the row "Admin with Yes" shows.
        QTest::newRow("Admin with NO") << "Admin" << StoredText(QStringLiteral("NO"))
                                       << StoredText(QStringLiteral("NO")) << false << true << false;
        QTest::newRow("Admin with missing values") << "Admin" << StoredText() << StoredText() << false << true << false;
        QTest::newRow("Admin with Yes") << "Admin" << yes << yes << false << true << true;
        // Permissions still works in a table of three columns, while the right whose column is
        // absent stays off.
        QTest::newRow("older file") << "Op" << yes << StoredText() << true << true << false;
    }

    void rights()
    {
        QFETCH(QString, profile);
        QFETCH(StoredText, permissions);
        QFETCH(StoredText, connect);
        QFETCH(bool, olderFile);
        QFETCH(bool, manual);
        QFETCH(bool, additional);

        PermissionFiles files;
        const QString file = files.created();
        // The table is dropped and made again before the user is added, since dropping it later
        // would remove the row as well.
        if (olderFile)
            PermissionFiles::exec(file,
                                  {QStringLiteral("DROP TABLE Users"),
                                   QStringLiteral("CREATE TABLE Users (Name TEXT, PWD TEXT, Permissions TEXT)")});
        // The password is stored empty and the log-in below passes an empty one, so only the
        // rights decide what this test sees.
        PermissionFiles::addUser(file, profile, QStringLiteral(""), permissions, connect);
        LogInState login;
        ChassisModel chassis;
        PermissionDatabase database(file);
        QCOMPARE(LoadUserProfile(database, profile, QString(), login, chassis), ProfileLoad::Loaded);
        QCOMPARE(login.ManualCommandsAllowed, toFlag(manual));
        QCOMPARE(login.AdditionalBoxAllowed, toFlag(additional));
    }

    // A Users table whose column 3 is not ConnectAdditionalBox grants no additional chassis,
    // even when a column of that name comes later.
    void connectColumnOutOfPlace()
    {
        // Columns count from 0 here: Name 0, PWD 1, Permissions 2, Remark 3, ConnectAdditionalBox
        // 4. The row has "Yes" in column 4 and an empty Remark in column 3, and the right must
        // stay off although manual commands are granted from column 2.
        PermissionFiles files;
        const QString file = files.created();
        PermissionFiles::exec(file,
                              {QStringLiteral("DROP TABLE Users"),
                               QStringLiteral("CREATE TABLE Users (Name TEXT, PWD TEXT, Permissions TEXT, Remark "
                                              "TEXT, ConnectAdditionalBox TEXT)"),
                               QStringLiteral("INSERT INTO Users VALUES ('Op', '', 'Yes', '', 'Yes')")});
        LogInState login;
        ChassisModel chassis;
        PermissionDatabase database(file);
        QCOMPARE(LoadUserProfile(database, QStringLiteral("Op"), QString(), login, chassis), ProfileLoad::Loaded);
        QCOMPARE(login.ManualCommandsAllowed, True);
        QCOMPARE(login.AdditionalBoxAllowed, False);
    }

    // Per slot: the first box-1 row wins, each present value is copied, a missing one
    // keeps what the record held, and a slot without a row is active with default labels.
    void switchRows()
    {
        PermissionFiles files;
        const QString file = files.created();
        const QString op = QStringLiteral("Op");
        PermissionFiles::addUser(file, op, QStringLiteral(""));
        SwitchRow full = switchRow(op, QStringLiteral("1"), 1, QStringLiteral("Yes"), QStringLiteral("2"),
                                   QStringLiteral("Antenna A"));
        // Array index 0 holds the label of port 1, so the labels run from "P1" at index 0 to "P8"
        // at index 7.
        for (int port = 0; port < 8; ++port)
            full.PortLabel[port] = QStringLiteral("P%1").arg(port + 1);
        PermissionFiles::addSwitchRow(file, full);
        // Values that are present but look like nothing: an empty label must replace the earlier
        // name, and "0" is a real state, distinct from the -1 that asks for no change.
        PermissionFiles::addSwitchRow(
            file, switchRow(op, QStringLiteral("1"), 2, QStringLiteral("NO"), QStringLiteral("0"), QStringLiteral("")));
        // switchRow fills in every value, so the gaps are made afterwards by setting fields to
        // nullopt. Only the label of port 2, at index 1, is given.
        SwitchRow gaps = switchRow(op, QStringLiteral("1"), 3, QStringLiteral("Yes"), QStringLiteral("1"));
        gaps.SwitchLabel = std::nullopt;
        gaps.SwitchActive = std::nullopt;
        gaps.InitialState = std::nullopt;
        for (StoredText& label : gaps.PortLabel)
            label = std::nullopt;
        gaps.PortLabel[1] = QStringLiteral("Only port 2");
        PermissionFiles::addSwitchRow(file, gaps);
        // Slot 4 gets two rows that differ in flag, state and label, so the checks below show
        // which was used: "First", active and 5, not "Second", inactive and 6.
        PermissionFiles::addSwitchRow(
            file,
            switchRow(op, QStringLiteral("1"), 4, QStringLiteral("Yes"), QStringLiteral("5"), QStringLiteral("First")));
        PermissionFiles::addSwitchRow(
            file,
            switchRow(op, QStringLiteral("1"), 4, QStringLiteral("NO"), QStringLiteral("6"), QStringLiteral("Second")));
        // A row for box 2 must not reach slot 5. Its "NO" and state 4 would show up if the box
        // number were ignored.
        PermissionFiles::addSwitchRow(file,
                                      switchRow(op, QStringLiteral("2"), 5, QStringLiteral("NO"), QStringLiteral("4"),
                                                QStringLiteral("Box two")));
        PermissionFiles::addSwitchRow(
            file, switchRow(op, QStringLiteral("1"), 6, QStringLiteral("yes"), QStringLiteral("-1")));
        // The same trap for the profile name: slot 7 has a row, but it belongs to "Other".
        PermissionFiles::addSwitchRow(file,
                                      switchRow(QStringLiteral("Other"), QStringLiteral("1"), 7, QStringLiteral("NO"),
                                                QStringLiteral("3"), QStringLiteral("x")));

        LogInState login;
        ChassisModel chassis;
        // Names and port labels are preset so that a kept text can be told from an overwritten or
        // cleared one. CurrentState is preset to 7 because loading a profile must leave it alone.
        for (int slot = 1; slot <= ChassisModel::MaxSlot; ++slot) {
            chassis.Switches(slot).Name = QStringLiteral("Earlier");
            chassis.Switches(slot).PortName.fill(QStringLiteral("Earlier port"));
            chassis.Switches(slot).CurrentState = 7;
        }
        PermissionDatabase database(file);
        QCOMPARE(LoadUserProfile(database, op, QString(), login, chassis), ProfileLoad::Loaded);

        const RFSwitch& s1 = chassis.Switches(1);
        QCOMPARE(s1.Name, QStringLiteral("Antenna A"));
        QCOMPARE(s1.SwitchActive, True);
        QCOMPARE(s1.InitialState, qint16(2));
        QCOMPARE(s1.PortName[0], QStringLiteral("P1"));
        QCOMPARE(s1.PortName[7], QStringLiteral("P8"));

        const RFSwitch& s2 = chassis.Switches(2);
        // QString() compares equal to an empty string, so this accepts the copied empty label and
        // rejects the preset "Earlier".
        QCOMPARE(s2.Name, QString());
        QCOMPARE(s2.SwitchActive, False);
        QCOMPARE(s2.InitialState, qint16(0));

        // A missing name or port label leaves the earlier text in place, next to the one label
        // that was given. The missing state ends at -1; initialState() shows the same with a
        // record that held 4 beforehand.
        const RFSwitch& s3 = chassis.Switches(3);
        QCOMPARE(s3.Name, QStringLiteral("Earlier"));
        QCOMPARE(s3.SwitchActive, False);
        QCOMPARE(s3.InitialState, qint16(-1));
        QCOMPARE(s3.PortName[0], QStringLiteral("Earlier port"));
        QCOMPARE(s3.PortName[1], QStringLiteral("Only port 2"));

        QCOMPARE(chassis.Switches(4).Name, QStringLiteral("First"));
        QCOMPARE(chassis.Switches(4).SwitchActive, True);
        QCOMPARE(chassis.Switches(4).InitialState, qint16(5));

        // Unlike slot 3, whose row exists but has gaps, these slots lose the preset texts: the
        // name and the port names checked here are empty.
        for (int slot : {5, 7, 24}) {  // a box-2 row, another profile's row, no row at all
            const RFSwitch& s = chassis.Switches(slot);
            QCOMPARE(s.Name, QString());
            QCOMPARE(s.SwitchActive, True);
            QCOMPARE(s.InitialState, qint16(-1));
            QCOMPARE(s.PortName[0], QString());
            QCOMPARE(s.PortName[7], QString());
        }
        QCOMPARE(chassis.Switches(6).SwitchActive, False);  // "yes" is not "Yes"
        for (int slot = 1; slot <= ChassisModel::MaxSlot; ++slot)
            QCOMPARE(chassis.Switches(slot).CurrentState, qint16(7));
    }

    // Admin's switches are active whatever its rows say.
    void adminSwitchesActive()
    {
        // Slot 1 has an explicit "NO" and slot 2 no value. Under Op, the same two inputs leave a
        // switch inactive in switchRows().
        PermissionFiles files;
        const QString file = files.created();
        const QString admin = QStringLiteral("Admin");
        PermissionFiles::addUser(file, admin, QStringLiteral(""));
        PermissionFiles::addSwitchRow(
            file, switchRow(admin, QStringLiteral("1"), 1, QStringLiteral("NO"), QStringLiteral("-1")));
        SwitchRow missing = switchRow(admin, QStringLiteral("1"), 2, QString(), QStringLiteral("-1"));
        missing.SwitchActive = std::nullopt;
        PermissionFiles::addSwitchRow(file, missing);
        LogInState login;
        ChassisModel chassis;
        PermissionDatabase database(file);
        QCOMPARE(LoadUserProfile(database, admin, QString(), login, chassis), ProfileLoad::Loaded);
        QCOMPARE(chassis.Switches(1).SwitchActive, True);
        QCOMPARE(chassis.Switches(2).SwitchActive, True);
    }

    // The accepted range is -1 to 8. The rows test its edges from both sides: 8 is taken and 9 is
    // not, -1 is taken and -2 ends as -1 too.
    void initialState_data()
    {
        QTest::addColumn<StoredText>("text");
        QTest::addColumn<int>("state");
        QTest::newRow("0") << StoredText(QStringLiteral("0")) << 0;
        QTest::newRow("8") << StoredText(QStringLiteral("8")) << 8;
        QTest::newRow("-1") << StoredText(QStringLiteral("-1")) << -1;
        QTest::newRow("blanks around") << StoredText(QStringLiteral(" 3 ")) << 3;
        QTest::newRow("9") << StoredText(QStringLiteral("9")) << -1;
        QTest::newRow("99") << StoredText(QStringLiteral("99")) << -1;
        QTest::newRow("-2") << StoredText(QStringLiteral("-2")) << -1;
        QTest::newRow("letter") << StoredText(QStringLiteral("x")) << -1;
        // The whole text has to be a number. Reading only the leading digits would give 2 here and
        // also for "2.5".
        QTest::newRow("number then letters") << StoredText(QStringLiteral("2x")) << -1;
        QTest::newRow("fraction") << StoredText(QStringLiteral("2.5")) << -1;
        // 65538 is 65536 + 2, so cutting it to 16 bits before the range check would turn it into
        // the valid state 2.
        QTest::newRow("beyond 16 bits") << StoredText(QStringLiteral("65538")) << -1;
        QTest::newRow("empty") << StoredText(QStringLiteral("")) << -1;
        QTest::newRow("missing") << StoredText() << -1;
    }

    // Only a state a switch can be set to is taken; any other text asks for no change.
    void initialState()
    {
        QFETCH(StoredText, text);
        QFETCH(int, state);
        PermissionFiles files;
        const QString file = files.created();
        PermissionFiles::addUser(file, QStringLiteral("Op"), QStringLiteral(""));
        SwitchRow row = switchRow(QStringLiteral("Op"), QStringLiteral("1"), 9, QStringLiteral("Yes"), QString());
        row.InitialState = text;
        PermissionFiles::addSwitchRow(file, row);
        LogInState login;
        ChassisModel chassis;
        // 4 is a valid state that no data row expects, so a value left over from before the log-in
        // cannot pass as a result.
        chassis.Switches(9).InitialState = 4;
        PermissionDatabase database(file);
        QCOMPARE(LoadUserProfile(database, QStringLiteral("Op"), QString(), login, chassis), ProfileLoad::Loaded);
        QCOMPARE(chassis.Switches(9).InitialState, qint16(state));
    }

    // The test stores a single profile, "Admin" with the password "pw". The second row types the
    // right password under "admin", so it is refused for the name's case alone; the third has the
    // right name and fails on the password's case.
    void refused_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("password");
        QTest::newRow("no such profile") << "Nobody"
                                         << "";
        QTest::newRow("name in other case") << "admin"
                                            << "pw";
        QTest::newRow("wrong password") << "Admin"
                                        << "PW";
        QTest::newRow("empty name") << ""
                                    << "";
    }

    // A refused log-in leaves every switch inactive, no initial state and no rights.
    void refused()
    {
        QFETCH(QString, profile);
        QFETCH(QString, password);
        PermissionFiles files;
        const QString file = files.created();
        PermissionFiles::addUser(file, QStringLiteral("Admin"), PasswordHash::hash(QStringLiteral("pw")),
                                 QStringLiteral("Yes"), QStringLiteral("Yes"));
        LogInState login;
        ChassisModel chassis;
        grantEverything(login, chassis);
        PermissionDatabase database(file);
        // The text is preset because a refusal must also empty it. Callers can then tell a wrong
        // name or password, which leaves no error, from an unreadable database, which does.
        QString error = QStringLiteral("left over");
        QCOMPARE(LoadUserProfile(database, profile, password, login, chassis, &error), ProfileLoad::Refused);
        QCOMPARE(error, QString());
        verifyReset(login, chassis);
    }

    // Two texts are expected because the failure is reported at two levels: engineError is looked
    // for in the error from LoadUserProfile, problem in what DatabaseProfiles reports. For the
    // plain text file they differ.
    void unreadable_data()
    {
        QTest::addColumn<QByteArray>("bytes");  // what replaces the file; empty: the file is deleted
        QTest::addColumn<QString>("engineError");
        QTest::addColumn<QString>("problem");
        QTest::newRow("gone since it was listed") << QByteArray() << "does not exist"
                                                  << "does not exist";
        QTest::newRow("no database") << QByteArray("plain text, no database.\n").repeated(100)
                                     << "file is not a database"
                                     << "cannot be read";
        // The length is given because the text contains zero bytes; without it the array would end
        // at the first byte and be empty. It is 4 leading bytes plus the 15 characters of
        // "Standard Jet DB", 19 in all.
        QByteArray jet("\x00\x01\x00\x00Standard Jet DB", 19);
        jet += QByteArray(1000, '\x01');
        QTest::newRow("Access file") << jet << "is an Access database"
                                     << "is an Access database";
    }

    // The reset is in force, the engine's text comes back, and the log-in's source says what went wrong.
    void unreadable()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, engineError);
        QFETCH(QString, problem);
        PermissionFiles files;
        const QString file = files.created();
        // Admin has an empty password and logs in with an empty one, so the log-in fails only
        // because of what is done to the file next.
        PermissionFiles::addUser(file, QStringLiteral("Admin"), QStringLiteral(""));
        QVERIFY(QFile::remove(file));
        // "perm.db" is the default name used by created(), so the new bytes land at the path held
        // in file. Without bytes the file simply stays deleted.
        if (!bytes.isEmpty())
            files.withBytes(QStringLiteral("perm.db"), bytes);

        LogInState login;
        ChassisModel chassis;
        grantEverything(login, chassis);
        PermissionDatabase database(file);
        QString error;
        QCOMPARE(LoadUserProfile(database, QStringLiteral("Admin"), QString(), login, chassis, &error),
                 ProfileLoad::DatabaseUnreadable);
        QVERIFY2(error.contains(engineError), qPrintable(error));
        verifyReset(login, chassis);

        // The second half repeats the log-in through DatabaseProfiles. It returns 0 here as it
        // does for a wrong password, so problem() is what separates the two, and it has to name
        // the file as well.
        login.PermissionFilePath = file;
        DatabaseProfiles profiles(login, chassis);
        QCOMPARE(profiles.LoadUserProfile(QStringLiteral("Admin"), QString()), 0);
        QVERIFY2(profiles.problem().contains(problem), qPrintable(profiles.problem()));
        QVERIFY2(profiles.problem().contains(file), qPrintable(profiles.problem()));
        // A failed log-in must not have written to the file.
        QCOMPARE(PermissionFiles::bytesOf(file), bytes);
    }

    // The log-in's source: the pointer file's line 1, the names, a log-in, and no problem to report.
    void databaseProfiles()
    {
        PermissionFiles files;
        const QString file = files.created(QStringLiteral("perm.KV24"));
        PermissionFiles::addUser(file, QStringLiteral("Admin"), PasswordHash::hash(QStringLiteral("pw")));
        PermissionFiles::addUser(file, QStringLiteral("Op"), QStringLiteral(""), QStringLiteral("Yes"));
        // The path is saved with a dot at its end and must come back unchanged. The names and
        // log-ins below are still expected from perm.KV24, so opening the database has to cope
        // with that dot.
        QVERIFY(PointerFile::SaveUsersPermissionsFileName(files.path(QString()), file + QLatin1Char('.'), 1));

        LogInState login;
        ChassisModel chassis;
        DatabaseProfiles profiles(login, chassis);
        login.PermissionFilePath = profiles.ReadPermissionFileLocation(files.path(QString()));
        QCOMPARE(login.PermissionFilePath, file + QLatin1Char('.'));
        // Each name is preceded by a line break, so the list begins with one.
        QCOMPARE(profiles.ReadUserNames(), QStringLiteral("\nAdmin\nOp"));
        QCOMPARE(profiles.LoadUserProfile(QStringLiteral("Admin"), QStringLiteral("wrong")), 0);
        // A wrong password returns 0 but is no problem with the database, so the text stays empty.
        QCOMPARE(profiles.problem(), QString());
        QCOMPARE(profiles.LoadUserProfile(QStringLiteral("Op"), QString()), 1);
        QCOMPARE(login.ManualCommandsAllowed, True);
        QCOMPARE(profiles.problem(), QString());
    }

    // Asking for the names is the first access to the file here, without a log-in before it. An
    // Access file has to yield an empty list with the reason in problem(), and keep its bytes.
    void databaseProfilesAccessFile()
    {
        PermissionFiles files;
        QByteArray ace("\x00\x01\x00\x00Standard ACE DB", 19);
        ace += QByteArray(1000, '\0');
        const QString file = files.withBytes(QStringLiteral("old.mdb"), ace);
        LogInState login;
        login.PermissionFilePath = file;
        ChassisModel chassis;
        DatabaseProfiles profiles(login, chassis);
        QCOMPARE(profiles.ReadUserNames(), QString());
        QVERIFY2(profiles.problem().contains(QLatin1String("is an Access database")), qPrintable(profiles.problem()));
        QCOMPARE(PermissionFiles::bytesOf(file), ace);
    }
};

// These tests need no window, so this main creates a QCoreApplication and runs without a display.
// The include after it is required because the class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(ProfileLoadingTest)
#include "tst_profile_loading.moc"
