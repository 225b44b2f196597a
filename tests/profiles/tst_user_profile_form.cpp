/*
 * Drives the real profile window with simulated mouse and keyboard input and compares the grid,
 * the recorded prompts and the stored rows. ProfileWindow sets up the demo chassis, opens the form
 * for a logged-in user and offers short ways to click and read cells. Tests about files first
 * prepare a StoredProfiles database and pass its path in; the others pass an empty path and get
 * defaults. The form deletes itself when closed, so after a successful save or a cancel only the
 * prompts, the signal count and the database may still be read.
 */
#include "StoredProfiles.h"

#include "engine/ChassisConfigReader.h"
#include "fixtures/ControlLookup.h"
#include "fixtures/CoreFixture.h"
#include "ui/users/ProfileCellDelegate.h"
#include "ui/users/ProfileTableView.h"
#include "ui/users/UserProfileForm.h"
#include "users/profile/ProfileColumns.h"
#include "users/profile/ProfileGridModel.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QtTest/QTest>

using namespace ProfileColumns;

namespace {

// The profile editor on the demo chassis (slots: SPDT, SP4T, MTS, SP6T, SP8T in turn), opened
// by `loggedIn` on profile `profile` of the database at `path`.
struct ProfileWindow {
    // The form works on the core inside fx, so fx has to outlive it. The destructor body deletes
    // the form before the members go.
    CoreFixture fx;
    // Becomes null when the form deletes itself, which is how the tests see that the window has
    // gone.
    QPointer<UserProfileForm> form;
    int closedSignals = 0;

    ProfileWindow(const QString& loggedIn, const QString& profile, const QString& path)
    {
        // Demo mode must be set before the configuration is read, and the model name and login
        // before the form is built from the core.
        fx.core.conn.DemoMode = True;
        if (!ReadChassisConfig(fx.core))
            qFatal("the demo chassis has no configuration");
        fx.core.display.setModelName(QStringLiteral("KVX2-24"));
        fx.core.login.CurrentProfileName = loggedIn;
        form = new UserProfileForm(fx.core, path);
        // Closing then deletes the form, though not at once: the deletion waits for the event
        // loop. Checks for a closed window therefore use QTRY_VERIFY.
        form->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(form, &UserProfileForm::closed, [this] { ++closedSignals; });
        form->setUserProfileName(profile);
        form->show();
        // Keyboard focus goes to the active window only, and key() depends on it.
        form->activateWindow();
    }
    // Deleting is harmless after the window has closed, since the pointer is null by then.
    ~ProfileWindow() { delete form; }

    // The default argument is evaluated where find is called, so control() receives the place in
    // the test and not this line.
    template <typename T = QWidget>
    T* find(const QString& name, const std::source_location& where = std::source_location::current()) const
    {
        return control<T>(form.data(), name, where);
    }
    ProfileTableView* view() const
    {
        auto* grid = qobject_cast<ProfileTableView*>(find<QTableView>(QStringLiteral("Grid1")));
        if (!grid)
            qFatal("the window has no profile table");
        return grid;
    }
    // Goes through the open form, so it must not be used once the window has closed. The same
    // holds for editor(), cell() and clickCell().
    ProfileGridModel& table() const { return view()->table(); }
    // Null while no cell is being edited, which the tests use to tell cells that open an editor
    // from those that only react to a click.
    QLineEdit* editor() const { return view()->cellDelegate().openEditor(); }
    QString cell(int slot, int column) const { return table().cellText(slot, column); }
    void clickCell(int slot, int column) const
    {
        // Scrolls first because the rectangle of a cell out of view lies outside the viewport and
        // the click would miss it. The event goes to the viewport, the widget that receives a
        // table's mouse input.
        const QModelIndex at = table().index(slot - 1, column);
        view()->scrollTo(at);
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, view()->visualRect(at).center());
    }
    void key(int key, Qt::KeyboardModifiers modifiers = {}) const
    {
        // Sends the key to whatever has the focus, be it the cell editor, the table or a button,
        // as a real keyboard would. The window has to be active, or there is no focus widget.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    void clickSave() const { QTest::mouseClick(find<QPushButton>(QStringLiteral("Command3")), Qt::LeftButton); }
};

// Expected after a successful save, and required to be absent when the save fails.
const QString Saved = QStringLiteral("Profile is saved, Please refresh Main Page to see changes");

}

// The "User Profile" window: what it shows, its clicks and keys, opening and saving.
class UserProfileFormTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheProfile_data()
    {
        QTest::addColumn<QString>("loggedIn");
        QTest::addColumn<bool>("rightShown");
        QTest::newRow("Admin") << "Admin" << true;
        QTest::newRow("another profile") << "Bob" << false;
        // The name is compared exactly: "admin" does not get the rights of "Admin".
        QTest::newRow("admin in lower case") << "admin" << false;
    }
    void showsTheProfile()
    {
        QFETCH(QString, loggedIn);
        QFETCH(bool, rightShown);
        ProfileWindow w(loggedIn, QStringLiteral("Bob"), QString());
        QCOMPARE(w.form->windowTitle(), QStringLiteral("User Profile"));
        QCOMPARE(w.find<QLabel>("Label1")->text(), QStringLiteral("Edit User Profile: Bob"));
        QCOMPARE(w.form->userProfileName(), QStringLiteral("Bob"));
        auto* manual = w.find<QCheckBox>("Check1");
        QCOMPARE(manual->text(), QStringLiteral("User profile permitted to send manual commands"));
        QCOMPARE(manual->isVisible(), rightShown);
        auto* additional = w.find<QCheckBox>("Check2");
        QCOMPARE(additional->text(), QStringLiteral("Connect additional KV-610"));
        // Hidden for each of the three users on this model, the administrator included, although
        // its state is still loaded and saved.
        QVERIFY(!additional->isVisible());
        QCOMPARE(w.find<QLabel>("Label4")->text(), QStringLiteral("Switch State / Port Label"));
        QCOMPARE(w.find<QLabel>("Label5")->text(),
                 QStringLiteral("**    State -1 = No change to the current Switch State"));
        QCOMPARE(w.find<QPushButton>("Command3")->text(), QStringLiteral("Save"));
        QCOMPARE(w.find<QPushButton>("Command4")->text(), QStringLiteral("Cancel"));
        // No database: the demo chassis' 24 slots with their defaults.
        QCOMPARE(w.table().rowCount(), 24);
        QCOMPARE(w.view()->horizontalHeader()->font().bold(), true);
        QCOMPARE(w.cell(2, Label), QStringLiteral("Switch 2"));
        QCOMPARE(w.cell(2, StateZero), QStringLiteral("Disconnected"));
        // Slot 3 is the MTS of the demo order, so its first port cell shows a connection pair
        // instead of "Port 1".
        QCOMPARE(w.cell(3, 5), QStringLiteral("1<>3 / 2<>4"));
        // An empty path is a normal start and raises no message, unlike a file that cannot be
        // used.
        QVERIFY(w.fx.prompt.shown.isEmpty());
    }

    // Every control a screen reader reaches speaks, and nothing is clipped or overlapping.
    void controlsSpeakAndFit()
    {
        ProfileWindow w(QStringLiteral("Admin"), QStringLiteral("Bob"), QString());
        // Opens a cell editor first, so that the editor is among the widgets checked for a name.
        w.clickCell(1, Label);
        QVERIFY(w.editor());
        const QList<QWidget*> widgets = w.form->findChildren<QWidget*>();
        for (QWidget* widget : widgets) {
            // Skips widgets the user cannot reach with the focus, such as plain labels and hidden
            // boxes.
            if (!widget->isVisible() || widget->focusPolicy() == Qt::NoFocus)
                continue;
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
            QVERIFY2(face && !face->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(widget->objectName()));
        }
        for (const char* name : {"Label1", "Check1", "Label4", "Label5", "Command3", "Command4"}) {
            QWidget* widget = w.find(QString::fromLatin1(name));
            QVERIFY2(widget->width() >= widget->sizeHint().width(), name);
            // geometry() is relative to the parent widget, so a control listed here has to sit
            // directly on the form for this comparison to mean anything.
            QVERIFY2(w.form->rect().contains(widget->geometry()), name);
        }
        // On a small screen the window stays on it and the table scrolls; where there is room,
        // all columns stand side by side.
        QVERIFY(w.form->screen()->availableGeometry().contains(w.form->frameGeometry()));
        // At its preferred size the form must show all 13 columns and 24 rows without scrolling.
        // The events are processed first so that layout and scroll bars have settled.
        w.form->resize(w.form->sizeHint());
        QApplication::processEvents();
        QVERIFY(!w.view()->horizontalScrollBar()->isVisible());
        QVERIFY(w.view()->viewport()->height() >= 24 * ProfileTableView::RowHeightPx);
    }

    // A click on "Switch Active?" changes it for "Admin" only; clicks on "Initial State **"
    // follow the slot's cycle.
    void clicks_data()
    {
        QTest::addColumn<QString>("loggedIn");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("afterClicks");
        // The active cell starts at "Yes". Without the right it keeps that value on each click,
        // while for "Admin" the first click gives "NO".
        QTest::newRow("other profile: Active") << "Bob" << 1 << int(Active) << QStringList{"Yes", "Yes"};
        QTest::newRow("Admin: Active") << "Admin" << 1 << int(Active) << QStringList{"NO", "Yes", "NO"};
        QTest::newRow("SP4T") << "Bob" << 2 << int(InitialState) << QStringList{"0", "1", "2", "3", "4", "-1"};
        // The demo order repeats every five slots, so slot 6 is an SPDT again and its cycle leaves
        // out 0.
        QTest::newRow("SPDT") << "Bob" << 6 << int(InitialState) << QStringList{"1", "2", "-1"};
        QTest::newRow("a fixed cell") << "Admin" << 2 << int(StateZero) << QStringList{"Disconnected"};
    }
    void clicks()
    {
        QFETCH(QString, loggedIn);
        QFETCH(int, slot);
        QFETCH(int, column);
        QFETCH(QStringList, afterClicks);
        ProfileWindow w(loggedIn, QStringLiteral("Bob"), QString());
        QStringList seen;
        for (int click = 0; click < afterClicks.size(); ++click) {
            w.clickCell(slot, column);
            // Columns that react to a click must not open an editor as well.
            QVERIFY(!w.editor());
            seen.append(w.cell(slot, column));
        }
        QCOMPARE(seen, afterClicks);
    }

    // Each press of a double-click is a click of its own; the double-click adds none.
    void doubleClickIsTwoClicks()
    {
        // Slot 2 is an SP4T starting at -1: the click makes it 0 and the double-click 1. A lost
        // press would leave 0, an extra one would give 2.
        ProfileWindow w(QStringLiteral("Admin"), QStringLiteral("Bob"), QString());
        const QModelIndex at = w.table().index(1, InitialState);
        const QPoint centre = w.view()->visualRect(at).center();
        QTest::mouseClick(w.view()->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(w.view()->viewport(), Qt::LeftButton, {}, centre);
        QCOMPARE(w.cell(2, InitialState), QStringLiteral("1"));
    }

    // Only the label and the module's own ports open the editor; what is typed goes into the cell.
    void editingLabels()
    {
        ProfileWindow w(QStringLiteral("Bob"), QStringLiteral("Bob"), QString());
        w.clickCell(2, 9);  // SP4T: port 5 does not exist
        QVERIFY(!w.editor());
        // Column 8 is port 4, the last one of the SP4T in slot 2.
        w.clickCell(2, 8);
        QVERIFY(w.editor());
        QCOMPARE(w.editor()->objectName(), QStringLiteral("Text3"));
        QCOMPARE(w.editor()->text(), QStringLiteral("Port 4"));
        w.editor()->selectAll();
        QTest::keyClicks(w.editor(), QStringLiteral("Load"));
        // Read while the editor is still open: each keystroke goes straight into the model, so
        // there is no separate step to confirm the text.
        QCOMPARE(w.cell(2, 8), QStringLiteral("Load"));
        // At most 25 characters.
        w.clickCell(2, Label);
        // The same rule as in the model, now seen through typing: 30 characters go in and 25 stay.
        // The text typed before in column 8 must survive the move to another cell.
        w.editor()->selectAll();
        QTest::keyClicks(w.editor(), QString(30, QLatin1Char('y')));
        QCOMPARE(w.cell(2, Label), QString(25, QLatin1Char('y')));
        QCOMPARE(w.cell(2, 8), QStringLiteral("Load"));
    }

    // The editor's keys, and Tab into "Switch Active?" and "Initial State **" acting as a click.
    void keyboard()
    {
        ProfileWindow w(QStringLiteral("Admin"), QStringLiteral("Bob"), QString());
        // Without an active window focusWidget() is null and the first key would have nowhere to
        // go.
        QVERIFY(QTest::qWaitForWindowActive(w.form));
        w.clickCell(1, Label);  // SPDT
        w.key(Qt::Key_Return);
        QCOMPARE(w.view()->currentIndex(), w.table().index(0, 5));
        QVERIFY(w.editor());
        w.key(Qt::Key_Return);
        QCOMPARE(w.view()->currentIndex(), w.table().index(0, 6));
        w.key(Qt::Key_Return);  // past the shaded ports to the next row's label
        QCOMPARE(w.view()->currentIndex(), w.table().index(1, Label));
        QVERIFY(w.editor());
        // Arriving by Tab counts as a click, so the value is already "NO" when the cell is
        // reached. No editor opens, and the table itself keeps the focus to receive the next key.
        w.key(Qt::Key_Tab);
        QCOMPARE(w.view()->currentIndex(), w.table().index(1, Active));
        QCOMPARE(w.cell(2, Active), QStringLiteral("NO"));
        QVERIFY(!w.editor());
        QVERIFY(w.view()->hasFocus());
        w.key(Qt::Key_Tab);
        QCOMPARE(w.cell(2, InitialState), QStringLiteral("0"));
        // Space clicks the current cell once more, taking the SP4T from 0 to 1 without moving.
        w.key(Qt::Key_Space);
        QCOMPARE(w.cell(2, InitialState), QStringLiteral("1"));
        // Going back is a click too, so the active cell turns from "NO" to "Yes" again.
        w.key(Qt::Key_Backtab);
        QCOMPARE(w.cell(2, Active), QStringLiteral("Yes"));
        w.key(Qt::Key_Backtab);
        QCOMPARE(w.view()->currentIndex(), w.table().index(1, Label));
        QVERIFY(w.editor());
        w.key(Qt::Key_Down);
        QCOMPARE(w.view()->currentIndex(), w.table().index(2, Label));
        QVERIFY(w.editor());
        // Right leaves the cell only from the end of the text and Left only from its start, hence
        // End and Home before them. Both jumps skip the fixed columns 2 to 4.
        w.key(Qt::Key_End);
        w.key(Qt::Key_Right);
        QCOMPARE(w.view()->currentIndex(), w.table().index(2, 5));
        w.key(Qt::Key_Home);
        w.key(Qt::Key_Left);
        QCOMPARE(w.view()->currentIndex(), w.table().index(2, Label));
        // Shift+Tab from the label leaves the table for the check box before it.
        w.key(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), w.find("Check1"));
        // Tab comes back into the table and its editor, and goes on to Save from the last cell.
        w.key(Qt::Key_Tab);
        QVERIFY(w.editor());
        // A shaded cell can still become the current one. As it is the last cell of the table, the
        // next Tab has to leave for the Save button.
        w.clickCell(24, 12);
        QVERIFY(!w.editor());  // slot 24 is an SP6T: port 8 is shaded
        QVERIFY(w.view()->hasFocus());
        w.key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.find("Command3"));
    }

    void opening_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("shown");
        // The first message is the engine's own text and the second the window's verdict. A
        // readable database with the wrong tables gives only the second.
        QTest::newRow("not a database") << QByteArray(4096, 'x')
                                        << QStringList{"file is not a database", "File is not valid"};
        QTest::newRow("another layout") << QByteArray() << QStringList{"File is not valid"};
    }
    void opening()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, shown);
        StoredProfiles stored;
        // Empty content stands for the other case: the file stays a valid database, but its Users
        // table is replaced by one without the ConnectAdditionalBox column.
        if (content.isEmpty()) {
            stored.exec(QStringLiteral("DROP TABLE Users"));
            stored.exec(QStringLiteral("CREATE TABLE Users (Nom TEXT, PWD TEXT, Permissions TEXT)"));
        } else {
            // The file object lives in this block only, so its content is written out and the file
            // closed before the window opens it.
            QFile file(stored.file());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(content);
        }
        ProfileWindow w(QStringLiteral("Admin"), QStringLiteral("Bob"), stored.file());
        // The count is compared first, which keeps the indexing below in range. The messages must
        // also come in the listed order.
        QCOMPARE(w.fx.prompt.texts().size(), shown.size());
        for (int k = 0; k < shown.size(); ++k)
            QVERIFY2(w.fx.prompt.texts().at(k).contains(shown.at(k)), qPrintable(w.fx.prompt.texts().at(k)));
        QCOMPARE(w.fx.prompt.shown.last().icon, PromptIcon::Information);
        // After either failure the window stays usable and shows the defaults.
        QCOMPARE(w.cell(1, Label), QStringLiteral("Switch 1"));
        QVERIFY(w.form->isVisible());
    }

    // A profile opened the first time shows the defaults; Save stores one row per slot and box,
    // says so and closes the window.
    void firstTimeProfileSaved()
    {
        StoredProfiles stored;
        // The last two values end up in the check boxes: "NO" leaves Check1 empty and "Yes" ticks
        // Check2.
        stored.addUser(QStringLiteral("Bob"), QStringLiteral("NO"), QStringLiteral("Yes"));
        // The blanks around the path are there on purpose: the window must open the file all the
        // same.
        ProfileWindow w(QStringLiteral("Admin"), QStringLiteral("Bob"), QStringLiteral(" ") + stored.file() + " ");
        QVERIFY(w.fx.prompt.shown.isEmpty());
        QCOMPARE(w.cell(5, Label), QStringLiteral("Switch 5"));
        QCOMPARE(w.cell(5, Active), QStringLiteral("Yes"));
        QCOMPARE(w.cell(5, InitialState), QStringLiteral("-1"));
        QVERIFY(!w.find<QCheckBox>("Check1")->isChecked());
        QVERIFY(w.find<QCheckBox>("Check2")->isChecked());
        auto* manual = w.find<QCheckBox>("Check1");
        // Clicks near the left edge, at half the height, where the box itself is. The middle of a
        // wide check box may lie beyond its text and do nothing.
        QTest::mouseClick(manual, Qt::LeftButton, {}, QPoint(manual->height() / 2, manual->height() / 2));
        QVERIFY(manual->isChecked());
        w.clickSave();
        QCOMPARE(w.fx.prompt.texts(), QStringList{Saved});
        QCOMPARE(w.fx.prompt.shown.at(0).icon, PromptIcon::None);
        // The window is deleted in the event loop, so this waits for it. From here on nothing may
        // go through the form.
        QTRY_VERIFY(!w.form);
        QCOMPARE(w.closedSignals, 1);
        const QList<QStringList> rows = stored.switchRows(QStringLiteral("Bob"));
        // 24 slots in 2 boxes make 48 rows, sorted by box and then slot, so index 24 is the first
        // slot of box 2. The stored slot number starts at 1 again there.
        QCOMPARE(rows.size(), 48);
        QCOMPARE(rows.at(24).mid(0, 5), (QStringList{"2", "1", "Switch 1", "Yes", "-1"}));
        // Permissions has changed with the click. The additional-box value was not touched and
        // must come back as it was loaded.
        QCOMPARE(stored.select(QStringLiteral("SELECT Permissions, ConnectAdditionalBox FROM Users")),
                 (QList<QStringList>{{"Yes", "Yes"}}));
    }

    // A save the database refuses keeps the stored rows, reports the engine's text and leaves
    // the window open with the operator's edits.
    void failedSaveKeepsRowsAndEdits()
    {
        StoredProfiles stored;
        stored.addUser(QStringLiteral("Bob"));
        // A single stored row is enough to tell the old state from a new one: a save that went
        // through would leave 48.
        stored.addSwitchRow("Bob", "1", "1", {"Stored", "Yes", "2"});
        ProfileWindow w(QStringLiteral("Admin"), QStringLiteral("Bob"), stored.file());
        QCOMPARE(w.cell(1, Label), QStringLiteral("Stored"));
        w.clickCell(1, Label);
        w.editor()->selectAll();
        QTest::keyClicks(w.editor(), QStringLiteral("Edited"));
        // Slot 1 is an SPDT stored in state 2, its last, so this click takes it back to -1.
        w.clickCell(1, InitialState);
        // A folder where the engine keeps its journal: no write can start, whoever runs the test.
        const QString journal = stored.file() + QStringLiteral("-journal");
        QVERIFY(QDir().mkdir(journal));
        w.clickSave();
        // Removed before the first check of the result, because a failing check returns at once
        // and would leave the folder behind.
        QVERIFY(QDir().rmdir(journal));
        QCOMPARE(w.fx.prompt.shown.size(), 1);
        // The engine's wording is not fixed here; there only has to be some text, and not the
        // success message.
        QVERIFY(w.fx.prompt.texts().at(0) != Saved);
        QVERIFY(!w.fx.prompt.texts().at(0).isEmpty());
        // The pointer is tested first, so a window that closed by mistake fails the check instead
        // of crashing the test.
        QVERIFY(w.form && w.form->isVisible());
        QCOMPARE(w.closedSignals, 0);
        QCOMPARE(w.cell(1, Label), QStringLiteral("Edited"));
        QCOMPARE(w.cell(1, InitialState), QStringLiteral("-1"));
        // The row must be exactly as stored, its eight unset port columns included, so a save that
        // fails must not have deleted anything.
        QCOMPARE(stored.switchRows(QStringLiteral("Bob")),
                 (QList<QStringList>{{"1", "1", "Stored", "Yes", "2", "<null>", "<null>", "<null>", "<null>", "<null>",
                                      "<null>", "<null>", "<null>"}}));
        // The next try stores the edits.
        w.clickSave();
        // Saves from the same window, which shows that the failed attempt left nothing blocking
        // the next one.
        QCOMPARE(w.fx.prompt.texts().last(), Saved);
        QCOMPARE(stored.switchRows(QStringLiteral("Bob")).at(0).mid(2, 3), (QStringList{"Edited", "Yes", "-1"}));
    }

    void cancelAndCloseSaveNothing_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Cancel") << 0;
        QTest::newRow("close box") << 1;
        QTest::newRow("Escape") << 2;
    }
    void cancelAndCloseSaveNothing()
    {
        QFETCH(int, how);
        StoredProfiles stored;
        stored.addUser(QStringLiteral("Bob"));
        ProfileWindow w(QStringLiteral("Admin"), QStringLiteral("Bob"), stored.file());
        // Makes an unsaved change first, so that there is something to lose. Closing must drop it
        // without asking, as the empty prompt list confirms below.
        w.clickCell(1, Active);
        if (how == 0)
            QTest::mouseClick(w.find<QPushButton>("Command4"), Qt::LeftButton);
        else if (how == 1)
            w.form->close();
        else
            QTest::keyClick(w.find<QPushButton>("Command4"), Qt::Key_Escape);
        // Each of the three ways has to end alike: the form is deleted and closed is sent exactly
        // once.
        QTRY_VERIFY(!w.form);
        QCOMPARE(w.closedSignals, 1);
        QVERIFY(w.fx.prompt.shown.isEmpty());
        // Bob had no rows to begin with, so one row here would mean that closing had saved.
        QVERIFY(stored.switchRows(QStringLiteral("Bob")).isEmpty());
    }
};

// Real widgets need a full QApplication, unlike the tests of the table rules.
QTEST_MAIN(UserProfileFormTest)
#include "tst_user_profile_form.moc"
