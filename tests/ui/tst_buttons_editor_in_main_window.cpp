// "Custom Buttons - Config." on the main window: the editor holds the main window until it
// closes, and the custom tabs show what it saved.
#include "MainFormBench.h"
#include "engine/buttons/ButtonEditorSession.h"
#include "ui/buttons/CustomButtonsForm.h"
#include "ui/main/CustomButtonsPanel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>

// One pass through the editor: note the empty button on the main window, change its tab name, text
// and command in the editor, leave with Yes, then read the same button again. The custom tab stays
// selected throughout, so the checks at the end also show that the visible page was refreshed.
class ButtonsEditorInMainWindowTest : public QObject {
    Q_OBJECT

private:
    // Looks through the top-level windows by type, since the main window opens the editor itself
    // and the test holds no pointer to it. Null until the editor is visible, so callers poll it.
    static CustomButtonsForm* shownEditor()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<CustomButtonsForm*>(w); form && form->isVisible())
                return form;
        return nullptr;
    }

private slots:
    void pagesShowWhatTheEditorSaved()
    {
        MainFormBench bench;
        bench.startDemo();
        auto* strip = bench.find<QTabBar>("SSTab2");
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(2).center());
        QCOMPARE(bench.find<QPushButton>("CustomBtn_0")->text(), QStringLiteral("EMPTY"));

        auto* open = bench.find<QPushButton>("Command8");
        QTRY_VERIFY(open->isEnabled());  // the poll enables it once a chassis is there
        QTest::mouseClick(open, Qt::LeftButton);
        // QPointer turns null when the editor is deleted, which is how the test later sees that it
        // has closed.
        QPointer<CustomButtonsForm> editor;
        QTRY_VERIFY((editor = shownEditor()) != nullptr);
        QVERIFY(!bench.form->isEnabled());

        auto* tabs = control<QTabWidget>(editor, QStringLiteral("SSTab1"));
        tabs->setCurrentIndex(1);
        auto* tabName = control<QLineEdit>(editor, QStringLiteral("TextTabName"));
        // Selected first so that "Bench" replaces the present name.
        tabName->selectAll();
        QTest::keyClicks(tabName, QStringLiteral("Bench"));
        // Editor button 24, on its tab 1, is what the main window shows as CustomBtn_0 on tab 2.
        QTest::mouseClick(editor->button(24), Qt::LeftButton);
        QTest::keyClicks(control<QLineEdit>(editor, QStringLiteral("TextButtonName")), QStringLiteral("Reset"));
        QTest::keyClicks(control<QLineEdit>(editor, QStringLiteral("TextCommand")), QStringLiteral(":ClearALL"));

        // Back to Main Control, answered Yes: saved, then closed.
        bench.fx.prompt.answers = {PromptAnswer::Yes, PromptAnswer::Ok};
        QTest::mouseClick(control<QPushButton>(editor, QStringLiteral("CommandBack")), Qt::LeftButton);
        QTRY_VERIFY(editor.isNull());
        QVERIFY(bench.form->isEnabled());
        QCOMPARE(strip->tabText(2), QStringLiteral("Bench"));
        QCOMPARE(bench.find<QPushButton>("CustomBtn_0")->text(), QStringLiteral("Reset"));
        QCOMPARE(bench.find<QPushButton>("CustomBtn_0")->toolTip(), QStringLiteral(":ClearALL"));
        QVERIFY(bench.find<QPushButton>("CustomBtn_0")->isEnabled());
    }
};

QTEST_MAIN(ButtonsEditorInMainWindowTest)
#include "tst_buttons_editor_in_main_window.moc"
