// The gateway's rules that need no chassis: whom the allow list lets in, how a command line's
// password suffix is read, and the command an HTTP request target carries.
#include "serve/AllowList.h"
#include "serve/Face.h"
#include "serve/HttpFace.h"

#include <QTest>

// Calls the gateway's classes directly, without processes or sockets, so the edge cases can be
// tried by the dozen at no cost.
class TestGatewayRules : public QObject {
    Q_OBJECT
private slots:
    void allowList_data();
    void allowList();
    void badNetworks_data();
    void badNetworks();
    void passwordSuffix_data();
    void passwordSuffix();
    void requestTarget_data();
    void requestTarget();
};

void TestGatewayRules::allowList_data()
{
    QTest::addColumn<QString>("listen");
    QTest::addColumn<QStringList>("allowed");
    QTest::addColumn<QString>("peer");
    QTest::addColumn<bool>("admitted");
    QTest::addColumn<bool>("widened");

    QTest::newRow("loopback itself") << "127.0.0.1" << QStringList{} << "127.0.0.1" << true << false;
    QTest::newRow("loopback, another address") << "127.0.0.1" << QStringList{} << "127.0.0.9" << false << false;
    // A socket that serves IPv4 and IPv6 reports an IPv4 peer in this mapped form; it has to count
    // as plain 127.0.0.1.
    QTest::newRow("loopback, as a dual-stack socket shows it")
        << "127.0.0.1" << QStringList{} << "::ffff:127.0.0.1" << true << false;
    QTest::newRow("IPv6 loopback") << "::1" << QStringList{} << "::1" << true << false;
    QTest::newRow("IPv6 loopback, an IPv4 peer") << "::1" << QStringList{} << "127.0.0.1" << false << false;
    QTest::newRow("a network allowed") << "127.0.0.1" << QStringList{"192.168.1.0/24"} << "192.168.1.77" << true
                                       << true;
    QTest::newRow("just outside it") << "127.0.0.1" << QStringList{"192.168.1.0/24"} << "192.168.2.1" << false << true;
    QTest::newRow("a netmask instead of a prefix")
        << "127.0.0.1" << QStringList{"10.1.0.0/255.255.0.0"} << "10.1.200.3" << true << true;
    QTest::newRow("one host") << "127.0.0.1" << QStringList{"10.0.0.5"} << "10.0.0.5" << true << true;
    QTest::newRow("one host, its neighbour") << "127.0.0.1" << QStringList{"10.0.0.5"} << "10.0.0.6" << false << true;
    QTest::newRow("an IPv6 network") << "127.0.0.1" << QStringList{"fd00:1::/64"} << "fd00:1::42" << true << true;
    QTest::newRow("an address of no interface, alone")
        << "192.0.2.10" << QStringList{} << "192.0.2.10" << true << false;
    QTest::newRow("an address of no interface, its neighbour")
        << "192.0.2.10" << QStringList{} << "192.0.2.11" << false << false;
}

void TestGatewayRules::allowList()
{
    QFETCH(QString, listen);
    QFETCH(QStringList, allowed);
    QFETCH(QString, peer);
    QFETCH(bool, admitted);
    QFETCH(bool, widened);
    QString problem;
    const std::optional<AllowList> list = AllowList::make(QHostAddress(listen), allowed, problem);
    // Checked before the list is used, since make() returns nothing for a network it cannot read
    // and reading through an empty optional is undefined.
    QVERIFY2(list, qPrintable(problem));
    QCOMPARE(list->admits(QHostAddress(peer)), admitted);
    QCOMPARE(list->widened(), widened);
}

void TestGatewayRules::badNetworks_data()
{
    QTest::addColumn<QString>("network");
    // One bit more than an IPv4 address has.
    QTest::newRow("a prefix too long") << "10.0.0.0/33";
    QTest::newRow("no address") << "/24";
    QTest::newRow("a name") << "lab.example";
    QTest::newRow("empty") << "";
    QTest::newRow("two slashes") << "10.0.0.0/8/8";
}

void TestGatewayRules::badNetworks()
{
    QFETCH(QString, network);
    QString problem;
    QVERIFY(!AllowList::make(QHostAddress::LocalHost, {network}, problem));
    // The text is repeated exactly as given, also when it is empty; the message then ends after
    // "not ".
    QCOMPARE(problem, QStringLiteral("--allow takes a network such as 192.168.1.0/24, not ") + network);
}

void TestGatewayRules::passwordSuffix_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("none asked, none given") << ":SN?" << QString() << ":SN?" << true;
    // The suffix is cut off even when nobody asks for a password, so it does not travel on as part
    // of the command.
    QTest::newRow("none asked, one given") << ":SN?;PWD=x;" << QString() << ":SN?" << true;
    QTest::newRow("the one asked") << ":SN?;PWD=secret;"
                                   << "secret"
                                   << ":SN?" << true;
    QTest::newRow("the keyword in small letters") << ":SN?;pwd=secret;"
                                                  << "secret"
                                                  << ":SN?" << true;
    // One letter differs in case only. The keyword may be written in small letters, but the
    // password itself has to match exactly.
    QTest::newRow("another") << ":SN?;PWD=secreT;"
                             << "secret"
                             << ":SN?" << false;
    QTest::newRow("a longer one") << ":SN?;PWD=secrets;"
                                  << "secret"
                                  << ":SN?" << false;
    // Giving an empty password is not the same as having none to give, yet both are refused when
    // one is asked.
    QTest::newRow("an empty one") << ":SN?;PWD=;"
                                  << "secret"
                                  << ":SN?" << false;
    QTest::newRow("none given") << ":SN?"
                                << "secret"
                                << ":SN?" << false;
    // The suffix counts only at the very end. Here a command follows it, so nothing is cut, the
    // line stays whole and it is refused as if no password had been given.
    QTest::newRow("not at the end") << ":SN?;PWD=secret;:MN?"
                                    << "secret"
                                    << ":SN?;PWD=secret;:MN?" << false;
    // Only the last part is taken, along with the semicolon before it; the one between the two
    // commands stays.
    QTest::newRow("several commands before it") << ":SP4T:1:STATE:2;:SP4T:2:STATE:3;PWD=secret;"
                                                << "secret"
                                                << ":SP4T:1:STATE:2;:SP4T:2:STATE:3" << true;
}

void TestGatewayRules::passwordSuffix()
{
    QFETCH(QString, line);
    QFETCH(QString, password);
    QFETCH(QString, command);
    QFETCH(bool, accepted);
    const PasswordSuffix::Opened opened = PasswordSuffix::open(line, password);
    QCOMPARE(opened.accepted, accepted);
    // The command is compared for refused lines too: what was split off does not depend on whether
    // the password was right.
    QCOMPARE(opened.command, command);
}

void TestGatewayRules::requestTarget_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("command");
    QTest::newRow("as the chassis' clients write it") << QByteArray("/:SP4T:2:STATE?") << QByteArray(":SP4T:2:STATE?");
    QTest::newRow("percent-escaped") << QByteArray("/%3ASN%3F") << QByteArray(":SN?");
    // %20 becomes a real blank inside the command, and it is kept, not trimmed.
    QTest::newRow("a space escaped") << QByteArray("/:SEQ:COMMAND:1:%20X") << QByteArray(":SEQ:COMMAND:1: X");
    // A client that talks through a proxy sends the whole URL. Scheme, host and port are dropped,
    // and the path is read as in the short form.
    QTest::newRow("absolute form") << QByteArray("http://10.0.0.1:80/:MN?") << QByteArray(":MN?");
    // Without a path there is no command. The result is empty, as for "/", and not the host's
    // name.
    QTest::newRow("absolute form without a path") << QByteArray("http://10.0.0.1") << QByteArray();
    QTest::newRow("the root") << QByteArray("/") << QByteArray();
}

void TestGatewayRules::requestTarget()
{
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, command);
    QCOMPARE(HttpFace::commandFromTarget(target), command);
}

QTEST_GUILESS_MAIN(TestGatewayRules)
#include "tst_gateway_rules.moc"
