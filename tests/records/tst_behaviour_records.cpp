#include "ui/SimulatedChassisSession.h"

#include "model/sequences/SequenceFile.h"
#include "model/sequences/SequenceTable.h"
#include "ui/sequences/SequenceForm1.h"
#include "ui/start/StartForm1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QTimerEvent>
#include <QToolButton>

// What the chassis receives for one fixed script of operator actions, driven through the main
// window's controls against kvx2-sim over each link, compared line by line with the records kept
// in expected/. A change of these bytes is a change of the wire: the records are not rewritten to
// make a restructured engine pass.
namespace {

constexpr char DevicePassword[] = "lab-secret";

// SPDT, SP4T, SP8T, PELLAN, AMP and MTS in slots 1 to 6; the chassis chosen first.
QStringList firstChassis()
{
    return {"--config", "1;4;12;8;20;5", "--serial", "11912290007", "--model", "KVX2-6"};
}

// The chassis that "Connection Options" leads to: SP4T and SPDT.
QStringList secondChassis()
{
    return {"--config", "4;1", "--serial", "11912290099", "--model", "KVX2-2"};
}

// Holds the main window's once-a-second poll (its timer, "Timer1") to the ticks the script gives:
// the timer's own timer events are swallowed, and a tick is the timer event the event loop would
// deliver, sent on purpose. Installed on the application before any window exists, so that no
// second of wall time ever shows in a record.
class PollTimerHold : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Timer || event == driven_ || watched->objectName() != QLatin1String("Timer1"))
            return false;
        if (auto* timer = qobject_cast<QTimer*>(watched)) {
            timer_ = timer;
            ++held_;
            return true;
        }
        return false;
    }

    // The poll's timer once it has wanted to fire (a second after the window started it).
    QTimer* timer() const { return timer_; }
    int held() const { return held_; }

    // One tick of a running poll; false when the window does not keep the poll running.
    bool tick()
    {
        if (!timer_ || !timer_->isActive())
            return false;
        QTimerEvent event(timer_->timerId());
        driven_ = &event;
        QCoreApplication::sendEvent(timer_, &event);
        driven_ = nullptr;
        return true;
    }

private:
    QPointer<QTimer> timer_;
    QEvent* driven_ = nullptr;
    int held_ = 0;
};

// The application's established TCP connections to `port` on this machine.
int connectionsTo(quint16 port)
{
    int count = 0;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (const QByteArray& line : lines.mid(1)) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() >= 4 && fields.at(3) == "01"
                && fields.at(2).split(':').value(1).toUInt(nullptr, 16) == port)
                ++count;
        }
    }
    return count;
}

// The lines one step of the script made the chassis receive, and the messages it showed,
// under the step's name. Lines are "<chassis>\t<transport>\t<command>", chassis A (chosen
// first) or B (after "Connection Options"); a shown message is "message\t<text>". Over Telnet
// and SSH the record does not say which session a command came on, so each step also ends
// with the number of sessions open to the chassis: "<chassis>\tsessions\t<count>".
class ScriptRecord {
public:
    // `sessionPort`: the chassis' Telnet or SSH port, 0 for a link without sessions.
    ScriptRecord(const SimulatorProcess& first, quint16 sessionPort, const ScriptedPrompt& prompt) : prompt_(prompt)
    {
        chassis_.append({QStringLiteral("A"), &first, sessionPort, 0});
    }
    void addChassis(const SimulatorProcess& second, quint16 sessionPort)
    {
        chassis_.append({QStringLiteral("B"), &second, sessionPort, 0});
    }

    qsizetype received() const
    {
        qsizetype total = 0;
        for (const Chassis& c : chassis_)
            total += c.sim->recordedCommands().size();
        return total;
    }

    // Ends the step `name`: what arrived since the previous step is its part of the record.
    void endStep(const QString& name)
    {
        lines_.append(QStringLiteral("## ") + name);
        for (Chassis& c : chassis_) {
            const QStringList all = c.sim->recordedCommands();
            for (qsizetype i = c.seen; i < all.size(); ++i)
                lines_.append(c.name + QLatin1Char('\t') + all.at(i));
            c.seen = all.size();
        }
        for (const Chassis& c : chassis_)
            if (c.sessionPort != 0)
                lines_.append(c.name + QStringLiteral("\tsessions\t") + QString::number(connectionsTo(c.sessionPort)));
        for (qsizetype i = promptsSeen_; i < prompt_.shown.size(); ++i)
            lines_.append(QStringLiteral("message\t") + prompt_.shown.at(i).text);
        promptsSeen_ = prompt_.shown.size();
    }

    const QStringList& lines() const { return lines_; }

private:
    struct Chassis {
        QString name;
        const SimulatorProcess* sim;
        quint16 sessionPort;
        qsizetype seen;
    };
    QList<Chassis> chassis_;
    const ScriptedPrompt& prompt_;
    qsizetype promptsSeen_ = 0;
    QStringList lines_;
};

// A line-based difference of `expected` and `actual` (longest common subsequence), in the
// unified form: "-" only expected, "+" only received, " " both, with a few lines of context.
QStringList difference(const QStringList& expected, const QStringList& actual)
{
    const qsizetype n = expected.size();
    const qsizetype m = actual.size();
    std::vector<std::vector<int>> common(static_cast<size_t>(n + 1), std::vector<int>(static_cast<size_t>(m + 1), 0));
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            common[i][j] =
                expected[i] == actual[j] ? common[i + 1][j + 1] + 1 : qMax(common[i + 1][j], common[i][j + 1]);
    QStringList all;
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && expected[i] == actual[j]) {
            all.append(QStringLiteral(" ") + expected[i++]);
            ++j;
        } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
            all.append(QStringLiteral("-") + expected[i++]);
        } else {
            all.append(QStringLiteral("+") + actual[j++]);
        }
    }
    constexpr qsizetype Context = 3;
    QStringList shown;
    qsizetype lastShown = -1;
    for (qsizetype k = 0; k < all.size(); ++k) {
        bool near = false;
        for (qsizetype d = qMax<qsizetype>(0, k - Context); d <= qMin(all.size() - 1, k + Context) && !near; ++d)
            near = !all[d].startsWith(QLatin1Char(' '));
        if (!near)
            continue;
        if (lastShown >= 0 && k > lastShown + 1)
            shown.append(QStringLiteral("@@ ..."));
        shown.append(all[k]);
        lastShown = k;
    }
    return shown;
}

// The kept record of `link`, without its heading comment lines.
QStringList expectedRecord(const QString& link, bool& found)
{
    QFile file(QStringLiteral(KVX2_RECORDS_EXPECTED_DIR "/") + link + QStringLiteral(".txt"));
    found = file.open(QIODevice::ReadOnly);
    QStringList lines;
    for (const QString& line : QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.startsWith(QLatin1String("# ")))
            lines.append(line);
    return lines;
}

// Leaves what was received this time beside the build, to compare or, for a wanted change of the
// wire, to review and copy into expected/.
QString keepActualRecord(const QString& link, const QStringList& lines)
{
    QDir().mkpath(QStringLiteral(KVX2_RECORDS_ACTUAL_DIR));
    const QString path = QStringLiteral(KVX2_RECORDS_ACTUAL_DIR "/") + link + QStringLiteral(".txt");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(lines.join(QLatin1Char('\n')).toLatin1() + '\n');
    return path;
}

}

class BehaviourRecordsTest : public QObject {
    Q_OBJECT

    PollTimerHold pollHold;

    // The window has ended what the last action started: no exchange under way, no modal window,
    // and nothing more arriving at the chassis (what follows an action runs from zero-time timers
    // and activations, never from a clock).
    static void settle(const SimulatedChassisSession& s, const ScriptRecord& record)
    {
        qsizetype last = -1;
        int quiet = 0;
        QDeadlineTimer deadline(20000);
        while (quiet < 3 && !deadline.hasExpired()) {
            QTest::qWait(20);
            const bool idle =
                s.form() && s.form()->cursor().shape() != Qt::BusyCursor && !QApplication::activeModalWidget();
            const qsizetype now = record.received();
            quiet = idle && now == last ? quiet + 1 : 0;
            last = now;
        }
        QVERIFY2(quiet >= 3, "the window did not come to rest");
    }

    static void clickKeyAndState(const SimulatedChassisSession& s, int key, int stateButton)
    {
        QTest::mouseClick(s.key(key), Qt::LeftButton);
        QTest::mouseClick(s.stateButton(stateButton), Qt::LeftButton);
    }

    static void selectTab(const SimulatedChassisSession& s, int index)
    {
        auto* tabs = s.find<QTabBar>("SSTab2");
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        QCOMPARE(tabs->currentIndex(), index);
    }

    static QString writeButtonFile(const SimulatedChassisSession& s)
    {
        s.fx.writeFile(
            QStringLiteral("config/NewConfig.txt"),
            "@Template Version: 1.0.0\r\n@Tabs Names\r\n Lab A\r\n Lab B\r\n@[Button name][Command string]\r\n"
            "Pair,:SP8T:3:STATE:7;:MTS:6:STATE:2\r\n");
        return QStringLiteral("Pair");
    }

    static QString writeSequenceFile(const SimulatedChassisSession& s)
    {
        SequenceTable table;
        table.setSteps(
            {{QStringLiteral("1"), QStringLiteral(":SP4T:2:State:1"), QStringLiteral("1"), QStringLiteral("ms")},
             {QStringLiteral("2"), QStringLiteral(":SPDT:1:State:1"), QStringLiteral("1"), QStringLiteral("ms")}});
        SequenceRunOptions options;
        options.runContinuously = false;
        options.cycles = QStringLiteral("1");
        const QString path = s.sim.scratchPath(QStringLiteral("short.seq"));
        return SequenceFile::write(path, table, options) ? QString() : path;
    }

    // The first and second chassis' choices over `link`; a second chassis over USB is reached
    // over HTTP (the simulated HID backend serves the one simulator socket the link opened with).
    static StartChoice choiceFor(const QString& link, const SimulatorProcess& sim)
    {
        if (link == QLatin1String("usb")) {
            StartChoice choice;
            choice.kind = StartChoice::Kind::Usb;
            choice.usbSerial = QStringLiteral("11912290007");
            return choice;
        }
        const qint16 protocol = link == QLatin1String("http") ? qint16(ProtocolHttp)
            : link == QLatin1String("telnet")                 ? qint16(ProtocolTelnet)
                                                              : qint16(ProtocolSsh);
        StartChoice choice =
            SimulatedChassisSession::ethernet(sim.port(link), protocol, sim.port(QStringLiteral("http")));
        choice.password = QString::fromLatin1(DevicePassword);
        return choice;
    }

    static QStringList simulatorArguments(const QString& link, const SimulatorProcess& sim, const QString& name)
    {
        if (link == QLatin1String("usb"))
            return {"--hid-socket", sim.scratchPath(name + QStringLiteral(".sock")), "--usb-serials", "11912290007"};
        QStringList arguments{"--http", "0", "--password", QString::fromLatin1(DevicePassword)};
        if (link == QLatin1String("telnet"))
            arguments << "--telnet"
                      << "0";
        if (link == QLatin1String("ssh"))
            arguments << "--ssh"
                      << "0"
                      << "--ssh-user"
                      << "ssh_user"
                      << "--ssh-host-key" << sim.scratchPath(name + QStringLiteral("-host-key"));
        return arguments;
    }

private slots:
    void initTestCase() { qApp->installEventFilter(&pollHold); }

    void operatorScript_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("HTTP") << "http";
        QTest::newRow("Telnet") << "telnet";
        QTest::newRow("SSH") << "ssh";
        QTest::newRow("USB") << "usb";
    }
    void operatorScript()
    {
        QFETCH(QString, link);
        const bool usb = link == QLatin1String("usb");
        SimulatedChassisSession s;
        qputenv("KVX2_KNOWN_HOSTS", s.sim.scratchPath(QStringLiteral("known_hosts")).toLocal8Bit());
        QVERIFY(s.sim.start(firstChassis() << simulatorArguments(link, s.sim, QStringLiteral("first"))));
        if (usb)
            qputenv("KVX2_HID_SIM", s.sim.endpoint(QStringLiteral("hid")).toLocal8Bit());
        const QString buttonName = writeButtonFile(s);
        const bool sessions = link == QLatin1String("telnet") || link == QLatin1String("ssh");
        ScriptRecord record(s.sim, sessions ? s.sim.port(link) : quint16(0), s.fx.prompt);

        // Connect and log in: the first activation selects the chassis chosen in the start window.
        const bool opened = s.open(choiceFor(link, s.sim));
        qunsetenv("KVX2_HID_SIM");
        QVERIFY(opened);
        settle(s, record);
        QCOMPARE(s.find<QLineEdit>("ConnectionStatusBox")->text(), QStringLiteral("Connected"));
        record.endStep(QStringLiteral("connect and log in"));

        // A switch: the SP4T of slot 2 to state 3.
        clickKeyAndState(s, 1, 18);
        settle(s, record);
        record.endStep(QStringLiteral("switch: SP4T slot 2 state 3"));

        // The PELLAN panel: 12.5 dB on the attenuator of slot 4.
        QTest::mouseClick(s.key(3), Qt::LeftButton);
        QVERIFY(s.find("PELLANFrame")->isVisible());
        auto* value = s.find<QLineEdit>("Text1");
        value->selectAll();
        QTest::keyClicks(value, QStringLiteral("12.5"));
        QTest::mouseClick(s.find<QPushButton>("Command10"), Qt::LeftButton);
        settle(s, record);
        record.endStep(QStringLiteral("PELLAN panel: slot 4 at 12.5 dB"));

        // The power-up window: read, "Restore last states" turned over, saved, left.
        bool powerUpSeen = false;
        bool powerUpSaved = false;
        QTimer::singleShot(0, this, [&] {
            QWidget* window = QApplication::activeModalWidget();
            if (!window || window->objectName() != QLatin1String("OnPowerUpForm"))
                return;
            auto* restore = control<QCheckBox>(window, QStringLiteral("Check1"));
            if (!QTest::qWaitFor([&] { return restore->isEnabled(); }, 10000)) {
                window->close();
                return;
            }
            powerUpSeen = true;
            restore->click();
            QTest::mouseClick(control<QPushButton>(window, QStringLiteral("Command1")), Qt::LeftButton);  // Save
            powerUpSaved = QTest::qWaitFor([&] { return restore->isEnabled(); }, 10000);
            QTest::mouseClick(control<QPushButton>(window, QStringLiteral("Command2")), Qt::LeftButton);  // Exit
        });
        QTest::mouseClick(s.find<QPushButton>("CommandOnPowerup"), Qt::LeftButton);
        QVERIFY(powerUpSeen);
        QVERIFY(powerUpSaved);
        settle(s, record);
        record.endStep(QStringLiteral("power-up window: restore last states, save"));

        // A manual command, typed and sent.
        auto* commandBox = s.find<QComboBox>("ComplexCommandCombo");
        commandBox->lineEdit()->setFocus();
        QTest::keyClicks(commandBox->lineEdit(), QStringLiteral(":SP8T:3:State:5"));
        QTest::mouseClick(s.find<QPushButton>("CommandManSend"), Qt::LeftButton);
        settle(s, record);
        record.endStep(QStringLiteral("manual command :SP8T:3:State:5"));

        // A custom button holding two commands, on the first custom tab.
        selectTab(s, 1);
        auto* button = s.find<QPushButton>("CustomBtn_0");
        QCOMPARE(button->text(), buttonName);
        QTest::mouseClick(button, Qt::LeftButton);
        settle(s, record);
        selectTab(s, 0);
        record.endStep(QStringLiteral("custom button Pair"));

        // The status poll: ten ticks, each the one a second of the window's timer would give.
        QTRY_VERIFY2_WITH_TIMEOUT(pollHold.timer(), "the main window's poll timer Timer1 never fired", 5000);
        for (int tick = 0; tick < 10; ++tick) {
            QVERIFY2(pollHold.tick(), "the main window does not keep its poll running");
            settle(s, record);
        }
        record.endStep(QStringLiteral("status poll: 10 ticks"));

        // A short PC-timed sequence from a file, run once in the sequence window.
        const QString sequenceFile = writeSequenceFile(s);
        QVERIFY(!sequenceFile.isEmpty());
        SequenceWindowServices services;
        services.chooseFile = [&](QWidget*, const QString&) { return sequenceFile; };
        s.form()->setSequenceWindowServices(services);
        QVERIFY(s.find("Command6")->isEnabled());
        QTest::mouseClick(s.find<QPushButton>("Command6"), Qt::LeftButton);
        QPointer<SequenceForm1> sequence = s.form()->sequenceWindow();
        QVERIFY(sequence);
        QTest::mouseClick(control<QToolButton>(sequence, QStringLiteral("PictureRecall")), Qt::LeftButton);
        QCOMPARE(control<QLineEdit>(sequence, QStringLiteral("TextCycles"))->text(), QStringLiteral("1"));
        QTest::mouseClick(control<QPushButton>(sequence, QStringLiteral("CommandRun")), Qt::LeftButton);
        QVERIFY(control<QPushButton>(sequence, QStringLiteral("CommandRun"))->isEnabled());
        QVERIFY(sequence->close());
        QTRY_VERIFY(!sequence);
        settle(s, record);
        record.endStep(QStringLiteral("sequence: two steps, one cycle"));

        // "Connection Options" to another chassis.
        SimulatorProcess second;
        QVERIFY(second.start(secondChassis() << simulatorArguments(usb ? QStringLiteral("http") : link, second,
                                                                   QStringLiteral("second"))));
        record.addChassis(second, sessions ? second.port(link) : quint16(0));
        QTest::mouseClick(s.find<QPushButton>("Command9"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(s.windows->startWindow() && s.windows->startWindow()->isVisible(), 5000);
        QVERIFY(s.windows->startWindow()->applyChoice(choiceFor(usb ? QStringLiteral("http") : link, second)));
        QTRY_COMPARE_WITH_TIMEOUT(s.logins, 2, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(s.find<QLabel>("SN_Label")->text(), QStringLiteral("11912290099"), 10000);
        settle(s, record);
        record.endStep(QStringLiteral("Connection Options: the second chassis"));

        // One command there: its SPDT in slot 2 to state 2.
        clickKeyAndState(s, 1, 12);
        settle(s, record);
        record.endStep(QStringLiteral("second chassis: SPDT slot 2 state 2"));

        // Closing the main window.
        s.form()->close();
        settle(s, record);
        record.endStep(QStringLiteral("main window closed"));
        qunsetenv("KVX2_KNOWN_HOSTS");

        bool found = false;
        const QStringList expected = expectedRecord(link, found);
        const QString actualPath = keepActualRecord(link, record.lines());
        QVERIFY2(found, qPrintable(QStringLiteral("no kept record for %1; this run's is in %2").arg(link, actualPath)));
        if (record.lines() != expected) {
            const QStringList diff = difference(expected, record.lines());
            QFAIL(qPrintable(QStringLiteral("the chassis received other commands than kept in expected/%1.txt "
                                            "(- kept, + received; this run's record: %2):\n%3")
                                 .arg(link, actualPath, diff.join(QLatin1Char('\n')))));
        }
    }
};

QTEST_MAIN(BehaviourRecordsTest)
#include "tst_behaviour_records.moc"
