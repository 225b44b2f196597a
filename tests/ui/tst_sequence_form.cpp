#include "SimulatedChassisSession.h"

#include "engine/StatusPoll.h"
#include "fixtures/ControlLookup.h"
#include "fixtures/CoreFixture.h"
#include "model/sequences/SequenceFile.h"
#include "ui/sequences/SequenceCellDelegate.h"
#include "ui/sequences/SequenceForm1.h"
#include "ui/sequences/SequenceTableView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {
// The micro sign is written as an escape, so the expected unit text does not depend on the source
// file's encoding.
const QString Micro = QStringLiteral("\u00B5s");

// Numbers the rows from 1 and fills up short ones: QStringList::value gives an empty string past
// the end, so {{"kept"}} becomes the single step {"1", "kept", "", ""}.
QList<SequenceTable::Cells> steps(const QList<QStringList>& rows)
{
    QList<SequenceTable::Cells> cells;
    // The step number comes from the size before the append, so the first row gets 0 + 1 = "1".
    for (const QStringList& row : rows)
        cells.append({QString::number(cells.size() + 1), row.value(0), row.value(1), row.value(2)});
    return cells;
}

// Writes a sequence file with `rows` ({command, dwell, unit}) and `options`; the path, or "" on failure.
QString writeSequenceFile(const QString& path, const QList<QStringList>& rows, const SequenceRunOptions& options)
{
    SequenceTable table;
    table.setSteps(steps(rows));
    // The result of write converts to true when writing failed, which is why the empty string
    // stands in the first branch. Callers test for it with isEmpty().
    return SequenceFile::write(path, table, options) ? QString() : path;
}

// The sequence window on a core of its own, with the file chooser answered by the test.
struct SequenceWindow {
    // Declared ahead of the poll because the poll is built on fx.core. Members are destroyed in
    // reverse order, so the core outlives the poll.
    CoreFixture fx;
    StatusPoll poll{fx.core};
    // Read when the chooser is called, not when the services are made, so a test can change it
    // between two clicks.
    QString chosenFile;
    QStringList chooserCaptions;
    int helpOpened = 0;
    // Becomes null when the window deletes itself after closing. Tests use that to see that the
    // window is really gone and not just hidden.
    QPointer<SequenceForm1> form;
    int closedSignals = 0;

    // `mayEdit`: the logged-in profile holds the right to manual commands.
    explicit SequenceWindow(bool demo = true, bool mayEdit = true)
    {
        fx.core.conn.DemoMode = demo ? True : False;
        fx.core.login.ManualCommandsAllowed = mayEdit ? True : False;
        form = new SequenceForm1(fx.core, poll, services());
        form->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(form, &SequenceForm1::closed, [this] { ++closedSignals; });
        form->show();
        form->activateWindow();
    }
    ~SequenceWindow() { delete form; }

    SequenceWindowServices services()
    {
        SequenceWindowServices s;
        s.chooseFile = [this](QWidget*, const QString& caption) {
            chooserCaptions.append(caption);
            return chosenFile;
        };
        s.openCommandHelp = [this](QWidget*) { ++helpOpened; };
        return s;
    }

    // The default argument is evaluated where find is called, so the location handed to the lookup
    // is the line of the test and not this helper.
    template <typename T = QWidget>
    T* find(const QString& name, const std::source_location& where = std::source_location::current()) const
    {
        return control<T>(form.data(), name, where);
    }
    SequenceTable& table() const { return form->table(); }
    SequenceTableView& view() const { return form->tableView(); }
    // Null when no cell is being edited; several tests rely on that to check that a click or a key
    // left the table without an editor.
    QWidget* editor() const { return view().cellDelegate().openEditor(); }
    // Gives the text field whichever kind of editor is open: the unit column edits in a combo box,
    // whose inner line edit is returned, and other cells use a line edit directly. With no editor
    // open both casts give null, so check editor() first where that can happen.
    QLineEdit* editorLine() const
    {
        QWidget* open = editor();
        if (auto* list = qobject_cast<QComboBox*>(open))
            return list->lineEdit();
        return qobject_cast<QLineEdit*>(open);
    }
    // Takes the step row counted from 1, as cell() does, while model indexes count from 0: step
    // row 3 is looked up as index row 2.
    QPoint cellCentre(int stepRow, int column) const
    {
        return view().visualRect(table().index(stepRow - 1, column)).center();
    }
    void clickCell(int stepRow, int column) const
    {
        // visualRect is in viewport coordinates, so the click has to go to the viewport. Sent to
        // the view itself, it could land offset by the headers or the frame.
        QTest::mouseClick(view().viewport(), Qt::LeftButton, {}, cellCentre(stepRow, column));
    }
    void recall(const QString& path)
    {
        // Must be set before the click, because the chooser is asked for its answer while the
        // click is being handled.
        chosenFile = path;
        QTest::mouseClick(find<QToolButton>("PictureRecall"), Qt::LeftButton);
    }
};
}

// The sequence window: its controls, the in-place editor on the real widgets, PC-timed and
// chassis-timed runs, and how it closes, on the demo chassis and against kvx2-sim.
class TestSequenceForm : public QObject {
    Q_OBJECT
private:
    // The serial number here has to agree with the one the USB tests give to "--usb-serials" and
    // to StartChoice.
    static QStringList chassisArguments()
    {
        return {"--config", "4;1", "--serial", "11912290007", "--model", "KVX2-2"};
    }

    // The commands of `record` that belong to the sequence (not the poll or the first activation).
    static QStringList sequenceCommands(const QStringList& record)
    {
        QStringList commands;
        // Keeps a line that contains "SEQ" in any case or starts with ":C".
        // "SEQ:COMMAND::SP4T:1:STATE:1" stays because of its prefix, while a plain
        // ":SP4T:1:STATE:1" is dropped.
        for (const QString& line : record)
            if (line.contains(QLatin1String("SEQ"), Qt::CaseInsensitive) || line.startsWith(QLatin1String(":C")))
                commands.append(line);
        return commands;
    }

    // A USB chassis of kvx2-sim, the main window on it, and its sequence window opened by
    // "Sequence..."; files are recalled from `chosen`.
    static QPointer<SequenceForm1> openOverUsb(SimulatedChassisSession& s, QString& chosen)
    {
        // Each failing stage returns a null pointer, since the QVERIFY macros return without a
        // value and cannot be used in a function that returns one. Callers must therefore check
        // the result with QVERIFY before using it.
        const QString socket = s.sim.scratchPath(QStringLiteral("hid.sock"));
        if (!s.sim.start(chassisArguments() << "--hid-socket" << socket << "--usb-serials"
                                            << "11912290007"))
            return {};
        // The variable belongs to the whole process. It is set just around open() and removed
        // before the result is examined, so a failed open does not leave it behind for the next
        // test.
        qputenv("KVX2_HID_SIM", socket.toLocal8Bit());
        StartChoice choice;
        choice.kind = StartChoice::Kind::Usb;
        choice.usbSerial = QStringLiteral("11912290007");
        const bool opened = s.open(choice);
        qunsetenv("KVX2_HID_SIM");
        if (!opened)
            return {};
        SequenceWindowServices services;
        // Captures the caller's string by reference: the test fills it in after the window is
        // open, and it must stay alive as long as the chooser can be used.
        services.chooseFile = [&chosen](QWidget*, const QString&) { return chosen; };
        s.form()->setSequenceWindowServices(services);
        // A click on a disabled button does nothing, so the helper waits up to 10 seconds for the
        // button to be enabled.
        if (!QTest::qWaitFor([&] { return s.find("Command6")->isEnabled(); }, 10000))
            return {};
        QTest::mouseClick(s.find<QPushButton>("Command6"), Qt::LeftButton);
        return s.form()->sequenceWindow();
    }

    // Writes two steps, 200 us and 300 us, with the cycle count set to 3 even for a continuous
    // run. Returns "" if the file could not be written.
    static QString highSpeedFile(const SimulatedChassisSession& s, bool runContinuously)
    {
        SequenceRunOptions options;
        options.mode = ControlMode::HighSpeed;
        options.runContinuously = runContinuously;
        options.cycles = QStringLiteral("3");
        return writeSequenceFile(s.sim.scratchPath(QStringLiteral("hs.seq")),
                                 {{":SP4T:1:State:1", "200", "us"}, {":SPDT:2:State:2", "300", "us"}}, options);
    }

private slots:
    void opensInDemoMode()
    {
        SequenceWindow w;
        QCOMPARE(w.form->windowTitle(), QStringLiteral("User Sequence     (Demo Mode)"));
        QCOMPARE(w.find<QLineEdit>("TextCycles")->text(), QStringLiteral("1"));
        QVERIFY(w.find<QCheckBox>("CheckContinuous")->isChecked());
        // Run Continuously starts out checked, and the cycle count is disabled as long as it is;
        // the click at the end of this test shows the other half of that rule.
        QVERIFY(!w.find("TextCycles")->isEnabled());
        QCOMPARE(w.find<QLineEdit>("TextCycles")->maxLength(), 5);
        QCOMPARE(w.find<QLineEdit>("TextCycleDwell")->text(), QStringLiteral("750"));
        QVERIFY(w.find("LabelCurrent")->isHidden());
        QCOMPARE(w.table().stepCount(), 1);
        QCOMPARE(w.find<QLabel>("LabelNote")->text(),
                 QStringLiteral("Notes: SCPI commands cannot exceed 60 characters per step."));
        for (const char* name : {"PictureSave", "PictureRecall", "PictureHelp"}) {
            auto* picture = w.find<QToolButton>(QLatin1String(name));
            QVERIFY2(!picture->accessibleName().isEmpty(), name);
            QCOMPARE(picture->toolTip(), picture->accessibleName());
        }
        QTest::mouseClick(w.find<QToolButton>("PictureHelp"), Qt::LeftButton);
        QCOMPARE(w.helpOpened, 1);

        // click() toggles the box from checked to unchecked, which has to enable the cycle count.
        w.find<QCheckBox>("CheckContinuous")->click();
        QVERIFY(w.find("TextCycles")->isEnabled());
    }

    // Without test services the window opens the application's file chooser and command summary.
    void opensTheFileChooserAndTheCommandSummary()
    {
        CoreFixture fx;
        StatusPoll poll(fx.core);
        SequenceForm1 form(fx.core, poll);
        form.show();
        QString caption;
        // Queued before the click on PictureRecall, because the modal chooser blocks that click in
        // its own event loop. The timer fires inside that loop, and without it the test would hang
        // with the dialog open.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() != QLatin1String("BrowseForm"))
                return;
            // Read before Cancel closes the dialog. If the expected dialog is not the active one,
            // the caption stays empty and the comparison after the click fails.
            caption = modal->windowTitle();
            control<QPushButton>(modal, QStringLiteral("Command2"))->click();  // Cancel
        });
        // A recognisable step, so the test can tell that a cancelled recall left the table alone.
        form.table().setSteps(steps({{"kept"}}));
        QTest::mouseClick(control<QToolButton>(&form, QStringLiteral("PictureRecall")), Qt::LeftButton);
        QCOMPARE(caption, QStringLiteral("Recall Sequence File"));
        QCOMPARE(form.table().cell(1, SequenceTable::CommandColumn), QStringLiteral("kept"));
        QVERIFY(fx.prompt.shown.isEmpty());

        QTest::mouseClick(control<QToolButton>(&form, QStringLiteral("PictureHelp")), Qt::LeftButton);
        // The second click must reuse the summary that is already open, so exactly one child of
        // that name may exist afterwards.
        QTest::mouseClick(control<QToolButton>(&form, QStringLiteral("PictureHelp")), Qt::LeftButton);
        const QList<QWidget*> summaries = form.findChildren<QWidget*>(QStringLiteral("HelpForm2"));
        QCOMPARE(summaries.size(), 1);
        QVERIFY(summaries.first()->isVisible());
        QVERIFY(!summaries.first()->isModal());
    }

    // Without demo mode the caption has no suffix, and the cycle count starts empty instead of
    // "1".
    void connectedWindowHasThePlainCaption()
    {
        SequenceWindow w(false);
        QCOMPARE(w.form->windowTitle(), QStringLiteral("User Sequence"));
        QCOMPARE(w.find<QLineEdit>("TextCycles")->text(), QString());
    }

    // Checking one direction clears the others, but clicking the checked one again clears it too,
    // so code that reads these boxes has to cope with none being checked.
    void directionsExcludeOneAnother()
    {
        SequenceWindow w;
        auto* forward = w.find<QCheckBox>("CheckForward");
        auto* reverse = w.find<QCheckBox>("CheckReverse");
        auto* both = w.find<QCheckBox>("CheckBiDirectional");
        forward->click();
        reverse->click();
        QVERIFY(!forward->isChecked() && reverse->isChecked() && !both->isChecked());
        both->click();
        QVERIFY(!forward->isChecked() && !reverse->isChecked() && both->isChecked());
        both->click();  // none checked is allowed: the run goes forward
        QVERIFY(!forward->isChecked() && !reverse->isChecked() && !both->isChecked());
    }

    // The editor on the real widgets: each typed text is stored normalised at once, the keys
    // move it and grow the table, and it is light cyan.
    void editorStoresAndMoves()
    {
        SequenceWindow w;
        QVERIFY(QTest::qWaitForWindowActive(w.form));
        // A single click on a command cell is enough to open its editor.
        w.clickCell(1, SequenceTable::CommandColumn);
        QVERIFY(w.editor());
        QCOMPARE(w.editor()->palette().color(QPalette::Base), QColor(0xC0, 0xFF, 0xFF));
        QTest::keyClicks(w.editor(), QStringLiteral(":SP4T:1:State:2"));
        QCOMPARE(w.table().cell(1, SequenceTable::CommandColumn), QStringLiteral(":SP4T:1:State:2"));
        // The first character on the last row offered the next empty row.
        QCOMPARE(w.table().stepCount(), 2);
        QCOMPARE(w.table().cell(2, SequenceTable::StepColumn), QStringLiteral("2"));

        QTest::keyClick(w.editor(), Qt::Key_Return);
        QCOMPARE(w.view().currentIndex(), w.table().index(0, SequenceTable::DwellColumn));
        // The comma counts as a decimal separator and the stored dwell is a whole number: 2.7 is
        // rounded to 3. Only the table gets the normalised value, so typing is not disturbed.
        QTest::keyClicks(w.editor(), QStringLiteral("2,7"));
        QCOMPARE(w.editorLine()->text(), QStringLiteral("2,7"));  // the editor keeps what is typed
        QCOMPARE(w.table().cell(1, SequenceTable::DwellColumn), QStringLiteral("3"));
        // Selects the old text so that the new digits replace it. Without this they would be added
        // to "2,7".
        QTest::keyClick(w.editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.editor(), QStringLiteral("250000"));
        // 250000 is above the largest dwell the table stores, so it is cut to 32767.
        QCOMPARE(w.table().cell(1, SequenceTable::DwellColumn), QStringLiteral("32767"));

        QTest::keyClick(w.editor(), Qt::Key_Tab);
        QVERIFY(qobject_cast<QComboBox*>(w.editor()));
        // Unlike the dwell, the unit is also corrected in the editor itself: "S" turns into "s" in
        // the table and in the text field.
        QTest::keyClicks(w.editor(), QStringLiteral("S"));
        QCOMPARE(w.table().cell(1, SequenceTable::UnitColumn), QStringLiteral("s"));
        QCOMPARE(w.editorLine()->text(), QStringLiteral("s"));

        // Enter in the unit list goes to the command of the next row.
        QTest::keyClick(w.editor(), Qt::Key_Return);
        QCOMPARE(w.view().currentIndex(), w.table().index(1, SequenceTable::CommandColumn));
        // Right with an empty text moves on, Left with the caret at the start comes back.
        QTest::keyClick(w.editor(), Qt::Key_Right);
        QCOMPARE(w.view().currentIndex(), w.table().index(1, SequenceTable::DwellColumn));
        QTest::keyClick(w.editor(), Qt::Key_Left);
        QCOMPARE(w.view().currentIndex(), w.table().index(1, SequenceTable::CommandColumn));
        QTest::keyClick(w.editor(), Qt::Key_Up);
        QCOMPARE(w.view().currentIndex(), w.table().index(0, SequenceTable::CommandColumn));
        QCOMPARE(w.editorLine()->text(), QStringLiteral(":SP4T:1:State:2"));
        // The editor reopens with the caret at the end of the text, nothing selected.
        QVERIFY(!w.editorLine()->hasSelectedText());
        // ":SP4T:1:State:2" has 15 characters, so position 15 is just behind the last one.
        QCOMPARE(w.editorLine()->cursorPosition(), 15);
        // Right from the end goes on with the caret at the start; Tab selects the whole text.
        QTest::keyClick(w.editor(), Qt::Key_Right);
        QCOMPARE(w.view().currentIndex(), w.table().index(0, SequenceTable::DwellColumn));
        QVERIFY(!w.editorLine()->hasSelectedText());
        QCOMPARE(w.editorLine()->cursorPosition(), 0);
        // Moving back with Shift+Tab selects the text just as Tab does, whereas the arrow keys
        // place the caret without a selection.
        QTest::keyClick(w.editor(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(w.view().currentIndex(), w.table().index(0, SequenceTable::CommandColumn));
        QCOMPARE(w.editorLine()->selectedText(), QStringLiteral(":SP4T:1:State:2"));

        // Tab from the unit list leaves the table for the next control.
        QTest::keyClick(w.editor(), Qt::Key_Tab);
        QTest::keyClick(w.editor(), Qt::Key_Tab);
        QTest::keyClick(w.editor(), Qt::Key_Tab);
        QVERIFY(!w.editor());
        // The next control depends on the cycle count being enabled. Run Continuously is checked
        // at the start here, so the focus is expected to skip the disabled field and land on the
        // check box.
        QCOMPARE(QApplication::focusWidget(),
                 w.find("TextCycles")->isEnabled() ? w.find("TextCycles") : w.find("CheckContinuous"));
    }

    // Clicking a step number selects the row without opening an editor, so Insert and Delete act
    // on the whole row and not on text.
    void deleteAndInsertOnSelectedRows()
    {
        SequenceWindow w;
        QVERIFY(QTest::qWaitForWindowActive(w.form));
        w.table().setSteps(steps({{"c1"}, {"c2"}, {"c3"}, {"c4"}, {"c5"}}));
        w.clickCell(3, SequenceTable::StepColumn);
        QVERIFY(!w.editor());
        QCOMPARE(w.view().selectedStepRow(), 3);
        // Insert puts an empty step in front of the selected row 3, so c3 moves down to row 4 and
        // the table grows from 5 to 6 steps.
        QTest::keyClick(&w.view(), Qt::Key_Insert);
        QStringList commands;
        for (int row = 1; row <= w.table().stepCount(); ++row)
            commands << w.table().cell(row, SequenceTable::CommandColumn);
        QCOMPARE(commands, (QStringList{"c1", "c2", "", "c3", "c4", "c5"}));

        w.clickCell(1, SequenceTable::StepColumn);
        QTest::keyClick(&w.view(), Qt::Key_Delete);
        // Six steps less one leaves five. The remaining steps are renumbered, so the last one
        // reads "5" again, and the selection stays on row 1, which now holds c2.
        QCOMPARE(w.table().stepCount(), 5);
        QCOMPARE(w.table().cell(1, SequenceTable::CommandColumn), QStringLiteral("c2"));
        QCOMPARE(w.table().cell(5, SequenceTable::StepColumn), QStringLiteral("5"));
        QCOMPARE(w.view().selectedStepRow(), 1);
    }

    void doubleClickTriesOneStep()
    {
        SequenceWindow w;
        QVERIFY(QTest::qWaitForWindowActive(w.form));
        w.table().setSteps(steps({{":SPDT:1:State:2", "10", "ms"}, {":SP4T:2:State:3", "10", "ms"}}));
        // Through the open editor, as the second click of a double-click lands on it.
        w.clickCell(2, SequenceTable::CommandColumn);
        QVERIFY(w.editor());
        QTest::mouseDClick(w.editor(), Qt::LeftButton);
        // Tried once the click has been handled: its exchange and message let events run, which
        // close the editor the click went to.
        QVERIFY(w.fx.prompt.texts().isEmpty());
        QTRY_COMPARE(w.fx.prompt.texts(), QStringList{QStringLiteral("Step #2 Completed")});
        QCOMPARE(w.fx.core.engine.demo.DemoStates[1], qint16(3));
    }

    // A window that goes (a lost link) between the double-click and its step sends nothing.
    void doubleClickThenUnloadSendsNothing()
    {
        SequenceWindow w;
        QVERIFY(QTest::qWaitForWindowActive(w.form));
        w.table().setSteps(steps({{":SPDT:1:State:2", "10", "ms"}, {":SP4T:2:State:3", "10", "ms"}}));
        const qint16 before = w.fx.core.engine.demo.DemoStates[1];
        w.clickCell(2, SequenceTable::CommandColumn);
        QVERIFY(w.editor());
        QTest::mouseDClick(w.editor(), Qt::LeftButton);
        w.form->unload();
        QTRY_VERIFY(!w.form);
        QCOMPARE(w.closedSignals, 1);
        QVERIFY(w.fx.prompt.shown.isEmpty());
        QCOMPARE(w.fx.core.engine.demo.DemoStates[1], before);
    }

    // Escape closes the window from wherever the focus is in it, the open cell editors included;
    // during a run it is refused as any close is.
    void escapeClosesTheWindow_data()
    {
        QTest::addColumn<QString>("focus");  // a control's name, or a column whose editor is open
        QTest::addColumn<bool>("running");
        QTest::newRow("command editor") << "SCPI Command" << false;
        QTest::newRow("dwell editor") << "Dwell Time" << false;
        QTest::newRow("unit list") << "Time Units" << false;
        QTest::newRow("table with a row selected") << "StepTable" << false;
        QTest::newRow("cycles box") << "TextCycles" << false;
        QTest::newRow("Stop during a run") << "CommandStop" << true;
    }
    void escapeClosesTheWindow()
    {
        QFETCH(QString, focus);
        QFETCH(bool, running);
        SequenceWindow w;
        QVERIFY(QTest::qWaitForWindowActive(w.form));
        w.table().setSteps(steps({{":SPDT:1:State:2", "20", "ms"}, {":SP4T:2:State:3", "20", "ms"}}));
        const auto column = std::find(SequenceTable::Headers.begin(), SequenceTable::Headers.end(), focus);
        if (column != SequenceTable::Headers.end()) {
            w.clickCell(1, int(column - SequenceTable::Headers.begin()));
            QVERIFY(w.editor());
        } else if (focus == QLatin1String("StepTable")) {
            w.clickCell(1, SequenceTable::StepColumn);
            QCOMPARE(w.view().selectedStepRow(), 1);
        } else if (!running) {
            w.find(focus)->setFocus();
        }
        QWidget* focused = nullptr;
        bool openAfterEscape = false;
        if (running) {
            QTimer::singleShot(50, w.form, [&] {
                focused = QApplication::focusWidget();
                QTest::keyClick(focused, Qt::Key_Escape);
                openAfterEscape = w.form && w.form->isVisible();
                QTest::mouseClick(w.find<QPushButton>("CommandStop"), Qt::LeftButton);
            });
            QTest::mouseClick(w.find<QPushButton>("CommandRun"), Qt::LeftButton);
            QVERIFY(openAfterEscape);
            QCOMPARE(focused, w.find("CommandStop"));
            QCOMPARE(w.fx.prompt.texts(), QStringList{QStringLiteral("Please stop sequence before exit")});
            QCOMPARE(w.closedSignals, 0);
            focused = QApplication::focusWidget();
        } else {
            focused = QApplication::focusWidget();
            QVERIFY(focused && w.form->isAncestorOf(focused));
        }
        QTest::keyClick(focused, Qt::Key_Escape);
        QCOMPARE(w.closedSignals, 1);
        QTRY_VERIFY(!w.form);
        if (!running)
            QVERIFY(w.fx.prompt.shown.isEmpty());
    }

    // Without the right to manual commands the table is not edited, by the mouse, the keys or the
    // tools; a sequence as recalled still runs, and a double-click still tries its step.
    void withoutTheRightTheTableRunsAsItStands()
    {
        SequenceWindow w(true, false);
        QVERIFY(QTest::qWaitForWindowActive(w.form));
        QVERIFY(w.find("LabelEditingRefused")->isVisible());
        w.table().setSteps(steps({{":SPDT:1:State:2", "5", "ms"}, {":SP4T:2:State:3", "5", "ms"}}));
        const QList<SequenceTable::Cells> recalled = w.table().steps();

        w.clickCell(2, SequenceTable::CommandColumn);
        QVERIFY(!w.editor());
        QVERIFY(w.fx.prompt.shown.isEmpty());
        const QString refusal = QStringLiteral("Editing the sequence table needs the right to manual commands");
        int refusals = 0;
        for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Insert, Qt::Key_F2, Qt::Key_Return}) {
            QTest::keyClick(&w.view(), key);
            QVERIFY(!w.editor());
            QCOMPARE(w.fx.prompt.texts().filter(refusal).size(), ++refusals);
        }
        for (const char* tool : {"CommandNew", "CommandCycleCheck"}) {
            QTest::mouseClick(w.find<QPushButton>(tool), Qt::LeftButton);
            QCOMPARE(w.fx.prompt.texts().filter(refusal).size(), ++refusals);
        }
        QCOMPARE(w.table().steps(), recalled);

        QTest::mouseDClick(w.view().viewport(), Qt::LeftButton, {}, w.cellCentre(1, SequenceTable::CommandColumn));
        // The step runs once the double-click has been handled.
        QTRY_COMPARE(w.fx.prompt.texts().last(), QStringLiteral("Step #1 Completed"));
        QCOMPARE(w.fx.core.engine.demo.DemoStates[0], qint16(2));
        w.find<QCheckBox>("CheckContinuous")->click();
        w.find<QLineEdit>("TextCycles")->setText(QStringLiteral("1"));
        QTest::mouseClick(w.find<QPushButton>("CommandRun"), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return w.find("CommandRun")->isEnabled(); }, 5000));
        QCOMPARE(w.fx.core.engine.demo.DemoStates[1], qint16(3));
    }

    // A step that is not one line of the code page is neither saved nor run.
    void stepTextTheChassisCannotTakeIsRefused()
    {
        SequenceWindow w;
        w.table().setSteps(steps({{QStringLiteral(":SPDT:1:State:2\u20AC"), "5", "ms"}}));
        w.chosenFile = w.fx.appFolder() + QStringLiteral("/seq.dat");
        QTest::mouseClick(w.find<QToolButton>("PictureSave"), Qt::LeftButton);
        QVERIFY(w.chooserCaptions.isEmpty());
        QVERIFY(!QFile::exists(w.chosenFile));
        const QString named = QStringLiteral("The command of step #1 holds the character \"\u20AC\" (U+20AC)");
        QCOMPARE(w.fx.prompt.texts().filter(named).size(), 1);
        w.find<QCheckBox>("CheckContinuous")->click();
        w.find<QLineEdit>("TextCycles")->setText(QStringLiteral("1"));
        QTest::mouseClick(w.find<QPushButton>("CommandRun"), Qt::LeftButton);
        QCOMPARE(w.fx.prompt.texts().filter(named).size(), 2);
        QCOMPARE(w.fx.core.engine.demo.DemoStates[0], qint16(0));
    }

    // A demo run of two cycles: "Current:" counts them, the controls come back, an empty row is
    // appended, and the status timer stays off until Stop.
    void demoRunOfTwoCycles()
    {
        SequenceWindow w;
        // The poll must be running beforehand; otherwise finding it off during the run would prove
        // nothing.
        w.poll.start();
        w.table().setSteps(steps({{":SPDT:1:State:2", "5", "ms"}, {":SP4T:2:State:3", "5", "ms"}}));
        // Turns Run Continuously off, so the cycle count of 2 applies and the run ends by itself.
        w.find<QCheckBox>("CheckContinuous")->click();
        w.find<QLineEdit>("TextCycles")->setText(QStringLiteral("2"));
        QStringList seen;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            const QString current = w.find<QLabel>("LabelCurrentValue")->text();
            // The timer fires many times within one cycle, so a value is added only when it
            // differs from the last one seen. Two cycles give exactly "1" and "2".
            if (w.find("LabelCurrent")->isVisible() && (seen.isEmpty() || seen.last() != current))
                seen.append(current);
            // A failing QVERIFY here leaves only the lambda, but the failure is still recorded for
            // the test.
            QVERIFY(!w.find("CommandRun")->isEnabled());
            QVERIFY(!w.find("CommandNew")->isEnabled());
            QVERIFY(w.find("CommandStop")->isEnabled());
            QVERIFY(!w.poll.isRunning());
        });
        watch.start(1);
        QTest::mouseClick(w.find<QPushButton>("CommandRun"), Qt::LeftButton);
        // Stopped right after the run, because the checks in the lambda demand a disabled Run
        // button and would fail once the controls are back.
        watch.stop();
        QCOMPARE(seen, (QStringList{"1", "2"}));
        QVERIFY(w.find("CommandRun")->isEnabled());
        QVERIFY(w.find("CommandNew")->isEnabled());
        // The two steps of the run plus the empty row appended to them.
        QCOMPARE(w.table().stepCount(), 3);
        QCOMPARE(w.table().rowCells(3), (SequenceTable::Cells{"3", "", "", ""}));
        // A finished run does not restart the poll; that takes the click on Stop, even though
        // nothing is running any more.
        QVERIFY(!w.poll.isRunning());
        QTest::mouseClick(w.find<QPushButton>("CommandStop"), Qt::LeftButton);
        QVERIFY(w.poll.isRunning());
    }

    // Closing is refused while a run holds "Run"; after Stop the window closes.
    void closingRefusedWhileRunning()
    {
        SequenceWindow w;
        w.table().setSteps(steps({{":SPDT:1:State:2", "20", "ms"}}));
        bool stillOpen = false;
        // Fires about 50 ms into the run. With a dwell of 20 ms and Run Continuously on by
        // default, the run is still looping then. Passing the form as context drops the call if
        // the form is gone by that time.
        QTimer::singleShot(50, w.form, [&] {
            w.form->close();
            // Taken inside the run, since the result of close() is needed before Stop lets the
            // outer click return.
            stillOpen = w.form->isVisible();
            QTest::mouseClick(w.find<QPushButton>("CommandStop"), Qt::LeftButton);
        });
        QTest::mouseClick(w.find<QPushButton>("CommandRun"), Qt::LeftButton);  // runs until stopped
        QVERIFY(stillOpen);
        QCOMPARE(w.fx.prompt.texts(), QStringList{QStringLiteral("Please stop sequence before exit")});
        QCOMPARE(w.closedSignals, 0);
        QVERIFY(w.form->close());
        QCOMPARE(w.closedSignals, 1);
        QTRY_VERIFY(!w.form);
    }

    // A lost link unloads the window in the middle of a PC-timed run: the run stops and the
    // window goes once the run has returned.
    void unloadDuringARunStopsIt()
    {
        SequenceWindow w;
        w.table().setSteps(steps({{":SPDT:1:State:2", "20", "ms"}, {":SPDT:1:State:1", "20", "ms"}}));
        // Unlike close(), unload() is not refused during a run and does not ask the user to stop
        // first, so no message may appear.
        QTimer::singleShot(50, w.form, [&] { w.form->unload(); });
        QTest::mouseClick(w.find<QPushButton>("CommandRun"), Qt::LeftButton);
        QVERIFY(w.fx.prompt.shown.isEmpty());
        // The window closes after the run has unwound, possibly in a later pass of the event loop,
        // hence the retrying checks.
        QTRY_COMPARE(w.closedSignals, 1);
        QTRY_VERIFY(!w.form);
    }

    // A failed recall or save shows a message, leaves the steps as they were and still moves the
    // focus to the Run button.
    void fileErrorsAreShownAndRunTakesTheFocus()
    {
        SequenceWindow w;
        QVERIFY(QTest::qWaitForWindowActive(w.form));
        w.table().setSteps(steps({{"kept"}}));
        w.recall(w.fx.appFolder() + QStringLiteral("/no such file"));
        QCOMPARE(w.chooserCaptions, QStringList{QStringLiteral("Recall Sequence File")});
        QCOMPARE(w.fx.prompt.shown.size(), 1);
        // Checks only that there is some text, so the test does not depend on the wording of the
        // file error.
        QVERIFY(!w.fx.prompt.shown[0].text.isEmpty());
        QCOMPARE(w.table().cell(1, SequenceTable::CommandColumn), QStringLiteral("kept"));
        QCOMPARE(QApplication::focusWidget(), w.find("CommandRun"));

        // The folder does not exist, so the file cannot be created and the save has to fail.
        w.chosenFile = w.fx.appFolder() + QStringLiteral("/missing folder/seq.dat");
        QTest::mouseClick(w.find<QToolButton>("PictureSave"), Qt::LeftButton);
        QCOMPARE(w.chooserCaptions.last(), QStringLiteral("Save Sequence File"));
        QCOMPARE(w.fx.prompt.shown.size(), 2);
        QCOMPARE(QApplication::focusWidget(), w.find("CommandRun"));
    }

    // A recalled High Speed file turns the units into microseconds and disables the directions.
    void recallSelectsHighSpeed()
    {
        SequenceWindow w;
        SequenceRunOptions options;
        options.mode = ControlMode::HighSpeed;
        options.runContinuously = false;
        options.cycles = QStringLiteral("5");
        const QString path = writeSequenceFile(w.fx.appFolder() + QStringLiteral("/hs.seq"),
                                               {{":SPDT:1:State:1", "500", "ms"}}, options);
        QVERIFY(!path.isEmpty());
        w.recall(path);
        QCOMPARE(w.form->mode(), ControlMode::HighSpeed);
        QCOMPARE(w.table().cell(1, SequenceTable::UnitColumn), Micro);
        // The number is kept and not converted: "500" with "ms" becomes "500" with microseconds,
        // not 500000.
        QCOMPARE(w.table().cell(1, SequenceTable::DwellColumn), QStringLiteral("500"));
        QVERIFY(!w.find("CheckForward")->isEnabled());
        QCOMPARE(w.find<QLineEdit>("TextCycles")->text(), QStringLiteral("5"));
        QVERIFY(!w.find<QCheckBox>("CheckContinuous")->isChecked());
    }

    // Against kvx2-sim over HTTP: "Sequence..." opens the window, a recalled file runs two cycles
    // in the order of the table, and Stop during a long dwell ends the run before its next step.
    void recalledFileRunsOnTheChassis()
    {
        SimulatedChassisSession s;
        QVERIFY(s.sim.start(chassisArguments() << "--http"
                                               << "0"));
        // The port is read back from the simulator after it has started, so no fixed number is
        // needed here.
        QVERIFY(s.open(SimulatedChassisSession::ethernet(s.sim.port(QStringLiteral("http")), ProtocolHttp)));
        QString chosen;
        SequenceWindowServices services;
        services.chooseFile = [&](QWidget*, const QString&) { return chosen; };
        s.form()->setSequenceWindowServices(services);
        // Waits until the main window offers the sequence button; a click before that would be
        // lost.
        QTRY_VERIFY_WITH_TIMEOUT(s.find("Command6")->isEnabled(), 10000);
        QTest::mouseClick(s.find<QPushButton>("Command6"), Qt::LeftButton);
        QPointer<SequenceForm1> form = s.form()->sequenceWindow();
        QVERIFY(form);
        // The main window is disabled while the sequence window is open and enabled again when it
        // closes.
        QVERIFY(!s.form()->isEnabled());
        QCOMPARE(form->windowTitle(), QStringLiteral("User Sequence"));

        SequenceRunOptions options;
        options.runContinuously = false;
        options.cycles = QStringLiteral("2");
        options.biDirectional = true;
        chosen = writeSequenceFile(
            s.sim.scratchPath(QStringLiteral("three.seq")),
            {{":SP4T:1:State:1", "1", "ms"}, {":SP4T:1:State:2", "1", "ms"}, {":SPDT:2:State:2", "1", "ms"}}, options);
        QVERIFY(!chosen.isEmpty());
        QTest::mouseClick(control<QToolButton>(form, QStringLiteral("PictureRecall")), Qt::LeftButton);
        QVERIFY(control<QCheckBox>(form, QStringLiteral("CheckBiDirectional"))->isChecked());
        // Marks the end of the traffic so far, so that only commands sent by the run are compared.
        const qsizetype before = s.received(QStringLiteral("http")).size();
        QTest::mouseClick(control<QPushButton>(form, QStringLiteral("CommandRun")), Qt::LeftButton);
        const QStringList sent = s.received(QStringLiteral("http")).mid(before).filter(QStringLiteral(":State:"));
        // Bi-directional goes up and back without repeating the turning points: three steps give
        // 1, 2, 3, 2 in each cycle, and two cycles give the eight commands expected here.
        QCOMPARE(sent,
                 (QStringList{":SP4T:1:State:1", ":SP4T:1:State:2", ":SPDT:2:State:2", ":SP4T:1:State:2",
                              ":SP4T:1:State:1", ":SP4T:1:State:2", ":SPDT:2:State:2", ":SP4T:1:State:2"}));
        QVERIFY(s.fx.prompt.shown.isEmpty());
        QVERIFY(!s.form()->poll().isRunning());

        // Stop during the 30 second dwell of step 1: step 2 is never sent.
        form->table().setSteps(steps({{":SP4T:1:State:3", "30", "s"}, {":SP4T:1:State:4", "1", "ms"}}));
        control<QCheckBox>(form, QStringLiteral("CheckContinuous"))->setChecked(true);
        QTimer watch;
        // Stop is pressed only after the simulator has recorded step 1, so the run is certain to
        // have begun. A fixed delay could fire too early on a slow machine.
        connect(&watch, &QTimer::timeout, [&] {
            if (s.sim.recordedCommands().contains(QStringLiteral("http\t:SP4T:1:State:3"))) {
                watch.stop();
                QTest::mouseClick(control<QPushButton>(form, QStringLiteral("CommandStop")), Qt::LeftButton);
            }
        });
        watch.start(10);
        // Returns soon after Stop even though the dwell is 30 seconds, because the dwell can be
        // broken off.
        QTest::mouseClick(control<QPushButton>(form, QStringLiteral("CommandRun")), Qt::LeftButton);
        QVERIFY(!s.received(QStringLiteral("http")).contains(QStringLiteral(":SP4T:1:State:4")));
        QVERIFY(control<QPushButton>(form, QStringLiteral("CommandRun"))->isEnabled());
        // Stop brings the poll back, in contrast to the first run, which ended by itself and left
        // it off.
        QVERIFY(s.form()->poll().isRunning());

        QVERIFY(form->close());
        QVERIFY(s.form()->isEnabled());
        QTRY_VERIFY(!form);
    }

    // High Speed over USB: the table goes into the chassis and master mode is switched on; running
    // continuously locks the window until Stop; closing the window switches master mode off.
    void highSpeedOverUsb()
    {
        SimulatedChassisSession s;
        QString chosen;
        QPointer<SequenceForm1> form = openOverUsb(s, chosen);
        QVERIFY(form);

        chosen = highSpeedFile(s, true);
        QVERIFY(!chosen.isEmpty());
        QTest::mouseClick(control<QToolButton>(form, QStringLiteral("PictureRecall")), Qt::LeftButton);
        QCOMPARE(form->mode(), ControlMode::HighSpeed);

        const qsizetype before = s.received(QStringLiteral("usb")).size();
        QTest::mouseClick(control<QPushButton>(form, QStringLiteral("CommandRun")), Qt::LeftButton);
        // The order matters to the comparison: run options first, then each step as number, dwell
        // and command, and master mode last, once the table is complete. Steps count from 0 on the
        // chassis, so table row 1 is "SEQ:STEP:0". Commands arrive in capitals, and the cycle
        // count 3 is sent even though the run is continuous.
        QCOMPARE(sequenceCommands(s.received(QStringLiteral("usb")).mid(before)),
                 (QStringList{":SEQ:CYCLES:3", "SEQ:TRIGGERIN:0", "SEQ:TRIGGEROUT:0", ":SEQ:CONT:1", "SEQ:STEPS:2",
                              "SEQ:STEP:0", "SEQ:DWELL:200", "SEQ:COMMAND::SP4T:1:STATE:1", "SEQ:STEP:1",
                              "SEQ:DWELL:300", "SEQ:COMMAND::SPDT:2:STATE:2", "SEQ:MASTERMODE:ON"}));
        // The click has already returned, as the chassis does the timing itself. The disabled Run
        // button shows that the window still counts as running.
        QVERIFY(!control<QPushButton>(form, QStringLiteral("CommandRun"))->isEnabled());
        QVERIFY(!s.form()->poll().isRunning());
        QVERIFY(!form->close());
        QCOMPARE(s.fx.prompt.texts().count(QStringLiteral("Please stop sequence before exit")), 1);

        QTest::mouseClick(control<QPushButton>(form, QStringLiteral("CommandStop")), Qt::LeftButton);
        // Looks at the last sequence command rather than the last line, since the restarted poll
        // may add traffic of its own.
        QCOMPARE(sequenceCommands(s.received(QStringLiteral("usb"))).last(), QStringLiteral("SEQ:MASTERMODE:OFF"));
        QVERIFY(control<QPushButton>(form, QStringLiteral("CommandRun"))->isEnabled());

        // Run again without "Run Continuously": the window stays usable and closing it switches master mode off.
        control<QCheckBox>(form, QStringLiteral("CheckContinuous"))->setChecked(false);
        QTest::mouseClick(control<QPushButton>(form, QStringLiteral("CommandRun")), Qt::LeftButton);
        QCOMPARE(sequenceCommands(s.received(QStringLiteral("usb"))).last(), QStringLiteral("SEQ:MASTERMODE:ON"));
        // Run is enabled although the chassis was just switched to master mode, so closing is not
        // refused here and has to switch it off itself.
        QVERIFY(control<QPushButton>(form, QStringLiteral("CommandRun"))->isEnabled());
        QVERIFY(form->close());
        QCOMPARE(sequenceCommands(s.received(QStringLiteral("usb"))).last(), QStringLiteral("SEQ:MASTERMODE:OFF"));
        QVERIFY(s.form()->isEnabled());
        QVERIFY(s.form()->poll().isRunning());
    }

    // The USB chassis goes away in the middle of a PC-timed run: the lost link unloads the window,
    // the run stops and the window goes once the run has returned; the main window is usable again.
    void lostUsbChassisDuringARunUnloadsTheWindow()
    {
        SimulatedChassisSession s;
        const QString socket = s.sim.scratchPath(QStringLiteral("hid.sock"));
        QVERIFY(s.sim.start(chassisArguments() << "--hid-socket" << socket << "--usb-serials"
                                               << "11912290007"));
        // Set here by hand rather than through openOverUsb, and kept until the run has ended, so
        // the variable is still in place while the link is lost.
        qputenv("KVX2_HID_SIM", socket.toLocal8Bit());
        StartChoice choice;
        choice.kind = StartChoice::Kind::Usb;
        choice.usbSerial = QStringLiteral("11912290007");
        const bool opened = s.open(choice);
        QVERIFY(opened);
        QTRY_VERIFY_WITH_TIMEOUT(s.find("Command6")->isEnabled(), 10000);
        QTest::mouseClick(s.find<QPushButton>("Command6"), Qt::LeftButton);
        QPointer<SequenceForm1> form = s.form()->sequenceWindow();
        QVERIFY(form);
        form->table().setSteps(steps({{":SP4T:1:State:1", "20", "ms"}, {":SP4T:1:State:2", "20", "ms"}}));
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            // Commands are recorded in capitals over USB, hence "STATE" where the table says
            // "State". Seeing step 2 proves that the run is under way before the simulator is
            // stopped.
            if (s.received(QStringLiteral("usb")).contains(QStringLiteral(":SP4T:1:STATE:2"))) {
                watch.stop();
                s.sim.stop();
            }
        });
        watch.start(5);
        // Run Continuously is on by default, so the run goes on until the lost chassis ends it;
        // nothing in this test presses Stop.
        QTest::mouseClick(control<QPushButton>(form, QStringLiteral("CommandRun")), Qt::LeftButton);
        qunsetenv("KVX2_HID_SIM");
        QTRY_VERIFY_WITH_TIMEOUT(!form, 10000);
        QVERIFY(s.form()->isEnabled());
        QCOMPARE(s.find<QLineEdit>("ConnectionStatusBox")->text(), QStringLiteral("Not Connected"));
        // The window was unloaded, not closed by the user, so the request to stop first must not
        // appear.
        QVERIFY(!s.fx.prompt.texts().contains(QStringLiteral("Please stop sequence before exit")));
    }

    // The main window does not close while the sequence window refuses to; when the application
    // ends with the chassis running its own sequence over USB, master mode is switched off.
    void applicationEndSwitchesMasterModeOff()
    {
        SimulatedChassisSession s;
        QString chosen;
        QPointer<SequenceForm1> form = openOverUsb(s, chosen);
        QVERIFY(form);
        chosen = highSpeedFile(s, true);
        QTest::mouseClick(control<QToolButton>(form, QStringLiteral("PictureRecall")), Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>(form, QStringLiteral("CommandRun")), Qt::LeftButton);
        // The main window's close fails because the sequence window refuses its own while the
        // chassis is running.
        QVERIFY(!s.form()->close());
        QVERIFY(form && form->isVisible());
        QCOMPARE(s.fx.prompt.texts().count(QStringLiteral("Please stop sequence before exit")), 1);
        QCOMPARE(sequenceCommands(s.received(QStringLiteral("usb"))).last(), QStringLiteral("SEQ:MASTERMODE:ON"));

        // Destroys the windows directly, without asking through close(), as at the end of the
        // application. The form is gone as soon as this returns, so the next check needs no
        // waiting.
        s.windows.reset();
        QVERIFY(!form);
        QCOMPARE(sequenceCommands(s.received(QStringLiteral("usb"))).last(), QStringLiteral("SEQ:MASTERMODE:OFF"));
    }

    // "Sequence..." with no chassis chosen in the device list runs on the demo chassis.
    void sequenceWithoutAChosenChassisIsDemo()
    {
        CoreFixture fx;
        MainForm main(fx.core);
        // Index -1 stands for no selection in the device list. The check that follows makes sure
        // demo mode was off before the window is opened.
        fx.core.display.setDeviceListIndex(-1);
        QVERIFY(!isSet(fx.core.conn.DemoMode));
        main.openSequenceWindow();
        QVERIFY(isSet(fx.core.conn.DemoMode));
        QVERIFY(main.sequenceWindow());
        QCOMPARE(main.sequenceWindow()->windowTitle(), QStringLiteral("User Sequence     (Demo Mode)"));
        QVERIFY(!main.isEnabled());
        QVERIFY(main.sequenceWindow()->close());
        QVERIFY(main.isEnabled());
    }
};

// Creates the application object and runs each private slot of the class as a test. The class with
// Q_OBJECT is defined in this source file, so its generated moc code has to be included below.
QTEST_MAIN(TestSequenceForm)
#include "tst_sequence_form.moc"
