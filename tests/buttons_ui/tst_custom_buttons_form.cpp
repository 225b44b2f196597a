/*
 * Drives the button editor with simulated clicks and keys, then checks the widgets, the session's
 * working copy, the core's buttons and the bytes on disk. Before each test a new core loads
 * config/Lab.txt and receives its command lists, and only then is the form opened on it. Edits go
 * to the session first; the core's buttons and the file follow when a save succeeds. File dialogs
 * and message boxes are answered from values the test sets, so an answer must be in place before
 * the click that needs it.
 */
#include "buttons/ButtonFileText.h"
#include "engine/ButtonFileLoading.h"
#include "engine/CommandLists.h"
#include "engine/buttons/ButtonEditorSession.h"
#include "fixtures/ControlLookup.h"
#include "fixtures/CoreFixture.h"
#include "ui/buttons/CustomButtonsForm.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

namespace {

// True when the button's face, away from its caption, is the light cyan of the
// selected button (red C0, green and blue FF) rather than the plain face.
bool paintedSelected(QPushButton* button)
{
    // Samples four pixels in from the left edge at half height, where the short captions used here
    // do not reach.
    const QColor face = button->grab().toImage().pixelColor(4, button->height() / 2);
    // The selected colour passes, as C0 lies below D8 and FF above F0. A grey face cannot pass at
    // any brightness: its red and green are equal, so they cannot be below D8 and above F0 at
    // once.
    return face.red() < 0xD8 && face.green() > 0xF0 && face.blue() > 0xF0;
}

}

// The button editor window: what it shows, what clicks and typing do to the
// working copy, the boxes' refusals, and its buttons through scripted file dialogs.
class CustomButtonsFormTest : public QObject {
    Q_OBJECT

private:
    // Owns the core that the form works on, so it has to outlive the form. Being declared first,
    // it is also destroyed last.
    std::unique_ptr<CoreFixture> fixture;
    std::unique_ptr<CustomButtonsForm> form;
    // Returned by the replaced save and open dialogs. An empty string is what Qt's own file
    // dialogs return when the user cancels.
    QString saveAnswer;
    QString openAnswer;

    AppCore& core() { return fixture->core; }
    // The default argument is evaluated at the call, so the location handed to control is the
    // test's line and not this helper's.
    template <typename T = QWidget>
    T* find(const QString& name, const std::source_location& where = std::source_location::current())
    {
        return control<T>(form.get(), name, where);
    }
    // Slots run from 0 to 47 across both tabs, 0 to 23 on the first and 24 to 47 on the second.
    // The caller's location is passed on explicitly, otherwise it would point here.
    QPushButton* button(int slot, const std::source_location& where = std::source_location::current())
    {
        return find<QPushButton>(QStringLiteral("CustomBtn_%1").arg(slot), where);
    }
    QLineEdit* nameBox() { return find<QLineEdit>(QStringLiteral("TextButtonName")); }
    QLineEdit* commandBox() { return find<QLineEdit>(QStringLiteral("TextCommand")); }
    QLineEdit* tabNameBox() { return find<QLineEdit>(QStringLiteral("TextTabName")); }
    QTabWidget* tabs() { return find<QTabWidget>(QStringLiteral("SSTab1")); }
    // The file label's text without the break opportunities it places after each folder.
    QString shownPath() { return find<QLabel>(QStringLiteral("LabelConfigFile"))->text().remove(QChar(0x200B)); }
    // Empty while no refusal is being shown.
    QString refusal() { return find<QLabel>(QStringLiteral("LabelRefused"))->text(); }
    void click(const QString& name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }
    // Clicks the tab as a user would. The position is needed because mouseClick otherwise aims at
    // the middle of the whole tab bar.
    void showTab(int index)
    {
        QTest::mouseClick(tabs()->tabBar(), Qt::LeftButton, {}, tabs()->tabBar()->tabRect(index).center());
    }
    // A file that cannot be opened reads as empty, which lets a test compare a path before and
    // after even if no file is there.
    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Five lines come before the buttons, so slot 0 is the line at index 5. Splitting at LF leaves
    // the CR of each CR LF line end, which chopped(1) removes; the line asked for must therefore
    // exist.
    static QByteArray fileLine(const QString& path, int slot)
    {
        return readAll(path).split('\n').value(5 + slot).chopped(1);
    }
    // The lambdas capture this and read the answers when a dialog is asked for, so a test may set
    // them after the form has opened.
    void openForm()
    {
        ButtonFileDialogs dialogs;
        dialogs.saveFileName = [this](QWidget*, const QString&) { return saveAnswer; };
        dialogs.openFileName = [this](QWidget*, const QString&) { return openAnswer; };
        form = std::make_unique<CustomButtonsForm>(core(), dialogs);
        form->show();
        // Clicks, keyboard focus and Escape are tested on a real window, so it must be on screen
        // before the test goes on.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

private slots:
    // Qt Test calls this before each test function and each data row, so no edit carries over. The
    // order matters: the form is opened last, on a core that already has its buttons and command
    // lists.
    void init()
    {
        saveAnswer.clear();
        openAnswer.clear();
        fixture = std::make_unique<CoreFixture>();
        // Slot 0 holds Power with one command and slot 1 is blank; most tests click one of these
        // two.
        fixture->writeFile(QStringLiteral("config/Lab.txt"),
                           labFile(QStringLiteral("Lab A"), QStringLiteral("Lab B"),
                                   {QStringLiteral("Power,:SP4T:1:STATE:1"), QStringLiteral(",")}));
        core().ConfigFilePath = core().paths.ConfigFolder + QStringLiteral("/Lab.txt");
        QVERIFY(LoadButtonsConfig(core()));
        // The counter query is there to be left out: opensOnTheCurrentButtons expects it to be
        // absent from the combo box.
        core().manual.lists.setSwitchLists({QStringLiteral(":SP4T:1:STATE:1"), QStringLiteral(":SP4T:1:STATE:2")},
                                           {QStringLiteral(":SP4T:1:STATE?")}, {QStringLiteral(":SP4T:1:SCOUNTER?")});
        core().manual.lists.appendSystemQueries({QStringLiteral(":SN?")});
        // The main window opens the editor only for a profile with the right to manual commands.
        core().login.ManualCommandsAllowed = True;
        openForm();
    }
    // Runs after a failed test too. The form goes first because it still uses the core inside the
    // fixture.
    void cleanup()
    {
        form.reset();
        fixture.reset();
    }

    // Nothing is selected when the window opens, though the tab name box is already filled for the
    // first tab.
    void opensOnTheCurrentButtons()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("Custom Buttons Configuration"));
        QCOMPARE(find<QLabel>(QStringLiteral("LabelTitle"))->text(), QStringLiteral(" Modify Buttons"));
        QCOMPARE(shownPath(), core().ConfigFilePath);
        QCOMPARE(tabs()->tabText(0), QStringLiteral("Lab A"));
        QCOMPARE(tabs()->tabText(1), QStringLiteral("Lab B"));
        QCOMPARE(tabNameBox()->text(), QStringLiteral("Lab A"));
        QCOMPARE(button(0)->text(), QStringLiteral("Power"));
        // EMPTY is only what the face shows for a blank name; it is not stored as the name.
        QCOMPARE(button(47)->text(), QStringLiteral("EMPTY"));
        QCOMPARE(button(0)->font().family(), QStringLiteral("Arial"));
        QVERIFY(button(0)->font().bold());
        // Slot 47 lies on the hidden second tab, but grab renders a widget even when it is not
        // visible.
        for (int slot : {0, 1, 47})
            QVERIFY(!paintedSelected(button(slot)));

        // The order of entries is part of the check, and addToCommandAppendsEachEntry picks from
        // this list by index.
        auto* all = find<QComboBox>(QStringLiteral("ComboAllCommands"));
        QStringList entries;
        for (int i = 0; i < all->count(); ++i)
            entries << all->itemText(i);
        // Switch commands, state queries, system queries (no counter queries), then ":ClearALL".
        QCOMPARE(entries, (QStringList{":SP4T:1:STATE:1", ":SP4T:1:STATE:2", ":SP4T:1:STATE?", ":SN?", ":ClearALL"}));

        // Four a row, six rows, the tab's last button inside its page.
        QCOMPARE(button(1)->y(), button(0)->y());
        // Neighbours may touch or leave a gap but must not overlap.
        QVERIFY(button(1)->x() >= button(0)->x() + button(0)->width());
        QCOMPARE(button(4)->x(), button(0)->x());
        QVERIFY(button(4)->y() >= button(0)->y() + button(0)->height());
        // A widget's geometry is given in its parent's coordinates, so it is compared with the
        // parent's own rectangle.
        QVERIFY(button(23)->parentWidget()->rect().contains(button(23)->geometry()));
    }

    void clickMarksOneButtonAndFillsTheBoxes()
    {
        QTest::keyClicks(nameBox(), QStringLiteral("Early"));  // before any click: no button takes it
        QCOMPARE(button(0)->text(), QStringLiteral("Power"));
        QVERIFY(!form->session().needToSave());

        // A blank button must give a blank name box, not the word EMPTY from its face.
        QTest::mouseClick(button(1), Qt::LeftButton);  // "EMPTY"
        QCOMPARE(nameBox()->text(), QString());
        QCOMPARE(commandBox()->text(), QString());
        // The name box takes the focus after a click, so typing can begin at once.
        QCOMPARE(QApplication::focusWidget(), nameBox());
        QVERIFY(paintedSelected(button(1)));
        QVERIFY(!paintedSelected(button(0)));

        QTest::mouseClick(button(0), Qt::LeftButton);
        QCOMPARE(nameBox()->text(), QStringLiteral("Power"));
        QCOMPARE(commandBox()->text(), QStringLiteral(":SP4T:1:STATE:1"));
        QVERIFY(paintedSelected(button(0)));
        QVERIFY(!paintedSelected(button(1)));
        // Selecting a button rewrites both boxes, and that must not count as an edit by the user.
        QVERIFY(!form->session().needToSave());

        // The text lands after "Power", which shows that filling the box leaves the cursor at its
        // end.
        QTest::keyClicks(nameBox(), QStringLiteral(" on"));
        QCOMPARE(button(0)->text(), QStringLiteral("Power on"));
        QVERIFY(form->session().needToSave());
    }

    // One name box serves both tabs, so typing has to rename just the tab in front, and switching
    // has to refill the box.
    void tabNameFollowsTheTabs()
    {
        showTab(1);
        QCOMPARE(tabNameBox()->text(), QStringLiteral("Lab B"));
        QVERIFY(button(24)->isVisible());
        tabNameBox()->selectAll();
        QTest::keyClicks(tabNameBox(), QStringLiteral("Bench"));
        QCOMPARE(tabs()->tabText(1), QStringLiteral("Bench"));
        QCOMPARE(tabs()->tabText(0), QStringLiteral("Lab A"));
        showTab(0);
        QCOMPARE(tabNameBox()->text(), QStringLiteral("Lab A"));
    }

    // Qt takes a single & in a button or tab caption as the mark of a shortcut key and draws && as
    // one &. The doubling belongs to the caption alone: the boxes and the session keep the single
    // &.
    void ampersandsShowAsTyped()
    {
        QTest::mouseClick(button(1), Qt::LeftButton);
        QTest::keyClicks(nameBox(), QStringLiteral("R&D"));
        QCOMPARE(button(1)->text(), QStringLiteral("R&&D"));  // shown as typed, not as a shortcut key
        // Selecting another button and coming back refills the name box, which would bring out a
        // doubled & if one had been stored.
        QTest::mouseClick(button(0), Qt::LeftButton);
        QTest::mouseClick(button(1), Qt::LeftButton);
        QCOMPARE(nameBox()->text(), QStringLiteral("R&D"));

        tabNameBox()->selectAll();
        QTest::keyClicks(tabNameBox(), QStringLiteral("A&B"));
        QCOMPARE(tabs()->tabText(0), QStringLiteral("A&&B"));
        showTab(1);
        showTab(0);
        QCOMPARE(tabNameBox()->text(), QStringLiteral("A&B"));
        QCOMPARE(form->session().tabNames()[0], QStringLiteral("A&B"));
    }

    // The button stays selected after the clear, so the command typed next goes to slot 0. With a
    // blank name its line must still begin with the comma, since the reader stops at a line of
    // text without one.
    void clearedButtonSavesAsLeadingComma()
    {
        QTest::mouseClick(button(0), Qt::LeftButton);
        click(QStringLiteral("CommandClear"));
        QCOMPARE(button(0)->text(), QStringLiteral("EMPTY"));
        QCOMPARE(nameBox()->text(), QString());
        QCOMPARE(commandBox()->text(), QString());
        QTest::keyClicks(commandBox(), QStringLiteral(":SN?"));
        click(QStringLiteral("CommandSave"));
        QCOMPARE(fileLine(core().ConfigFilePath, 0), QByteArray(",:SN?"));
        QCOMPARE(fixture->prompt.texts(), QStringList{QStringLiteral("File Succesfully Saved")});
        // A save also hands the working copy to the core, so the blank name arrives there as well.
        QCOMPARE(core().manual.buttons.CustomButtons[0].Name, QString());
    }

    // Each click appends the chosen entry and a semicolon. Slot 1 starts blank: index 1 gives
    // ":SP4T:1:STATE:2;" and index 3 then adds ":SN?;".
    void addToCommandAppendsEachEntry()
    {
        QTest::mouseClick(button(1), Qt::LeftButton);
        auto* all = find<QComboBox>(QStringLiteral("ComboAllCommands"));
        all->setCurrentIndex(1);
        click(QStringLiteral("CommandAdd"));
        all->setCurrentIndex(3);
        click(QStringLiteral("CommandAdd"));
        QCOMPARE(commandBox()->text(), QStringLiteral(":SP4T:1:STATE:2;:SN?;"));
        QCOMPARE(form->session().buttons()[1].Command, QStringLiteral(":SP4T:1:STATE:2;:SN?;"));
        QVERIFY(form->session().needToSave());
    }

    // The reader ends a command at the second comma of a line, so ":A,B" would come back as ":A".
    // The entry is refused whole, and the old command stays without an added semicolon.
    void addToCommandRefusesAnEntryTheFileCannotHold()
    {
        core().manual.lists.appendSystemQueries({QStringLiteral(":A,B")});  // from the additional commands file
        // The form is built anew so that its combo box includes the added query. Without this
        // reset the old form would still exist while openForm builds the next one.
        form.reset();
        openForm();
        QTest::mouseClick(button(0), Qt::LeftButton);
        auto* all = find<QComboBox>(QStringLiteral("ComboAllCommands"));
        all->setCurrentIndex(all->findText(QStringLiteral(":A,B")));
        click(QStringLiteral("CommandAdd"));
        QCOMPARE(commandBox()->text(), QStringLiteral(":SP4T:1:STATE:1"));
        QCOMPARE(form->session().buttons()[0].Command, QStringLiteral(":SP4T:1:STATE:1"));
        QVERIFY(refusal().contains(QStringLiteral("comma")));
    }

    // These texts would not survive a save and a load: a comma splits the line, a line break
    // starts a new one, and the file holds only Latin-1 characters.
    void boxesRefuseWhatTheFileCannotHold_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("why");  // a word of the note
        QTest::newRow("comma typed in a name") << "TextButtonName"
                                               << "," << false << "comma";
        QTest::newRow("comma pasted in a name") << "TextButtonName"
                                                << "A,B" << true << "comma";
        QTest::newRow("comma typed in a command") << "TextCommand"
                                                  << "," << false << "comma";
        QTest::newRow("line break pasted in a command") << "TextCommand"
                                                        << ":SN?\n:MN?" << true << "line break";
        QTest::newRow("outside Latin-1 typed in a name") << "TextButtonName" << QStringLiteral("Ω") << false << "Ω";
        QTest::newRow("outside Latin-1 pasted in a tab name")
            << "TextTabName" << QStringLiteral("Lab Ω") << true << "Ω";
        // Written as a tab name, this line would be read as the buttons header on the next load
        // and end the tab names there.
        QTest::newRow("buttons header pasted in a tab name") << "TextTabName"
                                                             << "@[Button name]" << true << "@[Button name]";
    }
    void boxesRefuseWhatTheFileCannotHold()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(bool, paste);
        QFETCH(QString, why);

        // Selects slot 0, since the name and command boxes change nothing until a button has been
        // clicked.
        QTest::mouseClick(button(0), Qt::LeftButton);
        auto* edit = find<QLineEdit>(box);
        edit->setFocus();
        // Moves the cursor to the end with nothing selected, so an accepted text would be added
        // and not replace what is there.
        edit->end(false);
        const QString before = edit->text();
        // Held as copies, so they still show the earlier state if the session changes.
        const auto saved = form->session().buttons()[0];
        const auto savedTabs = form->session().tabNames();
        if (paste) {
            QApplication::clipboard()->setText(text);
            QTest::keySequence(edit, QKeySequence::Paste);
        } else {
            // Key by key, as a keyboard with these characters types them.
            for (const QChar c : text)
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        // A paste is refused as a whole: "A,B" must not leave "AB" behind.
        QCOMPARE(edit->text(), before);
        QVERIFY2(refusal().contains(why), qPrintable(refusal()));
        QCOMPARE(form->session().buttons()[0].Name, saved.Name);
        QCOMPARE(form->session().buttons()[0].Command, saved.Command);
        QCOMPARE(form->session().tabNames(), savedTabs);
        // Guards against a refusal that restores the text but still marks the session as changed.
        QVERIFY(!form->session().needToSave());

        // The next accepted edit takes the note away.
        QTest::keyClicks(edit, QStringLiteral("x"));
        QCOMPARE(refusal(), QString());
    }

    // Loading another file also moves the target of Save. The file lies outside the config folder,
    // so the path must be taken as the dialog gave it.
    void loadConfigShowsTheOtherFileAndSavesThere()
    {
        fixture->writeFile(QStringLiteral("other/Bench.txt"),
                           labFile(QStringLiteral("Bench 1"), QStringLiteral("Bench 2"), {",", "Reset,:ClearALL"}));
        openAnswer = fixture->appFolder() + QStringLiteral("/other/Bench.txt");
        QTest::mouseClick(button(0), Qt::LeftButton);
        click(QStringLiteral("CommandLoad"));
        QCOMPARE(shownPath(), openAnswer);
        QCOMPARE(tabs()->tabText(0), QStringLiteral("Bench 1"));
        QCOMPARE(tabNameBox()->text(), QStringLiteral("Bench 1"));
        QCOMPARE(button(0)->text(), QStringLiteral("EMPTY"));
        QCOMPARE(button(1)->text(), QStringLiteral("Reset"));
        // The selection belonged to the former file and is dropped, with the name box emptied, so
        // later typing cannot reach a button of the new file by accident.
        QVERIFY(!paintedSelected(button(0)));
        QCOMPARE(nameBox()->text(), QString());

        QTest::mouseClick(button(1), Qt::LeftButton);
        QTest::keyClicks(nameBox(), QStringLiteral(" all"));
        click(QStringLiteral("CommandSave"));
        QCOMPARE(fileLine(openAnswer, 1), QByteArray("Reset all,:ClearALL"));
        // The file that was open before has to keep its first button line after the save.
        QCOMPARE(fileLine(fixture->appFolder() + QStringLiteral("/config/Lab.txt"), 0),
                 QByteArray("Power,:SP4T:1:STATE:1"));
    }

    void emptyDialogAnswersAreInvalidFilenames_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Save As...") << "CommandSaveAs";
        QTest::newRow("Load Config") << "CommandLoad";
    }
    // Relies on init having cleared both answers. The current path must stay the same in the core
    // and on the label.
    void emptyDialogAnswersAreInvalidFilenames()
    {
        QFETCH(QString, command);
        const QString path = core().ConfigFilePath;
        click(command);
        QCOMPARE(fixture->prompt.texts(), QStringList{QStringLiteral("Invalid Filename")});
        QCOMPARE(core().ConfigFilePath, path);
        QCOMPARE(shownPath(), path);
    }

    // After Save As the new file is the current one, and it is written in full even though nothing
    // was edited.
    void saveAsShowsTheNewFile()
    {
        saveAnswer = fixture->appFolder() + QStringLiteral("/config/Copy.txt");
        click(QStringLiteral("CommandSaveAs"));
        QCOMPARE(shownPath(), saveAnswer);
        QCOMPARE(fileLine(saveAnswer, 0), QByteArray("Power,:SP4T:1:STATE:1"));
    }

    void backToMainControl_data()
    {
        QTest::addColumn<QString>("target");  // the current file, beneath the application folder
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("No: closes, nothing saved") << "config/Lab.txt" << PromptAnswer::No << true;
        QTest::newRow("Yes: saved, closes") << "config/Lab.txt" << PromptAnswer::Yes << true;
        // Nothing creates the folder "gone", so the file cannot be written there.
        QTest::newRow("Yes, save fails: stays open") << "gone/Lab.txt" << PromptAnswer::Yes << false;
    }
    void backToMainControl()
    {
        QFETCH(QString, target);
        QFETCH(PromptAnswer, answer);
        QFETCH(bool, closes);
        // The path changes after the form has opened, so this also relies on the save using the
        // core's path of that moment.
        core().ConfigFilePath = fixture->appFolder() + QLatin1Char('/') + target;
        // Empty for the path under "gone", and it must read as empty again after the failed save.
        const QByteArray file = readAll(core().ConfigFilePath);
        QSignalSpy closed(form.get(), &CustomButtonsForm::closed);
        QTest::mouseClick(button(0), Qt::LeftButton);
        QTest::keyClicks(nameBox(), QStringLiteral("!"));

        fixture->prompt.answers = {answer};
        click(QStringLiteral("CommandBack"));
        // Only the first box is compared, because saving can show a message of its own after the
        // question.
        QCOMPARE(fixture->prompt.shown.first().text, QStringLiteral("Save Changes?"));
        QCOMPARE(closed.size(), closes ? 1 : 0);
        QCOMPARE(form->isVisible(), !closes);
        const bool saved = closes && answer == PromptAnswer::Yes;
        // The core's set changes only together with a successful save; on No, or when the save
        // fails, it keeps "Power".
        QCOMPARE(core().manual.buttons.CustomButtons[0].Name,
                 saved ? QStringLiteral("Power!") : QStringLiteral("Power"));
        if (!saved)
            QCOMPARE(readAll(core().ConfigFilePath), file);
        // After a failed save the window still shows the edit, so the user can try again without
        // typing it anew.
        if (!closes)
            QCOMPARE(button(0)->text(), QStringLiteral("Power!"));
    }

    // The key is sent to the name box, so it must work while a box inside the form has the focus.
    void escapeAsksAsBackToMainControlDoes()
    {
        QSignalSpy closed(form.get(), &CustomButtonsForm::closed);
        QTest::mouseClick(button(0), Qt::LeftButton);
        QTest::keyClicks(nameBox(), QStringLiteral("!"));
        fixture->prompt.answers = {PromptAnswer::No};
        QTest::keyClick(nameBox(), Qt::Key_Escape);
        QCOMPARE(fixture->prompt.texts(), QStringList{QStringLiteral("Save Changes?")});
        QCOMPARE(closed.size(), 1);
    }

    // Calling close stands for the window's frame button. Unlike Back and Escape it drops the edit
    // without a question, yet closed must still be emitted once.
    void closingByTheFrameNeitherAsksNorSaves()
    {
        const QByteArray file = readAll(core().ConfigFilePath);
        QSignalSpy closed(form.get(), &CustomButtonsForm::closed);
        QTest::mouseClick(button(0), Qt::LeftButton);
        QTest::keyClicks(nameBox(), QStringLiteral("!"));
        form->close();
        QCOMPARE(closed.size(), 1);
        QVERIFY(fixture->prompt.shown.isEmpty());
        QCOMPARE(readAll(core().ConfigFilePath), file);
        QCOMPARE(core().manual.buttons.CustomButtons[0].Name, QStringLiteral("Power"));
    }
};

// Creates a QApplication, which widgets and the clipboard need, in contrast to the guiless main
// that suffices for tests without windows.
QTEST_MAIN(CustomButtonsFormTest)
#include "tst_custom_buttons_form.moc"
