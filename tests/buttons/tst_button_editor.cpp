/*
 * Drives a button editor session against real files in a fixture's folders and checks four places
 * after each step: the session's working copy, the button file, the remembered-file record and the
 * shared lists in the core. Edits stay in the working copy until a save carries them to the file
 * and the shared lists, while a load replaces the working copy. Tests of refused or failing
 * actions take a snapshot first and compare it afterwards, then check that the edit is still there
 * to be saved. Prompts are answered from a script, so the wording and number of messages can be
 * checked too.
 */
#include "ButtonFileText.h"
#include "engine/ButtonFileLoading.h"
#include "engine/buttons/ButtonEditorSession.h"
#include "engine/buttons/ButtonTextRules.h"
#include "fixtures/CoreFixture.h"
#include "model/ButtonConfigFile.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

// Lets the data table of textsTheFileCannotHold carry the field as a column type that QFETCH reads
// back.
Q_DECLARE_METATYPE(ButtonTextField)

// The button editor's working copy: which edits reach it, and what saving,
// saving under a new name, loading and going back do with the files, the
// remembered file and the shared lists, failures included.
class ButtonEditorTest : public QObject {
    Q_OBJECT

private:
    // Built anew for each test function and each data row, so files, prompts and core state of one
    // case never reach the next.
    std::unique_ptr<CoreFixture> fixture;

    AppCore& core() { return fixture->core; }
    QString configPath(const QString& name) const { return fixture->core.paths.ConfigFolder + QLatin1Char('/') + name; }
    static QByteArray readAll(const QString& path)
    {
        // A file that cannot be opened reads as empty, the same as an empty one. Tests that must
        // prove a file is absent therefore ask QFile::exists.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The button line of `slot` in the file at `path` (line 6 holds slot 0).
    static QByteArray fileLine(const QString& path, int slot)
    {
        // Five header lines come first, so slot 2 is at index 7. Splitting at the line feed leaves
        // the carriage return at the end of each line, and chopped(1) takes it off: "Query,:SN?\r"
        // becomes "Query,:SN?".
        return readAll(path).split('\n').value(5 + slot).chopped(1);
    }
    QByteArray rememberedFile() const { return readAll(fixture->core.paths.LastConfigFile); }

    // Copies by value of everything a refused or failed action has to leave alone. The session's
    // own working copy is not part of it, so tests check that separately.
    struct Untouched {
        QString path;
        QByteArray file;
        QByteArray remembered;
        std::array<classButtons, CustomButtonSet::SlotCount> shared;
        std::array<QString, CustomButtonSet::TabCount> sharedTabs;
    };
    Untouched snapshot()
    {
        // The values are matched to the members by position, so their order has to follow the
        // declaration of Untouched.
        return {core().ConfigFilePath, readAll(core().ConfigFilePath), rememberedFile(),
                core().manual.buttons.CustomButtons, core().manual.buttons.CustomTabNames};
    }
    void verifyUntouched(const Untouched& before)
    {
        // The path is compared first, because the file contents below are read from the path in
        // the snapshot. A failing QCOMPARE leaves only this helper: the test is marked as failed,
        // but the calling function runs on.
        QCOMPARE(core().ConfigFilePath, before.path);
        QCOMPARE(readAll(before.path), before.file);
        QCOMPARE(rememberedFile(), before.remembered);
        for (size_t i = 0; i < before.shared.size(); ++i) {
            QCOMPARE(core().manual.buttons.CustomButtons[i].Name, before.shared[i].Name);
            QCOMPARE(core().manual.buttons.CustomButtons[i].Command, before.shared[i].Command);
        }
        QCOMPARE(core().manual.buttons.CustomTabNames, before.sharedTabs);
    }

private slots:
    // Qt Test calls this before every test function and every data row. All tests start from the
    // same Lab.txt: slot 0 is "Power", slot 1 is empty, slot 2 is "Query" and the remaining slots
    // are empty.
    void init()
    {
        fixture = std::make_unique<CoreFixture>();
        fixture->writeFile(
            QStringLiteral("config/Lab.txt"),
            labFile(QStringLiteral("Lab A"), QStringLiteral("Lab B"),
                    {QStringLiteral("Power,:SP4T:1:STATE:1"), QStringLiteral(","), QStringLiteral("Query,:SN?")}));
        // The record starts with a bare file name. Saving under a new name and loading write a
        // full path instead, so a changed record is easy to tell from this one.
        fixture->writeFile(QStringLiteral("settings/LastConfigLoaded.txt"), "Lab.txt\r\n");
        // The path has to be set before the load, which is given nothing but the core. A session
        // then opens on the shared lists filled here.
        core().ConfigFilePath = configPath(QStringLiteral("Lab.txt"));
        QVERIFY(LoadButtonsConfig(core()));
        // The editor opens for a profile with the right to manual commands.
        core().login.ManualCommandsAllowed = True;
    }
    void cleanup() { fixture.reset(); }

    // Without the right to manual commands nothing reaches the files or the shared lists.
    void withoutTheRightNothingIsSavedOrLoaded_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("Save") << "save";
        QTest::newRow("Save As...") << "saveAs";
        QTest::newRow("Load Config") << "load";
        QTest::newRow("Back to Main Control, Yes") << "back";
    }
    void withoutTheRightNothingIsSavedOrLoaded()
    {
        QFETCH(QString, action);
        fixture->writeFile(QStringLiteral("config/Other.txt"),
                           labFile(QStringLiteral("O1"), QStringLiteral("O2"), {QStringLiteral("Other,:SN?")}));
        ButtonEditorSession session(core());
        session.selectButton(0);
        // The edit is made while the right is still there, so that each action below has something
        // unsaved to lose or to write.
        QVERIFY(session.setButtonName(QStringLiteral("Edited")));
        core().login.ManualCommandsAllowed = False;
        core().login.CurrentProfileName = QStringLiteral("operator");
        const Untouched before = snapshot();
        // Going back asks whether to save. Yes makes that row attempt a save, which is the step
        // that has to be refused.
        fixture->prompt.answers = {PromptAnswer::Yes};

        // Starts as true so that the false checked below can only come from the session's answer.
        bool done = true;
        if (action == QLatin1String("save"))
            done = session.save();
        else if (action == QLatin1String("saveAs"))
            done = session.saveAs(configPath(QStringLiteral("New.txt")));
        else if (action == QLatin1String("load"))
            done = session.load(configPath(QStringLiteral("Other.txt")));
        else
            done = session.mayGoBack();
        QVERIFY(!done);
        // The last text is compared because going back may show its question before the refusal.
        QCOMPARE(fixture->prompt.texts().last(),
                 QStringLiteral("Changing, loading or saving the custom buttons needs the right to manual commands, "
                                "which the profile \"operator\" does not have."));
        verifyUntouched(before);
        QVERIFY(!QFile::exists(configPath(QStringLiteral("New.txt"))));
        // The refused load must not have replaced the working copy either: the edit is still
        // shown.
        QCOMPARE(session.caption(0), QStringLiteral("Edited"));
    }

    void opensOnTheSharedListsWithNothingMarked()
    {
        ButtonEditorSession session(core());
        QCOMPARE(session.tabNames()[1], QStringLiteral("Lab B"));
        QCOMPARE(session.caption(0), QStringLiteral("Power"));
        QCOMPARE(session.caption(1), QStringLiteral("EMPTY"));
        // Index 0 is reported although no button was clicked. Only buttonMarked tells "slot 0 is
        // selected" from "nothing is selected yet".
        QCOMPARE(session.SelectedIndex(), 0);
        QVERIFY(!session.buttonMarked());
        QVERIFY(!session.needToSave());
        QCOMPARE(session.allCommands().last(), QStringLiteral(":ClearALL"));
    }

    void typingBeforeAnyClickChangesNoButton()
    {
        ButtonEditorSession session(core());
        // True means that the text is acceptable, not that a button received it. Without a marked
        // button the setters return true and change nothing, and needToSave stays false.
        QVERIFY(session.setButtonName(QStringLiteral("Typed")));
        QVERIFY(session.setButtonCommand(QStringLiteral(":SN?")));
        QCOMPARE(session.buttons()[0].Name, QStringLiteral("Power"));
        QCOMPARE(session.buttons()[0].Command, QStringLiteral(":SP4T:1:STATE:1"));
        QVERIFY(!session.needToSave());

        // Once clicked, the same typing goes to the button.
        session.selectButton(0);
        QVERIFY(session.setButtonName(QStringLiteral("Typed")));
        QCOMPARE(session.caption(0), QStringLiteral("Typed"));
        QVERIFY(session.needToSave());
    }

    void clickFillsTheBoxesAndKeepsNeedToSave()
    {
        ButtonEditorSession session(core());
        session.selectButton(1);  // "EMPTY"
        QVERIFY(session.buttonMarked());
        // "EMPTY" is only the caption of a button without a name. The box shows the stored name,
        // which is empty, so the placeholder cannot be edited or saved as if it were a name.
        QCOMPARE(session.nameBoxText(), QString());
        QCOMPARE(session.commandBoxText(), QString());
        QVERIFY(!session.needToSave());

        session.selectButton(2);
        QCOMPARE(session.nameBoxText(), QStringLiteral("Query"));
        QCOMPARE(session.commandBoxText(), QStringLiteral(":SN?"));
        QVERIFY(!session.needToSave());

        QVERIFY(session.setTabName(QStringLiteral("Renamed")));  // no click needed for a tab name
        QVERIFY(session.needToSave());
        // Selecting another button neither sets nor clears needToSave: the tab name changed above
        // is still unsaved.
        session.selectButton(0);
        QVERIFY(session.needToSave());
    }

    void clearedNameSavesAsLeadingComma()
    {
        ButtonEditorSession session(core());
        // The current tab decides which tab name is edited, here the second. It does not shift the
        // button index: selectButton(0) below still edits slot 0 of the file.
        session.setCurrentTab(1);
        QVERIFY(session.setTabName(QStringLiteral("Second")));
        session.selectButton(0);
        QVERIFY(session.setButtonName(QString()));
        QCOMPARE(session.caption(0), QStringLiteral("EMPTY"));
        QVERIFY(session.needToSave());

        // The spy is attached after the edits, so its count covers the save alone, which has to
        // announce the shared lists exactly once.
        QSignalSpy changed(&core().manual.buttons, &CustomButtonSet::changed);
        const QByteArray remembered = rememberedFile();
        QVERIFY(session.save());
        // The empty name keeps its comma, so the command still stands in the second field, and the
        // caption "EMPTY" does not reach the file.
        QCOMPARE(fileLine(core().ConfigFilePath, 0), QByteArray(",:SP4T:1:STATE:1"));
        // Index 3 is the second tab name, after the version line, the tabs header and the first
        // tab name. This line is read without fileLine, so its carriage return is still there.
        QCOMPARE(readAll(core().ConfigFilePath).split('\n').value(3), QByteArray("Second\r"));
        QCOMPARE(core().manual.buttons.CustomButtons[0].Name, QString());
        QCOMPARE(core().manual.buttons.CustomTabNames[1], QStringLiteral("Second"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(fixture->prompt.texts(), QStringList{QStringLiteral("File Succesfully Saved")});
        QCOMPARE(fixture->prompt.shown.last().icon, PromptIcon::Information);
        QVERIFY(!session.needToSave());
        QCOMPARE(rememberedFile(), remembered);  // a plain save remembers nothing new
    }

    void backToMainControl_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<QList<PromptAnswer>>("answers");
        QTest::addColumn<bool>("saved");
        QTest::newRow("nothing changed: no question") << false << QList<PromptAnswer>{} << false;
        QTest::newRow("changed, answered No") << true << QList<PromptAnswer>{PromptAnswer::No} << false;
        // Two answers are needed, as two prompts appear: Yes to the question and Ok to the message
        // that the file was saved.
        QTest::newRow("changed, answered Yes")
            << true << QList<PromptAnswer>{PromptAnswer::Yes, PromptAnswer::Ok} << true;
    }
    void backToMainControl()
    {
        QFETCH(bool, edited);
        QFETCH(QList<PromptAnswer>, answers);
        QFETCH(bool, saved);

        ButtonEditorSession session(core());
        session.selectButton(2);
        if (edited)
            QVERIFY(session.setButtonCommand(QStringLiteral(":MN?")));
        // Taken after the edit: the edit lives only in the session, so the file and the shared
        // lists still hold ":SN?" for slot 2.
        const Untouched before = snapshot();
        fixture->prompt.answers = answers;
        // Leaving is allowed in all three rows. What differs is whether a question appears and
        // whether the edit is written.
        QVERIFY(session.mayGoBack());
        if (!edited) {
            QVERIFY(fixture->prompt.shown.isEmpty());
            // Without an edit no prompt was shown, so there is no first one to look at below.
            return;
        }
        QCOMPARE(fixture->prompt.shown.first().text, QStringLiteral("Save Changes?"));
        QCOMPARE(fixture->prompt.shown.first().buttons, PromptButtons::YesNo);
        if (saved) {
            QCOMPARE(fileLine(core().ConfigFilePath, 2), QByteArray("Query,:MN?"));
            QCOMPARE(core().manual.buttons.CustomButtons[2].Command, QStringLiteral(":MN?"));
        } else {
            verifyUntouched(before);
        }
    }

    void saveChangesQuestionHasItsTitle()
    {
        // A prompt of its own: the shared scripted one does not keep titles.
        struct TitleRecorder final : OperatorPrompt {
            QStringList titles;
            PromptAnswer ask(const QString&, PromptIcon, PromptButtons, const QString& title) override
            {
                titles << title;
                // With No the session may close without writing, so the Lab.txt shared with the
                // fixture's core stays as it is.
                return PromptAnswer::No;
            }
        } prompt;
        RecordingExit exit;
        // Declared after the prompt it uses, and so destroyed before it.
        AppCore titled(prompt, exit);
        titled.paths = core().paths;
        titled.ConfigFilePath = core().ConfigFilePath;
        titled.manual.buttons.CustomButtons = core().manual.buttons.CustomButtons;

        ButtonEditorSession session(titled);
        session.selectButton(0);
        QVERIFY(session.setButtonName(QStringLiteral("Changed")));
        QVERIFY(session.mayGoBack());
        // Comparing the whole list also proves that exactly one question was asked.
        QCOMPARE(prompt.titles, QStringList{QStringLiteral("Save Changes")});
    }

    void loadShowsTheOtherFileAndSavesThere()
    {
        fixture->writeFile(
            QStringLiteral("other/Bench.txt"),
            labFile(QStringLiteral("Bench 1"), QStringLiteral("Bench 2"), {QStringLiteral("Reset,:ClearALL")}));
        const QString bench = fixture->appFolder() + QStringLiteral("/other/Bench.txt");
        // Read before the load, so that the later save can be shown to leave the previous file
        // alone byte for byte.
        const QByteArray labBefore = readAll(configPath(QStringLiteral("Lab.txt")));
        ButtonEditorSession session(core());
        session.selectButton(2);
        QVERIFY(session.setButtonName(QStringLiteral("Unsaved")));
        QSignalSpy reloaded(&session, &ButtonEditorSession::reloaded);

        QVERIFY(session.load(bench));
        QCOMPARE(reloaded.size(), 1);
        QCOMPARE(core().ConfigFilePath, bench);
        // A file outside the config folder is remembered by its full path, ended by CR LF.
        QCOMPARE(rememberedFile(), bench.toUtf8() + "\r\n");
        QCOMPARE(session.tabNames()[0], QStringLiteral("Bench 1"));
        QCOMPARE(session.caption(0), QStringLiteral("Reset"));
        QCOMPARE(session.caption(2), QStringLiteral("EMPTY"));  // the unsaved name went with the old file
        QVERIFY(!session.needToSave());
        QVERIFY(!session.buttonMarked());

        session.selectButton(1);
        QVERIFY(session.setButtonName(QStringLiteral("Later")));
        QVERIFY(session.setButtonCommand(QStringLiteral(":SN?")));
        QVERIFY(session.save());
        QCOMPARE(fileLine(bench, 0), QByteArray("Reset,:ClearALL"));
        // The save goes to the loaded file, since loading moved the core's path there. Slot 0,
        // which was not edited, is written back unchanged.
        QCOMPARE(fileLine(bench, 1), QByteArray("Later,:SN?"));
        QCOMPARE(readAll(configPath(QStringLiteral("Lab.txt"))), labBefore);
    }

    // A file refused whole, and one whose reading stops on a line the format cannot take after
    // its tab names and first buttons were read: the main window keeps showing the current file.
    void refusedFileKeepsPathAndWorkingCopy_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("another version") << buttonFile({"@Template Version: 0.9", "@Tabs Names", "X", "Y"})
                                         << QStringList{QStringLiteral("The incorrect file loaded,please check!")};
        // The line for slot 0 is readable and the one for slot 1 has no comma, so reading stops
        // after "X", "Y" and "Read" were taken in. This row expects no prompt, only a false
        // result.
        QTest::newRow("stops half-way") << buttonFile({"@Template Version: 1.0.0", "@Tabs Names", "X", "Y",
                                                       "@[Button name][Command string]", "Read,:SN?", "no comma here"})
                                        << QStringList();
    }
    void refusedFileKeepsPathAndWorkingCopy()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, shown);
        fixture->writeFile(QStringLiteral("other/Old.txt"), file);
        ButtonEditorSession session(core());
        session.selectButton(0);
        QVERIFY(session.setButtonName(QStringLiteral("Kept")));
        const Untouched before = snapshot();
        // What the windows were shown at each announced change.
        QStringList shownFirstButton;
        // The lambda holds references to locals. The context is declared after the list and so
        // destroyed first, which ends the connection before the list is gone.
        QObject context;
        QObject::connect(&core().manual.buttons, &CustomButtonSet::changed, &context,
                         [&] { shownFirstButton << core().manual.buttons.CustomButtons[0].Name; });

        QVERIFY(!session.load(fixture->appFolder() + QStringLiteral("/other/Old.txt")));
        QCOMPARE(fixture->prompt.texts(), shown);
        verifyUntouched(before);
        // Announcing nothing is allowed, and so are announcements on the way. Only the last one
        // counts, because it is what the windows go on showing: it has to carry "Power" again, not
        // "Read".
        if (!shownFirstButton.isEmpty())
            QCOMPARE(shownFirstButton.last(), before.shared[0].Name);
        QCOMPARE(session.caption(0), QStringLiteral("Kept"));
        QVERIFY(session.needToSave());
    }

    void emptyFileNameFromTheDialogs_data()
    {
        QTest::addColumn<bool>("saveAs");
        QTest::newRow("Save As...") << true;
        QTest::newRow("Load Config") << false;
    }
    void emptyFileNameFromTheDialogs()
    {
        QFETCH(bool, saveAs);
        ButtonEditorSession session(core());
        session.selectButton(0);
        QVERIFY(session.setButtonName(QStringLiteral("Edited")));
        const Untouched before = snapshot();

        // Only the chosen call runs. Both have to refuse an empty name with the same message.
        QVERIFY(!(saveAs ? session.saveAs(QString()) : session.load(QString())));
        QCOMPARE(fixture->prompt.texts(), QStringList{QStringLiteral("Invalid Filename")});
        QCOMPARE(fixture->prompt.shown.first().icon, PromptIcon::Critical);
        verifyUntouched(before);
        QCOMPARE(session.caption(0), QStringLiteral("Edited"));
        QVERIFY(session.needToSave());
    }

    void saveAsMovesToTheNewFileAndRemembersIt()
    {
        ButtonEditorSession session(core());
        session.selectButton(1);
        QVERIFY(session.setButtonName(QStringLiteral("New")));
        const QString copy = configPath(QStringLiteral("Copy.txt"));
        QVERIFY(session.saveAs(copy));
        QCOMPARE(core().ConfigFilePath, copy);
        QCOMPARE(rememberedFile(), copy.toUtf8() + "\r\n");
        // A button with a name but no command still gets its comma.
        QCOMPARE(fileLine(copy, 1), QByteArray("New,"));
        // The old file keeps its empty slot 1: the edit went to the copy only.
        QCOMPARE(fileLine(configPath(QStringLiteral("Lab.txt")), 1), QByteArray(","));
    }

    void failedSaveKeepsEverything_data()
    {
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<QString>("target");  // beneath the application folder; %CURRENT%: the current file
        // Tests may run as root, where a read-only folder does not stop a write: these do.
        QTest::newRow("save, folder gone") << false << "gone/Lab.txt";
        // A folder cannot be opened for writing as a file, whatever rights the user has.
        QTest::newRow("save, path is a folder") << false << "config";
        QTest::newRow("save as, folder gone") << true << "gone/New.txt";
        QTest::newRow("save as, path is a folder") << true << "settings";
    }
    void failedSaveKeepsEverything()
    {
        QFETCH(bool, saveAs);
        QFETCH(QString, target);
        const QString path = fixture->appFolder() + QLatin1Char('/') + target;
        if (!saveAs)
            core().ConfigFilePath = path;  // the current file's folder went away meanwhile
        ButtonEditorSession session(core());
        session.selectButton(0);
        QVERIFY(session.setButtonName(QStringLiteral("Edited")));
        // Taken after the path was redirected, so for a plain save the unreachable path is the one
        // that has to stay.
        const Untouched before = snapshot();
        QSignalSpy changed(&core().manual.buttons, &CustomButtonSet::changed);

        QVERIFY(!(saveAs ? session.saveAs(path) : session.save()));
        // One prompt, and a critical one: the message of a successful save must not appear as
        // well.
        QCOMPARE(fixture->prompt.shown.size(), 1);
        const ScriptedPrompt::Shown& told = fixture->prompt.shown.first();
        QCOMPARE(told.icon, PromptIcon::Critical);
        QVERIFY2(told.text.contains(path), qPrintable(told.text));
        QVERIFY2(told.text.size() > path.size() + 30, qPrintable(told.text));  // the reason too
        verifyUntouched(before);
        // Windows that follow the shared lists must not be told of a change that was not saved.
        QCOMPARE(changed.size(), 0);
        QCOMPARE(session.caption(0), QStringLiteral("Edited"));
        QVERIFY(session.needToSave());

        // Going back with Yes tries again and, failing, keeps the window open.
        fixture->prompt.answers = {PromptAnswer::Yes};
        if (saveAs)
            core().ConfigFilePath = path;
        // Going back saves to the core's path. In the save-as rows that was still the writable
        // Lab.txt, so it is pointed at the failing target first; otherwise this save would succeed
        // and the window could close.
        QVERIFY(!session.mayGoBack());
    }

    void textsTheFileCannotHold_data()
    {
        QTest::addColumn<ButtonTextField>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("why");  // a word of the refusal; empty: accepted

        using F = ButtonTextField;
        QTest::newRow("plain name") << F::ButtonName << "Antenna 1 (µ)"
                                    << "";
        // The first comma of a button line separates name from command. Saved as it is, "A,B"
        // would read back as the name "A" with "B" at the start of the command.
        QTest::newRow("comma in a name") << F::ButtonName << "A,B"
                                         << "comma";
        QTest::newRow("comma in a command") << F::Command << ":SP4T:1:STATE:1,2"
                                            << "comma";
        QTest::newRow("two commands") << F::Command << ":SP4T:1:STATE:1;:SN?"
                                      << "";
        QTest::newRow("line break in a name") << F::ButtonName << "A\nB"
                                              << "line break";
        QTest::newRow("carriage return in a command") << F::Command << ":SN?\r"
                                                      << "line break";
        QTest::newRow("line break in a tab name") << F::TabName << "Lab\r\nA"
                                                  << "line break";
        // The file is read back as Latin-1, which ends at U+00FF, and "Ω" is U+03A9. "µ" in the
        // first row is U+00B5 and fits.
        QTest::newRow("outside Latin-1 in a name") << F::ButtonName << QStringLiteral("Relay Ω") << "Ω";
        // This character takes two UTF-16 units, D83D and DD0C. The refusal has to quote both
        // together, as half a pair would not match the expected text.
        QTest::newRow("outside the basic plane in a tab name") << F::TabName << QStringLiteral("Lab 🔌") << "🔌";
        // The header text is refused anywhere in a tab name, not only at its start.
        QTest::newRow("buttons header in a tab name") << F::TabName << "x@[Button name]"
                                                      << "@[Button name]";
        // A tab name has a line of its own, so a comma separates nothing there.
        QTest::newRow("comma in a tab name") << F::TabName << "Lab, bench"
                                             << "";
        // Within the tab names only the buttons header ends the section.
        QTest::newRow("tabs header in a tab name") << F::TabName << "@Tabs Names"
                                                   << "";
        // Button lines are read by position: a header text there is just text.
        QTest::newRow("buttons header in a name") << F::ButtonName << "@[Button name]"
                                                  << "";
    }
    void textsTheFileCannotHold()
    {
        QFETCH(ButtonTextField, field);
        QFETCH(QString, text);
        QFETCH(QString, why);

        const QString refusal = ButtonTextRefusal(field, text);
        QVERIFY2(why.isEmpty() ? refusal.isEmpty() : refusal.contains(why), qPrintable(refusal));

        // The session takes exactly what the rule lets through.
        ButtonEditorSession session(core());
        // A button has to be marked first. Otherwise a button text would be accepted without
        // reaching a button, and needToSave would stay false.
        session.selectButton(0);
        session.setCurrentTab(1);
        const bool taken = field == ButtonTextField::TabName ? session.setTabName(text)
            : field == ButtonTextField::Command              ? session.setButtonCommand(text)
                                                             : session.setButtonName(text);
        QCOMPARE(taken, why.isEmpty());
        QCOMPARE(session.needToSave(), taken);
        if (!taken)
            return;

        // What was taken reads back from the saved file as it was typed.
        QVERIFY(session.save());
        CustomButtonSet readBack;
        QStringList lines = QString::fromLatin1(readAll(core().ConfigFilePath)).split(QStringLiteral("\r\n"));
        // Every line ends with CR LF, so the split leaves one empty piece after the last, which is
        // not a line of the file.
        lines.removeLast();
        QVERIFY(ScanButtonLines(lines, readBack));
        QCOMPARE(readBack.CustomTabNames, session.tabNames());
        QCOMPARE(readBack.CustomButtons[0].Name, session.buttons()[0].Name);
        QCOMPARE(readBack.CustomButtons[0].Command, session.buttons()[0].Command);
    }
};

// The Q_OBJECT class is defined in this source file, so the moc output has to be included below
// it, where the full class is known.
QTEST_MAIN(ButtonEditorTest)
#include "tst_button_editor.moc"
