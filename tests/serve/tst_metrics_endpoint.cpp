// The metrics endpoint against kvx2-sim over simulated USB, read by the Prometheus client's own
// parser: the numbers are the chassis', a scrape sends no command, what did not answer is left
// out, label values come back as they were, and a peer the allow list refuses is not served.
#include "engine/AppCore.h"
#include "engine/ConnectionOptions.h"
#include "engine/Startup.h"
#include "engine/StatusRefresh.h"
#include "engine/service/ChassisService.h"
#include "fixtures/CoreFixture.h"
#include "fixtures/ScriptedPrompt.h"
#include "fixtures/UsbSimulator.h"
#include "serve/MetricsEndpoint.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace {

// The simulator is started under this serial, the service looks for it on USB, and the tests
// expect it back as a label, so all three must use this one constant.
const QString Serial = QStringLiteral("11912290005");
const QString Model = QStringLiteral("KV-X3");
// SP8T, SP4T, SPDT, an attenuator and an amplifier.
const QString Configuration = QStringLiteral("12;4;1;8;20");
// The place in the list is the sensor's number, counted from 0. The values travel as text made by
// QString::number, which keeps six significant digits, and are later compared exactly, so a value
// with more digits than that would not come back equal.
const QList<double> Temperatures{31.5, 29, 28.25, -4.5, 26.5, 100};

// A service on a fresh application folder, connected to the simulator's USB chassis and polling.
struct MetricsRig {
    // The order of these members matters. The service is built from the prompt and the exit, and
    // the endpoint from the service, so each must stand after what it refers to. Destruction runs
    // the other way: the endpoint goes before the service, and the service before the simulator
    // and the folder.
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    RecordingExit exit;
    UsbSimulator usb;
    ChassisService service{prompt, exit};
    MetricsEndpoint metrics{service};
    // Grows by one for each reading the service reports and is not cleared, so nextReading() can
    // tell a new reading by the size alone.
    QList<ChassisReading> readings;

    // False as soon as one step fails, so a test must check it before using the rig. The folders
    // are chosen before initialize() runs on the core, and the signal is connected before any
    // polling starts, so the first reading is caught as well.
    bool start()
    {
        AppCore& core = service.sessionCore();
        CoreFixture::useFreshFolder(core, dir.path());
        core.paths.chooseKeyFolder(dir.path() + QStringLiteral("/public"));
        initialize(core);
        QStringList temperatures;
        for (double t : Temperatures)
            temperatures.append(QString::number(t));
        if (!usb.start({"--model", Model, "--config", Configuration, "--temperatures", temperatures.join(',')}, Serial))
            return false;
        StartChoice choice;
        choice.kind = StartChoice::Kind::Usb;
        choice.usbSerial = Serial;
        bool answered = false;
        // The order inside this condition counts: readConfiguration() fills in answered, which is
        // looked at after it. A call that went through but brought no answer from the chassis is a
        // failure here too.
        if (!service.connectChassis(choice) || !service.readConfiguration(answered) || !answered)
            return false;
        // The endpoint is told by hand that the chassis is there. The tests have to make this call
        // themselves after a loss and after a return.
        metrics.setChassisUp(true);
        QObject::connect(&service, &ChassisService::sampled, &metrics,
                         [this](const ChassisReading& r) { readings.append(r); });
        // Port 0 lets the system pick a free one, so runs side by side do not collide; tests ask
        // metrics.port() for the number. This filter admits every peer.
        return metrics.listen(QHostAddress::LocalHost, 0, [](const QHostAddress&) { return true; });
    }

    // Waits for the next poll's reading, the poll running only for it.
    bool nextReading()
    {
        // The count is taken before polling starts, so a reading left from an earlier call does
        // not end the wait. Polling is stopped again whether or not a reading came, which leaves
        // the command record still between calls; aScrapeSendsNoCommand() depends on that.
        const qsizetype before = readings.size();
        service.setPollInterval(100);
        service.startPolling();
        const bool came = QTest::qWaitFor([&] { return readings.size() > before; }, 15000);
        service.stopPolling();
        return came;
    }

    // One command through the service's queue, waited for.
    std::optional<CommandResult> command(const QString& text)
    {
        std::optional<CommandResult> result;
        // The slot is connected after the command is queued. That works as long as the answer is
        // emitted from the event loop later on; one emitted from inside send() would be missed and
        // the wait would run its full 15 seconds.
        const quint64 id = service.send(text);
        QMetaObject::Connection c =
            QObject::connect(&service, &ChassisService::answered, [&](quint64 answeredId, const CommandResult& r) {
                // Answers to other commands arrive on the same signal, so the id picks out ours.
                if (answeredId == id)
                    result = r;
            });
        (void)QTest::qWaitFor([&] { return result.has_value(); }, 15000);
        // The lambda holds references to the locals id and result and has no context object that
        // would end the connection. Left connected, it would write into a dead stack frame at a
        // later answer. After a timeout the result returned is empty.
        QObject::disconnect(c);
        return result;
    }
};

// GET /metrics on `port`: the status code and the body.
QPair<int, QByteArray> scrape(quint16 port)
{
    // The wait keeps this thread's event loop turning, so an endpoint living in the same thread
    // can accept the connection and answer; a blocking wait would starve it. When no HTTP answer
    // came, the status attribute is missing and the code returned is 0.
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/metrics").arg(port))));
    (void)QTest::qWaitFor([reply] { return reply->isFinished(); }, 15000);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    delete reply;
    return {status, body};
}

// The families Debian's Prometheus client reads from `text`; empty with `error` set when it fails.
QJsonArray parsed(const QByteArray& text, QString& error)
{
    // Blocking waits will do here, unlike in scrape(), because the text is already in memory and
    // nothing in this process has to answer the script.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(KVX2_SERVE_TEST_DIR) + QStringLiteral("/parse_metrics.py")});
    if (!python.waitForStarted(10000)) {
        error = python.errorString();
        return {};
    }
    python.write(text);
    // Closing the channel gives the script its end of input; a reader that takes everything up to
    // the end would otherwise wait on.
    python.closeWriteChannel();
    python.waitForFinished(30000);
    if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        error = QString::fromUtf8(python.readAllStandardError());
        return {};
    }
    // Output that is not a JSON array also yields an empty array, this time with error left as it
    // was. Callers therefore test the array for emptiness and use error just for the message.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

// A family that is missing gives an empty object, whose type reads as an empty string and whose
// samples read as none. Tests for left out values build on this: no family and a family without
// samples look the same.
QJsonObject family(const QJsonArray& families, const QString& name)
{
    for (const QJsonValue& f : families)
        if (f.toObject().value(QStringLiteral("name")).toString() == name)
            return f.toObject();
    return {};
}

// The samples of family `name` (sample name `sampleName`, the family's by default), each as its
// labels other than serial and model, joined "k=v,...", with its value.
QMap<QString, double> samples(const QJsonArray& families, const QString& name, const QString& sampleName = {})
{
    QMap<QString, double> found;
    for (const QJsonValue& s : family(families, name).value(QStringLiteral("samples")).toArray()) {
        const QJsonObject sample = s.toObject();
        // One family can hold samples of several names. A histogram's _count and _sum both have no
        // further labels, so without this filter they would share the empty key and the later one
        // would replace the earlier.
        if (!sampleName.isEmpty() && sample.value(QStringLiteral("name")).toString() != sampleName)
            continue;
        QStringList labels;
        const QJsonObject l = sample.value(QStringLiteral("labels")).toObject();
        for (auto it = l.begin(); it != l.end(); ++it)
            if (it.key() != QLatin1String("serial") && it.key() != QLatin1String("model"))
                labels.append(it.key() + QLatin1Char('=') + it.value().toString());
        // Sorting makes the key independent of label order: slot=2 and port=3 become
        // "port=3,slot=2". A sample with no further labels gets the empty key, which the tests
        // write as QString().
        labels.sort();
        const QJsonValue value = sample.value(QStringLiteral("value"));
        // JSON has no infinity or NaN, so a value that arrives as a string becomes infinity here,
        // whatever its text, and cannot match a finite expected number.
        found.insert(labels.join(QLatin1Char(',')), value.isString() ? qInf() : value.toDouble());
    }
    return found;
}

}

// Each test builds its own MetricsRig, so switch positions, tallies and readings do not carry over
// from one test or data row to the next. A slot ending in _data supplies the rows for the test of
// the same name.
class MetricsEndpointTest : public QObject {
    Q_OBJECT
private slots:
    void scrapeShowsTheChassis();
    void aScrapeSendsNoCommand();
    void whatDidNotAnswerIsLeftOut();
    void lostChassisIsDown();
    void labelValuesComeBackAsTheyWere_data();
    void labelValuesComeBackAsTheyWere();
    void refusedPeerIsNotServed_data();
    void refusedPeerIsNotServed();
};

void MetricsEndpointTest::scrapeShowsTheChassis()
{
    MetricsRig rig;
    QVERIFY(rig.start());
    // The two switches are put on different ports, 6 and 3, so that mixing up the slots would
    // show. Both commands come before readStatus(), which then reads the new positions.
    QVERIFY(rig.command(QStringLiteral(":SP8T:1:STATE:6"))->succeeded());
    QVERIFY(rig.command(QStringLiteral(":SP4T:2:STATE:3"))->succeeded());
    QVERIFY(rig.service.readStatus().everySlotRead());
    QVERIFY(rig.nextReading());
    // The counters as the chassis gives them, asked here apart from the refresh.
    const std::optional<CommandResult> sp8t = rig.command(QStringLiteral(":SP8T:1:SCOUNTER?"));
    const std::optional<CommandResult> sp4t = rig.command(QStringLiteral(":SP4T:2:SCOUNTER?"));
    const std::optional<CommandResult> spdt = rig.command(QStringLiteral(":SPDT:3:SCOUNTER?"));
    const std::optional<CommandResult> amp = rig.command(QStringLiteral(":AMP:5:SCOUNTER?"));
    const std::optional<CommandResult> spdtState = rig.command(QStringLiteral(":SPDT:3:STATE?"));
    const std::optional<CommandResult> ampState = rig.command(QStringLiteral(":AMP:5:STATE?"));
    // Every answer is checked for presence here, because the comparisons below dereference them
    // without asking again.
    QVERIFY(sp8t && sp4t && spdt && amp && spdtState && ampState);

    // The eight commands this test sends through the service do not enter the tally: the counts
    // expected below come to exactly these four calls. Their durations are chosen to fall into
    // different histogram buckets.
    rig.metrics.countCommand(CommandOutcome::Success, 0.004);
    rig.metrics.countCommand(CommandOutcome::Success, 0.2);
    rig.metrics.countCommand(CommandOutcome::NoReply, 4);
    rig.metrics.countCommand(CommandOutcome::BadInput, 30);

    const auto [status, body] = scrape(rig.metrics.port());
    QCOMPARE(status, 200);
    QString error;
    const QJsonArray families = parsed(body, error);
    QVERIFY2(!families.isEmpty(), qPrintable(error + QStringLiteral("\n") + QString::fromUtf8(body)));

    // Every sample names the chassis; every family says what it is.
    for (const QJsonValue& f : families) {
        const QJsonObject fam = f.toObject();
        QVERIFY2(!fam.value(QStringLiteral("help")).toString().isEmpty(),
                 qPrintable(fam.value(QStringLiteral("name")).toString()));
        for (const QJsonValue& s : fam.value(QStringLiteral("samples")).toArray()) {
            const QJsonObject labels = s.toObject().value(QStringLiteral("labels")).toObject();
            QCOMPARE(labels.value(QStringLiteral("serial")).toString(), Serial);
            QCOMPARE(labels.value(QStringLiteral("model")).toString(), Model);
        }
    }
    QCOMPARE(family(families, QStringLiteral("kvx2_up")).value(QStringLiteral("type")).toString(), "gauge");
    QCOMPARE(samples(families, QStringLiteral("kvx2_up")), (QMap<QString, double>{{QString(), 1}}));

    QMap<QString, double> temperatures;
    // Sensors are numbered from 0, while fans and slots are numbered from 1.
    for (int i = 0; i < Temperatures.size(); ++i)
        temperatures.insert(QStringLiteral("sensor=%1").arg(i), Temperatures.at(i));
    QCOMPARE(samples(families, QStringLiteral("kvx2_temperature_celsius")), temperatures);
    QCOMPARE(samples(families, QStringLiteral("kvx2_heat_alarm")), (QMap<QString, double>{{QString(), 0}}));
    QCOMPARE(samples(families, QStringLiteral("kvx2_fan_ok")),
             (QMap<QString, double>{{QStringLiteral("fan=1"), 1}, {QStringLiteral("fan=2"), 1}}));

    const QMap<QString, double> states = samples(families, QStringLiteral("kvx2_switch_state"));
    // Each slot under the label its switch key shows.
    const ChassisSnapshot shot = rig.service.snapshot();
    QCOMPARE(shot.slotList.size(), 5);
    // Builds the key in the form samples() gives it, with label, slot and type in alphabetical
    // order. Slots count from 1 and the list from 0, so slot 2 is read at index 1.
    const auto key = [&shot](int slot) {
        const ChassisSnapshot::Slot& s = shot.slotList.at(slot - 1);
        return QStringLiteral("label=%1,slot=%2,type=%3").arg(s.label).arg(slot).arg(s.type);
    };
    QCOMPARE(states.size(), 5);
    // The fallback of -1 keeps a missing sample from passing as a real state of 0.
    QCOMPARE(states.value(key(1), -1), 6.0);
    QCOMPARE(states.value(key(2), -1), 3.0);
    QCOMPARE(states.value(key(3), -1), spdtState->reply.toDouble());
    QCOMPARE(states.value(key(5), -1), ampState->reply.toDouble());
    QCOMPARE(shot.slotList.at(1).type, QStringLiteral("SP4T"));

    // The counter of the port each switch stands on: for a multi-port switch that port's field.
    QCOMPARE(family(families, QStringLiteral("kvx2_switch_operations")).value(QStringLiteral("type")).toString(),
             "counter");
    // The parser names a counter's family without _total, while its samples keep the suffix, so
    // both names are needed.
    const QMap<QString, double> operations =
        samples(families, QStringLiteral("kvx2_switch_operations"), QStringLiteral("kvx2_switch_operations_total"));
    // A multi-port switch answers with one count per port, separated by semicolons: port 6 is
    // field 5 and port 3 is field 2, counted from 0. The two-way switch and the amplifier answer
    // with a single number, and their state gives the port label. The numbers agree because
    // nothing is switched between the poll and these queries.
    QCOMPARE(operations.value(QStringLiteral("port=6,slot=1"), -1), sp8t->reply.split(';').value(5).toDouble());
    QCOMPARE(operations.value(QStringLiteral("port=3,slot=2"), -1), sp4t->reply.split(';').value(2).toDouble());
    QCOMPARE(operations.value(QStringLiteral("port=%1,slot=3").arg(spdtState->reply), -1), spdt->reply.toDouble());
    QCOMPARE(operations.value(QStringLiteral("port=%1,slot=5").arg(ampState->reply), -1), amp->reply.toDouble());
    // An attenuator has no counter.
    for (const QString& key : operations.keys())
        QVERIFY2(!key.endsWith(QLatin1String("slot=4")), qPrintable(key));

    // Outcomes that have not happened yet are still present with 0, and the whole map is compared,
    // so a missing or additional result would fail.
    QCOMPARE(samples(families, QStringLiteral("kvx2_commands"), QStringLiteral("kvx2_commands_total")),
             (QMap<QString, double>{{QStringLiteral("result=success"), 2},
                                    {QStringLiteral("result=refused"), 0},
                                    {QStringLiteral("result=no_reply"), 1},
                                    {QStringLiteral("result=lost"), 0},
                                    {QStringLiteral("result=bad_input"), 1}}));
    const QString histogram = QStringLiteral("kvx2_command_duration_seconds");
    QCOMPARE(family(families, histogram).value(QStringLiteral("type")).toString(), "histogram");
    // Buckets are cumulative: each counts the commands that took no longer than its bound. 0.004 s
    // enters at le=0.005, 0.2 s at le=0.25 and 4 s at le=5, while 30 s is beyond le=10 and shows
    // up in +Inf alone. That gives 1, 2, 3 and 4.
    const QMap<QString, double> buckets = samples(families, histogram, histogram + QStringLiteral("_bucket"));
    // The one extra bucket is +Inf, which is not in DurationBuckets.
    QCOMPARE(buckets.size(), int(MetricsEndpoint::DurationBuckets.size()) + 1);
    QCOMPARE(buckets.value(QStringLiteral("le=0.001")), 0.0);
    QCOMPARE(buckets.value(QStringLiteral("le=0.005")), 1.0);
    QCOMPARE(buckets.value(QStringLiteral("le=0.1")), 1.0);
    QCOMPARE(buckets.value(QStringLiteral("le=0.25")), 2.0);
    QCOMPARE(buckets.value(QStringLiteral("le=5")), 3.0);
    QCOMPARE(buckets.value(QStringLiteral("le=10")), 3.0);
    QCOMPARE(buckets.value(QStringLiteral("le=+Inf")), 4.0);
    QCOMPARE(samples(families, histogram, histogram + QStringLiteral("_count")).value(QString()), 4.0);
    // 0.004 + 0.2 + 4 + 30 = 34.204. QCOMPARE compares two doubles with a tolerance, so rounding
    // in the running sum does no harm.
    QCOMPARE(samples(families, histogram, histogram + QStringLiteral("_sum")).value(QString()), 34.204);
}

void MetricsEndpointTest::aScrapeSendsNoCommand()
{
    MetricsRig rig;
    QVERIFY(rig.start());
    QVERIFY(rig.service.readStatus().everySlotRead());
    QVERIFY(rig.nextReading());
    // Taken while polling is stopped, so whatever is added from here on comes from the scrapes or
    // from the command below.
    const QStringList before = rig.usb.usbRecord();
    for (int i = 0; i < 3; ++i) {
        const auto [status, body] = scrape(rig.metrics.port());
        QCOMPARE(status, 200);
        // Shows that the scrape really carried chassis values; an empty page would also send no
        // command but prove nothing.
        QVERIFY(body.contains("kvx2_temperature_celsius{"));
    }
    // A command sent now is the first the chassis hears after the poll.
    QVERIFY(rig.command(QStringLiteral(":SN?")));
    const QStringList after = rig.usb.usbRecord();
    // Exactly one more entry is allowed, the command just sent. Anything a scrape had put in the
    // service's queue would have gone out ahead of it and made the record longer.
    QCOMPARE(after.size(), before.size() + 1);
    QCOMPARE(after.mid(0, before.size()), before);
}

// A sensor whose reply holds no number, or one no sensor can give, has no sample: never a zero or
// the number it gave before.
void MetricsEndpointTest::whatDidNotAnswerIsLeftOut()
{
    MetricsRig rig;
    QVERIFY(rig.start());
    QVERIFY(rig.nextReading());
    QString error;
    QCOMPARE(
        samples(parsed(scrape(rig.metrics.port()).second, error), QStringLiteral("kvx2_temperature_celsius")).size(),
        6);
    // Changed while no poll is running, so the next reading is taken wholly with the new values.
    // The first does not give a usable number; the second is a number, but far out of range.
    rig.usb.sim.control(QStringLiteral("set temperature 1 nan"));
    rig.usb.sim.control(QStringLiteral("set temperature 3 1e30"));
    QVERIFY(rig.nextReading());
    // The gap must already be in the service's reading, before the endpoint turns it into text.
    QVERIFY(!rig.readings.last().temperatures[1] && !rig.readings.last().temperatures[3]);

    const QJsonArray families = parsed(scrape(rig.metrics.port()).second, error);
    QVERIFY2(!families.isEmpty(), qPrintable(error));
    // The remaining sensors keep their own numbers: sensor 2 still shows 28.25 and does not move
    // up into the place of sensor 1.
    QCOMPARE(samples(families, QStringLiteral("kvx2_temperature_celsius")),
             (QMap<QString, double>{{QStringLiteral("sensor=0"), Temperatures.at(0)},
                                    {QStringLiteral("sensor=2"), Temperatures.at(2)},
                                    {QStringLiteral("sensor=4"), Temperatures.at(4)},
                                    {QStringLiteral("sensor=5"), Temperatures.at(5)}}));
    // Two missing sensors do not take the rest of the reading with them.
    QCOMPARE(samples(families, QStringLiteral("kvx2_heat_alarm")).size(), 1);
}

void MetricsEndpointTest::lostChassisIsDown()
{
    MetricsRig rig;
    QVERIFY(rig.start());
    QVERIFY(rig.service.readStatus().everySlotRead());
    QVERIFY(rig.nextReading());
    QString error;
    QVERIFY2(!parsed(scrape(rig.metrics.port()).second, error).isEmpty(), qPrintable(error));
    // As the gateway does on a loss: the service lets the chassis go.
    rig.service.disconnectChassis();
    rig.metrics.setChassisUp(false);
    const QJsonArray families = parsed(scrape(rig.metrics.port()).second, error);
    QVERIFY2(!families.isEmpty(), qPrintable(error));
    // The sample stays and turns to 0, so a lost chassis can be told from an endpoint that does
    // not answer. It also keeps its serial and model, checked below, though the chassis is no
    // longer connected.
    QCOMPARE(samples(families, QStringLiteral("kvx2_up")), (QMap<QString, double>{{QString(), 0}}));
    const QJsonObject up = family(families, QStringLiteral("kvx2_up"));
    const QJsonObject upLabels = up.value("samples").toArray().at(0).toObject().value("labels").toObject();
    QCOMPARE(upLabels.value("serial").toString(), Serial);
    QCOMPARE(upLabels.value("model").toString(), Model);
    // What the lost chassis said last is not shown as if it were now.
    for (const char* name : {"kvx2_temperature_celsius", "kvx2_heat_alarm", "kvx2_fan_ok", "kvx2_switch_state"})
        QVERIFY2(samples(families, QLatin1String(name)).isEmpty(), name);
    QVERIFY(samples(families, QStringLiteral("kvx2_switch_operations"), QStringLiteral("kvx2_switch_operations_total"))
                .isEmpty());

    // Back, the next reading is served again.
    StartChoice choice;
    choice.kind = StartChoice::Kind::Usb;
    choice.usbSerial = Serial;
    // The simulator kept running through the disconnect, so the same serial is found again.
    // Neither the configuration nor the status is read anew here, and the checks that follow are
    // limited to the up sample and the temperatures.
    QVERIFY(rig.service.connectChassis(choice));
    rig.metrics.setChassisUp(true);
    QVERIFY(rig.nextReading());
    const QJsonArray again = parsed(scrape(rig.metrics.port()).second, error);
    QCOMPARE(samples(again, QStringLiteral("kvx2_up")), (QMap<QString, double>{{QString(), 1}}));
    QCOMPARE(samples(again, QStringLiteral("kvx2_temperature_celsius")).size(), 6);
}

void MetricsEndpointTest::labelValuesComeBackAsTheyWere_data()
{
    QTest::addColumn<QString>("label");
    // The text format escapes the double quote, the backslash and the line feed in label values,
    // and the first three rows try these one by one. The backslash row also ends in one, which
    // unescaped would swallow the closing quote.
    QTest::newRow("double quotes") << QStringLiteral("Ant \"A\" feed");
    QTest::newRow("backslashes") << QStringLiteral("C:\\bench\\");
    QTest::newRow("line feed") << QStringLiteral("upper\nlower");
    // This label holds a backslash followed by the letter n, not a line feed. It comes back intact
    // only if the backslash itself is escaped.
    QTest::newRow("an escape's own text") << QStringLiteral("a\\nb \\\" c");
    // Written out raw, this would end the label early and start a made-up kvx2_up sample on a line
    // of its own.
    QTest::newRow("a closing quote, brace and comma") << QStringLiteral("x\"} 1\nkvx2_up{a=\"b\",");
    QTest::newRow("beyond ASCII") << QStringLiteral("Empfänger µW ±5");
}

void MetricsEndpointTest::labelValuesComeBackAsTheyWere()
{
    QFETCH(QString, label);
    MetricsRig rig;
    QVERIFY(rig.start());
    // The name is set directly in the core's chassis model, not through a command, and before the
    // status refresh and the poll, so the scraped text is built with it in place.
    rig.service.sessionCore().chassis.Switches(2).Name = label;
    QVERIFY(rig.service.readStatus().everySlotRead());
    QVERIFY(rig.nextReading());
    QString error;
    const QJsonArray families = parsed(scrape(rig.metrics.port()).second, error);
    QVERIFY2(!families.isEmpty(), qPrintable(error));
    QString found;
    int seen = 0;
    // Reads the labels one by one instead of going through samples(), whose joined key would be
    // ambiguous for a label that itself holds commas or equals signs.
    for (const QJsonValue& s : family(families, QStringLiteral("kvx2_switch_state")).value("samples").toArray()) {
        const QJsonObject labels = s.toObject().value(QStringLiteral("labels")).toObject();
        ++seen;
        if (labels.value(QStringLiteral("slot")).toString() == QLatin1String("2"))
            found = labels.value(QStringLiteral("label")).toString();
    }
    QCOMPARE(found, label);
    // Nothing of the label leaked into a sample or a family of its own.
    QCOMPARE(seen, Configuration.count(';') + 1);
    QCOMPARE(samples(families, QStringLiteral("kvx2_up")).size(), 1);
}

void MetricsEndpointTest::refusedPeerIsNotServed_data()
{
    QTest::addColumn<bool>("admitted");
    QTest::newRow("admitted") << true;
    QTest::newRow("refused") << false;
}

void MetricsEndpointTest::refusedPeerIsNotServed()
{
    QFETCH(bool, admitted);
    MetricsRig rig;
    QVERIFY(rig.start());
    QList<QHostAddress> asked;
    // The endpoint is already listening from start(); this second call brings in a filter that
    // notes each peer and answers as the row says. The port may differ from the earlier one, so it
    // is read after this call.
    QVERIFY(rig.metrics.listen(QHostAddress::LocalHost, 0, [&](const QHostAddress& peer) {
        asked.append(peer);
        return admitted;
    }));
    QSignalSpy refused(&rig.metrics, &MetricsEndpoint::refused);
    // A plain socket makes a single connection and shows the exact bytes received, so the number
    // of times the filter was asked and an empty answer can both be checked.
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, rig.metrics.port());
    // This wait does not run the event loop, yet it succeeds for a refused peer too: the system
    // completes the connection for a listening port before the endpoint gets to accept it.
    QVERIFY(peer.waitForConnected(5000));
    peer.write("GET /metrics HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QByteArray answer;
    // Served, the whole text comes; refused, the connection ends.
    (void)QTest::qWaitFor(
        [&] {
            answer += peer.readAll();
            return peer.state() == QAbstractSocket::UnconnectedState
                || answer.contains("kvx2_command_duration_seconds_count{");
        },
        15000);
    // Picks up bytes that arrived between the last read in the wait and its end.
    answer += peer.readAll();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(QHostAddress(asked.first().toIPv4Address()), QHostAddress(QHostAddress::LocalHost));
    if (admitted) {
        QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.constData());
        QVERIFY(answer.contains("kvx2_up{"));
        QCOMPARE(refused.size(), 0);
    } else {
        QCOMPARE(peer.state(), QAbstractSocket::UnconnectedState);
        // A refused peer gets no bytes at all, not even an HTTP error status.
        QCOMPARE(answer, QByteArray());
        QCOMPARE(refused.size(), 1);
    }
}

// Supplies main() with a QCoreApplication, whose event loop the network and the signals need,
// without requiring a display. The moc file is included below because the Q_OBJECT class is
// defined in this source and not in a header.
QTEST_GUILESS_MAIN(MetricsEndpointTest)
#include "tst_metrics_endpoint.moc"
