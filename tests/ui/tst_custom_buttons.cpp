/*
 * Drives the custom button panel with simulated mouse clicks, inside a window that is rebuilt for
 * each test on a fresh core in demo mode. Tests write a small button file, have the engine load
 * it, then look up controls by object name and check captions, visibility and geometry. A click
 * passes from the panel through the manual command frame to the engine, so its effect is read from
 * the history text, the demo states and the command box.
 */
#include "engine/ButtonFileLoading.h"
#include "engine/ChassisConfigReader.h"
#include "fixtures/ControlLookup.h"
#include "fixtures/CoreFixture.h"
#include "model/ButtonConfigFile.h"
#include "ui/main/CustomButtonsPanel.h"
#include "ui/main/ManualCommandFrame.h"

#include <QComboBox>
#include <QKeySequence>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <QtTest>

// The custom button tabs on the demo chassis: captions from the button file,
// pages per tab, and clicks that send through the manual command frame.
class CustomButtonsTest : public QObject {
    Q_OBJECT

private:
    // Owns the core that the widgets refer to, so it has to outlive the window.
    std::unique_ptr<CoreFixture> fixture;
    std::unique_ptr<QWidget> window;
    // Not owned here: adding both widgets to the window's layout makes them its children, and they
    // die with it.
    ManualCommandFrame* frame = nullptr;
    CustomButtonsPanel* panel = nullptr;

    AppCore& core() { return fixture->core; }
    // The default argument is evaluated at the call, so the location handed to the lookup is that
    // of the calling test line, not of this helper.
    QTabBar* tabs(const std::source_location& where = std::source_location::current())
    {
        return control<QTabBar>(window.get(), QStringLiteral("SSTab2"), where);
    }
    QPushButton* button(int key, const std::source_location& where = std::source_location::current())
    {
        return control<QPushButton>(window.get(), QStringLiteral("CustomBtn_%1").arg(key), where);
    }
    QWidget* customPage(const std::source_location& where = std::source_location::current())
    {
        return control<QWidget>(window.get(), QStringLiteral("Frame8"), where);
    }
    void selectTab(int index, const std::source_location& where = std::source_location::current())
    {
        // A real click at the middle of the tab, in the bar's own coordinates, takes the same
        // route as a user and not the shortcut of setting the index.
        QTabBar* bar = tabs(where);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    QStringList historyLines() { return core().history.text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }

    void loadButtons(const QStringList& buttonLines)
    {
        // Button lines follow this header in slot order, each as name, comma, command. The two tab
        // names begin with a space, which the captions keep.
        QByteArray file("@Template Version: 1.0.0\r\n@Tabs Names\r\n Lab A\r\n Lab B\r\n@[Button name][Command string]\r\n");
        for (const QString& line : buttonLines)
            file += line.toLatin1() + "\r\n";
        fixture->writeFile(QStringLiteral("config/Lab.txt"), file);
        // The path must be set before loading, because the loader receives nothing but the core.
        core().ConfigFilePath = core().paths.ConfigFolder + QStringLiteral("/Lab.txt");
        QVERIFY(LoadButtonsConfig(core()));
    }

private slots:
    void init()
    {
        fixture = std::make_unique<CoreFixture>();
        // Demo mode and the switch count go in before the configuration is read, so that the
        // reader finds them in the core.
        core().conn.DemoMode = True;
        core().chassis.SwitchCount = 24;
        QVERIFY(ReadChassisConfig(core()));
        core().login.ManualCommandsAllowed = True;

        window = std::make_unique<QWidget>();
        frame = new ManualCommandFrame(core());
        panel = new CustomButtonsPanel(core(), *frame);
        auto* switchPage = new QWidget;
        switchPage->setObjectName(QStringLiteral("Frame7"));
        panel->setSwitchPage(switchPage);
        auto* layout = new QVBoxLayout(window.get());
        layout->addWidget(panel);
        layout->addWidget(frame);
        window->show();
        // Visibility and geometry checks need a window that is really on screen with its layout
        // applied.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup()
    {
        // Widgets go first, as they hold references into the fixture's core.
        window.reset();
        fixture.reset();
    }

    void designCaptionsUntilAFileIsLoaded()
    {
        QCOMPARE(tabs()->count(), 3);
        QCOMPARE(tabs()->tabText(0), QStringLiteral(" Manual Switching"));
        QCOMPARE(tabs()->tabText(1), QStringLiteral(" Custom Buttons 1"));
        loadButtons({});
        QCOMPARE(tabs()->tabText(1), QStringLiteral(" Lab A"));
        QCOMPARE(tabs()->tabText(2), QStringLiteral(" Lab B"));
    }

    void tabsSwitchBetweenSwitchPageAndCustomPage()
    {
        QStringList lines(24, QStringLiteral(","));
        // Slot 0 is filled, slots 1 to 23 hold only a comma, and the line appended next becomes
        // slot 24, the first button of the second custom tab.
        lines[0] = QStringLiteral("First,:SPDT:1:STATE:1");
        lines << QStringLiteral("Second tab,:SPDT:1:STATE:2");
        loadButtons(lines);
        QWidget* switchPage = control<QWidget>(window.get(), QStringLiteral("Frame7"));

        QVERIFY(switchPage->isVisible());
        QVERIFY(!customPage()->isVisible());

        selectTab(1);
        QVERIFY(customPage()->isVisible());
        QVERIFY(!switchPage->isVisible());
        QCOMPARE(button(0)->text(), QStringLiteral("First"));
        QCOMPARE(button(0)->toolTip(), QStringLiteral(":SPDT:1:STATE:1"));
        QVERIFY(button(0)->isEnabled());
        QCOMPARE(button(1)->text(), QStringLiteral("EMPTY"));
        QVERIFY(!button(1)->isEnabled());

        selectTab(2);  // slots 24..47
        QCOMPARE(button(0)->text(), QStringLiteral("Second tab"));

        selectTab(0);
        QVERIFY(switchPage->isVisible());
        QVERIFY(!customPage()->isVisible());
    }

    void buttonsSitInFourColumnsOfSixRows()
    {
        selectTab(1);
        // Keys run row by row: key / 4 is the row and key % 4 the column. Key 4 therefore starts
        // row 1 under key 0, and key 23 lies in row 5, column 3, below key 3.
        QCOMPARE(button(1)->y(), button(0)->y());
        QVERIFY(button(1)->x() > button(0)->x() + button(0)->width() - 1);
        QCOMPARE(button(4)->x(), button(0)->x());
        QVERIFY(button(4)->y() >= button(0)->y() + button(0)->height());
        QCOMPARE(button(23)->x(), button(3)->x());
        QVERIFY(customPage()->rect().contains(button(23)->geometry()));
    }

    void twoCommandButtonSendsBothAsManualCommands()
    {
        // The semicolon separates two commands: each gets its own history line, while the command
        // box keeps the whole text as one entry.
        loadButtons({"Pair,:SP4T:2:STATE:3;:SP6T:4:STATE:2"});
        selectTab(1);
        QTest::mouseClick(button(0), Qt::LeftButton);

        const QStringList lines = historyLines();
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].contains(QStringLiteral(" [Manual Comm]  SCPI: :SP4T:2:STATE:3")));
        QVERIFY(lines[1].contains(QStringLiteral(" [Manual Comm]  SCPI: :SP6T:4:STATE:2")));
        // Demo states count from 0 and the command's unit from 1, so unit 2 set to state 3 shows
        // up at index 1.
        QCOMPARE(core().engine.demo.DemoStates[1], qint16(3));
        QCOMPARE(core().engine.demo.DemoStates[3], qint16(2));
        QComboBox* box = frame->commandBox();
        QCOMPARE(box->currentText(), QStringLiteral(":SP4T:2:STATE:3;:SP6T:4:STATE:2"));
        QCOMPARE(box->count(), 1);
    }

    void nameWithoutCommandSendsNothingButRefreshes()
    {
        loadButtons({"Name only,"});
        selectTab(1);
        // A name alone is enough to enable the button; only a slot with neither name nor command
        // is disabled.
        QVERIFY(button(0)->isEnabled());
        // Created after the tab change, so that only redraws caused by the click are counted.
        QSignalSpy refreshed(&core().statusGrid, &StatusGridModel::redrawn);
        QTest::mouseClick(button(0), Qt::LeftButton);
        QVERIFY(core().history.text().isEmpty());
        QCOMPARE(frame->commandBox()->count(), 0);
        QCOMPARE(refreshed.count(), 1);
    }

    void emptyConfigurationDisablesEveryButton()
    {
        // Two tabs of 24 slots, each with an empty name and an empty command.
        loadButtons(QStringList(48, QStringLiteral(",")));
        for (int tab : {1, 2}) {
            selectTab(tab);
            for (int key = 0; key < CustomButtonsPanel::ButtonCount; ++key) {
                QVERIFY(!button(key)->isEnabled());
                QCOMPARE(button(key)->text(), QStringLiteral("EMPTY"));
            }
        }
    }

    void editorChangesShowAtOnce()
    {
        loadButtons({"Old,:SN?"});
        selectTab(1);
        // Tab 0 is the switch page, so name index 1 belongs to tab 2. Writing the data alone
        // announces nothing; notifyChanged() makes the panel read it again.
        core().manual.buttons.CustomTabNames[1] = QStringLiteral("Renamed");
        core().manual.buttons.CustomButtons[0] = {QStringLiteral("New"), QStringLiteral(":MN?")};
        core().manual.buttons.notifyChanged();
        QCOMPARE(tabs()->tabText(2), QStringLiteral("Renamed"));
        QCOMPARE(button(0)->text(), QStringLiteral("New"));
    }

    // A name is shown as it stands in the file: "&" marks no shortcut key on a button or a tab.
    void ampersandsShowAsWritten()
    {
        loadButtons({"R&D,:SN?"});
        core().manual.buttons.CustomTabNames[0] = QStringLiteral("A&B");
        core().manual.buttons.notifyChanged();
        selectTab(1);
        // Qt takes a single "&" as a shortcut marker, so "R&D" would give Alt+D. The caption has
        // to carry "&&", which the next check folds back to compare with the file's name.
        QVERIFY(QKeySequence::mnemonic(button(0)->text()).isEmpty());
        QCOMPARE(button(0)->text().replace(QStringLiteral("&&"), QStringLiteral("&")), QStringLiteral("R&D"));
        QVERIFY(QKeySequence::mnemonic(tabs()->tabText(1)).isEmpty());
    }

    void clickOnThePageBackgroundIsReported()
    {
        selectTab(1);
        QSignalSpy clicked(panel, &CustomButtonsPanel::pageBackgroundClicked);
        // Coordinates end at width - 1 and height - 1, so this point is just inside the lower
        // right corner of the page.
        QTest::mouseClick(customPage(), Qt::LeftButton, {}, QPoint(customPage()->width() - 2, customPage()->height() - 2));
        QCOMPARE(clicked.count(), 1);
    }
};

// Runs each private slot as a test, with init() before and cleanup() after it. The class is
// declared in a source file, so the moc output has to be included below.
QTEST_MAIN(CustomButtonsTest)
#include "tst_custom_buttons.moc"
