// The gateway's faces in the chassis' own Telnet and HTTP forms, so that kvx2ctl and kvx2 on
// another machine reach a USB chassis behind it as an Ethernet chassis; and the command line
// and configuration file of "serve".
#include "GatewayChassis.h"
#include "GatewayProcess.h"
#include "fixtures/SimulatorProcess.h"

#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// One command in a face's own form, on a connection of its own: a Telnet line after the
// greeting, or an HTTP GET; the reply without its line end, or "(closed)".
QByteArray ask(const QString& face, quint16 port, const QByteArray& line)
{
    // Everything here runs on blocking waits and no event loop. Failures come back as text in
    // brackets, which matches no expected reply, so the caller's comparison shows what went wrong.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(10000))
        return "(not connected)";
    // Waits for a whole line, since readLine() would hand out half a line if the rest were still
    // on its way. The line end stays on. Twenty seconds without data count as closed too.
    auto readLine = [&socket]() -> QByteArray {
        while (!socket.canReadLine())
            if (!socket.waitForReadyRead(20000))
                return "(closed)";
        return socket.readLine();
    };
    if (face == QLatin1String("telnet")) {
        // The greeting has to be read away before the reply, or it would be taken for the answer
        // to the command.
        readLine();  // the greeting
        socket.write(line + "\r\n");
        // CR LF is part of the form under test, so a reply that ends otherwise is returned with a
        // remark that makes the comparison fail, instead of being trimmed quietly.
        QByteArray reply = readLine();
        if (!reply.endsWith("\r\n"))
            return reply + " (without CR LF)";
        return reply.chopped(2);
    }
    // The line goes into the request target as it stands, with its "?" and ";" unescaped; a row
    // that wants escapes brings them itself.
    socket.write("GET /" + line + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray head;
    // TCP may split the head anywhere or deliver the body along with it, so all that arrives is
    // gathered until the blank line shows up.
    while (!head.contains("\r\n\r\n")) {
        if (!socket.waitForReadyRead(20000))
            return "(closed)";
        head += socket.readAll();
    }
    // The four bytes of the blank line are skipped; what follows is the part of the body that came
    // in the same read as the head.
    const qsizetype end = head.indexOf("\r\n\r\n");
    QByteArray body = head.mid(end + 4);
    // Stays 0 without a Content-Length header, and then only the bytes that came with the head are
    // returned. The header's name and colon are 15 characters, and trimmed() also takes the CR
    // that splitting at LF leaves behind.
    qsizetype length = 0;
    for (const QByteArray& header : head.left(end).split('\n'))
        if (header.toLower().startsWith("content-length:"))
            length = header.mid(15).trimmed().toLongLong();
    // A body that stops short ends the loop after twenty seconds and is returned as far as it
    // came, to fail in the caller's comparison.
    while (body.size() < length && socket.waitForReadyRead(20000))
        body += socket.readAll();
    return body;
}

// Writes a password file as the gateway accepts it: readable by its owner alone, one line. The
// destructor closes and flushes the file on return, so the gateway can be started right after.
bool writeSecret(const QString& path, const QByteArray& secret)
{
    // Permissions are narrowed before the secret is written, so the content is not on disk while
    // others may still read the file. A file left by an earlier row is truncated and reused.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return file.write(secret + "\n") > 0;
}

}

// Each row works on a simulated USB chassis with the gateway in front of it, started by the test
// itself with its own options. Where the faces are to behave like a chassis on the network, a
// second simulator provides the yardstick.
class TestGatewayForms : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() before and cleanup() after every row of every test, so no row sees the
    // processes of the one before.
    void init();
    void cleanup();

    void faces_data();
    void faces();
    void telnetGreeting();
    void statusThroughTelnet_data();
    void statusThroughTelnet();
    void clientPasswordHidden();
    void badUsage_data();
    void badUsage();
    void configFile_data();
    void configFile();

private:
    // Shared by all tests of the run, so the socket, password and configuration files have the
    // same paths in every row and are overwritten as needed.
    QTemporaryDir dir_;
    std::unique_ptr<SimulatorProcess> sim_;
    // Null once a test has given it up itself; cleanup() then asks no exit status of it.
    std::unique_ptr<GatewayProcess> gateway_;
};

void TestGatewayForms::init()
{
    // Both are only created here. The tests start them, because the options differ from row to
    // row.
    sim_ = std::make_unique<SimulatorProcess>();
    gateway_ = std::make_unique<GatewayProcess>();
}

void TestGatewayForms::cleanup()
{
    // The gateway is stopped while its chassis still runs, so that the stop is not mixed up with a
    // lost chassis. When the check fails, the macro returns at once and the next init() replaces
    // both objects.
    if (gateway_)
        QVERIFY2(gateway_->stop() == 0, qPrintable(gateway_->errors()));
    gateway_.reset();
    sim_.reset();
}

void TestGatewayForms::faces_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("password");  // the gateway's client password; empty: none
    QTest::addColumn<QByteArray>("line");   // as the client sends it
    QTest::addColumn<QByteArray>("reply");

    // Both faces get the same rows, since the reply to a command must not depend on the form it
    // came in.
    for (const char* face : {"telnet", "http"}) {
        const QString f = QString::fromLatin1(face);
        // Begins a row such as "telnet, a query" and fills its first column; the other three are
        // streamed by the caller. newRow() copies the name, so the temporary string may go.
        auto row = [&f](const char* name) -> QTestData& {
            return QTest::newRow(qPrintable(f + QStringLiteral(", ") + QLatin1String(name))) << f;
        };
        row("a query") << QString() << QByteArray(":SP4T:2:STATE?") << QByteArray("1");
        // The "1" here confirms the set and is not the new state, which would be 4.
        row("a set") << QString() << QByteArray(":SP4T:7:STATE:4") << QByteArray("1");
        row("an unknown command") << QString() << QByteArray(":NO:SUCH") << QByteArray("Unrecognized Command");
        // With no password set, the suffix is still taken off, so the chassis answers the bare
        // query instead of an unknown command.
        row("a suffix nobody asked for") << QString() << QByteArray(":SP4T:2:STATE?;PWD=any;") << QByteArray("1");
        row("the password asked for") << "pw1" << QByteArray(":SP4T:2:STATE?;PWD=pw1;") << QByteArray("1");
        row("a wrong password") << "pw1" << QByteArray(":SP4T:2:STATE?;PWD=pw2;") << QByteArray("Incorrect Password");
        row("no password") << "pw1" << QByteArray(":SP4T:2:STATE?") << QByteArray("Incorrect Password");
        // "pw" against "pw1" shows that the whole password is compared and not just as many
        // characters as the client sent.
        row("the password's beginning") << "pw1" << QByteArray(":SP4T:2:STATE?;PWD=pw;")
                                        << QByteArray("Incorrect Password");
    }
    // %3A is ":" and %3F is "?", so the target unescapes to :SP4T:2:STATE?. Telnet has no such
    // escapes, hence the row stands outside the loop.
    QTest::newRow("http, percent-escaped")
        << "http" << QString() << QByteArray("%3ASP4T%3A2%3ASTATE%3F") << QByteArray("1");
}

void TestGatewayForms::faces()
{
    QFETCH(QString, face);
    QFETCH(QString, password);
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, reply);

    // The chassis has to be up before the gateway, which opens it by its serial number as it
    // starts.
    QVERIFY(GatewayChassis::start(*sim_, dir_.filePath(QStringLiteral("hid.sock"))));
    // Port 0 lets the system choose a free port, so that runs side by side do not collide; the
    // chosen one is asked with port() afterwards.
    QStringList options{QStringLiteral("--usb"),  GatewayChassis::Serial, QStringLiteral("serve"),
                        QStringLiteral("--scpi"), QStringLiteral("0"),    QStringLiteral("--") + face,
                        QStringLiteral("0")};
    // Without a password the option is left out altogether, which is what "none asked" means to
    // the gateway.
    if (!password.isEmpty()) {
        const QString file = dir_.filePath(QStringLiteral("client.pw"));
        QVERIFY(writeSecret(file, password.toLatin1()));
        options << QStringLiteral("--client-password-file") << file;
    }
    // The second argument names the faces that are to come up; their ports can be asked once
    // start() has returned true.
    QVERIFY2(gateway_->start(options, {QStringLiteral("scpi"), face}), qPrintable(gateway_->errors()));
    QCOMPARE(ask(face, gateway_->port(face), line), reply);

    // A chassis on the network, with the same password, answers the same line alike.
    SimulatorProcess network;
    QStringList networkOptions{QStringLiteral("--") + face, QStringLiteral("0"), QStringLiteral("--config"),
                               QStringLiteral("44;44;44;44;44;44;44;44;44;44;44;44")};
    // The simulator takes the password directly, whereas the gateway gets it from a file; the
    // replies have to agree all the same.
    if (!password.isEmpty())
        networkOptions << QStringLiteral("--password") << password;
    QVERIFY(network.start(networkOptions));
    // The expected reply is held against the simulator as well, so a row cannot pass with an
    // expectation that a chassis on the network would not meet.
    QCOMPARE(ask(face, network.port(face), line), reply);

    // A refused command never reaches the chassis.
    if (reply == "Incorrect Password")
        QVERIFY(GatewayChassis::received(*sim_, QStringLiteral("PWD")).isEmpty());
}

void TestGatewayForms::telnetGreeting()
{
    QVERIFY(GatewayChassis::start(*sim_, dir_.filePath(QStringLiteral("hid.sock"))));
    QVERIFY2(gateway_->start({QStringLiteral("--usb"), GatewayChassis::Serial, QStringLiteral("serve"),
                              QStringLiteral("--telnet"), QStringLiteral("0"), QStringLiteral("--scpi"),
                              QStringLiteral("0")},
                             {QStringLiteral("scpi"), QStringLiteral("telnet")}),
             qPrintable(gateway_->errors()));
    // A socket of its own instead of ask(), which throws the greeting away.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, gateway_->port(QStringLiteral("telnet")));
    QVERIFY(socket.waitForConnected(10000));
    while (!socket.canReadLine())
        QVERIFY(socket.waitForReadyRead(20000));
    // Compared with its CR LF, since a client that reads by lines depends on the line end as much
    // as on the text.
    QCOMPARE(QString::fromLatin1(socket.readLine()),
             GatewayChassis::Model + QStringLiteral(" S/N ") + GatewayChassis::Serial + QStringLiteral(" ready\r\n"));
}

void TestGatewayForms::statusThroughTelnet_data()
{
    QTest::addColumn<QStringList>("serveOptions");
    QTest::addColumn<QStringList>("clientOptions");
    QTest::addColumn<QString>("chassisPassword");  // of the chassis on the network it is held against; empty: none

    // The rows name no expected outcome: exit code and output are taken from the same client run
    // against a chassis on the network, for the refused passwords too.
    QTest::newRow("no password") << QStringList{} << QStringList{} << QString();
    // "@pw" stands for the password file, whose path is known only once the test runs.
    QTest::newRow("the password, from a file")
        << QStringList{"--client-password-file", "@pw"} << QStringList{"--password", "pw1"} << "pw1";
    QTest::newRow("the password, on the command line")
        << QStringList{"--client-password", "pw1"} << QStringList{"--password", "pw1"} << "pw1";
    QTest::newRow("a wrong password") << QStringList{"--client-password-file", "@pw"}
                                      << QStringList{"--password", "pw2"} << "pw1";
    QTest::newRow("no password given") << QStringList{"--client-password-file", "@pw"} << QStringList{} << "pw1";
}

void TestGatewayForms::statusThroughTelnet()
{
    QFETCH(QStringList, serveOptions);
    QFETCH(QStringList, clientOptions);
    QFETCH(QString, chassisPassword);

    QVERIFY(GatewayChassis::start(*sim_, dir_.filePath(QStringLiteral("hid.sock"))));
    // Straight over USB first: the gateway will hold the chassis' one link.
    const GatewayProcess::Run straight =
        gateway_->runCtl({QStringLiteral("--usb"), GatewayChassis::Serial, QStringLiteral("status")});
    QVERIFY2(straight.exitCode == 0, qPrintable(straight.err));
    // This output is the yardstick further down. If it were nearly empty, an equally empty one
    // through the gateway would pass.
    QVERIFY(straight.lines().size() >= 12);

    const QString passwordFile = dir_.filePath(QStringLiteral("client.pw"));
    // Written for every row, also for those whose options do not name it, which does no harm.
    QVERIFY(writeSecret(passwordFile, "pw1"));
    // Replaces inside every option and leaves those without "@pw" as they are, such as
    // "--client-password" with "pw1".
    serveOptions.replaceInStrings(QStringLiteral("@pw"), passwordFile);
    QVERIFY2(gateway_->start(QStringList{QStringLiteral("--usb"), GatewayChassis::Serial, QStringLiteral("serve"),
                                         QStringLiteral("--scpi"), QStringLiteral("0"), QStringLiteral("--telnet"),
                                         QStringLiteral("0"), QStringLiteral("--http"), QStringLiteral("0")}
                                 + serveOptions,
                             {QStringLiteral("scpi"), QStringLiteral("telnet"), QStringLiteral("http")}),
             qPrintable(gateway_->errors()));
    // The client is told of a host with a Telnet and an HTTP port, just as for a chassis on the
    // network; nothing in its arguments says that a gateway answers.
    const QStringList through{QStringLiteral("--host"),      QStringLiteral("127.0.0.1"),
                              QStringLiteral("--telnet"),    QString::number(gateway_->port(QStringLiteral("telnet"))),
                              QStringLiteral("--http-port"), QString::number(gateway_->port(QStringLiteral("http")))};
    const GatewayProcess::Run viaGateway =
        gateway_->runCtl(through + clientOptions + QStringList{QStringLiteral("status")});

    // The same client against a chassis on the network that asks the same password.
    SimulatorProcess network;
    QStringList networkOptions{QStringLiteral("--telnet"), QStringLiteral("0"),
                               QStringLiteral("--http"),   QStringLiteral("0"),
                               QStringLiteral("--config"), QStringLiteral("44;44;44;44;44;44;44;44;44;44;44;44")};
    if (!chassisPassword.isEmpty())
        networkOptions << QStringLiteral("--password") << chassisPassword;
    QVERIFY(network.start(networkOptions));
    // The same arguments as for the gateway apart from the two ports, so a difference in the
    // results can come only from who answers.
    const QStringList direct{QStringLiteral("--host"),      QStringLiteral("127.0.0.1"),
                             QStringLiteral("--telnet"),    QString::number(network.port(QStringLiteral("telnet"))),
                             QStringLiteral("--http-port"), QString::number(network.port(QStringLiteral("http")))};
    const GatewayProcess::Run viaNetwork =
        gateway_->runCtl(direct + clientOptions + QStringList{QStringLiteral("status")});

    // Equal exit codes are asked, not success, so that a refusal has to look the same on both
    // sides. The error texts go in through one arg() call, which keeps a "%1" inside them from
    // being replaced in turn.
    QVERIFY2(viaGateway.exitCode == viaNetwork.exitCode,
             qPrintable(QStringLiteral("through the gateway %1 (%2), on the network %3 (%4)")
                            .arg(viaGateway.exitCode)
                            .arg(viaGateway.err, QString::number(viaNetwork.exitCode), viaNetwork.err)));
    // A status that succeeds is held against the one read over USB, because it describes the same
    // simulated chassis; the network simulator is another one. Where the client fails there is no
    // status, and the two failures are compared instead.
    if (viaNetwork.exitCode == 0)
        QCOMPARE(viaGateway.out, straight.out);
    else
        QCOMPARE(viaGateway.out, viaNetwork.out);
}

void TestGatewayForms::clientPasswordHidden()
{
    QVERIFY(GatewayChassis::start(*sim_, dir_.filePath(QStringLiteral("hid.sock"))));
    // A text that turns up nowhere else in the command line or the log, so that finding it can
    // only mean the password.
    const QByteArray secret = "sesame-7781";
    // The password is given on the command line on purpose, the form other processes could read.
    // Telnet's port is written as "--telnet=0", so the joined form of an option is tried along the
    // way.
    QVERIFY2(gateway_->start({QStringLiteral("--usb"), GatewayChassis::Serial, QStringLiteral("serve"),
                              QStringLiteral("--scpi"), QStringLiteral("0"), QStringLiteral("--telnet=0"),
                              QStringLiteral("--client-password"), QString::fromLatin1(secret)},
                             {QStringLiteral("scpi"), QStringLiteral("telnet")}),
             qPrintable(gateway_->errors()));
    // Linux shows a process's arguments here for as long as it runs, so this has to be read before
    // the gateway is stopped.
    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(gateway_->processId()));
    QVERIFY(commandLine.open(QIODevice::ReadOnly));
    const QByteArray shown = commandLine.readAll();
    // The option's name must still be there. An empty or unrelated read would otherwise pass the
    // next check without proving anything.
    QVERIFY(shown.contains("--client-password"));
    QVERIFY2(!shown.contains(secret), shown.constData());
    // It still is the password the faces ask.
    QCOMPARE(
        ask(QStringLiteral("telnet"), gateway_->port(QStringLiteral("telnet")), ":SP4T:2:STATE?;PWD=" + secret + ";"),
        QByteArray("1"));
    QFile log(gateway_->logPath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    // As with the command line, a word that must be in the log shows first that there is a log to
    // search.
    QVERIFY(logged.contains("serve"));
    QVERIFY(!logged.contains(secret));
}

void TestGatewayForms::badUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("config");  // written to gateway.conf, which @conf names; empty: none
    QTest::addColumn<QString>("message");

    // What most rows begin with. No chassis is started in this test, so the errors have to be
    // found before the gateway looks for one.
    const QStringList usb{"--usb", GatewayChassis::Serial, "serve"};
    QTest::newRow("a port out of range") << usb + QStringList{"--scpi", "70000"} << QString()
                                         << "--scpi takes a port from 0 to 65535, not 70000";
    QTest::newRow("a port without its value")
        << usb + QStringList{"--telnet"} << QString() << "option --telnet lacks its value";
    QTest::newRow("a listening address that is no address")
        << usb + QStringList{"--listen", "nowhere"} << QString() << "--listen takes an IP address, not nowhere";
    // An IPv4 prefix has at most 32 bits, so 99 makes the whole argument invalid, and the message
    // repeats it as it was typed.
    QTest::newRow("a network that is none") << usb + QStringList{"--allow", "10.0.0.0/99"} << QString()
                                            << "--allow takes a network such as 192.168.1.0/24, not 10.0.0.0/99";
    QTest::newRow("a poll too fast") << usb + QStringList{"--poll", "0"} << QString()
                                     << "--poll takes seconds from 0.1 to 3600, not 0";
    QTest::newRow("no clients") << usb + QStringList{"--max-clients", "0"} << QString()
                                << "--max-clients takes a whole number from 1 to 1024, not 0";
    QTest::newRow("an option serve does not know")
        << usb + QStringList{"--every", "2"} << QString() << "serve does not know --every";
    // Neither source outranks the other: two at once are an error, even though each would be fine
    // alone.
    QTest::newRow("two client passwords")
        << usb + QStringList{"--client-password", "a", "--client-password-file", "f"} << QString()
        << "give the client password once: --client-password or --client-password-file";
    QTest::newRow("no chassis") << QStringList{"serve"} << QString()
                                << "serve needs --demo, --usb, --host or --chassis";
    QTest::newRow("a missing configuration file")
        << QStringList{"serve", "--config", "/nonexistent/gw.conf"} << QString()
        << "the configuration file /nonexistent/gw.conf does not exist";
    // "@conf" is replaced in the arguments and in the expected message alike, since the message
    // names the file by its full path.
    QTest::newRow("an unknown key") << QStringList{"serve", "--config", "@conf"}
                                    << "[chassis]\nusb=1\n[serve]\nport=1\n"
                                    << "the configuration file @conf: unknown key port in [serve]";
    // A value from the file meets the same check as one from the command line, which is why the
    // message speaks of --scpi although the file says "scpi=x".
    QTest::newRow("a bad value in the file")
        << QStringList{"serve", "--config", "@conf"} << "[chassis]\nusb=1\n[serve]\nscpi=x\n"
        << "the configuration file @conf: --scpi takes a port from 0 to 65535, not x";
    QTest::newRow("a file without a chassis") << QStringList{"serve", "--config", "@conf"} << "[serve]\nscpi=0\n"
                                              << "serve needs --demo, --usb, --host or --chassis";
    // The message is the bare path here: the test then accepts any wording, as long as the file is
    // named in it.
    QTest::newRow("a client password file others may read")
        << usb + QStringList{"--client-password-file", "@conf"} << "pw\n"
        << "@conf";
}

void TestGatewayForms::badUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, config);
    QFETCH(QString, message);
    const QString path = dir_.filePath(QStringLiteral("gateway.conf"));
    // The file closes at the end of the block, so its content is on disk before the program runs.
    // It is readable to others for all rows, which the password file row needs and the
    // configuration rows do not mind.
    if (!config.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(config.toLatin1());
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    }
    arguments.replaceInStrings(QStringLiteral("@conf"), path);
    message.replace(QStringLiteral("@conf"), path);

    // runCtl() waits for the program to end, unlike start(), since bad usage must end it by
    // itself.
    const GatewayProcess::Run run = gateway_->runCtl(arguments);
    QCOMPARE(run.exitCode, 2);
    // The start of the error text is compared, so more may follow the message. The second half
    // applies to the row whose message is just the path.
    QVERIFY2(run.err.startsWith(QStringLiteral("kvx2ctl: ") + message) || (message == path && run.err.contains(path)),
             qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    // The gateway was not started as a server here, so cleanup() must find nothing to stop.
    gateway_.reset();
}

void TestGatewayForms::configFile_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("faces");
    QTest::addColumn<QString>("from");  // the client's address

    const QString chassis = QStringLiteral("[chassis]\nusb=") + GatewayChassis::Serial + QStringLiteral("\n");
    QTest::newRow("the file's chassis and faces") << chassis + "[serve]\nscpi=0\ntelnet=0\n"
                                                  << QStringList{} << QStringList{"scpi", "telnet"} << "127.0.0.1";
    // Faces from both places add up: SCPI comes from the file and HTTP from the command line.
    QTest::newRow("a face added on the command line")
        << chassis + "[serve]\nscpi=0\n"
        << QStringList{"--http", "0"} << QStringList{"scpi", "http"} << "127.0.0.1";
    // 99999 is no valid port and would be refused if it were looked at. The command line's 0 takes
    // its place before that, so the gateway starts.
    QTest::newRow("the command line outweighs the file")
        << chassis + "[serve]\nscpi=0\ntelnet=99999\n"
        << QStringList{"--telnet", "0"} << QStringList{"scpi", "telnet"} << "127.0.0.1";
    QTest::newRow("networks allowed, separated by commas")
        << chassis + "[serve]\nscpi=0\nallow=10.0.0.0/8, 127.0.0.2/32\n"
        << QStringList{} << QStringList{"scpi"} << "127.0.0.2";
}

void TestGatewayForms::configFile()
{
    QFETCH(QString, config);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, faces);
    QFETCH(QString, from);

    QVERIFY(GatewayChassis::start(*sim_, dir_.filePath(QStringLiteral("hid.sock"))));
    const QString path = dir_.filePath(QStringLiteral("gateway.conf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(config.toLatin1());
    // Closed by hand because the object lives until the end of the test, and the gateway must not
    // read a file whose content is still buffered.
    file.close();
    QVERIFY2(gateway_->start(QStringList{QStringLiteral("serve"), QStringLiteral("--config"), path} + arguments, faces),
             qPrintable(gateway_->errors()));
    // The second word of each line the gateway printed is a face. One that is not expected means
    // that a face was opened which neither the file nor the command line asked for.
    for (const QString& line : gateway_->output().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        QVERIFY2(faces.contains(line.section(QLatin1Char(' '), 1, 1)), qPrintable(line));

    QTcpSocket socket;
    QVERIFY(socket.bind(QHostAddress(from), 0));
    socket.connectToHost(QHostAddress::LocalHost, gateway_->port(QStringLiteral("scpi")));
    QVERIFY(socket.waitForConnected(10000));
    socket.write("*IDN?\n");
    while (!socket.canReadLine())
        QVERIFY2(socket.waitForReadyRead(20000), qPrintable(gateway_->errors()));
    QCOMPARE(QString::fromLatin1(socket.readLine()), GatewayChassis::identity() + QLatin1Char('\n'));
}

// Runs on a QCoreApplication, so no display is needed. The moc include after it belongs to a
// Q_OBJECT class declared in a .cpp file and has to stay.
QTEST_GUILESS_MAIN(TestGatewayForms)
#include "tst_gateway_forms.moc"
