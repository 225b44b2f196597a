// kvx2ctl serve as a service manager starts it, in front of kvx2-sim over simulated USB: it reports
// ready only once every listener is up, serves /metrics beside the SCPI socket (the Prometheus
// client's own parser reads it), counts the clients' commands, refuses a peer outside the allowed
// networks on the metrics port too, says in one line that no Avahi daemon runs, and reports
// stopping on SIGTERM.
#include "NotifySocket.h"
#include "fixtures/SettingsCopy.h"
#include "fixtures/SimulatorProcess.h"
#include "fixtures/UsbSimulator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The one serial joins the pieces: the simulated chassis carries it, kvx2ctl is told to open it
// with --usb, and the readiness report, the kvx2_up label and the lost and back messages are
// checked against it.
const QString Serial = QStringLiteral("11912290007");

// What the process has written to standard output so far, without waiting for more.
QString outputNow(QProcess& process, QString& out)
{
    // A zero timeout moves what already sits in the pipe into QProcess's buffer and returns at
    // once. The text is appended to the caller's `out`, so a line that arrives in two pieces is
    // whole after a later call.
    while (process.waitForReadyRead(0))
        ;
    out += QString::fromUtf8(process.readAllStandardOutput());
    return out;
}

// Zero when the face has not announced itself: no match leaves the capture empty, and toUInt()
// turns that into 0. Callers use 0 as "not listening yet".
quint16 listeningPort(const QString& out, const QString& face)
{
    const QRegularExpression line(QStringLiteral("^listening %1 127\\.0\\.0\\.1:(\\d+)$").arg(face),
                                  QRegularExpression::MultilineOption);
    return quint16(line.match(out).captured(1).toUInt());
}

// One request on a fresh connection from `from`; what came back before the server closed it or
// the whole exposition arrived.
QByteArray httpGet(quint16 port, const QHostAddress& from = QHostAddress::LocalHost)
{
    QTcpSocket socket;
    // Binding before connecting fixes the source address the server sees; port 0 is implied, so
    // the system picks the local port.
    if (!socket.bind(from))
        return "bind failed";
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return "connect failed";
    socket.write("GET /metrics HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    // The request does not ask for the connection to be closed, so the wait also ends at a sample
    // name expected in the exposition. A timeout is not reported here: the caller gets whatever
    // came, and an empty array when nothing did.
    QByteArray answer;
    (void)QTest::qWaitFor(
        [&] {
            answer += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState
                || answer.contains("kvx2_command_duration_seconds_count{");
        },
        15000);
    return answer + socket.readAll();
}

// The families the Prometheus client reads from an HTTP answer's body.
QJsonArray parsedBody(const QByteArray& answer, QString& error)
{
    // Headers end at the first blank line, and the body starts 4 bytes later. Texts such as
    // "connect failed" have no blank line, give -1, and become the error themselves.
    const qsizetype body = answer.indexOf("\r\n\r\n");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(KVX2_SERVE_TEST_DIR) + QStringLiteral("/parse_metrics.py")});
    if (!python.waitForStarted(10000) || body < 0) {
        error = body < 0 ? QString::fromUtf8(answer) : python.errorString();
        return {};
    }
    python.write(answer.mid(body + 4));
    // Closing the channel gives the parser its end of input; a script reading to the end would
    // otherwise wait until the timeout below.
    python.closeWriteChannel();
    python.waitForFinished(30000);
    // `error` is written on failure but not cleared on success, so a failed round inside a polling
    // loop still shows when the caller checks it afterwards.
    if (python.exitCode() != 0)
        error = QString::fromUtf8(python.readAllStandardError());
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

// The value of the sample of `name` whose labels include `labels`; NaN when none.
double value(const QJsonArray& families, const QString& name, const QJsonObject& labels = {})
{
    // Labels match as a subset and the first fitting sample wins: {"sensor", "0"} accepts a sample
    // with further labels too, and an empty `labels` takes the first sample of that name.
    for (const QJsonValue& f : families)
        for (const QJsonValue& s : f.toObject().value(QStringLiteral("samples")).toArray()) {
            const QJsonObject sample = s.toObject();
            if (sample.value(QStringLiteral("name")).toString() != name)
                continue;
            const QJsonObject have = sample.value(QStringLiteral("labels")).toObject();
            bool all = true;
            for (auto it = labels.begin(); it != labels.end(); ++it)
                all = all && have.value(it.key()) == it.value();
            if (all)
                return sample.value(QStringLiteral("value")).toDouble();
        }
    // NaN keeps a missing sample apart from a real 0, which kvx2_up reports for a lost chassis.
    // Test for it with std::isnan, since NaN equals nothing, itself included.
    return qQNaN();
}

}

// Each test runs its own kvx2ctl process against its own simulator and temporary directory, so
// none depends on another's ports, settings or order. The checks use just what an outside observer
// has: standard output and error, the notify socket, TCP connections and the exit code.
class ServeMetricsTest : public QObject {
    Q_OBJECT
private slots:
    void servedAsTheServiceManagerStartsIt();
    void metricsPortTakenEndsTheStart();
    void lostChassisIsDown();
};

void ServeMetricsTest::servedAsTheServiceManagerStartsIt()
{
    UsbSimulator usb;
    QVERIFY(usb.start({}, Serial));
    QTemporaryDir dir;
    QVERIFY(copyInstalledSettings(dir.path()));
    const QString notifyPath = dir.path() + QStringLiteral("/notify");
    // The socket has to be bound before kvx2ctl starts, or the first report would find no
    // receiver.
    NotifySocket manager(notifyPath);
    QVERIFY(manager.bound());

    QProcess ctl;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KVX2_APP_DIR"), dir.path());
    env.insert(QStringLiteral("KVX2_PUBLIC_DIR"), dir.path() + QStringLiteral("/public"));
    env.insert(QStringLiteral("NOTIFY_SOCKET"), notifyPath);
    // No system bus, and so no Avahi daemon.
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=") + dir.path() + "/no-bus");
    ctl.setProcessEnvironment(env);
    // Port 0 lets the system choose free ports, which is why the real ones are read back from the
    // "listening" lines.
    ctl.start(QStringLiteral(KVX2_BIN_DIR "/kvx2ctl"),
              {"--usb", Serial, "serve", "--scpi", "0", "--metrics", "0", "--poll", "0.2"});
    QVERIFY(ctl.waitForStarted(10000));

    QByteArray ready;
    // The wait also ends when the process dies, so a failed start shows at the next check with an
    // empty report instead of after 30 seconds.
    QVERIFY(QTest::qWaitFor([&] { return !(ready = manager.take()).isEmpty() || ctl.state() != QProcess::Running; },
                            30000));
    QVERIFY2(ready.startsWith("READY=1\nSTATUS=serving "), ready.constData());
    QVERIFY2(ready.endsWith(Serial.toUtf8()), ready.constData());
    // Every listener was up, and said so, before the report went out.
    QString out;
    // Read without waiting on purpose: the lines must already be there when READY=1 has arrived,
    // and a wait would hide a report sent too early.
    outputNow(ctl, out);
    const quint16 scpiPort = listeningPort(out, QStringLiteral("scpi"));
    const quint16 metricsPort = listeningPort(out, QStringLiteral("metrics"));
    QVERIFY2(scpiPort != 0 && metricsPort != 0, qPrintable(out));

    QTcpSocket scpi;
    scpi.connectToHost(QHostAddress::LocalHost, scpiPort);
    QVERIFY(scpi.waitForConnected(5000));
    // Two commands, each ended by a line feed; the metrics checks further down count exactly these
    // two.
    scpi.write("*IDN?\n:SN?\n");
    QByteArray replies;
    QVERIFY(QTest::qWaitFor(
        [&] {
            // TCP may deliver the replies in pieces, so they are gathered until two line ends have
            // come.
            replies += scpi.readAll();
            return replies.count('\n') >= 2;
        },
        15000));
    QVERIFY2(replies.startsWith("Halvorn,"), replies.constData());

    // The poll's reading is served once it came.
    QJsonArray families;
    QString error;
    // Each round is a fresh request and a fresh parser run; the temperature stays NaN until the
    // first poll has delivered a reading.
    QVERIFY(QTest::qWaitFor(
        [&] {
            families = parsedBody(httpGet(metricsPort), error);
            return !std::isnan(value(families, QStringLiteral("kvx2_temperature_celsius"), {{"sensor", "0"}}));
        },
        20000));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(value(families, QStringLiteral("kvx2_up"), {{"serial", Serial}}), 1.0);
    QCOMPARE(value(families, QStringLiteral("kvx2_temperature_celsius"), {{"sensor", "0"}}), 30.5);
    // *IDN? and :SN? make 2. The polling and the metrics requests themselves must not add to the
    // count.
    QCOMPARE(value(families, QStringLiteral("kvx2_commands_total"), {{"result", "success"}}), 2.0);
    QCOMPARE(value(families, QStringLiteral("kvx2_command_duration_seconds_count")), 2.0);

    // A peer outside the listening address' own network is closed unserved, and named.
    QCOMPARE(httpGet(metricsPort, QHostAddress(QStringLiteral("127.0.0.2"))), QByteArray());
    ctl.terminate();
    QByteArray stopping;
    QVERIFY(QTest::qWaitFor([&] { return !(stopping = manager.take()).isEmpty(); }, 15000));
    QCOMPARE(stopping, QByteArray("STOPPING=1"));
    QVERIFY(ctl.waitForFinished(30000));
    // A process killed by an unhandled SIGTERM would count as a crash exit, so this shows that the
    // signal was handled.
    QCOMPARE(ctl.exitStatus(), QProcess::NormalExit);
    QCOMPARE(ctl.exitCode(), 0);
    const QString err = QString::fromUtf8(ctl.readAllStandardError());
    QVERIFY2(err.contains(QLatin1String("kvx2ctl: refused metrics client 127.0.0.2: not in an allowed network\n")),
             qPrintable(err));
    // Exactly one such line over the whole run: the missing daemon must not be reported again and
    // again.
    QCOMPARE(err.count(QLatin1String("DNS-SD: ")), 1);
    QVERIFY2(err.contains(QLatin1String("kvx2ctl: DNS-SD: no Avahi daemon")), qPrintable(err));
}

// A metrics port another program holds ends the start as a face's port does, before any report of
// readiness: a service manager then sees the start fail.
void ServeMetricsTest::metricsPortTakenEndsTheStart()
{
    UsbSimulator usb;
    QVERIFY(usb.start({}, Serial));
    QTcpServer holder;
    // The holder keeps listening until the test returns, so the port stays taken throughout
    // kvx2ctl's start.
    QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
    QTemporaryDir dir;
    const QString notifyPath = dir.path() + QStringLiteral("/notify");
    NotifySocket manager(notifyPath);
    QVERIFY(manager.bound());
    QVERIFY(copyInstalledSettings(dir.path()));

    QProcess ctl;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KVX2_APP_DIR"), dir.path());
    env.insert(QStringLiteral("KVX2_PUBLIC_DIR"), dir.path() + QStringLiteral("/public"));
    env.insert(QStringLiteral("NOTIFY_SOCKET"), notifyPath);
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=") + dir.path() + "/no-bus");
    ctl.setProcessEnvironment(env);
    ctl.start(QStringLiteral(KVX2_BIN_DIR "/kvx2ctl"),
              {"--usb", Serial, "serve", "--scpi", "0", "--metrics", QString::number(holder.serverPort())});
    // No terminate() here: the process has to end by itself.
    QVERIFY(ctl.waitForFinished(60000));
    QCOMPARE(ctl.exitCode(), 2);
    const QString err = QString::fromUtf8(ctl.readAllStandardError());
    QVERIFY2(
        err.startsWith(QStringLiteral("kvx2ctl: cannot listen for metrics on 127.0.0.1:%1: ").arg(holder.serverPort())),
        qPrintable(err));
    QVERIFY(!QString::fromUtf8(ctl.readAllStandardOutput()).contains(QLatin1String("listening metrics")));
    // Checked after the process has ended, when no further report can come: neither READY=1 nor
    // STOPPING=1 was sent.
    QCOMPARE(manager.take(), QByteArray());
}

// A chassis that goes is down in the metrics, without the readings it gave before; back, it is up
// with new ones.
void ServeMetricsTest::lostChassisIsDown()
{
    QTemporaryDir dir;
    QVERIFY(copyInstalledSettings(dir.path()));
    // Both simulators of this test use this one path, so the running kvx2ctl finds the second
    // where it lost the first.
    const QString hidSocket = dir.path() + QStringLiteral("/hid.sock");
    const QStringList simArguments{"--hid-socket", hidSocket, "--usb-serials", Serial};
    // Held by pointer so that the simulator can be destroyed and replaced while kvx2ctl keeps
    // running.
    auto sim = std::make_unique<SimulatorProcess>();
    QVERIFY(sim->start(simArguments));

    QProcess ctl;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KVX2_APP_DIR"), dir.path());
    env.insert(QStringLiteral("KVX2_PUBLIC_DIR"), dir.path() + QStringLiteral("/public"));
    env.insert(QStringLiteral("KVX2_HID_SIM"), hidSocket);
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=") + dir.path() + "/no-bus");
    ctl.setProcessEnvironment(env);
    ctl.start(QStringLiteral(KVX2_BIN_DIR "/kvx2ctl"),
              {"--usb", Serial, "serve", "--scpi", "0", "--metrics", "0", "--poll", "0.2"});
    QString out;
    QString err;
    // Standard error is gathered in `err` and searched from the start, so a message that came
    // before the call counts too. The lost and back texts differ, so the first cannot satisfy the
    // second wait.
    const auto waitForError = [&](const QString& text) {
        return QTest::qWaitFor(
            [&] {
                ctl.waitForReadyRead(50);
                err += QString::fromUtf8(ctl.readAllStandardError());
                return err.contains(text);
            },
            30000);
    };
    QVERIFY(QTest::qWaitFor([&] { return listeningPort(outputNow(ctl, out), QStringLiteral("metrics")) != 0; }, 30000));
    const quint16 metricsPort = listeningPort(out, QStringLiteral("metrics"));
    QString error;
    const auto temperatures = [&](const QJsonArray& families) {
        return value(families, QStringLiteral("kvx2_temperature_celsius"), {{"sensor", "0"}});
    };
    QJsonArray families;
    // A reading must be seen before the loss; otherwise its absence afterwards would prove
    // nothing.
    QVERIFY(QTest::qWaitFor(
        [&] {
            families = parsedBody(httpGet(metricsPort), error);
            return !std::isnan(temperatures(families));
        },
        20000));
    QCOMPARE(value(families, QStringLiteral("kvx2_up")), 1.0);

    sim.reset();
    QVERIFY2(waitForError(QStringLiteral("chassis %1 lost").arg(Serial)), qPrintable(err));
    // One request without polling: once the loss has been announced, the metrics must already show
    // it.
    families = parsedBody(httpGet(metricsPort), error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The sample is still served, with the value 0, while the readings are gone altogether and
    // come back as NaN.
    QCOMPARE(value(families, QStringLiteral("kvx2_up"), {{"serial", Serial}}), 0.0);
    QVERIFY(std::isnan(temperatures(families)));
    QVERIFY(std::isnan(value(families, QStringLiteral("kvx2_heat_alarm"))));

    sim = std::make_unique<SimulatorProcess>();
    QVERIFY(sim->start(simArguments));
    QVERIFY2(waitForError(QStringLiteral("chassis %1 is back").arg(Serial)), qPrintable(err));
    // The return is announced before a new reading need exist, hence the polling. As the old value
    // was seen to be gone, a number here comes from the new simulator.
    QVERIFY(QTest::qWaitFor(
        [&] {
            families = parsedBody(httpGet(metricsPort), error);
            return !std::isnan(temperatures(families));
        },
        20000));
    QCOMPARE(value(families, QStringLiteral("kvx2_up")), 1.0);
    ctl.terminate();
    QVERIFY(ctl.waitForFinished(30000));
    QCOMPARE(ctl.exitCode(), 0);
}

QTEST_GUILESS_MAIN(ServeMetricsTest)
#include "tst_serve_metrics.moc"
