/*
 * Drives the users administration window through real mouse clicks and key presses, then checks
 * the table model, the saved database and the log-in data behind it. Each test builds a
 * FormFixture, puts a permission file path into the log-in where it needs one, and only then
 * constructs the form, which takes its file dialogs and profile editor from the fixture's
 * services. Typed text runs from the cell editor into the UsersTable and reaches the file on save.
 * The fixture has to outlive the form, since the services point back into it.
 */
#include "AdminFixture.h"
#include "fixtures/ControlLookup.h"
#include "fixtures/CoreFixture.h"
#include "ui/users/UserProfileForm.h"
#include "ui/users/UsersCellDelegate.h"
#include "ui/users/UsersControlForm.h"
#include "ui/users/UsersTableView.h"
#include "users/PasswordHash.h"
#include "users/UserProfileLoading.h"

#include <QAccessible>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A core logged in as `profile` with a public folder of its own, scripted file
// dialogs and a stand-in profile editor that closes when the test says so.
struct FormFixture {
    // The environment variable is shared by the whole process, so each new fixture redirects it to
    // its own folder. The core `f` already exists when this body runs; the form is built later and
    // sees the values set here.
    explicit FormFixture(const QString& profile = QStringLiteral("Admin"))
    {
        qputenv("KVX2_PUBLIC_DIR", publicDir.path().toLocal8Bit());
        f.core.display.setModelName(AdminFixture::Model);
        f.core.login.CurrentProfileName = profile;
        f.core.login.ProfileControlRequired = 1;
    }

    // The lambdas capture `this`, so tests declare the fixture before the form and it is destroyed
    // after it. Each dialog call uses up one answer; with none left it returns an empty string,
    // which counts as cancelled. The filters are recorded in call order, so their number also
    // tells how many dialogs were asked for.
    UsersWindowServices services()
    {
        UsersWindowServices s;
        s.chooseFileToOpen = [this](QWidget*, const QString&, const QString& filter) {
            filters.append(filter);
            return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
        };
        s.chooseFileToSave = [this](QWidget*, const QString&, const QString& filter) {
            filters.append(filter);
            return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
        };
        // No window is created here. The arguments are kept for comparison and `done` is stored,
        // so the form stays in its "editor open" state until the test calls closeEditor().
        s.openProfileEditor = [this](SessionView, const QString& path, const QString& name,
                                     std::function<void()> done) {
            editorPath = path;
            editorProfile = name;
            closeEditor = std::move(done);
            return nullptr;
        };
        return s;
    }

    QString file(const QString& name) const { return dataDir.path() + QLatin1Char('/') + name; }

    QTemporaryDir publicDir, dataDir;
    CoreFixture f{false};
    QStringList openAnswers, saveAnswers, filters;
    QString editorPath, editorProfile;
    std::function<void()> closeEditor;
};

// The cell is scrolled into view first, because visualRect() of a cell outside the visible area
// gives a point the click could not hit. The click goes to the viewport, the widget in which an
// item view receives its mouse events.
void clickCell(UsersTableView& view, int row, int column)
{
    const QModelIndex index = view.model()->index(row, column);
    view.scrollTo(index);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(index).center());
}

// Null when no cell is being edited. Keys that move to another cell also replace the editor, so
// tests ask again after each move instead of keeping the old pointer.
QLineEdit* openEditor(const UsersTableView& view)
{
    return qobject_cast<QLineEdit*>(view.cellDelegate().openEditor());
}

// Reads the display text from the model, not from an open editor. This is how tests see that
// typing has already arrived in the table.
QString cell(const UsersTableView& view, int row, int column)
{
    return view.model()->index(row, column).data().toString();
}

}

// The users administration window: its controls, the table's in-place editing and
// keys, "Edit...", and saving what was typed.
class TestUsersControlForm : public QObject {
    Q_OBJECT
private slots:
    void controlsAndLayout();
    void everyControlIsNamedAndTabbedInOrder();
    void otherProfilesCannotEdit();
    void closedIsEmittedOnEveryClose_data();
    void closedIsEmittedOnEveryClose();
    void typingNamesAndPasswordsThenSaving();
    void openedPasswordCellKeepsThePassword();
    void editorKeysMoveAndGrowTheTable();
    void deleteAndInsertOnTheTable();
    void editOpensTheProfileEditorAndReloads();
    void editOpensTheApplicationsProfileEditor();
    void aThousandProfilesOpenAndSave();
};

void TestUsersControlForm::controlsAndLayout()
{
    FormFixture x;
    const QString path = x.file("perm." + AdminFixture::Extension);
    AdminFixture::makeDatabase(path, {entry("Admin", "pw"), entry("bob")});
    // Set before the form is constructed, so that it comes up with this file's path and users.
    x.f.core.login.PermissionFilePath = path;
    UsersControlForm form(x.f.core, x.services());
    form.show();

    QCOMPARE(form.windowTitle(), QStringLiteral("User Profile Management"));
    QVERIFY(!form.isModal());
    QCOMPARE(control<QLabel>(&form, "Label1")->text(), QStringLiteral("Permissions File Location:"));
    auto* pathBox = control<QLineEdit>(&form, "Text1");
    QCOMPARE(pathBox->text(), path);
    QVERIFY(pathBox->isReadOnly());
    QVERIFY(!pathBox->accessibleName().isEmpty());
    auto* check = control<QCheckBox>(&form, "Check1");
    QCOMPARE(check->text(), QStringLiteral("Enable User Profile Control"));
    QVERIFY(!check->isVisible());
    QVERIFY(check->isChecked());
    // The list follows the tab order, in which Command5 comes before Command4.
    const QList<std::pair<const char*, const char*>> buttons = {{"Command1", "New"},
                                                                {"Command2", "Load"},
                                                                {"Command3", "Save"},
                                                                {"Command5", "Save As..."},
                                                                {"Command4", "Cancel"}};
    for (const auto& [name, caption] : buttons)
        QCOMPARE(control<QPushButton>(&form, name)->text(), QString::fromLatin1(caption));
    QCOMPARE(control<QLabel>(&form, "Label3")->text(), QStringLiteral("User Profiles:"));

    UsersTableView& view = form.tableView();
    QCOMPARE(view.objectName(), QStringLiteral("Grid1"));
    QVERIFY(!view.accessibleName().isEmpty());
    QCOMPARE(view.columnWidth(0), 200);
    QCOMPARE(view.columnWidth(1), 133);
    QCOMPARE(view.columnWidth(2), 133);
    // The model has two more columns than the user sees; they are present but hidden.
    QVERIFY(view.isColumnHidden(3) && view.isColumnHidden(4));
    QVERIFY(view.horizontalHeader()->font().bold());
    QCOMPARE(cell(view, 0, 0), QStringLiteral("Admin"));
    // The mask has a fixed length: the two letters of "pw" show as eight asterisks, so the length
    // is not given away. bob has no password and his cell stays empty.
    QCOMPARE(cell(view, 0, 1), QStringLiteral("********"));
    QCOMPARE(cell(view, 1, 1), QString());
    // Two users are followed by two spare rows, so row 3 is the last one, and even an unused row
    // carries the "Edit..." text.
    QCOMPARE(cell(view, 3, 2), QStringLiteral("Edit..."));
    // The whole table fits: nothing of the three columns is cut off.
    QVERIFY(view.viewport()->width() >= 200 + 133 + 133);
}

void TestUsersControlForm::everyControlIsNamedAndTabbedInOrder()
{
    FormFixture x;
    UsersControlForm form(x.f.core, x.services());
    form.show();
    // Opening a password cell puts its line edit among the form's children, so the in-place editor
    // is checked for an accessible name too.
    clickCell(form.tableView(), 0, 1);
    QVERIFY(openEditor(form.tableView()));
    QStringList silent;
    for (QWidget* w : form.findChildren<QWidget*>()) {
        // QHeaderView is itself a QAbstractItemView and has to be excluded by hand, or the table's
        // headers would be counted as controls.
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)
            || (qobject_cast<QAbstractItemView*>(w) && !qobject_cast<QHeaderView*>(w));
        // isVisibleTo() leaves out controls hidden within the form, such as Check1.
        if (!control || !w->isVisibleTo(&form))
            continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        // Names are collected rather than failing at the first one, so the message lists each
        // unnamed control.
        if (!face || face->text(QAccessible::Name).trimmed().isEmpty())
            silent << w->objectName();
    }
    QVERIFY2(silent.isEmpty(), qPrintable(silent.join(", ")));

    // An editor left open would be one more line edit in the focus chain.
    form.tableView().hideEditors();
    QStringList order;
    QWidget* w = control<QLineEdit>(&form, "Text1");
    // The focus chain is a ring that also holds widgets the Tab key passes over, so the inner loop
    // skips those without focus and those hidden. Seven rounds match the seven names expected,
    // beginning with Text1 itself.
    for (int i = 0; i < 7; ++i, w = w->nextInFocusChain()) {
        while (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(&form))
            w = w->nextInFocusChain();
        order << w->objectName();
    }
    QCOMPARE(order, (QStringList{"Text1", "Command1", "Command2", "Grid1", "Command3", "Command5", "Command4"}));
}

void TestUsersControlForm::otherProfilesCannotEdit()
{
    FormFixture x(QStringLiteral("bob"));
    UsersControlForm form(x.f.core, x.services());
    form.show();
    for (const char* name : {"Command1", "Command2", "Command3"})
        QVERIFY2(!control<QPushButton>(&form, name)->isEnabled(), name);
    QVERIFY(!form.tableView().isEnabled());
    QVERIFY(control<QPushButton>(&form, "Command4")->isEnabled());
    // For "Admin" a table without a file starts with that name in row 0; for bob the cell must
    // stay empty.
    QCOMPARE(cell(form.tableView(), 0, 0), QString());
}

void TestUsersControlForm::closedIsEmittedOnEveryClose_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("Cancel") << 0;
    QTest::newRow("close box") << 1;
    QTest::newRow("Escape") << 2;
}

void TestUsersControlForm::closedIsEmittedOnEveryClose()
{
    QFETCH(int, how);
    FormFixture x;
    UsersControlForm form(x.f.core, x.services());
    QSignalSpy closed(&form, &UsersControlForm::closed);
    form.show();
    // Keys and clicks are sent only once the window is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    switch (how) {
    case 0: QTest::mouseClick(control<QPushButton>(&form, "Command4"), Qt::LeftButton); break;
    case 1: form.close(); break;
    // No cell is being edited, so Escape closes the window. With an editor open it would close
    // only the editor, as editorKeysMoveAndGrowTheTable() shows.
    case 2: QTest::keyClick(&form.tableView(), Qt::Key_Escape); break;
    }
    // Exactly one signal, even if a way of closing passes through more than one of the form's
    // functions.
    QCOMPARE(closed.count(), 1);
    QVERIFY(!form.isVisible());
    // Closing what is already closed says nothing more.
    form.close();
    form.reject();
    QCOMPARE(closed.count(), 1);
}

void TestUsersControlForm::typingNamesAndPasswordsThenSaving()
{
    FormFixture x;
    UsersControlForm form(x.f.core, x.services());
    form.show();
    UsersTableView& view = form.tableView();
    // With no path yet, Save has to ask for a file name, which is why an answer is scripted
    // further down.
    QVERIFY(form.administration().path().isEmpty());

    clickCell(view, 1, 0);
    QLineEdit* editor = openEditor(view);
    QVERIFY(editor);
    QCOMPARE(editor->maxLength(), 30);
    QCOMPARE(editor->accessibleName(), QStringLiteral("Profile Name"));
    QTest::keyClicks(editor, QStringLiteral("carol"));
    // The editor is still open here: each key goes into the table at once, without waiting for the
    // cell to be left.
    QCOMPARE(cell(view, 1, 0), QStringLiteral("carol"));
    QVERIFY(form.administration().changed());

    QTest::keyClick(editor, Qt::Key_Tab);
    // Tab has closed the name editor and opened the one for the password, so the pointer must be
    // fetched anew.
    editor = openEditor(view);
    QVERIFY(editor);
    QCOMPARE(view.currentIndex().column(), 1);
    QCOMPARE(editor->echoMode(), QLineEdit::Password);
    QCOMPARE(editor->text(), QString());
    QTest::keyClicks(editor, QStringLiteral("s3cret"));
    QCOMPARE(cell(view, 1, 1), QStringLiteral("********"));

    // "staff" is given without an extension and the file is expected as "staff.KV22SP6T90".
    x.saveAnswers = {x.file("staff")};
    QTest::mouseClick(control<QPushButton>(&form, "Command3"), Qt::LeftButton);
    const QString target = x.file("staff." + AdminFixture::Extension);
    QCOMPARE(x.f.prompt.texts(), QStringList{"Permission data file - Saved !"});
    QCOMPARE(control<QLineEdit>(&form, "Text1")->text(), target);
    // One filter recorded means that the file dialog was asked for only once.
    QCOMPARE(x.filters.size(), 1);
    QVERIFY(x.filters[0].contains("*." + AdminFixture::Extension));
    const QList<UserRow> rows = AdminFixture::usersOf(target);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[1].Name, QStringLiteral("carol"));
    // The stored value is checked through PasswordHash, since it is not the typed text. Admin was
    // given no password and must not gain one; value_or() lets either NULL or an empty string pass
    // there.
    QVERIFY(PasswordHash::matches(rows[1].PWD.value_or(QString()), QStringLiteral("s3cret")));
    QCOMPARE(rows[0].PWD.value_or(QString()), QString());
    // Saving also moves the log-in to the new file.
    QCOMPARE(x.f.core.login.PermissionFilePath, target);
    // The log-in accepts the new profile with its password, and only with it.
    PermissionDatabase database(target);
    QCOMPARE(LoadUserProfile(database, "carol", "s3cret", x.f.core.login, x.f.core.chassis), ProfileLoad::Loaded);
    // One letter short of the right password must be refused.
    QCOMPARE(LoadUserProfile(database, "carol", "s3cre", x.f.core.login, x.f.core.chassis), ProfileLoad::Refused);
}

void TestUsersControlForm::openedPasswordCellKeepsThePassword()
{
    FormFixture x;
    const QString path = x.file("perm." + AdminFixture::Extension);
    AdminFixture::makeDatabase(path, {entry("Admin", "pw"), entry("bob", "bobs")});
    x.f.core.login.PermissionFilePath = path;
    UsersControlForm form(x.f.core, x.services());
    form.show();
    UsersTableView& view = form.tableView();

    // Opened and left: the password stays.
    clickCell(view, 0, 1);
    QVERIFY(openEditor(view));
    // The editor starts empty although a password is stored, so an empty editor cannot by itself
    // mean "clear the password".
    QCOMPARE(openEditor(view)->text(), QString());
    clickCell(view, 1, 0);
    QVERIFY(form.administration().table().row(0).hasPassword());
    // An unset newPassword, as opposed to an empty one, marks the stored password as untouched,
    // and the save below keeps it.
    QVERIFY(!form.administration().table().row(0).newPassword);

    // Erasing in the empty editor clears it.
    clickCell(view, 1, 1);
    // Backspace in an empty line edit changes no text and so raises no edit signal; the key press
    // itself has to be taken as the wish to clear.
    QTest::keyClick(openEditor(view), Qt::Key_Backspace);
    QCOMPARE(cell(view, 1, 1), QString());
    view.hideEditors();
    QVERIFY(form.administration().save());
    // The fallback "x" would show up for NULL, so this demands that a cleared password is stored
    // as an empty string.
    QCOMPARE(AdminFixture::usersOf(path)[1].PWD.value_or("x"), QString());
    QVERIFY(PasswordHash::matches(AdminFixture::usersOf(path)[0].PWD.value_or(QString()), "pw"));
}

void TestUsersControlForm::editorKeysMoveAndGrowTheTable()
{
    FormFixture x;
    UsersControlForm form(x.f.core, x.services());
    form.show();
    UsersTableView& view = form.tableView();
    UsersTable& table = form.administration().table();
    // A table without a file starts with "Admin" and one empty row.
    QCOMPARE(table.userRowCount(), 2);

    clickCell(view, 1, 1);
    // Row 1 is the last row and column 1 its last editable cell, so Tab adds a row and goes on at
    // its name, (2, 0).
    QTest::keyClick(openEditor(view), Qt::Key_Tab);
    QCOMPARE(table.userRowCount(), 3);
    QCOMPARE(view.currentIndex(), table.index(2, 0));
    QVERIFY(openEditor(view));
    QCOMPARE(cell(view, 2, 2), QStringLiteral("Edit..."));

    // Up and Down keep the column, while Return and Shift+Tab step between the cells of a row: (2,
    // 0), (1, 0), (1, 1) and back to (1, 0).
    QTest::keyClick(openEditor(view), Qt::Key_Up);
    QCOMPARE(view.currentIndex(), table.index(1, 0));
    QTest::keyClick(openEditor(view), Qt::Key_Return);
    QCOMPARE(view.currentIndex(), table.index(1, 1));
    QTest::keyClick(openEditor(view), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(view.currentIndex(), table.index(1, 0));
    QTest::keyClick(openEditor(view), Qt::Key_Down);
    // The second Down is pressed on the last row and must stay there. Unlike Tab it adds no row:
    // the deletion below takes the count from 3 to 2.
    QTest::keyClick(openEditor(view), Qt::Key_Down);
    QCOMPARE(view.currentIndex(), table.index(2, 0));
    QVERIFY(openEditor(view));

    // Shift+Delete removes the editor's row.
    table.setName(1, QStringLiteral("keep"));
    // The editor is in row 2. The name "keep" in row 1 shows that the right row went and its
    // neighbour stayed.
    QTest::keyClick(openEditor(view), Qt::Key_Delete, Qt::ShiftModifier);
    QVERIFY(!openEditor(view));
    QCOMPARE(table.userRowCount(), 2);
    QCOMPARE(table.row(0).name, QStringLiteral("Admin"));
    QCOMPARE(table.row(1).name, QStringLiteral("keep"));
    QVERIFY(form.isVisible());

    // Escape in the editor closes the editor, not the window; what was typed stays.
    clickCell(view, 1, 0);
    // The text is not selected when the cell opens, so typing appends: "keep" becomes "keeper".
    QTest::keyClicks(openEditor(view), QStringLiteral("er"));
    QTest::keyClick(openEditor(view), Qt::Key_Escape);
    QVERIFY(!openEditor(view));
    QVERIFY(form.isVisible());
    QCOMPARE(table.row(1).name, QStringLiteral("keeper"));
}

void TestUsersControlForm::deleteAndInsertOnTheTable()
{
    FormFixture x;
    const QString path = x.file("perm." + AdminFixture::Extension);
    AdminFixture::makeDatabase(path, {entry("Admin", "pw", "Yes")});
    x.f.core.login.PermissionFilePath = path;
    UsersControlForm form(x.f.core, x.services());
    form.show();
    UsersTableView& view = form.tableView();
    UsersTable& table = form.administration().table();
    // One user row and two spare rows: take one spare row away first.
    view.setCurrentIndex(table.index(2, 0));
    // The key goes to the view with no editor open, where plain Delete acts on the current row.
    // The count drops from 3 to 2.
    QTest::keyClick(&view, Qt::Key_Delete);
    QCOMPARE(table.userRowCount(), 2);
    QVERIFY(form.administration().changed());

    // With one user row and one spare row, Delete keeps the name and empties the rest.
    view.setCurrentIndex(table.index(0, 0));
    // At two rows the table no longer shrinks. The row stays with its name, while the password
    // "pw" and the permissions "Yes" are emptied.
    QTest::keyClick(&view, Qt::Key_Delete);
    QCOMPARE(table.userRowCount(), 2);
    QCOMPARE(table.row(0).name, QStringLiteral("Admin"));
    QCOMPARE(cell(view, 0, 1), QString());
    QVERIFY(table.row(0).permissions.isEmpty());

    table.setName(1, QStringLiteral("bob"));
    view.setCurrentIndex(table.index(1, 0));
    // Insert puts an empty row in front of the current one, so bob moves from row 1 to row 2 and
    // Admin stays first.
    QTest::keyClick(&view, Qt::Key_Insert);
    QCOMPARE(table.userRowCount(), 3);
    QCOMPARE(table.row(0).name, QStringLiteral("Admin"));
    QCOMPARE(table.row(1).name, QString());
    QCOMPARE(table.row(2).name, QStringLiteral("bob"));
    QCOMPARE(cell(view, 1, 2), QStringLiteral("Edit..."));
}

void TestUsersControlForm::editOpensTheProfileEditorAndReloads()
{
    FormFixture x;
    const QString path = x.file("perm." + AdminFixture::Extension);
    AdminFixture::makeDatabase(path, {entry("Admin"), entry("bob")});
    x.f.core.login.PermissionFilePath = path;
    UsersControlForm form(x.f.core, x.services());
    form.show();
    UsersTableView& view = form.tableView();

    // Column 2 acts like a button: clicking it opens the profile editor for the name in that row.
    clickCell(view, 1, 2);
    QCOMPARE(x.editorProfile, QStringLiteral("bob"));
    QCOMPARE(x.editorPath, path);
    // The form is locked while the profile editor is open, so the table cannot be edited before it
    // is reloaded.
    QVERIFY(!form.isEnabled());
    // Nothing was changed yet, so no question about saving may appear.
    QVERIFY(x.f.prompt.shown.isEmpty());

    // Meanwhile the file changes; closing the editor reloads the table.
    AdminFixture::makeDatabase(x.file("other"), {});
    // Writes to the file behind the form's back. Row 2 was a spare row before, so "dora" can only
    // appear there through a reload.
    QVERIFY(PermissionDatabase(path).SaveUsersTable({entry("Admin"), entry("bob"), entry("dora")}).ok);
    x.closeEditor();
    QVERIFY(form.isEnabled());
    QCOMPARE(cell(view, 2, 0), QStringLiteral("dora"));

    // Enter in the password editor leads to "Edit..." too; unsaved changes are offered for saving first.
    clickCell(view, 2, 0);
    // Turns "dora" into "dora2", which leaves the table with an unsaved change.
    QTest::keyClicks(openEditor(view), QStringLiteral("2"));
    // The first Return goes from the name to the password, the second from there to "Edit...". The
    // answer must be scripted before the second, because the question comes up while that key is
    // being handled.
    QTest::keyClick(openEditor(view), Qt::Key_Return);
    x.f.prompt.answers = {PromptAnswer::No};
    QTest::keyClick(openEditor(view), Qt::Key_Return);
    QCOMPARE(x.f.prompt.texts(), QStringList{"Saving Permission file is required. Save now ?"});
    // After No the editor is not opened: the recorded profile is still bob from the first part,
    // and the typed name is kept.
    QCOMPARE(x.editorProfile, QStringLiteral("bob"));
    QVERIFY(form.isEnabled());
    QCOMPARE(cell(view, 2, 0), QStringLiteral("dora2"));
}

void TestUsersControlForm::editOpensTheApplicationsProfileEditor()
{
    FormFixture x;
    const QString path = x.file("perm." + AdminFixture::Extension);
    AdminFixture::makeDatabase(path, {entry("Admin"), entry("bob")});
    x.f.core.login.PermissionFilePath = path;
    UsersWindowServices services = x.services();
    // Only the profile editor is the application's own; the file dialogs stay scripted, so no
    // native dialog can block the test.
    services.openProfileEditor = UsersWindowServices::standard().openProfileEditor;
    UsersControlForm form(x.f.core, services);
    form.show();

    clickCell(form.tableView(), 1, 2);
    UserProfileForm* editor = nullptr;
    // The editor is a window of its own, so it is looked for among the top-level widgets; the
    // visibility check passes over windows already closed.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<UserProfileForm*>(window); found && found->isVisible())
            editor = found;
    }
    QVERIFY(editor);
    QCOMPARE(editor->userProfileName(), QStringLiteral("bob"));
    QVERIFY(editor->isEnabled());
    QVERIFY(!form.isEnabled());
    // QPointer turns null when the object is deleted. The form must be usable right after the
    // click, while the deletion may come later from the event loop, hence QTRY_VERIFY.
    QPointer<UserProfileForm> watched(editor);
    QTest::mouseClick(control<QPushButton>(editor, "Command4"), Qt::LeftButton);
    QVERIFY(form.isEnabled());
    QTRY_VERIFY(!watched);
    QCOMPARE(cell(form.tableView(), 1, 0), QStringLiteral("bob"));
}

void TestUsersControlForm::aThousandProfilesOpenAndSave()
{
    FormFixture x;
    const QString path = x.file("perm." + AdminFixture::Extension);
    // Stored hashes are kept as they are: one hash serves every row.
    const QString stored = PasswordHash::hash(QStringLiteral("pw"));
    QList<UserEntry> many{entry("Admin")};
    // The stored hash goes into the second field of UserEntry, whereas entry() fills the third
    // with a password. Admin and user1 to user999 make 1000 rows, with each number equal to its
    // row.
    for (int i = 1; i < 1000; ++i)
        many.append(UserEntry{QStringLiteral("user%1").arg(i), stored, {}, {}, {}});
    AdminFixture::makeDatabase(path, many);
    x.f.core.login.PermissionFilePath = path;
    UsersControlForm form(x.f.core, x.services());
    form.show();
    // 1000 users and two spare rows.
    QCOMPARE(form.tableView().model()->rowCount(), 1002);
    QCOMPARE(cell(form.tableView(), 999, 0), QStringLiteral("user999"));
    // Row 1000 is the first spare row. Naming it gives 1001 saved profiles; the other spare row
    // has no name and is not written.
    form.administration().table().setName(1000, QStringLiteral("new"));
    QVERIFY(form.administration().save());
    QCOMPARE(AdminFixture::namesOf(path).size(), 1001);
}

// Widgets need a QApplication, which this macro creates before running the tests.
QTEST_MAIN(TestUsersControlForm)
#include "tst_users_control_form.moc"
