#include "fixtures/ControlLookup.h"
#include "fixtures/CoreFixture.h"
#include "ui/start/StartForm.h"
#include "users/ProfileSource.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A permission database holding the given profiles, all with the password "pw".
class ScriptedProfiles final : public ProfileSource {
public:
    // The names form one newline-separated string that begins with a newline; "\nAdmin\nBench"
    // gives two entries in the combo box, not three.
    explicit ScriptedProfiles(QString names) : names_(std::move(names)) {}
    QString ReadPermissionFileLocation(const QString& folder) override
    {
        folderAsked = folder;
        return QStringLiteral("/somewhere/perm.mdb");
    }
    QString ReadUserNames() override { return names_; }
    // Returns 1 for success and 0 for failure. A wrong password and an unreadable file both give
    // 0, so the caller has to consult problem() to tell them apart. The name is noted before the
    // outcome is known, which means an empty list proves that no load was even tried.
    int LoadUserProfile(const QString& name, const QString& password) override
    {
        loaded.append(name);
        return !unreadable && password == QStringLiteral("pw") ? 1 : 0;
    }
    QString problem() const override { return unreadable ? QStringLiteral("The permission file is gone") : QString(); }
    QString folderAsked;
    QStringList loaded;
    bool unreadable = false;

private:
    QString names_;
};

// A core with a public folder of its own.
struct LogInFixture {
    // The body runs after both members are constructed, so the variable is in place for the form a
    // test builds next, but not yet while the core itself is being built.
    LogInFixture() { qputenv("KVX2_PUBLIC_DIR", publicDir.path().toLocal8Bit()); }
    // Declared before the core and therefore destroyed after it, so the folder outlives its user.
    QTemporaryDir publicDir;
    CoreFixture f;
};

}

// The log-in window: "Admin" without a database, profiles and passwords with one.
class TestStartForm : public QObject {
    Q_OBJECT
private slots:
    void withoutDatabaseAdminLogsIn();
    void closingPerformsNoLogIn();
    void profilesFromTheDatabase();
    void wrongPasswordThenCancelEndsTheApplication();
    void databaseGoneSinceListingIsNotAWrongPassword();
    void closingWithoutLogIn_data();
    void closingWithoutLogIn();
    void modelSettingsFolder_data();
    void modelSettingsFolder();
};

void TestStartForm::withoutDatabaseAdminLogsIn()
{
    LogInFixture l;
    l.f.core.login.CurrentProfileName = QStringLiteral("0");
    // A path left from earlier must not survive when there is no database; the check below expects
    // it to be empty.
    l.f.core.login.PermissionFilePath = QStringLiteral("stale");
    l.f.core.chassis.Switches(2).Name = QStringLiteral("RX path");
    NoPermissionDatabase none;
    StartForm form(l.f.core, none);
    QCOMPARE(form.windowTitle(), QStringLiteral("Halvorn KVX2    ( Ver. A3X11 )"));
    form.show();
    // The list is not expected to be ready as soon as show() returns. QTRY_VERIFY keeps the event
    // loop running until the form reports it filled, and the steps below depend on that.
    QTRY_VERIFY(form.listFilled());

    auto* users = control<QComboBox>(&form, QStringLiteral("UsersCombo"));
    QCOMPARE(users->count(), 1);
    QCOMPARE(users->currentText(), QStringLiteral("Admin"));
    QVERIFY(!control<QLineEdit>(&form, QStringLiteral("Text3"))->isVisible());
    QVERIFY(!isSet(l.f.core.login.ProfilesExist));
    QVERIFY(l.f.core.login.PermissionFilePath.isEmpty());

    QTest::mouseClick(control<QPushButton>(&form, QStringLiteral("Command2")), Qt::LeftButton);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(l.f.core.login.CurrentProfileName, QStringLiteral("Admin"));
    QVERIFY(isSet(l.f.core.login.ManualCommandsAllowed));
    QVERIFY(l.f.prompt.shown.isEmpty());
    // Every switch is allowed, also once a permission file is saved in this session; labels stay.
    QVERIFY(isSet(l.f.core.chassis.Switches(2).SwitchActive));
    QCOMPARE(l.f.core.chassis.Switches(2).Name, QStringLiteral("RX path"));
}

// Without a database, closing changes nothing: the name stays "0", manual commands are not granted
// as they would be by a log-in, and the application is not asked to exit.
void TestStartForm::closingPerformsNoLogIn()
{
    LogInFixture l;
    l.f.core.login.CurrentProfileName = QStringLiteral("0");
    NoPermissionDatabase none;
    StartForm form(l.f.core, none);
    form.show();
    QTRY_VERIFY(form.listFilled());
    form.close();
    QCOMPARE(l.f.core.login.CurrentProfileName, QStringLiteral("0"));
    QVERIFY(!isSet(l.f.core.login.ManualCommandsAllowed));
    QVERIFY(!l.f.exit.requested());
}

void TestStartForm::profilesFromTheDatabase()
{
    LogInFixture l;
    ScriptedProfiles profiles(QStringLiteral("\nAdmin\nBench"));
    StartForm form(l.f.core, profiles);
    form.show();
    QTRY_VERIFY(form.listFilled());
    auto* users = control<QComboBox>(&form, QStringLiteral("UsersCombo"));
    QCOMPARE(users->count(), 2);
    QCOMPARE(users->itemText(1), QStringLiteral("Bench"));
    QCOMPARE(users->currentIndex(), 0);
    QVERIFY(control<QLineEdit>(&form, QStringLiteral("Text3"))->isVisible());
    QCOMPARE(profiles.folderAsked, form.modelSettingsFolder());
    QCOMPARE(l.f.core.login.PermissionFilePath, QStringLiteral("/somewhere/perm.mdb"));

    // Admin at index 0 is preselected, so choosing Bench shows that the selected profile is the
    // one loaded. The list of loads must then hold that single name, which also proves that
    // listing the users loads none.
    users->setCurrentIndex(1);
    control<QLineEdit>(&form, QStringLiteral("Text3"))->setText(QStringLiteral("pw"));
    form.start();
    QCOMPARE(profiles.loaded, QStringList{QStringLiteral("Bench")});
    QCOMPARE(l.f.core.login.CurrentProfileName, QStringLiteral("Bench"));
    QCOMPARE(form.result(), int(QDialog::Accepted));
}

void TestStartForm::wrongPasswordThenCancelEndsTheApplication()
{
    LogInFixture l;
    l.f.core.login.CurrentProfileName = QStringLiteral("0");
    ScriptedProfiles profiles(QStringLiteral("\nAdmin\nBench"));
    StartForm form(l.f.core, profiles);
    form.show();
    QTRY_VERIFY(form.listFilled());
    auto* password = control<QLineEdit>(&form, QStringLiteral("Text3"));

    password->setText(QStringLiteral("wrong"));
    // Ok on the message means another attempt: CheckLogIn() returns TryAgain, empties the password
    // box and leaves the window up.
    l.f.prompt.answers = {PromptAnswer::Ok};
    QCOMPARE(form.CheckLogIn(), StartForm::TryAgain);
    QVERIFY(password->text().isEmpty());
    QVERIFY(form.isVisible());
    QCOMPARE(l.f.prompt.shown.first().text, QStringLiteral("Incorrect password . Please try again"));
    QCOMPARE(l.f.prompt.shown.first().icon, PromptIcon::Information);
    QCOMPARE(l.f.prompt.shown.first().buttons, PromptButtons::OkCancel);
    QVERIFY(!l.f.exit.requested());

    // The box was emptied by the first attempt, so this one fails as well. Cancel then requests
    // the exit, and the profile name is still "0".
    l.f.prompt.answers = {PromptAnswer::Cancel};
    form.start();
    QVERIFY(l.f.exit.requested());
    QCOMPARE(l.f.core.login.CurrentProfileName, QStringLiteral("0"));
}

void TestStartForm::databaseGoneSinceListingIsNotAWrongPassword()
{
    LogInFixture l;
    ScriptedProfiles profiles(QStringLiteral("\nAdmin"));
    StartForm form(l.f.core, profiles);
    form.show();
    QTRY_VERIFY(form.listFilled());
    // Switched only after the list is filled, so the names are known but the load fails.
    profiles.unreadable = true;
    // This is the right password, so the refusal can come only from the unreadable file. The
    // message must be the text of problem() and not the one about an incorrect password.
    control<QLineEdit>(&form, QStringLiteral("Text3"))->setText(QStringLiteral("pw"));
    l.f.prompt.answers = {PromptAnswer::Ok};
    QCOMPARE(form.CheckLogIn(), StartForm::TryAgain);
    QCOMPARE(l.f.prompt.shown.size(), 1);
    QCOMPARE(l.f.prompt.shown.first().text, QStringLiteral("The permission file is gone"));
    QCOMPARE(l.f.prompt.shown.first().buttons, PromptButtons::OkCancel);
    QVERIFY(form.isVisible());
    QVERIFY(!isSet(l.f.core.login.ProfileLoggedIn));
}

// Escape or the close box: under profile control, before a log-in has succeeded,
// no switch and no manual command stays usable; afterwards the profile stays in force.
void TestStartForm::closingWithoutLogIn_data()
{
    QTest::addColumn<bool>("profiles");
    QTest::addColumn<bool>("loggedInBefore");
    QTest::addColumn<bool>("rightsKept");
    QTest::newRow("first log-in under profile control") << true << false << false;
    QTest::newRow("change of profile after a log-in") << true << true << true;
    QTest::newRow("no permission database") << false << false << true;
}

void TestStartForm::closingWithoutLogIn()
{
    QFETCH(bool, profiles);
    QFETCH(bool, loggedInBefore);
    QFETCH(bool, rightsKept);
    LogInFixture l;
    LogInState& login = l.f.core.login;
    login.CurrentProfileName = QStringLiteral("0");
    login.ProfileLoggedIn = loggedInBefore ? True : False;
    // Manual commands and switch 3 start out allowed, so that a withdrawal is visible as a change.
    login.ManualCommandsAllowed = True;
    l.f.core.chassis.Switches(3).SwitchActive = True;
    l.f.core.chassis.Switches(3).InitialState = 2;

    ScriptedProfiles withProfiles(QStringLiteral("\nAdmin\nBench"));
    NoPermissionDatabase none;
    // The two sources are different classes, so the conditional needs one operand cast to the
    // common base; the other then converts to it.
    StartForm form(l.f.core, profiles ? static_cast<ProfileSource&>(withProfiles) : none);
    form.show();
    QTRY_VERIFY(form.listFilled());
    QTest::keyClick(&form, Qt::Key_Escape);
    QCOMPARE(form.result(), int(QDialog::Rejected));
    QVERIFY(withProfiles.loaded.isEmpty());
    QCOMPARE(login.CurrentProfileName, QStringLiteral("0"));
    QCOMPARE(isSet(login.ManualCommandsAllowed), rightsKept);
    QCOMPARE(isSet(l.f.core.chassis.Switches(3).SwitchActive), rightsKept);
    // Withdrawing the rights also replaces the initial state: 2 becomes -1 in the first row and
    // stays 2 in the other two.
    QCOMPARE(l.f.core.chassis.Switches(3).InitialState, qint16(rightsKept ? 2 : -1));
    QVERIFY(!l.f.exit.requested());
}

// The model name becomes a single folder name. In "../../etc" both slashes turn into underscores
// and the dots stay, giving ".._.._etc", which no longer climbs. A bare ".." would still climb and
// an empty name would drop the level altogether, so both become "_".
void TestStartForm::modelSettingsFolder_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("folder");   // beneath <public>/Halvorn
    QTest::newRow("model name") << "KV-X24" << "KV-X24";
    QTest::newRow("path in the model name") << "../../etc" << ".._.._etc";
    QTest::newRow("dot dot") << ".." << "_";
    QTest::newRow("no model") << "" << "_";
}

void TestStartForm::modelSettingsFolder()
{
    QFETCH(QString, model);
    QFETCH(QString, folder);
    LogInFixture l;
    l.f.core.display.setModelName(model);
    NoPermissionDatabase none;
    StartForm form(l.f.core, none);
    const QString modelFolder = l.publicDir.path() + QStringLiteral("/Halvorn/") + folder;
    QCOMPARE(form.modelSettingsFolder(), modelFolder + QStringLiteral("/Settings"));
    // Settings and its sibling Projects both have to exist on disk by now, although the call
    // returns only the first.
    QVERIFY(QFileInfo(modelFolder + QStringLiteral("/Settings")).isDir());
    QVERIFY(QFileInfo(modelFolder + QStringLiteral("/Projects")).isDir());
}

QTEST_MAIN(TestStartForm)
#include "tst_startform.moc"
