#include "MainFormBench.h"

#include "fixtures/ScriptedPrompt.h"
#include "engine/ChassisSearch.h"
#include "ui/buttons/CustomButtonsForm.h"
#include "ui/files/BrowseForm.h"
#include "engine/StatusPoll.h"
#include "ui/help/HelpForm.h"
#include "ui/help/HelpForm2.h"
#include "ui/sequences/SequenceCellDelegate.h"
#include "ui/sequences/SequenceForm1.h"
#include "ui/sequences/SequenceTableView.h"
#include "ui/start/EthernetFindDevicesForm.h"
#include "ui/start/StartForm.h"
#include "ui/start/StartForm1.h"
#include "users/ProfileSource.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>

namespace {

bool isOperatorControl(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractItemView*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w)
        || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTabBar*>(w);
}

// A line edit inside a combo box speaks through its combo box.
const QWidget* speakingControl(const QWidget* w)
{
    if (qobject_cast<const QLineEdit*>(w) && qobject_cast<const QComboBox*>(w->parentWidget()))
        return w->parentWidget();
    return w;
}

// What a screen reader announces for the control: its accessible name, a
// button's text, or the text of a label whose buddy it is.
QString spokenName(const QWidget* w)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(w));
    return face ? face->text(QAccessible::Name).trimmed() : QString();
}

// Visible controls that neither show a text nor carry an accessible name.
QStringList silentControls(QWidget* window)
{
    QStringList silent;
    const QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        // A header is read as part of its table.
        if (!w->isVisibleTo(window) || !isOperatorControl(w) || qobject_cast<const QHeaderView*>(w))
            continue;
        if (spokenName(speakingControl(w)).isEmpty())
            silent << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    }
    return silent;
}

// The frame a control is read in: its nearest group box or framed panel below the window.
const QWidget* readingGroup(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QGroupBox*>(p))
            return p;
        if (const auto* frame = qobject_cast<const QFrame*>(p); frame && frame->frameShape() == QFrame::StyledPanel)
            return p;
    }
    return w;
}

struct ReadingPlace {
    QString name;
    QPoint group;
    QPoint own;
};

// True when `a` comes before or level with `b` in reading order: rows from top to
// bottom (8 px of slack for controls of different heights), left to right in a row.
bool readsBefore(QPoint a, QPoint b)
{
    constexpr int RowSlack = 8;
    if (a.y() < b.y() - RowSlack)
        return true;
    if (a.y() > b.y() + RowSlack)
        return false;
    return a.x() <= b.x();
}

// The controls Tab reaches, in its order, each with where its group and itself sit.
QList<ReadingPlace> tabChain(QWidget* window)
{
    QList<ReadingPlace> places;
    QWidget* w = window;
    for (int guard = 0; guard < 1000; ++guard) {
        w = w->nextInFocusChain();
        if (w == window)
            break;
        if (w->window() != window || !w->isVisibleTo(window) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        const QWidget* group = readingGroup(w, window);
        places.append({w->objectName(), group->mapTo(window, QPoint()), w->mapTo(window, QPoint())});
    }
    return places;
}

// The first pair of neighbours in the Tab chain that goes against reading order, or "".
QString firstOutOfOrder(QWidget* window)
{
    const QList<ReadingPlace> chain = tabChain(window);
    for (qsizetype i = 1; i < chain.size(); ++i) {
        const ReadingPlace& a = chain.at(i - 1);
        const ReadingPlace& b = chain.at(i);
        const bool inOrder = a.group == b.group ? readsBefore(a.own, b.own) : readsBefore(a.group, b.group);
        if (!inOrder)
            return a.name + QStringLiteral(" -> ") + b.name;
    }
    return {};
}

void checkWindow(QWidget* window)
{
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QStringList silent = silentControls(window);
    QVERIFY2(silent.isEmpty(), qPrintable(QStringLiteral("without a name: ") + silent.join(QStringLiteral(", "))));
    const QString wrong = firstOutOfOrder(window);
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("Tab goes against reading order: ") + wrong));
    QVERIFY(!tabChain(window).isEmpty());
}

}

// Every window can be read by a screen reader and walked with Tab in reading order.
class TestWindowAccessibility : public QObject {
    Q_OBJECT
private slots:
    void mainWindowInDemoMode()
    {
        MainFormBench bench;
        bench.startDemo();
        checkWindow(bench.form.get());
    }

    void mainWindowWithAChassisAndACustomTab()
    {
        MainFormBench bench;
        bench.startEthernet();
        checkWindow(bench.form.get());
        if (QTest::currentTestFailed())
            return;
        bench.find<QTabBar>("SSTab2")->setCurrentIndex(1);
        checkWindow(bench.form.get());
    }

    void mainWindowWithAnOpenPanel()
    {
        MainFormBench bench;
        bench.startDemo();
        QTest::mouseClick(bench.key(1), Qt::LeftButton);  // SP4T
        QVERIFY(!bench.find("SwitchFrame_SP4T")->isHidden());
        const QStringList silent = silentControls(bench.form.get());
        QVERIFY2(silent.isEmpty(), qPrintable(silent.join(QStringLiteral(", "))));
        // After a state is chosen the keyboard is back on the key it started from.
        QTest::mouseClick(bench.stateButton(18), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), bench.key(1));
    }

    void startWindow()
    {
        QTemporaryDir publicDir;
        qputenv("KVX2_PUBLIC_DIR", publicDir.path().toLocal8Bit());
        CoreFixture fx;
        ChassisSearch discovery(fx.core.conn, fx.core.prompt);
        StartForm1 start(fx.core, discovery);
        start.show();
        checkWindow(&start);
        qunsetenv("KVX2_PUBLIC_DIR");
    }

    void logInWindow()
    {
        CoreFixture fx;
        NoPermissionDatabase profiles;
        StartForm login(fx.core, profiles);
        login.show();
        checkWindow(&login);
    }

    void searchWindow()
    {
        CoreFixture fx;
        ChassisSearch discovery(fx.core.conn, fx.core.prompt);
        discovery.setPorts(9, 0);  // nobody answers; no fixed port is taken
        EthernetFindDevicesForm search(fx.core, discovery);
        search.show();
        checkWindow(&search);
    }

    void fileChooser()
    {
        QTemporaryDir folder;
        ScriptedPrompt prompt;
        BrowseForm chooser(prompt, nullptr, folder.path());
        chooser.show();
        checkWindow(&chooser);
    }

    void sequenceWindow()
    {
        CoreFixture fx;
        fx.core.login.ManualCommandsAllowed = True;
        StatusPoll poll(fx.core);
        SequenceForm1 sequence(fx.core, poll);
        sequence.show();
        checkWindow(&sequence);
        if (QTest::currentTestFailed())
            return;
        // With an editor open on the dwell cell, and with the unit list open.
        for (int column : {int(SequenceTable::DwellColumn), int(SequenceTable::UnitColumn)}) {
            sequence.tableView().openEditor({1, column});
            QVERIFY(sequence.tableView().cellDelegate().openEditor());
            const QStringList silent = silentControls(&sequence);
            QVERIFY2(silent.isEmpty(), qPrintable(silent.join(QStringLiteral(", "))));
        }
    }

    void buttonsEditorOnBothTabs()
    {
        CoreFixture fx;
        CustomButtonsForm editor(fx.core, ButtonFileDialogs{});
        editor.show();
        checkWindow(&editor);
        if (QTest::currentTestFailed())
            return;
        control<QTabWidget>(&editor, QStringLiteral("SSTab1"))->setCurrentIndex(1);
        checkWindow(&editor);
    }

    void commandSummaryWindow()
    {
        HelpForm2 help(QStringLiteral("KV"));
        help.show();
        checkWindow(&help);
    }

    void helpWindow()
    {
        CoreFixture fx;
        HelpForm help(fx.core);
        help.show();
        checkWindow(&help);
    }
};

QTEST_MAIN(TestWindowAccessibility)
#include "tst_window_accessibility.moc"
