// The message boxes of the sequence and start windows answered as an accessibility client (a
// screen reader, an automation tool) answers them: through QAccessible's press action, which
// reaches buttons that a modal box blocks for the mouse. Every box is a real QMessageBox over the
// window, so what the windows do while a box runs, and after it, is what an operator gets.

#include "engine/AppCore.h"
#include "engine/ChassisSearch.h"
#include "engine/Startup.h"
#include "engine/StatusPoll.h"
#include "fixtures/ControlLookup.h"
#include "fixtures/CoreFixture.h"
#include "fixtures/LoopbackPorts.h"
#include "fixtures/ScriptedPrompt.h"
#include "fixtures/SimulatorProcess.h"
#include "link/ethernet/Etr_Ctrl.h"
#include "link/ethernet/SshKnownHosts.h"
#include "model/sequences/SequenceTable.h"
#include "ui/common/MessageBoxPrompt.h"
#include "ui/sequences/SequenceCellDelegate.h"
#include "ui/sequences/SequenceForm1.h"
#include "ui/sequences/SequenceTableView.h"
#include "ui/start/StartForm1.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

// Presses `control` as an accessibility client does.
bool pressAccessibly(QWidget* control)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    QAccessibleActionInterface* actions = face ? face->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return false;
    actions->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

// Reads each message box that comes up and answers it with its first button, through the
// accessibility interface. `whileOpen` runs once a box is up; the box is answered when
// `readyToAnswer` says so.
class AccessibleAnswerer : public QObject {
public:
    struct Hooks {
        std::function<void(QMessageBox&)> whileOpen;
        std::function<bool()> readyToAnswer;
        std::function<void()> afterAnswer;
    };

    AccessibleAnswerer()
    {
        connect(&timer_, &QTimer::timeout, this, &AccessibleAnswerer::look);
        timer_.start(5);
    }

    QStringList seen;
    QStringList failures;
    // Hooks for the box of that number (0: the first box).
    QHash<int, Hooks> hooks;

    bool boxOpen() const { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; }

private:
    static constexpr char Read[] = "kvx2ReadByTest";
    static constexpr char Answered[] = "kvx2AnsweredByTest";

    void look()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->property(Answered).toBool())
            return;
        const int number = static_cast<int>(seen.size()) - (box->property(Read).toBool() ? 1 : 0);
        const Hooks hook = hooks.value(number);
        if (!box->property(Read).toBool()) {
            box->setProperty(Read, true);
            seen.append(box->text());
            if (hook.whileOpen)
                hook.whileOpen(*box);
        }
        if (hook.readyToAnswer && !hook.readyToAnswer())
            return;
        const QList<QAbstractButton*> buttons = box->buttons();
        if (buttons.isEmpty() || !pressAccessibly(buttons.first())) {
            failures.append(QStringLiteral("no button to press on \"%1\"").arg(box->text()));
            box->done(0);
        }
        box->setProperty(Answered, true);
        if (hook.afterAnswer)
            hook.afterAnswer();
    }

    QTimer timer_;
};

// A core on a fresh application folder whose messages are real message boxes.
struct MessageBoxCore {
    MessageBoxCore()
    {
        CoreFixture::useFreshFolder(core, dir.path());
        initialize(core);
        // The sequence table is edited here, which needs the right to manual commands.
        core.login.ManualCommandsAllowed = True;
    }
    QTemporaryDir dir;
    MessageBoxPrompt prompt;
    RecordingExit exit;
    AppCore core{prompt, exit};
};

// Steps written "command|dwell|unit".
QList<SequenceTable::Cells> steps(const QStringList& rows)
{
    QList<SequenceTable::Cells> cells;
    for (const QString& row : rows) {
        const QStringList parts = row.split(QLatin1Char('|'));
        cells.append({QString::number(cells.size() + 1), parts.value(0), parts.value(1), parts.value(2)});
    }
    return cells;
}

// Points the public folder at an empty one of its own.
struct EmptyPublicFolder {
    EmptyPublicFolder() { qputenv("KVX2_PUBLIC_DIR", dir.path().toLocal8Bit()); }
    QTemporaryDir dir;
};

// The start window, shown, on a message-box core with an empty public folder; the folder is let
// go once the window is gone.
struct StartWindow {
    StartWindow()
    {
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        form->activateWindow();
    }
    ~StartWindow()
    {
        delete form;
        qunsetenv("KVX2_PUBLIC_DIR");
    }
    // Waits for the window to be active, then types the address, picks `option` and types `port`
    // into `portBox` (each unless empty); false when the window did not become active.
    bool activeAndFilled(const QString& ip, const QString& option, const QString& portBox, const QString& port) const
    {
        if (!QTest::qWaitForWindowActive(form))
            return false;
        control<QLineEdit>(form.data(), QStringLiteral("TextIPAddress"))->setText(ip);
        if (!option.isEmpty())
            control<QRadioButton>(form.data(), option)->setChecked(true);
        if (!portBox.isEmpty())
            control<QLineEdit>(form.data(), portBox)->setText(port);
        return true;
    }

    EmptyPublicFolder publicFolder;
    MessageBoxCore c;
    ChassisSearch discovery{c.core.conn, c.core.prompt};
    QPointer<StartForm1> form = new StartForm1(c.core, discovery);
    QSignalSpy accepted{form.data(), &StartForm1::choiceAccepted};
};
}

class TestMessageBoxAnswers : public QObject {
    Q_OBJECT
private slots:
    void sequenceWindowBoxes_data();
    void sequenceWindowBoxes();
    void startWindowBoxes_data();
    void startWindowBoxes();
    void startWindowChoiceWhileItsBoxIsOpen_data();
    void startWindowChoiceWhileItsBoxIsOpen();
    void demoWhileAChangedHostKeyIsShown();
};

void TestMessageBoxAnswers::sequenceWindowBoxes_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("continuous");
    QTest::addColumn<QString>("cycles");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("column");  // of the double-click
    QTest::addColumn<QStringList>("expected");

    const QStringList two{":SPDT:1:State:2|5|ms", ":SP4T:2:State:3|5|ms"};
    // The second click of a double-click lands on the editor the first one opened.
    QTest::newRow("double-click on SCPI Command")
        << two << false << "1"
        << "double-click" << int(SequenceTable::CommandColumn) << QStringList{"Step #2 Completed"};
    QTest::newRow("double-click on Dwell Time")
        << two << false << "1"
        << "double-click" << int(SequenceTable::DwellColumn) << QStringList{"Step #2 Completed"};
    QTest::newRow("double-click on Time Units")
        << two << false << "1"
        << "double-click" << int(SequenceTable::UnitColumn) << QStringList{"Step #2 Completed"};
    QTest::newRow("run: one cycle, no message") << two << false << "1"
                                                << "run" << 0 << QStringList{};
    QTest::newRow("run: no cycles and a step without a command")
        << QStringList{"|5|ms", ":SPDT:1:State:2|5|ms"} << false << "0"
        << "run" << 0 << QStringList{"Ilegal No of cycles", "Step #1 is not completed"};
    QTest::newRow("run: 40 seconds") << QStringList{":SPDT:1:State:2|40|s"} << false << "1"
                                     << "run" << 0
                                     << QStringList{"Step #1 is invalid, 32 seconds is the maximum time."};
    QTest::newRow("run: microseconds in PC Control")
        << QStringList{":SPDT:1:State:2|5|\u00B5s"} << false << "1"
        << "run" << 0 << QStringList{"Ilegal Dwell in step #1\r\nMinimum Dwell Time in PC Control mode is 0 ms"};
    QTest::newRow("recall: not a sequence file") << two << false << "1"
                                                 << "recall" << 0 << QStringList{"Ilegal File"};
    QTest::newRow("close while running") << two << true << "1"
                                         << "close while running" << 0
                                         << QStringList{"Please stop sequence before exit"};
}

void TestMessageBoxAnswers::sequenceWindowBoxes()
{
    QFETCH(QStringList, rows);
    QFETCH(bool, continuous);
    QFETCH(QString, cycles);
    QFETCH(QString, action);
    QFETCH(int, column);
    QFETCH(QStringList, expected);

    MessageBoxCore c;
    c.core.conn.DemoMode = True;
    StatusPoll poll(c.core);
    const QString notASequence = c.dir.filePath(QStringLiteral("not-a-sequence.seq"));
    {
        QFile file(notASequence);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\x02\x00\x1e\x00Solid State Sequence Mode Filf", 34));
    }
    SequenceWindowServices services;
    services.chooseFile = [&](QWidget*, const QString&) { return notASequence; };
    services.openCommandHelp = [](QWidget*) {};
    QPointer<SequenceForm1> form = new SequenceForm1(c.core, poll, services);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    form->table().setSteps(steps(rows));
    auto* runContinuously = control<QCheckBox>(form.data(), QStringLiteral("CheckContinuous"));
    if (runContinuously->isChecked() != continuous)
        runContinuously->click();
    control<QLineEdit>(form.data(), QStringLiteral("TextCycles"))->setText(cycles);
    auto* run = control<QPushButton>(form.data(), QStringLiteral("CommandRun"));
    auto* stop = control<QPushButton>(form.data(), QStringLiteral("CommandStop"));

    AccessibleAnswerer answerer;
    QTimer closer;
    if (action == QLatin1String("double-click")) {
        SequenceTableView& view = form->tableView();
        const QPoint centre = view.visualRect(form->table().index(1, column)).center();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centre);
        QWidget* editor = view.cellDelegate().openEditor();
        QVERIFY(editor);
        QLineEdit* line = qobject_cast<QLineEdit*>(editor);
        if (auto* list = qobject_cast<QComboBox*>(editor))
            line = list->lineEdit();
        QVERIFY(line);
        QTest::mouseDClick(line, Qt::LeftButton);
    } else if (action == QLatin1String("run")) {
        QVERIFY(pressAccessibly(run));
    } else if (action == QLatin1String("recall")) {
        QVERIFY(pressAccessibly(control<QToolButton>(form.data(), QStringLiteral("PictureRecall"))));
    } else if (action == QLatin1String("close while running")) {
        // The run holds the window until Stop; the close comes while it runs, Stop after its box.
        connect(&closer, &QTimer::timeout, form, [&] {
            if (!run->isEnabled() && stop->isEnabled()) {
                closer.stop();
                form->close();
            }
        });
        closer.start(5);
        answerer.hooks[0].afterAnswer = [&] { pressAccessibly(stop); };
        QVERIFY(pressAccessibly(run));
    }

    QTRY_COMPARE(answerer.seen, expected);
    QTRY_VERIFY(!answerer.boxOpen());
    QTRY_VERIFY(run->isEnabled());
    QVERIFY2(answerer.failures.isEmpty(), qPrintable(answerer.failures.join(QLatin1Char('\n'))));
    QCOMPARE(answerer.seen, expected);  // nothing more came up
    QVERIFY(form);
    QVERIFY(form->isVisible());
    if (action == QLatin1String("double-click"))
        QCOMPARE(c.core.engine.demo.DemoStates[1], qint16(3));
    // The window still works: the table takes an edit.
    form->tableView().openEditor({1, SequenceTable::CommandColumn});
    QVERIFY(form->tableView().cellDelegate().openEditor());
    delete form;
}

void TestMessageBoxAnswers::startWindowBoxes_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("portBox");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QStringList>("expected");

    const QString closed = QString::number(LoopbackPorts::closedTcp());
    const auto row = [](const char* name, const QString& button, const QString& option, const QString& ip,
                        const QString& portBox, const QString& port, const QStringList& expected) {
        QTest::newRow(name) << button << option << ip << portBox << port << expected;
    };
    row("USB without a chassis", "CommandUSB", "", "", "", "", {"Please select legal Serial Number"});
    row("IP of 4 characters", "CommandEthernet", "OptionTelnet", "1.2.", "", "", {"Illegal IP Address"});
    row("Telnet port 0", "CommandEthernet", "OptionTelnet", "127.0.0.1", "TextTelnetPort", "0",
        {"Illegal Telnet Port"});
    row("SSH port 65536", "CommandEthernet", "OptionSsh", "127.0.0.1", "TextSshPort", "65536", {"Illegal SSH Port"});
    row("HTTP port 0", "CommandEthernet", "OptionHttp", "127.0.0.1", "TextHttpPort", "0", {"Illegal Http Port"});
    row("HTTP, nobody answers", "CommandEthernet", "OptionHttp", "127.0.0.1", "TextHttpPort", closed,
        {"Device is not found!"});
    row("SSH, nobody answers", "CommandEthernet", "OptionSsh", "127.0.0.1", "TextSshPort", closed,
        {"SSH connection is failed !\r\nplease check the correct SSH port and password !\r\nError -2",
         "Device is not found!"});
}

void TestMessageBoxAnswers::startWindowBoxes()
{
    QFETCH(QString, button);
    QFETCH(QString, option);
    QFETCH(QString, ip);
    QFETCH(QString, portBox);
    QFETCH(QString, port);
    QFETCH(QStringList, expected);

    StartWindow window;
    MessageBoxCore& c = window.c;
    QPointer<StartForm1>& form = window.form;
    QSignalSpy& accepted = window.accepted;
    QVERIFY(window.activeAndFilled(ip, option, portBox, port));

    AccessibleAnswerer answerer;
    QVERIFY(pressAccessibly(control<QPushButton>(form.data(), button)));
    QTRY_COMPARE(answerer.seen, expected);
    QTRY_VERIFY(!answerer.boxOpen());
    QVERIFY2(answerer.failures.isEmpty(), qPrintable(answerer.failures.join(QLatin1Char('\n'))));
    // After a message the window stays open with its fields as they were.
    QVERIFY(form);
    QVERIFY(form->isVisible());
    QCOMPARE(accepted.count(), 0);
    QVERIFY(isSet(c.core.conn.StartWindowOpen));
    QCOMPARE(control<QLineEdit>(form.data(), QStringLiteral("TextIPAddress"))->text(), ip);
    QVERIFY(!c.exit.requested());
}

void TestMessageBoxAnswers::startWindowChoiceWhileItsBoxIsOpen_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("portBox");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("pressed");  // while the first box is open
    QTest::addColumn<int>("boxes");

    const QString closed = QString::number(LoopbackPorts::closedTcp());
    const auto row = [](const char* name, const QString& option, const QString& ip, const QString& portBox,
                        const QString& port, const QString& pressed,
                        int boxes) { QTest::newRow(name) << option << ip << portBox << port << pressed << boxes; };
    // Two boxes follow one another; the second comes after the other choice was tried.
    row("Demo while the SSH failure is shown", "OptionSsh", "127.0.0.1", "TextSshPort", closed, "CommandDemo", 2);
    row("USB while the SSH failure is shown", "OptionSsh", "127.0.0.1", "TextSshPort", closed, "CommandUSB", 2);
    row("Demo while an illegal IP is shown", "OptionTelnet", "1.2.", "", "", "CommandDemo", 1);
    row("Ethernet while an illegal port is shown", "OptionHttp", "127.0.0.1", "TextHttpPort", "0", "CommandEthernet",
        1);
}

// While a box of a choice is open, the window's other choices do nothing: the window is not handed
// over or destroyed under its box, and the choice under way ends as it would have.
void TestMessageBoxAnswers::startWindowChoiceWhileItsBoxIsOpen()
{
    QFETCH(QString, option);
    QFETCH(QString, ip);
    QFETCH(QString, portBox);
    QFETCH(QString, port);
    QFETCH(QString, pressed);
    QFETCH(int, boxes);

    StartWindow window;
    MessageBoxCore& c = window.c;
    QPointer<StartForm1>& form = window.form;
    QSignalSpy& accepted = window.accepted;
    QVERIFY(window.activeAndFilled(ip, option, portBox, port));

    auto* other = control<QPushButton>(form.data(), pressed);
    // Released comes before clicked and its handler; clicked of the press under way comes after it.
    QSignalSpy otherReleased(other, &QPushButton::released);
    AccessibleAnswerer answerer;
    bool pressedWhileOpen = false;
    qsizetype clicksBefore = 0;  // "Ethernet" itself has been pressed once when it is the other
    answerer.hooks[0].whileOpen = [&](QMessageBox&) {
        clicksBefore = otherReleased.count();
        pressedWhileOpen = pressAccessibly(other);
    };
    // The press lands when the button's click comes, which an accessibility press delays a little.
    answerer.hooks[0].readyToAnswer = [&] { return otherReleased.count() > clicksBefore; };
    QVERIFY(pressAccessibly(control<QPushButton>(form.data(), QStringLiteral("CommandEthernet"))));

    QTRY_COMPARE(answerer.seen.size(), boxes);
    QTRY_VERIFY(!answerer.boxOpen());
    QVERIFY(pressedWhileOpen);
    QCOMPARE(otherReleased.count(), clicksBefore + 1);
    QVERIFY2(answerer.failures.isEmpty(), qPrintable(answerer.failures.join(QLatin1Char('\n'))));
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(form);
    QVERIFY(form->isVisible());
    QCOMPARE(accepted.count(), 0);
    QVERIFY(isSet(c.core.conn.StartWindowOpen));
    QVERIFY(!isSet(c.core.conn.DemoMode));
    QVERIFY(!c.exit.requested());
    // Once the boxes are answered, the window takes a choice again.
    pressAccessibly(control<QPushButton>(form.data(), QStringLiteral("CommandDemo")));
    QTRY_COMPARE(accepted.count(), 1);
    QVERIFY(isSet(c.core.conn.DemoMode));
    QTRY_VERIFY(!form);
}

// A chassis whose SSH host key changed: its refusal is the one message; "Demo" pressed while it is
// up changes nothing.
void TestMessageBoxAnswers::demoWhileAChangedHostKeyIsShown()
{
    QTemporaryDir home;
    const QString knownHosts = home.filePath(QStringLiteral("known_hosts"));
    const auto sshArguments = [](const QString& port, const QString& key) {
        return QStringList{"--ssh", port, "--ssh-user", "u", "--ssh-password", "p", "--ssh-host-key", key};
    };
    quint16 port = 0;
    {
        SimulatorProcess first;
        QVERIFY(first.start(sshArguments(QStringLiteral("0"), first.scratchPath(QStringLiteral("key")))));
        port = first.port(QStringLiteral("ssh"));
        Etr_Ctrl link;
        link.knownHosts = SshKnownHosts(knownHosts);
        link.DeviceIPAddress = QStringLiteral("127.0.0.1");
        link.DeviceSSHPort = port;
        link.DeviceSSH_User = QStringLiteral("u");
        link.DeviceSSH_PWD = QStringLiteral("p");
        QCOMPARE(link.OpenSSH(), 1);
        link.CloseSSH();
    }
    SimulatorProcess second;
    QVERIFY(second.start(sshArguments(QString::number(port), second.scratchPath(QStringLiteral("other_key")))));

    qputenv("KVX2_KNOWN_HOSTS", knownHosts.toLocal8Bit());
    StartWindow window;
    MessageBoxCore& c = window.c;
    QPointer<StartForm1>& form = window.form;
    QSignalSpy& accepted = window.accepted;
    QVERIFY(window.activeAndFilled(QStringLiteral("127.0.0.1"), QStringLiteral("OptionSsh"),
                                   QStringLiteral("TextSshPort"), QString::number(port)));
    control<QLineEdit>(form.data(), QStringLiteral("TextSshUser"))->setText(QStringLiteral("u"));
    control<QLineEdit>(form.data(), QStringLiteral("TextPassword"))->setText(QStringLiteral("p"));

    auto* demo = control<QPushButton>(form.data(), QStringLiteral("CommandDemo"));
    QSignalSpy demoReleased(demo, &QPushButton::released);
    AccessibleAnswerer answerer;
    answerer.hooks[0].whileOpen = [&](QMessageBox&) { pressAccessibly(demo); };
    answerer.hooks[0].readyToAnswer = [&] { return demoReleased.count() > 0; };
    QVERIFY(pressAccessibly(control<QPushButton>(form.data(), QStringLiteral("CommandEthernet"))));

    QTRY_VERIFY(answerer.seen.size() >= 1);
    QTRY_VERIFY(!answerer.boxOpen());
    // The refusal stands alone: no SSH failure or "Device is not found!" follows it.
    QCOMPARE(answerer.seen.size(), 1);
    QVERIFY2(answerer.seen.at(0).contains(QStringLiteral("[127.0.0.1]:%1").arg(port)), qPrintable(answerer.seen.at(0)));
    QCOMPARE(demoReleased.count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(form);
    QVERIFY(form->isVisible());
    QCOMPARE(accepted.count(), 0);
    QVERIFY(!isSet(c.core.conn.DemoMode));
    QVERIFY(second.recordedCommands().isEmpty());  // nothing reached the chassis with the changed key
    delete form;
    qunsetenv("KVX2_KNOWN_HOSTS");
}

QTEST_MAIN(TestMessageBoxAnswers)
#include "tst_message_box_answers.moc"
