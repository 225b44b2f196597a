// kvx2ctl status and send against a faulty chassis simulator, over every link: garbage,
// a chassis that falls silent part-way, and queries it does not recognise.
#include "CtlProcess.h"
#include "CtlSimulatorSuite.h"
#include "fixtures/SimulatorProcess.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

enum class Link { Http, Telnet, Ssh, Usb };

const QString Serial = QStringLiteral("11912290007");
const QString SshPassword = QStringLiteral("sim-ssh-pw");

// Eight slots of every kind; the silent cases stop answering at one of their queries.
const QString EightSlots = QStringLiteral("4;1;11;20;12;5;8;1");

// One simulator serving `link` with `extra` options, and the kvx2ctl arguments that reach it.
class Chassis {
public:
    bool start(Link link, const QStringList& extra)
    {
        QStringList args{"--serial", Serial, "--exit-on-stdin-eof"};
        switch (link) {
        case Link::Http:
            args << "--http"
                 << "0";
            break;
        case Link::Telnet:
            args << "--telnet"
                 << "0"
                 << "--http"
                 << "0";
            break;
        case Link::Ssh:
            args << "--ssh"
                 << "0"
                 << "--ssh-password" << SshPassword;
            break;
        case Link::Usb:
            args << "--hid-socket" << sim.scratchPath(QStringLiteral("hid.sock")) << "--usb-serials" << Serial;
            break;
        }
        if (!sim.start(args + extra))
            return false;
        const auto port = [this](const char* transport) { return sim.endpoint(QString::fromLatin1(transport)); };
        switch (link) {
        case Link::Http: ctlArgs = {"--host", "127.0.0.1", "--http", port("http")}; break;
        case Link::Telnet:
            ctlArgs = {"--host", "127.0.0.1", "--telnet", port("telnet"), "--http-port", port("http")};
            break;
        case Link::Ssh:
            ctlArgs = {"--host",     "127.0.0.1", "--ssh",      port("ssh"),
                       "--ssh-user", "ssh_user",  "--password", SshPassword};
            break;
        case Link::Usb:
            ctlArgs = {"--usb", Serial};
            environment = {QStringLiteral("KVX2_HID_SIM=") + sim.endpoint(QStringLiteral("hid"))};
            break;
        }
        return true;
    }
    CtlProcess::Result run(const QStringList& action) const { return ctl.run(ctlArgs + action, environment); }
    // The commands the chassis received, without their transport.
    QStringList received() const
    {
        QStringList commands;
        for (const QString& line : sim.recordedCommands())
            commands << line.section(QLatin1Char('\t'), 1);
        return commands;
    }

    SimulatorProcess sim;
    CtlProcess ctl;
    QStringList ctlArgs;
    QStringList environment;
};

// The exit status of a run whose chassis stopped answering or answered garbage: the USB link
// gives up such a chassis as lost, while a network chassis stays connected and each query fails.
int exitCodeOfSilence(Link link)
{
    return link == Link::Usb ? 3 : 1;
}

void addLinkRows(const char* what, const std::function<void(const QString&, Link)>& add)
{
    const std::pair<const char*, Link> links[] = {
        {"http", Link::Http}, {"telnet", Link::Telnet}, {"ssh", Link::Ssh}, {"usb", Link::Usb}};
    for (const auto& [name, link] : links)
        add(QStringLiteral("%1, %2").arg(QString::fromLatin1(name), QString::fromLatin1(what)), link);
}

// Standard output's rows: every one has its slot number (no leading zero) and six cells. The
// numbers come back in two digits, as standard error names the slots.
QStringList checkedRows(const CtlProcess::Result& r)
{
    if (r.out.isEmpty())
        return {};
    static const QRegularExpression slotNumber(QStringLiteral(R"(^[1-9]\d?$)"));
    QStringList numbers;
    for (const QString& line : r.outLines()) {
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (cells.size() != 6 || !slotNumber.match(cells.first()).hasMatch())
            return {QStringLiteral("bad row: ") + line};
        numbers << QStringLiteral("%1").arg(cells.first().toInt(), 2, 10, QLatin1Char('0'));
    }
    return numbers;
}

// The slots standard error names as not read.
QStringList namedSlots(const CtlProcess::Result& r)
{
    static const QRegularExpression named(QStringLiteral(R"(^Slot (\d\d) \()"), QRegularExpression::MultilineOption);
    QStringList numbers;
    for (auto it = named.globalMatch(r.err); it.hasNext();)
        numbers << it.next().captured(1);
    return numbers;
}

QStringList slotRange(int from, int to)
{
    QStringList numbers;
    for (int slot = from; slot <= to; ++slot)
        numbers << QStringLiteral("%1").arg(slot, 2, 10, QLatin1Char('0'));
    return numbers;
}

}

class Kvx2ctlStatusFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (const char* missing = CtlSimulatorSuite::missingFromBuild())
            QSKIP(missing);
    }

    // The chassis answers random bytes: no slot is read, and the tool says so.
    void garbageIsNoStatus_data()
    {
        QTest::addColumn<int>("link");
        addLinkRows("garbage", [](const QString& name, Link link) { QTest::newRow(qPrintable(name)) << int(link); });
    }
    void garbageIsNoStatus()
    {
        QFETCH(int, link);
        Chassis chassis;
        QVERIFY(chassis.start(static_cast<Link>(link), {"--config", "1;4", "--garbage"}));
        const CtlProcess::Result r = chassis.run({"status"});
        QCOMPARE(r.exitCode, exitCodeOfSilence(static_cast<Link>(link)));
        const QStringList printed = checkedRows(r);
        QVERIFY2(!printed.join(QLatin1Char(' ')).startsWith(QLatin1String("bad row")), qPrintable(r.out));
        // Whatever configuration the garbage made (over USB it stops the connection), no slot is
        // both printed and named as unread.
        for (const QString& slot : namedSlots(r))
            QVERIFY2(!printed.contains(slot), qPrintable(r.out + r.err));
    }

    // The chassis stops answering at one of the refresh's queries: the slots read before are
    // printed, the others are named, and nothing is asked after the query that got no answer.
    void silentPartWay_data()
    {
        QTest::addColumn<int>("link");
        QTest::addColumn<int>("answered");  // queries of the refresh the chassis still answers
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QStringList>("named");
        const struct {
            const char* what;
            int answered;
            QStringList printed;
        } cases[] = {
            {"silent from the first state query", 0, {}},
            {"silent at the first counter query", 1, {}},
            {"silent at slot 5's counter", 9, slotRange(1, 4)},
        };
        for (const auto& c : cases) {
            QStringList named = slotRange(1, 8);
            for (const QString& slot : c.printed)
                named.removeAll(slot);
            // A slot whose counter got no answer still shows its state.
            QStringList printed = c.printed;
            if (c.answered % 2 == 1)
                printed << QStringLiteral("%1").arg(c.answered / 2 + 1, 2, 10, QLatin1Char('0'));
            addLinkRows(c.what, [&](const QString& name, Link link) {
                QTest::newRow(qPrintable(name)) << int(link) << c.answered << printed << named;
            });
        }
    }
    void silentPartWay()
    {
        QFETCH(int, link);
        QFETCH(int, answered);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, named);

        // How many commands come before the refresh's first query on this link.
        int before = -1;
        {
            Chassis clean;
            QVERIFY(clean.start(static_cast<Link>(link), {"--config", EightSlots}));
            const CtlProcess::Result r = clean.run({"status"});
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            QCOMPARE(checkedRows(r), slotRange(1, 8));
            const QStringList received = clean.received();
            for (int i = 0; i < received.size() && before < 0; ++i)
                if (received.at(i).endsWith(QLatin1String(":STATE?")))
                    before = i;
            QVERIFY(before > 0);
        }

        Chassis chassis;
        QVERIFY(chassis.start(static_cast<Link>(link),
                              {"--config", EightSlots, "--silent-after", QString::number(before + answered)}));
        const CtlProcess::Result r = chassis.run({"status"});
        QCOMPARE(r.exitCode, exitCodeOfSilence(static_cast<Link>(link)));
        QCOMPARE(checkedRows(r), printed);
        QCOMPARE(namedSlots(r), named);
        QVERIFY2(r.err.contains(QStringLiteral("the chassis did not answer")), qPrintable(r.err));
        // Given up at the first query that got no answer (and its retry), not once per slot. Over
        // USB the lost chassis' device list is built anew, which is no status query.
        static const QRegularExpression statusQuery(QStringLiteral(R"((:STATE|:ATT|:SCOUNTER)\?$)"));
        const QStringList unanswered = chassis.received().mid(before + answered).filter(statusQuery);
        QVERIFY2(!unanswered.isEmpty(), qPrintable(chassis.received().join(QLatin1Char(' '))));
        QCOMPARE(unanswered.count(unanswered.first()), unanswered.size());
    }

    // A slot whose state query is not recognised still gets its counter query; the switches
    // counted per port end the refresh there. Nothing of a slot without a state is printed.
    void unrecognizedQueries_data()
    {
        QTest::addColumn<int>("link");
        QTest::addColumn<QStringList>("simOptions");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QStringList>("named");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("notAsked");
        addLinkRows("slot of an unknown code", [](const QString& name, Link link) {
            QTest::newRow(qPrintable(name))
                << int(link) << QStringList{"--config", "1;3;4"} << QStringList{"01", "03"} << QStringList{"02"}
                << QStringList{"::2:STATE?", "::2:SCOUNTER?", ":SP4T:3:STATE?"} << QStringList{};
        });
        addLinkRows("every status query refused", [](const QString& name, Link link) {
            QTest::newRow(qPrintable(name))
                << int(link) << QStringList{"--config", "1;20;4;1", "--status-reply", "Unrecognized Command"}
                << QStringList{} << slotRange(1, 4)
                << QStringList{":SPDT:1:SCOUNTER?", ":AMP:2:SCOUNTER?", ":SP4T:3:SCOUNTER?"}
                << QStringList{":SPDT:4:STATE?"};
        });
    }
    void unrecognizedQueries()
    {
        QFETCH(int, link);
        QFETCH(QStringList, simOptions);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, named);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, notAsked);
        Chassis chassis;
        QVERIFY(chassis.start(static_cast<Link>(link), simOptions));
        const CtlProcess::Result r = chassis.run({"status"});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(checkedRows(r), printed);
        QCOMPARE(namedSlots(r), named);
        const QStringList received = chassis.received().join(QLatin1Char('\n')).toUpper().split(QLatin1Char('\n'));
        for (const QString& query : asked)
            QVERIFY2(received.contains(query.toUpper()), qPrintable(query));
        for (const QString& query : notAsked)
            QVERIFY2(!received.contains(query.toUpper()), qPrintable(query));
    }

    // send exits 0 only when every command got a reply, and says why one did not.
    void sendNeedsEveryReply_data()
    {
        QTest::addColumn<int>("link");
        QTest::addColumn<QStringList>("simOptions");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("reason");
        addLinkRows("every command answered", [](const QString& name, Link link) {
            QTest::newRow(qPrintable(name)) << int(link) << QStringList{} << 0 << QString();
        });
        addLinkRows("one command unrecognized", [](const QString& name, Link link) {
            QTest::newRow(qPrintable(name)) << int(link) << QStringList{"--status-reply", "Unrecognized Command"} << 1
                                            << "Command failed: :SP4T:1:STATE?: the chassis answered \"Unrecognized\"";
        });
    }
    void sendNeedsEveryReply()
    {
        QFETCH(int, link);
        QFETCH(QStringList, simOptions);
        QFETCH(int, exitCode);
        QFETCH(QString, reason);
        Chassis chassis;
        QVERIFY(chassis.start(static_cast<Link>(link), QStringList{"--config", "4;1"} + simOptions));
        const CtlProcess::Result r = chassis.run({"send", ":SN?", ":SP4T:1:STATE?", ":MN?"});
        QCOMPARE(r.exitCode, exitCode);
        QCOMPARE(r.outLines().size(), 3);
        QVERIFY2(r.outLines().first().contains(Serial), qPrintable(r.out));
        if (reason.isEmpty())
            QVERIFY2(!r.err.contains(QStringLiteral("Command failed")), qPrintable(r.err));
        else
            QVERIFY2(r.err.contains(reason), qPrintable(r.err));
    }

    // A chassis that stops answering part-way through a send: the commands after it fail too.
    void sendToASilentChassis_data()
    {
        QTest::addColumn<int>("link");
        addLinkRows("silent after the first command",
                    [](const QString& name, Link link) { QTest::newRow(qPrintable(name)) << int(link); });
    }
    void sendToASilentChassis()
    {
        QFETCH(int, link);
        int before = -1;
        {
            Chassis clean;
            QVERIFY(clean.start(static_cast<Link>(link), {"--config", "4;1"}));
            const CtlProcess::Result r = clean.run({"send", "TS1?"});
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            before = static_cast<int>(clean.received().lastIndexOf(QStringLiteral("TS1?")));
            QVERIFY(before > 0);
        }
        Chassis chassis;
        QVERIFY(
            chassis.start(static_cast<Link>(link), {"--config", "4;1", "--silent-after", QString::number(before + 1)}));
        const CtlProcess::Result r = chassis.run({"send", "TS1?", "TS2?"});
        QCOMPARE(r.exitCode, exitCodeOfSilence(static_cast<Link>(link)));
        QVERIFY2(r.err.contains(QStringLiteral("Command failed: TS2?")), qPrintable(r.err));
        QVERIFY2(!r.err.contains(QStringLiteral("Command failed: TS1?")), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(Kvx2ctlStatusFaultsTest)
#include "tst_kvx2ctl_status_faults.moc"
