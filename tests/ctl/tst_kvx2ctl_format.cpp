/*
 * Runs kvx2ctl with --format and --header and parses what it prints. The status tests go over
 * demo, HTTP and Telnet through reach(), which starts a simulator where one is needed, and they
 * compare the JSON with the tab-separated table of a second run. Other tests tell the two JSON
 * shapes apart: one array on a single line for status, send with its commands as arguments,
 * usb-list and discover, and one object per line for streamed commands and sequences. Expected key
 * lists are in alphabetical order, because QJsonObject::keys() returns them sorted.
 */
#include "CtlProcess.h"
#include "CtlSimulatorSuite.h"
#include "fixtures/SimulatorProcess.h"

#include "model/sequences/SequenceFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUdpSocket>
#include <QtTest>

#include <memory>

namespace {

// Demo is the case without a simulator process, so tests branch on it wherever a value depends on
// a chassis that keeps its state.
enum class Link { Demo, Http, Telnet };

// A whole JSON document on the one line kvx2ctl wrote; null when the line is none.
QJsonDocument parsed(const QString& line)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
    // The offending line goes to the test log, since the caller's check would otherwise fail
    // without showing what was printed.
    if (error.error != QJsonParseError::NoError)
        qWarning("not JSON (%s): %s", qPrintable(error.errorString()), qPrintable(line));
    return document;
}

bool isWholeNumber(const QJsonValue& value)
{
    // toInteger() falls back to 0 for a number with a fraction, so 2.5 is compared with 0 and
    // fails, while 3 equals 3 and passes. The isDouble() test comes first because a string or null
    // would turn into 0 on both sides and pass.
    return value.isDouble() && value.toDouble() == static_cast<double>(value.toInteger());
}

}

// kvx2ctl's --format and --header, against the chassis simulator as a separate process.
class Kvx2ctlFormatTest : public QObject {
    Q_OBJECT

    QTemporaryDir files_;

    // The status test expects the slots SPDT, SP4T and SP6T in that order from this configuration,
    // and other tests expect this serial and model in replies, so the values here and those
    // expectations change together.
    static QStringList simArguments(const QStringList& extra = {})
    {
        return QStringList{"--http",  "0",     "--telnet", "0",      "--serial",           "11912290007",
                           "--model", "KV-X3", "--config", "1;4;11", "--exit-on-stdin-eof"}
        + extra;
    }

    // The simulator for `link` (none in demo) and kvx2ctl's arguments that reach it.
    static QStringList reach(Link link, std::unique_ptr<SimulatorProcess>& sim)
    {
        // The caller owns the simulator through sim and must keep it alive for as long as it uses
        // the returned arguments. An empty list means the simulator did not start, which callers
        // check before running the tool; for demo, sim stays null.
        if (link == Link::Demo)
            return {"--demo"};
        sim = std::make_unique<SimulatorProcess>();
        if (!sim->start(simArguments()))
            return {};
        return CtlSimulatorSuite::hostArguments(*sim, link == Link::Telnet);
    }

    // Declared outside the private slots, so Qt Test does not run it as a test by itself; the two
    // status tests call it from their data functions.
    static void addLinks()
    {
        QTest::addColumn<Link>("link");
        QTest::newRow("demo") << Link::Demo;
        QTest::newRow("http") << Link::Http;
        QTest::newRow("telnet") << Link::Telnet;
    }

private slots:
    void initTestCase()
    {
        if (const char* missing = CtlSimulatorSuite::missingFromBuild())
            QSKIP(missing);
    }

    // The JSON status holds what the TSV table holds, slot by slot, with numbers as numbers and
    // null where a cell is empty.
    void statusJsonMatchesTheTable_data() { addLinks(); }
    void statusJsonMatchesTheTable()
    {
        QFETCH(Link, link);
        std::unique_ptr<SimulatorProcess> sim;
        const QStringList args = reach(link, sim);
        QVERIFY(!args.isEmpty());
        CtlProcess ctl;
        // Both formats are read from the same simulator with nothing switched in between, so
        // states and counts can be compared directly for HTTP and Telnet.
        const CtlProcess::Result tsv = ctl.run(QStringList(args) << "status");
        QVERIFY2(tsv.exitCode == 0, qPrintable(tsv.err));
        const CtlProcess::Result json = ctl.run(QStringList(args) << "--format"
                                                                  << "json"
                                                                  << "status");
        QVERIFY2(json.exitCode == 0, qPrintable(json.err));
        QCOMPARE(json.outLines().size(), 1);
        const QJsonDocument document = parsed(json.outLines().first());
        QVERIFY(document.isArray());
        const QJsonArray rows = document.array();
        const QStringList lines = tsv.outLines();
        QVERIFY(!lines.isEmpty());
        // A status row is one array element and one table line, so the index i addresses the same
        // slot in both from here on.
        QCOMPARE(rows.size(), lines.size());
        if (link != Link::Demo) {
            QCOMPARE(rows.size(), 3);
            const QStringList types{"SPDT", "SP4T", "SP6T"};
            for (int i = 0; i < rows.size(); ++i)
                QCOMPARE(rows.at(i).toObject().value("type").toString(), types.at(i));
        }
        for (int i = 0; i < rows.size(); ++i) {
            const QJsonObject row = rows.at(i).toObject();
            const QStringList cells = lines.at(i).split(QLatin1Char('\t'));
            // The cells are slot, label, type, state, port and count, numbered 0 to 5; the indexes
            // below refer to this order.
            QCOMPARE(cells.size(), 6);
            QCOMPARE(row.keys(), QStringList({"count", "label", "port", "slot", "state", "type"}));
            QVERIFY2(isWholeNumber(row.value("slot")), qPrintable(lines.at(i)));
            // Compared as text, which also checks that the table writes the slot without padding:
            // 1 has to appear as "1".
            QCOMPARE(QString::number(row.value("slot").toInteger()), cells.at(0));
            for (const char* text : {"label", "type", "port"})
                QVERIFY2(row.value(text).isString(), text);
            QCOMPARE(row.value("label").toString(), cells.at(1));
            QCOMPARE(row.value("type").toString(), cells.at(2));
            if (link == Link::Demo) {
                // Each demo run picks its own states; the demo reads no counters.
                QVERIFY2(isWholeNumber(row.value("state")), qPrintable(lines.at(i)));
                QCOMPARE(cells.at(5), QStringLiteral("-"));
                QVERIFY2(row.value("count").isNull(), qPrintable(lines.at(i)));
                // The two demo runs may differ in state, so neither state nor port is compared
                // between them; the type checks above still apply.
                continue;
            }
            QCOMPARE(row.value("port").toString(), cells.at(4));
            // Pairs a JSON key with its column in the table. An empty cell or "-" has to be null
            // in the JSON, so a missing value cannot be mistaken for 0; any other cell has to be a
            // number of equal value.
            for (const auto& [name, cell] : {std::pair{"state", 3}, std::pair{"count", 5}}) {
                const QJsonValue value = row.value(name);
                if (cells.at(cell).isEmpty() || cells.at(cell) == QLatin1String("-")) {
                    QVERIFY2(value.isNull(), name);
                } else {
                    QVERIFY2(value.isDouble(), name);
                    QCOMPARE(value.toDouble(), cells.at(cell).toDouble());
                }
            }
        }
        // A link's switches start in a state: the simulator's states are numbers.
        if (link != Link::Demo)
            QVERIFY(rows.at(0).toObject().value("state").isDouble());
    }

    // The table's slot numbers are written one way on every link, after the column names with --header.
    void statusTsvHeaderAndSlotNumbers_data() { addLinks(); }
    void statusTsvHeaderAndSlotNumbers()
    {
        QFETCH(Link, link);
        std::unique_ptr<SimulatorProcess> sim;
        const QStringList args = reach(link, sim);
        QVERIFY(!args.isEmpty());
        CtlProcess ctl;
        const CtlProcess::Result r = ctl.run(QStringList(args) << "--header"
                                                               << "status");
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QStringList lines = r.outLines();
        // More than one line is needed, as the first is the header and the checks below read at
        // least one slot.
        QVERIFY(lines.size() > 1);
        QCOMPARE(lines.first(), QStringLiteral("slot\tlabel\ttype\tstate\tport\tcount"));
        for (int i = 1; i < lines.size(); ++i)
            QCOMPARE(lines.at(i).section(QLatin1Char('\t'), 0, 0), QString::number(i));
        // Without --header the table is the same but for its first line.
        const CtlProcess::Result plain = ctl.run(QStringList(args) << "--format"
                                                                   << "tsv"
                                                                   << "status");
        // This run names tsv outright and the one above left the format out, so their agreement
        // also shows that tsv is the default.
        QVERIFY2(plain.exitCode == 0, qPrintable(plain.err));
        QCOMPARE(plain.outLines().size(), lines.size() - 1);
        // Only slot, label and type are compared, because a demo's state can differ from run to
        // run.
        QCOMPARE(plain.outLines().first().section(QLatin1Char('\t'), 0, 2),
                 lines.at(1).section(QLatin1Char('\t'), 0, 2));
    }

    // Every command gets its object in order; one that was refused is there with ok false.
    void sendJson_data()
    {
        QTest::addColumn<bool>("telnet");
        QTest::newRow("http") << false;
        QTest::newRow("telnet") << true;
    }
    void sendJson()
    {
        QFETCH(bool, telnet);
        SimulatorProcess sim;
        QVERIFY(sim.start(simArguments()));
        CtlProcess ctl;
        // The euro sign lies outside ASCII. The command is refused in the tool itself, as the last
        // check finds no line with STATE in the simulator's record.
        const QString refused = QStringLiteral(":SP4T:2:STATE:\u20AC");
        const CtlProcess::Result r =
            ctl.run(CtlSimulatorSuite::hostArguments(sim, telnet) << "--format=json"
                                                                  << "send"
                                                                  << ":SN?" << refused << ":MN?");
        // One refused command makes the status 1, yet the output is still a complete array and
        // :MN? after it is answered.
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.outLines().size(), 1);
        const QJsonDocument document = parsed(r.outLines().first());
        QVERIFY(document.isArray());
        const QJsonArray replies = document.array();
        QCOMPARE(replies.size(), 3);
        const QStringList commands{":SN?", refused, ":MN?"};
        for (int i = 0; i < replies.size(); ++i) {
            const QJsonObject reply = replies.at(i).toObject();
            QCOMPARE(reply.keys(), QStringList({"command", "ok", "reply"}));
            // The refused command has to come back unchanged, euro sign included, so a script can
            // match each object to what it asked for.
            QCOMPARE(reply.value("command").toString(), commands.at(i));
            QVERIFY(reply.value("ok").isBool());
            QVERIFY(reply.value("reply").isString());
        }
        QCOMPARE(replies.at(0).toObject().value("reply").toString(), QStringLiteral("SN=11912290007"));
        QCOMPARE(replies.at(0).toObject().value("ok").toBool(), true);
        QCOMPARE(replies.at(1).toObject().value("ok").toBool(), false);
        QCOMPARE(replies.at(2).toObject().value("reply").toString(), QStringLiteral("MN=KV-X3"));
        QCOMPARE(replies.at(2).toObject().value("ok").toBool(), true);
        QVERIFY2(sim.recordedCommands().filter(QStringLiteral("STATE")).isEmpty(),
                 qPrintable(sim.recordedCommands().join('\n')));
    }

    // Commands read line by line answer line by line: one object per reply (NDJSON), not one array
    // that would come only once the input ends.
    void streamedCommandsAnswerOneObjectALine_data()
    {
        QTest::addColumn<QStringList>("action");
        QTest::newRow("send -") << QStringList{"send", "-"};
        // Only the path is fixed here; the file is written by the test function before the tool
        // runs.
        QTest::newRow("script") << QStringList{"script", files_.filePath(QStringLiteral("two.txt"))};
    }
    void streamedCommandsAnswerOneObjectALine()
    {
        QFETCH(QStringList, action);
        // The comment line must give no object: three lines in the script, two replies expected.
        const QByteArray commands = "# two queries\n:SN?\n:MN?\n";
        QFile script(files_.filePath(QStringLiteral("two.txt")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(commands);
        script.close();
        SimulatorProcess sim;
        QVERIFY(sim.start(simArguments()));
        CtlProcess ctl;
        // The same two queries arrive either on standard input or from the script. Without "-" the
        // input is left empty, so the replies can only come from the file.
        const CtlProcess::Result r =
            ctl.run(CtlSimulatorSuite::hostArguments(sim, true) << "--format"
                                                                << "json" << action,
                    {}, action.contains(QStringLiteral("-")) ? QByteArray(":SN?\n:MN?\n") : QByteArray());
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.outLines().size(), 2);
        const QStringList expected{"SN=11912290007", "MN=KV-X3"};
        for (int i = 0; i < 2; ++i) {
            const QJsonDocument line = parsed(r.outLines().at(i));
            // A line has to be an object by itself; an array here would mean the replies were held
            // back until the input ended.
            QVERIFY(line.isObject());
            QCOMPARE(line.object().value("reply").toString(), expected.at(i));
            QCOMPARE(line.object().value("ok").toBool(), true);
        }
    }

    void badFormatIsAUsageError_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("xml") << QStringList{"--format", "xml"};
        // The format name is case-sensitive.
        QTest::newRow("upper case") << QStringList{"--format", "JSON"};
        QTest::newRow("empty") << QStringList{"--format="};
        // The next word on the command line is status, which is not a format either, so the row is
        // an error even if the parser takes it as the value.
        QTest::newRow("no value") << QStringList{"--format"};
    }
    void badFormatIsAUsageError()
    {
        QFETCH(QStringList, arguments);
        CtlProcess ctl;
        const CtlProcess::Result r = ctl.run(QStringList{"--demo"} + arguments + QStringList{"status"});
        QCOMPARE(r.exitCode, 2);
        // Nothing may be printed before the format is checked, so a script that parses standard
        // output is not handed a half-formed result.
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.contains(QStringLiteral("Try 'kvx2ctl --help'")), qPrintable(r.err));
    }

    void usbListJson()
    {
        SimulatorProcess sim;
        const QString socket = sim.scratchPath(QStringLiteral("hid.sock"));
        QVERIFY(sim.start({"--hid-socket", socket, "--usb-serials", "11912290007,11912290008", "--config", "1;4;11",
                           "--exit-on-stdin-eof"}));
        CtlProcess ctl;
        const CtlProcess::Result r =
            ctl.run({"--format", "json", "usb-list"}, {QStringLiteral("KVX2_HID_SIM=") + socket});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.outLines().size(), 1);
        const QJsonDocument document = parsed(r.outLines().first());
        QVERIFY(document.isArray());
        // Comparing whole arrays fixes the order, which follows --usb-serials, and also rules out
        // further keys beside serial.
        QCOMPARE(document.array(),
                 QJsonArray({QJsonObject{{"serial", "11912290007"}}, QJsonObject{{"serial", "11912290008"}}}));
    }

    void discoverJson()
    {
        // Binding to port 0 makes the system choose a free UDP port. The socket is closed again so
        // that the tool can bind that number, which is given to the simulator and the tool alike.
        QUdpSocket probe;
        QVERIFY(probe.bind(QHostAddress::AnyIPv4, 0));
        const QString replyPort = QString::number(probe.localPort());
        probe.close();
        SimulatorProcess sim;
        QVERIFY(sim.start(simArguments({"--udp", "--udp-port", "0", "--udp-reply-port", replyPort})));
        CtlProcess ctl;
        // Sends the query to the loopback address and to the port the simulator actually got,
        // since it was started with --udp-port 0.
        const QStringList env{"KVX2_DISCOVERY_ADDR=127.0.0.1",
                              QStringLiteral("KVX2_DISCOVERY_QUERY_PORT=") + sim.endpoint(QStringLiteral("udp")),
                              QStringLiteral("KVX2_DISCOVERY_REPLY_PORT=") + replyPort};
        const CtlProcess::Result r = ctl.run({"--format", "json", "discover"}, env);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.outLines().size(), 1);
        const QJsonDocument document = parsed(r.outLines().first());
        QVERIFY(document.isArray());
        // Exactly one chassis is expected, as the query goes to a single address where one
        // simulator answers.
        QCOMPARE(document.array().size(), 1);
        const QJsonObject found = document.array().first().toObject();
        QCOMPARE(found.keys(), QStringList({"entry", "model", "serial"}));
        const QString expected = QStringLiteral("127.0.0.1:") + QString::number(sim.port(QStringLiteral("http")))
            + QStringLiteral(" Telnet: ") + QString::number(sim.port(QStringLiteral("telnet")));
        QVERIFY2(found.value("entry").toString().startsWith(expected), qPrintable(r.out));
        QCOMPARE(found.value("serial").toString(), QStringLiteral("11912290007"));
        QCOMPARE(found.value("model").toString(), QStringLiteral("KV-X3"));
    }

    // A sequence run from the PC writes one JSON object a line, each as soon as its step is sent.
    void sequenceNdjson()
    {
        SequenceTable table;
        // Two steps over two cycles give the four lines expected below. The waits are 5 ms and 0
        // ms, which keeps the run short.
        table.setSteps({{"1", ":SP4T:2:State:3", "5", "ms"}, {"2", ":SPDT:1:State:2", "0", "ms"}});
        SequenceRunOptions options;
        options.runContinuously = false;
        options.cycles = QStringLiteral("2");
        options.forward = true;
        const QString file = files_.filePath(QStringLiteral("run.seq"));
        // write() gives a value that tests false on success, hence the negation.
        QVERIFY(!SequenceFile::write(file, table, options));
        SimulatorProcess sim;
        QVERIFY(sim.start(simArguments()));
        CtlProcess ctl;
        const CtlProcess::Result r = ctl.run(CtlSimulatorSuite::hostArguments(sim, false) << "--format"
                                                                                          << "json"
                                                                                          << "sequence" << file);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QStringList lines = r.outLines();
        QCOMPARE(lines.size(), 4);
        const QStringList commands{":SP4T:2:State:3", ":SPDT:1:State:2"};
        // Starts below zero so that a first step at 0 ms passes.
        double lastMs = -1;
        for (int i = 0; i < lines.size(); ++i) {
            const QJsonDocument document = parsed(lines.at(i));
            QVERIFY2(document.isObject(), qPrintable(lines.at(i)));
            const QJsonObject step = document.object();
            QCOMPARE(step.keys(), QStringList({"command", "cycle", "ms", "reply", "step"}));
            QVERIFY(isWholeNumber(step.value("cycle")));
            QVERIFY(isWholeNumber(step.value("step")));
            QCOMPARE(step.value("cycle").toInteger(), i / 2 + 1);
            QCOMPARE(step.value("step").toInteger(), i % 2 + 1);
            QVERIFY(step.value("ms").isDouble());
            // Equal times are allowed, because two steps may fall on the same reading; the time
            // must not go back, not even when a new cycle begins.
            QVERIFY2(step.value("ms").toDouble() >= lastMs, qPrintable(lines.join('\n')));
            lastMs = step.value("ms").toDouble();
            QCOMPARE(step.value("command").toString(), commands.at(i % 2));
            QCOMPARE(step.value("reply").toString(), QStringLiteral("1"));
        }
    }
};

QTEST_GUILESS_MAIN(Kvx2ctlFormatTest)
#include "tst_kvx2ctl_format.moc"
