/*
 * Drives the find box and the save command of a HistoryView through its context menu, its shortcut
 * and its buttons. HistoryBench holds a view with four known lines, a log in a temporary folder,
 * and a scripted answer in place of the file dialog. Tests set that answer or open the find box,
 * trigger an action, and then compare the selection, the highlights, the written file or the
 * prompts. The last test checks that the main window's own history view has saving connected as
 * well.
 */
#include "MainFormBench.h"
#include "base/LogFile.h"
#include "engine/HistoryBox.h"
#include "fixtures/ScriptedPrompt.h"
#include "ui/main/HistoryFindBox.h"
#include "ui/main/HistoryView.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>

// The history box's context menu: "Find…" with next and previous matches, and "Save History As…".
namespace {

// The order of the members matters: the box refers to the log and the view to the box, so they are
// built in that order and destroyed in reverse, with the temporary folder going last.
struct HistoryBench {
    QTemporaryDir dir;
    LogFile log;
    HistoryBox box{log};
    ScriptedPrompt prompt;
    QString chosen;
    QString caption;
    HistoryView view{box};

    HistoryBench()
    {
        // The log gets its path in the temporary folder before the first line is added.
        log.setPath(dir.filePath(QStringLiteral("kvx2.log")));
        // The lines hold "spdt" twice in different case and "STATE" three times; the positions
        // expected in the find test count on this exact text.
        for (const char* line :
             {":SPDT:1:STATE:2 -> OK", "HeatAlarm? -> 0", ":SP4T:2:STATE:3 -> OK", ":spdt:1:STATE? -> 2"})
            box.HistoryBoxUpdate(QString::fromLatin1(line));
        // The callback stands in for the file dialog. It reads `chosen` when it is called, so a
        // test may set the name after the bench is built; an empty name means cancelled. It
        // captures `this`, so a bench must not be copied or moved.
        view.setSaving(prompt, log, [this](QWidget*, const QString& asked) {
            caption = asked;
            return chosen;
        });
        view.resize(500, 200);
        view.show();
    }

    // The selected text and where it starts.
    QPair<QString, int> selection() const
    {
        return {view.textCursor().selectedText(), view.textCursor().selectionStart()};
    }
};

// Sends the event a right click would cause and returns the menu by its object name, or null when
// there is none; callers check before use.
QMenu* openContextMenu(HistoryView& view)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, view.viewport()->rect().center(),
                            view.viewport()->mapToGlobal(view.viewport()->rect().center()));
    // sendEvent() returns after the event was handled, so the menu exists by the next line. This
    // also needs a menu that opens without blocking, or the call would not come back.
    QCoreApplication::sendEvent(view.viewport(), &event);
    return view.findChild<QMenu*>(QStringLiteral("HistoryContextMenu"));
}

}

// Each slot builds its own bench, so selections, chosen names and prompts do not leak between
// tests.
class TestHistoryFindSave : public QObject {
    Q_OBJECT
private slots:
    void contextMenuOffersFindAndSave()
    {
        HistoryBench bench;
        QMenu* menu = openContextMenu(bench.view);
        QVERIFY(menu);
        QStringList texts;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                texts << action->text();
        QVERIFY(texts.contains(QStringLiteral("Find\u2026")));
        QVERIFY(texts.contains(QStringLiteral("Save History As\u2026")));
        // Looked up by object name, so the action is found whatever its visible text is.
        auto* find = menu->findChild<QAction*>(QStringLiteral("ActionFind"));
        QVERIFY(find);
        QCOMPARE(find->shortcut(), QKeySequence(QKeySequence::Find));
        // Triggering the action does the same as a click on it, without needing the position of
        // the entry on the screen.
        find->trigger();
        QVERIFY(bench.view.findBox());
        QVERIFY(bench.view.findBox()->isVisible());
        menu->close();
    }

    void ctrlFOpensTheFindBox()
    {
        HistoryBench bench;
        // The key goes to a view that is on the screen and has the focus, as it would when a user
        // types it.
        QVERIFY(QTest::qWaitForWindowExposed(&bench.view));
        bench.view.setFocus();
        QTest::keyClick(&bench.view, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(bench.view.findBox());
        QVERIFY(bench.view.findBox()->isVisible());
        QVERIFY(!bench.view.findBox()->isModal());
    }

    void nextAndPreviousMatches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("presses");       // n: Next, p: Previous
        QTest::addColumn<QList<int>>("positions");  // the selected match after each press; -1 none
        // The first three lines take 22, 16 and 22 characters with their line breaks, so the
        // fourth starts at 60 and its "spdt", after the colon, at 61. The first "SPDT" is at 1,
        // and the third press of Next wraps back to it.
        QTest::addColumn<QString>("countText");
        // The shown text: ":SPDT:1:STATE:2 -> OK\nHeatAlarm? -> 0\n:SP4T:2:STATE:3 -> OK\n:spdt:1:STATE? -> 2"
        QTest::newRow("next, around the end") << "spdt"
                                              << "nnn" << QList<int>{1, 61, 1} << "1 of 2";
        // The first Previous selects the last match at 61, and the second steps back to 1.
        QTest::newRow("previous from the end") << "spdt"
                                               << "pp" << QList<int>{61, 1} << "1 of 2";
        // The matches are at 8, 46 and 68. Two steps forward and one back end on the first, hence
        // "1 of 3".
        QTest::newRow("next then previous") << "STATE"
                                            << "nnp" << QList<int>{8, 46, 8} << "1 of 3";
        QTest::newRow("no match") << "Firmware"
                                  << "n" << QList<int>{-1} << "Not found";
    }
    void nextAndPreviousMatches()
    {
        QFETCH(QString, text);
        QFETCH(QString, presses);
        QFETCH(QList<int>, positions);
        QFETCH(QString, countText);
        HistoryBench bench;
        bench.view.openFind();
        HistoryFindBox* box = bench.view.findBox();
        QVERIFY(box);
        box->textBox()->setText(text);
        // The selection is compared after each press, so a wrong step is caught even when the last
        // position happens to be right.
        for (int i = 0; i < presses.size(); ++i) {
            const char* button = presses[i] == QLatin1Char('n') ? "CommandFindNext" : "CommandFindPrevious";
            QTest::mouseClick(box->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
            const auto [selected, at] = bench.selection();
            if (positions[i] < 0) {
                QVERIFY(selected.isEmpty());
            } else {
                QCOMPARE(at, positions[i]);
                // The search ignores case, so "spdt" may select "SPDT"; the comparison has to
                // ignore it too.
                QCOMPARE(selected.compare(text, Qt::CaseInsensitive), 0);
            }
        }
        // Every match is highlighted, the selected one in its own colour.
        const auto marks = bench.view.extraSelections();
        QCOMPARE(marks.size(), bench.view.matchCount());
        // With no match there is no current mark to index, and with one there is nothing to tell
        // apart. currentMatch() counts from 1, hence the subtraction.
        if (marks.size() > 1) {
            const int current = bench.view.currentMatch() - 1;
            for (int i = 0; i < marks.size(); ++i)
                QCOMPARE(marks[i].format.background() == marks[current].format.background(), i == current);
        }
        QCOMPARE(box->findChild<QLabel*>(QStringLiteral("LabelFindMatches"))->text(), countText);
    }

    void savesTheTextAsShownWithTheLogsPath_data()
    {
        QTest::addColumn<QString>("name");  // "" cancelled
        QTest::addColumn<bool>("written");
        QTest::newRow("chosen") << "history.txt" << true;
        QTest::newRow("cancelled") << "" << false;
        // The folder "missing" is never created, so the file cannot be opened for writing.
        QTest::newRow("a folder that is not there") << "missing/history.txt" << false;
    }
    void savesTheTextAsShownWithTheLogsPath()
    {
        QFETCH(QString, name);
        QFETCH(bool, written);
        HistoryBench bench;
        // The cancelled case needs an empty string; passing the empty name to filePath() would
        // give the path of the folder.
        bench.chosen = name.isEmpty() ? QString() : bench.dir.filePath(name);
        QMenu* menu = openContextMenu(bench.view);
        QVERIFY(menu);
        menu->findChild<QAction*>(QStringLiteral("ActionSaveHistory"))->trigger();
        menu->close();
        QCOMPARE(bench.caption, QStringLiteral("Save History As"));
        QFile file(bench.chosen);
        QCOMPARE(!bench.chosen.isEmpty() && file.exists(), written);
        if (written) {
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The file must hold the text as shown, a blank line, and one closing line that names
            // the log.
            QCOMPARE(QString::fromUtf8(file.readAll()),
                     bench.view.toPlainText() + QStringLiteral("\n\nThe full log of this session is in ")
                         + bench.log.path() + QLatin1Char('\n'));
        }
        // A message is expected only when a name was chosen and the file could not be written:
        // none for "chosen" or "cancelled", one for the folder that is not there.
        QCOMPARE(bench.prompt.shown.size(), !written && !bench.chosen.isEmpty() ? 1 : 0);
    }

    void theMainWindowsHistoryCanBeSaved()
    {
        MainFormBench bench;
        bench.startDemo();
        auto* view = bench.form->findChild<HistoryView*>(QStringLiteral("TextHistory"));
        QVERIFY(view);
        QMenu* menu = openContextMenu(*view);
        QVERIFY(menu);
        QVERIFY(menu->findChild<QAction*>(QStringLiteral("ActionSaveHistory"))->isEnabled());
        menu->close();
    }
};

QTEST_MAIN(TestHistoryFindSave)
#include "tst_history_find_save.moc"
