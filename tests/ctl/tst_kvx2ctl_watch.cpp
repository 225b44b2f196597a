/*
 * Runs kvx2ctl as a child process against one or two simulator processes and judges it by exit
 * status, standard output and standard error, in places also by the commands a simulator recorded.
 * The simulators all start with the same three slots, and their ports are known only once they
 * run, so a test starts them first and then builds the tool's arguments or the chassis file from
 * them. Runs that name chassis find that file through a temporary configuration directory shared
 * by the whole class, and each test that needs the file writes it anew. JSON output goes through
 * the parse helpers into one common check of a reading, while TSV output is cut into blocks and
 * checked cell by cell.
 */
#include "CtlProcess.h"
#include "CtlSimulatorSuite.h"
#include "fixtures/SimulatorProcess.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

// Bad input only warns and yields an empty object, since this helper has no way to end the test.
// The caller's comparison of keys then fails, and the warning above it shows the offending line.
QJsonObject parsedObject(const QString& line)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        qWarning("not a JSON object (%s): %s", qPrintable(error.errorString()), qPrintable(line));
    return document.object();
}

// Like parsedObject, this returns an empty array on bad input, so callers must check the size
// before they index into it.
QJsonArray parsedArray(const QString& line)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        qWarning("not a JSON array (%s): %s", qPrintable(error.errorString()), qPrintable(line));
    return document.array();
}

// The blocks of a TSV watch: the lines between empty lines.
QList<QStringList> blocksOf(const QString& out)
{
    // Starts with one empty block so that last() is valid from the first line on.
    QList<QStringList> blocks{{}};
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        // An empty line opens a new block only if the current one has lines, so several empty
        // lines in a row count as one. "a\n\nb\n\n" splits into a, "", b, "", "" and gives the
        // blocks [a], [b] and a trailing empty one, which is dropped below.
        if (line.isEmpty()) {
            if (!blocks.last().isEmpty())
                blocks.append(QStringList());
        } else {
            blocks.last().append(line);
        }
    }
    if (blocks.last().isEmpty())
        blocks.removeLast();
    return blocks;
}

// The types expected in slots 1, 2 and 3, in the order of the --config value in simArguments;
// change the two together.
const QStringList SlotTypes{"SPDT", "SP4T", "SP6T"};

}

// kvx2ctl watch, and --chassis given more than once, against kvx2-sim as a separate process.
class Kvx2ctlWatchTest : public QObject {
    Q_OBJECT

    QTemporaryDir config_;  // XDG_CONFIG_HOME of the runs that name chassis

    // The three codes of --config must stay in step with SlotTypes and with the row counts of 3 in
    // the tests. The ports are passed as 0, so tests ask the started simulator for the real ones.
    static QStringList simArguments(const QString& serial)
    {
        return {"--http",  "0",     "--telnet", "0",      "--serial",           serial,
                "--model", "KV-X3", "--config", "1;4;11", "--exit-on-stdin-eof"};
    }

    // Makes the tool look for its chassis file below the temporary directory instead of the user's
    // own configuration. A run that uses --chassis needs this; runs with --host or --demo do
    // without it.
    QStringList environment() const { return {QStringLiteral("XDG_CONFIG_HOME=") + config_.path()}; }

    // A chassis file naming each simulator by its letter: a, b, ...
    void writeChassisFile(const QList<const SimulatorProcess*>& sims, const QByteArray& extra = {})
    {
        // The simulators must already be running, because their HTTP ports are written into the
        // file. The place in the list decides the name: the first becomes section [a], the second
        // [b], whatever the variables are called.
        QByteArray text;
        char name = 'a';
        for (const SimulatorProcess* sim : sims)
            text += "[" + QByteArray(1, name++)
                + "]\nhost=127.0.0.1\nhttp=" + QByteArray::number(sim->port(QStringLiteral("http"))) + "\n";
        // Appended as it stands, so it has to begin with a section header of its own; otherwise
        // its keys would fall into the last simulator's section.
        text += extra;
        const QString path = config_.path() + QStringLiteral("/kvx2/chassis.conf");
        // The kvx2 directory does not exist in a fresh temporary directory, and opening the file
        // would not create it. On later calls mkpath finds it there and does nothing.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // Truncating removes the sections of the test before. A failed QVERIFY returns from this
        // helper only: the test is marked as failed, but its body runs on.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }

    // Expects a reading from a simulator started with simArguments; a demo reading would fail here
    // because its sensors are null. A failed check leaves only this function, so a caller's loop
    // still goes on to its next line.
    static void checkReadingObject(const QJsonObject& reading)
    {
        // QJsonObject returns its keys sorted, so the expected list is alphabetical and not in
        // output order. The comparison is exact: an additional field fails it, which is why
        // watchTwoChassis takes out "chassis" first.
        QCOMPARE(reading.keys(), QStringList({"fans", "heat_alarm", "slots", "temperatures", "time"}));
        QVERIFY(QDateTime::fromString(reading.value("time").toString(), Qt::ISODateWithMs).isValid());
        const QJsonArray temperatures = reading.value("temperatures").toArray();
        QCOMPARE(temperatures.size(), 6);
        for (const QJsonValue& t : temperatures)
            QVERIFY2(t.isDouble(), "a sensor of the simulator answers with a number");
        QVERIFY(reading.value("heat_alarm").isBool());
        const QJsonObject fans = reading.value("fans").toObject();
        QCOMPARE(fans.keys(), QStringList({"fan1", "fan2", "on"}));
        QVERIFY(fans.value("on").isBool());
        const QJsonArray slotRows = reading.value("slots").toArray();
        QCOMPARE(slotRows.size(), 3);
        for (int i = 0; i < slotRows.size(); ++i) {
            const QJsonObject slot = slotRows.at(i).toObject();
            QCOMPARE(slot.keys(), QStringList({"count", "label", "port", "slot", "state", "type"}));
            // Slots count from 1 and the array from 0: element 0 is slot 1 of type SPDT, element 2
            // is slot 3 of type SP6T.
            QCOMPARE(slot.value("slot").toInt(), i + 1);
            QCOMPARE(slot.value("type").toString(), SlotTypes.at(i));
            // A number shows that the state was really read; a null would fail here.
            QVERIFY(slot.value("state").isDouble());
        }
    }

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips all the tests of the class, so none of them tries to start
        // a program that was not built.
        if (const char* missing = CtlSimulatorSuite::missingFromBuild())
            QSKIP(missing);
        QVERIFY(config_.isValid());
    }

    // Each reading is one JSON object on its own line, with all six sensors and the slots as status has them.
    void watchJsonOneObjectPerReading_data()
    {
        QTest::addColumn<bool>("telnet");
        QTest::newRow("http") << false;
        QTest::newRow("telnet") << true;
    }
    void watchJsonOneObjectPerReading()
    {
        QFETCH(bool, telnet);
        SimulatorProcess sim;
        QVERIFY(sim.start(simArguments("11912290007")));
        CtlProcess ctl;
        const CtlProcess::Result r = ctl.run(CtlSimulatorSuite::hostArguments(sim, telnet) << "--format"
                                                                                           << "json"
                                                                                           << "--every"
                                                                                           << "0.2"
                                                                                           << "--count"
                                                                                           << "2"
                                                                                           << "watch");
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QStringList lines = r.outLines();
        QCOMPARE(lines.size(), 2);
        // Stays invalid until the first reading has been seen, so that one has nothing to be
        // compared with. After it each time must be strictly later, to the millisecond, which a
        // reading printed twice would not be.
        QDateTime previous;
        for (const QString& line : lines) {
            const QJsonObject reading = parsedObject(line);
            checkReadingObject(reading);
            const QDateTime time = QDateTime::fromString(reading.value("time").toString(), Qt::ISODateWithMs);
            QVERIFY2(!previous.isValid() || time > previous, "each reading is a new one");
            previous = time;
        }
        // The status of every reading came from the chassis on the one connection.
        const QStringList received = sim.recordedCommands();
        // Two readings need at least two queries of this sensor. The filter matches part of a
        // line, because a recorded line also carries the transport before the command.
        QVERIFY2(received.filter(QStringLiteral("TS5?")).size() >= 2, qPrintable(received.join('\n')));
    }

    // The demo is not polled: its readings hold the status, and null for every sensor and fan.
    void watchDemo()
    {
        CtlProcess ctl;
        // Here the options follow the command word, one with a separate value and one with "=",
        // while the test above puts them before it. Both orders have to work.
        const CtlProcess::Result r = ctl.run({"--demo", "--format", "json", "watch", "--every", "0.2", "--count=2"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.outLines().size(), 2);
        for (const QString& line : r.outLines()) {
            const QJsonObject reading = parsedObject(line);
            QCOMPARE(reading.keys(), QStringList({"fans", "heat_alarm", "slots", "temperatures", "time"}));
            // A default QJsonValue is null, so this asks for six nulls: a sensor without a value
            // keeps its place in the array instead of being left out.
            QCOMPARE(reading.value("temperatures").toArray(),
                     QJsonArray({QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue()}));
            QVERIFY(reading.value("heat_alarm").isNull());
            QVERIFY(!reading.value("slots").toArray().isEmpty());
        }
    }

    // TSV: a block per reading, stamped with its time, ended by an empty line.
    void watchTsvBlocks()
    {
        SimulatorProcess sim;
        QVERIFY(sim.start(simArguments("11912290007")));
        CtlProcess ctl;
        const CtlProcess::Result r = ctl.run(CtlSimulatorSuite::hostArguments(sim, false) << "--header"
                                                                                          << "--every=0.2"
                                                                                          << "--count=2"
                                                                                          << "watch");
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // The last row's newline plus the empty line that closes the block. blocksOf would also
        // accept output without that closing line, so it is checked here.
        QVERIFY(r.out.endsWith(QStringLiteral("\n\n")));
        const QList<QStringList> blocks = blocksOf(r.out);
        QCOMPARE(blocks.size(), 2);
        for (const QStringList& block : blocks) {
            // The time, the header, three slots, then temperatures, fans and heat_alarm: 8 lines,
            // at the fixed indexes 0 to 7 used below.
            QCOMPARE(block.size(), 1 + 1 + 3 + 3);
            QVERIFY2(block.at(0).startsWith(QStringLiteral("time\t")), qPrintable(block.at(0)));
            QVERIFY(QDateTime::fromString(block.at(0).section('\t', 1), Qt::ISODateWithMs).isValid());
            QCOMPARE(block.at(1), QStringLiteral("slot\tlabel\ttype\tstate\tport\tcount"));
            for (int i = 0; i < 3; ++i) {
                const QStringList cells = block.at(2 + i).split('\t');
                QCOMPARE(cells.size(), 6);
                QCOMPARE(cells.at(0), QString::number(i + 1));
                QCOMPARE(cells.at(2), SlotTypes.at(i));
            }
            const QStringList temperatures = block.at(5).split('\t');
            // The row's name and six sensors, hence the loop from 1 to 6. An empty cell or a word
            // leaves number false.
            QCOMPARE(temperatures.size(), 7);
            QCOMPARE(temperatures.first(), QStringLiteral("temperatures"));
            for (int i = 1; i < 7; ++i) {
                bool number = false;
                temperatures.at(i).toDouble(&number);
                QVERIFY2(number, qPrintable(block.at(5)));
            }
            const QStringList fans = block.at(6).split('\t');
            QCOMPARE(fans.size(), 4);
            QCOMPARE(fans.first(), QStringLiteral("fans"));
            QVERIFY2(fans.at(1) == QLatin1String("on") || fans.at(1) == QLatin1String("off"), qPrintable(block.at(6)));
            QVERIFY2(QRegularExpression(QStringLiteral("^heat_alarm\t[01]$")).match(block.at(7)).hasMatch(),
                     qPrintable(block.at(7)));
        }
    }

    // A signal ends the watch as its end: exit status 0, the blocks so far written whole.
    void signalEndsTheWatch_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void signalEndsTheWatch()
    {
        QFETCH(int, signal);
        SimulatorProcess sim;
        QVERIFY(sim.start(simArguments("11912290007")));
        CtlProcess ctl;
        QProcess process;
        // Without --count the watch has no end of its own, so only the signal can finish it.
        ctl.start(process,
                  CtlSimulatorSuite::hostArguments(sim, true) << "--format"
                                                              << "json"
                                                              << "--every"
                                                              << "0.2"
                                                              << "watch");
        QVERIFY(process.waitForStarted());
        // The signal must not come before the first reading, or there would be no output to check.
        // canReadLine leaves the line in the buffer, where it is still found after the process has
        // ended.
        QTRY_VERIFY_WITH_TIMEOUT(process.canReadLine(), 30000);
        // Calls the system's kill because QProcess::kill would send SIGKILL, which no program can
        // handle.
        QVERIFY(::kill(static_cast<pid_t>(process.processId()), signal) == 0);
        QVERIFY(process.waitForFinished(60000));
        // A process that dies of the signal itself is reported as CrashExit, so this shows that
        // the tool caught it and left by its own exit.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        // Each line has to parse as a complete object below, so a reading cut off by the signal
        // would fail. SkipEmptyParts drops the empty string after the last newline.
        const QStringList lines =
            QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(!lines.isEmpty());
        for (const QString& line : lines)
            checkReadingObject(parsedObject(line));
    }

    // The chassis gone during the watch: exit status 3, after the readings it gave.
    void lostChassisEndsWithThree_data()
    {
        QTest::addColumn<bool>("telnet");
        QTest::newRow("http") << false;
        QTest::newRow("telnet") << true;
    }
    void lostChassisEndsWithThree()
    {
        QFETCH(bool, telnet);
        SimulatorProcess sim;
        QVERIFY(sim.start(simArguments("11912290007")));
        CtlProcess ctl;
        QProcess process;
        ctl.start(process,
                  CtlSimulatorSuite::hostArguments(sim, telnet) << "--every"
                                                                << "0.2"
                                                                << "watch");
        QVERIFY(process.waitForStarted());
        QByteArray out;
        // Each read empties the buffer and a block may arrive in pieces, so the text is gathered
        // in out and the whole of it searched on every try.
        QTRY_VERIFY_WITH_TIMEOUT((out += process.readAllStandardOutput()).contains("\n\n"), 30000);  // a whole block
        // Killed without notice and waited for, so the simulator is certainly gone before the
        // tool's exit is awaited.
        sim.process().kill();
        QVERIFY(sim.process().waitForFinished(10000));
        QVERIFY(process.waitForFinished(120000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // Standard error is read beforehand so that a wrong exit status is reported together with
        // what the tool said.
        QVERIFY2(process.exitCode() == 3, qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("the chassis was lost")), qPrintable(err));
    }

    // A mistake in watch's options is a usage error: one line, and where the usage is.
    void badWatchOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("problem");
        // The only row that spells out the range; the others give just the start of the message,
        // as the check compares a prefix.
        QTest::newRow("every 0") << QStringList{"--every", "0", "watch"} << "--every takes seconds from 0.1 to 3600";
        QTest::newRow("every too short") << QStringList{"--every", "0.05", "watch"} << "--every takes seconds";
        QTest::newRow("every too long") << QStringList{"--every", "3601", "watch"} << "--every takes seconds";
        QTest::newRow("every no number") << QStringList{"--every", "soon", "watch"} << "--every takes seconds";
        // "nan" can be read as a number, yet it compares false with both limits, so a check for
        // too small or too large alone would let it through.
        QTest::newRow("every nan") << QStringList{"--every", "nan", "watch"} << "--every takes seconds";
        QTest::newRow("count 0") << QStringList{"--count", "0", "watch"} << "--count takes a whole number from 1";
        QTest::newRow("count negative") << QStringList{"--count", "-2", "watch"} << "--count takes a whole number";
        QTest::newRow("count fraction") << QStringList{"--count", "1.5", "watch"} << "--count takes a whole number";
        QTest::newRow("every without watch")
            << QStringList{"--every", "1", "status"} << "--every and --count are for watch";
        QTest::newRow("count without watch")
            << QStringList{"--count", "1", "status"} << "--every and --count are for watch";
        QTest::newRow("watch with a word") << QStringList{"watch", "now"} << "watch takes only --every and --count";
        QTest::newRow("every after watch too short")
            << QStringList{"watch", "--every", "0.05"} << "--every takes seconds";
        // --count is the last argument here, so nothing follows that could be taken for its value.
        QTest::newRow("count after watch without its value")
            << QStringList{"watch", "--count"} << "option --count lacks its value";
        // --demo is an option the tool knows, as watchDemo shows, but after the word watch only
        // watch's own options are accepted.
        QTest::newRow("connection option after watch")
            << QStringList{"watch", "--demo"} << "watch takes only --every and --count";
    }
    void badWatchOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, problem);
        CtlProcess ctl;
        // The connection arguments are complete, so the mistake under test is the only one. No
        // simulator is started: status 2 must come from the arguments, not from a failed
        // connection, which ends with 3.
        const CtlProcess::Result r = ctl.run(QStringList{"--host", "127.0.0.1", "--http", "1"} + arguments);
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        const QStringList lines = r.err.trimmed().split('\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.first().startsWith(QStringLiteral("kvx2ctl: ") + problem), qPrintable(r.err));
        QCOMPARE(lines.last(), QStringLiteral("Try 'kvx2ctl --help'"));
    }

    // status over two named chassis: each in turn, its name in the first column or "chassis" field.
    void statusOfTwoChassis()
    {
        SimulatorProcess a;
        SimulatorProcess b;
        QVERIFY(a.start(simArguments("11912290001")));
        QVERIFY(b.start(simArguments("11912290002")));
        writeChassisFile({&a, &b});
        CtlProcess ctl;
        const CtlProcess::Result tsv =
            ctl.run({"--chassis", "a", "--chassis", "b", "--header", "status"}, environment());
        QVERIFY2(tsv.exitCode == 0, qPrintable(tsv.err));
        const QStringList lines = tsv.outLines();
        QCOMPARE(lines.size(), 1 + 3 + 3);
        QCOMPARE(lines.first(), QStringLiteral("chassis\tslot\tlabel\ttype\tstate\tport\tcount"));
        // Rows run through a's slots and then b's. For i = 4 the chassis is b, the slot is 4 % 3 +
        // 1 = 2 and the type is SP4T.
        for (int i = 0; i < 6; ++i) {
            const QStringList cells = lines.at(1 + i).split('\t');
            QCOMPARE(cells.size(), 7);
            QCOMPARE(cells.at(0), i < 3 ? QStringLiteral("a") : QStringLiteral("b"));
            QCOMPARE(cells.at(1), QString::number(i % 3 + 1));
            QCOMPARE(cells.at(3), SlotTypes.at(i % 3));
        }
        // Each chassis was asked its status on a connection of its own.
        QVERIFY(!a.recordedCommands().isEmpty());
        QVERIFY(!b.recordedCommands().isEmpty());

        const CtlProcess::Result json =
            ctl.run({"--chassis", "a", "--chassis", "b", "--format", "json", "status"}, environment());
        QVERIFY2(json.exitCode == 0, qPrintable(json.err));
        // JSON gives one array on one line for both chassis, not one array for each.
        QCOMPARE(json.outLines().size(), 1);
        const QJsonArray rows = parsedArray(json.outLines().first());
        QCOMPARE(rows.size(), 6);
        for (int i = 0; i < rows.size(); ++i) {
            const QJsonObject row = rows.at(i).toObject();
            QCOMPARE(row.keys(), QStringList({"chassis", "count", "label", "port", "slot", "state", "type"}));
            QCOMPARE(row.value("chassis").toString(), i < 3 ? QStringLiteral("a") : QStringLiteral("b"));
            QCOMPARE(row.value("slot").toInt(), i % 3 + 1);
        }

        // With one --chassis the table is the one --host prints: no name column.
        const CtlProcess::Result one = ctl.run({"--chassis", "b", "status"}, environment());
        QVERIFY2(one.exitCode == 0, qPrintable(one.err));
        // Reaches the same simulator as the run before, by its address instead of its name, so the
        // rows can be compared directly.
        const CtlProcess::Result byHost = ctl.run(CtlSimulatorSuite::hostArguments(b, false) << "status");
        QVERIFY2(byHost.exitCode == 0, qPrintable(byHost.err));
        QCOMPARE(one.outLines().size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(one.outLines().at(i).section('\t', 0, 2), byHost.outLines().at(i).section('\t', 0, 2));
    }

    // send over two named chassis: each reply under the name of the chassis that gave it.
    void sendToTwoChassis()
    {
        SimulatorProcess a;
        SimulatorProcess b;
        QVERIFY(a.start(simArguments("11912290001")));
        QVERIFY(b.start(simArguments("11912290002")));
        writeChassisFile({&a, &b});
        CtlProcess ctl;
        const CtlProcess::Result tsv =
            ctl.run({"--chassis", "a", "--chassis", "b", "send", ":SN?", ":MN?"}, environment());
        QVERIFY2(tsv.exitCode == 0, qPrintable(tsv.err));
        // Grouped by chassis in the order of the arguments, and within a chassis in the order of
        // the commands.
        QCOMPARE(tsv.outLines(), QStringList({"a\tSN=11912290001", "a\tMN=KV-X3", "b\tSN=11912290002", "b\tMN=KV-X3"}));

        // Names b before a, the reverse of the chassis file, so this run shows that the order
        // comes from the command line.
        const CtlProcess::Result json =
            ctl.run({"--chassis", "b", "--chassis", "a", "--format", "json", "send", ":SN?"}, environment());
        QVERIFY2(json.exitCode == 0, qPrintable(json.err));
        QCOMPARE(json.outLines().size(), 1);
        const QJsonArray replies = parsedArray(json.outLines().first());
        QCOMPARE(replies.size(), 2);
        const QStringList expected{"b:SN=11912290002", "a:SN=11912290001"};
        for (int i = 0; i < 2; ++i) {
            const QJsonObject reply = replies.at(i).toObject();
            QCOMPARE(reply.keys(), QStringList({"chassis", "command", "ok", "reply"}));
            QCOMPARE(reply.value("chassis").toString() + ':' + reply.value("reply").toString(), expected.at(i));
            QVERIFY(reply.value("ok").toBool());
        }
    }

    // A watch of two chassis reads both at each reading, each object naming its chassis.
    void watchTwoChassis()
    {
        SimulatorProcess a;
        SimulatorProcess b;
        QVERIFY(a.start(simArguments("11912290001")));
        QVERIFY(b.start(simArguments("11912290002")));
        writeChassisFile({&a, &b});
        CtlProcess ctl;
        const CtlProcess::Result r =
            ctl.run({"--chassis", "a", "--chassis", "b", "--format", "json", "--every", "0.2", "--count", "2", "watch"},
                    environment());
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QStringList lines = r.outLines();
        // --count counts readings and not lines: 2 readings of 2 chassis make 4 lines, in the
        // order a, b, a, b.
        QCOMPARE(lines.size(), 4);
        for (int i = 0; i < lines.size(); ++i) {
            QJsonObject reading = parsedObject(lines.at(i));
            // take() also removes the field, which leaves the same keys as a reading of a single
            // chassis for the check that follows.
            QCOMPARE(reading.take("chassis").toString(), i % 2 == 0 ? QStringLiteral("a") : QStringLiteral("b"));
            checkReadingObject(reading);
        }
    }

    // A chassis of several that cannot be reached: the others still answer, and the run ends with 3.
    void oneOfTwoUnreachable()
    {
        SimulatorProcess gone;
        SimulatorProcess live;
        QVERIFY(gone.start(simArguments("11912290002")));
        QVERIFY(live.start(simArguments("11912290001")));
        writeChassisFile({&gone, &live});  // a: gone, b: live
        // Stopped only after the file is written, because the file needs the port of the running
        // simulator.
        gone.stop();
        CtlProcess ctl;
        // The unreachable chassis stands between two uses of the live one. The second reply from b
        // proves that the run goes on after the failure, and also that a chassis named twice is
        // asked twice.
        const CtlProcess::Result r =
            ctl.run({"--chassis", "b", "--chassis", "a", "--chassis", "b", "send", ":SN?"}, environment());
        QCOMPARE(r.outLines(), QStringList({"b\tSN=11912290001", "b\tSN=11912290001"}));
        // The failure decides the exit status even though the last chassis answered.
        QVERIFY2(r.exitCode == 3, qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("a: the chassis could not be reached")), qPrintable(r.err));
    }

    // Several --chassis are for status, send and watch alone; a name the file lacks names the file.
    void severalChassisRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("problem");
        QTest::newRow("sequence") << QStringList{"--chassis", "a", "--chassis", "b", "sequence", "x.seq"}
                                  << "--chassis is given once for sequence";
        QTest::newRow("shell") << QStringList{"--chassis", "a", "--chassis", "b", "shell"}
                               << "--chassis is given once for shell";
        QTest::newRow("send -") << QStringList{"--chassis", "a", "--chassis", "b", "send", "-"}
                                << "send - reaches one chassis";
        // The message goes on with the path of the file, which differs from run to run, so the
        // expected text stops before it.
        QTest::newRow("unknown second") << QStringList{"--chassis", "a", "--chassis", "zz", "status"}
                                        << "no chassis zz in the chassis file ";
        // The first chassis is in order and the mistake is in the second one's section, so the
        // settings of every named chassis must be checked before the first is contacted.
        QTest::newRow("a further chassis by USB with a password")
            << QStringList{"--chassis", "a", "--chassis", "u", "status"}
            << "--password-file needs --host or a chassis on the network";
    }
    void severalChassisRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, problem);
        // Both simulators really run, so a command sent before the refusal would be recorded and
        // fail the last two checks.
        SimulatorProcess a;
        SimulatorProcess b;
        QVERIFY(a.start(simArguments("11912290001")));
        QVERIFY(b.start(simArguments("11912290002")));
        // The additional section [u] pairs a USB chassis with a password file. Only the last row
        // of the data names it; the others show that its presence alone does not matter.
        writeChassisFile({&a, &b}, "[u]\nusb=11912290009\npassword-file=u.pw\n");
        CtlProcess ctl;
        const CtlProcess::Result r = ctl.run(arguments, environment());
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.startsWith(QStringLiteral("kvx2ctl: ") + problem), qPrintable(r.err));
        QVERIFY(a.recordedCommands().isEmpty());
        QVERIFY(b.recordedCommands().isEmpty());
    }
};

QTEST_MAIN(Kvx2ctlWatchTest)
#include "tst_kvx2ctl_watch.moc"
