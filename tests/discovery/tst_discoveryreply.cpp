/*
 * Drives the text functions of DiscoveryReply from data tables, with no socket and no state
 * carried from row to row. A raw reply goes through parse() to an Endpoint, whose serial and model
 * are compared directly and which searchListEntry() turns into one line; parseSearchListEntry()
 * splits such a line into address and ports again. Both directions depend on the same labels and
 * blanks, so a change to the entry's format has to reach both functions and both tables. The reply
 * filter, the broadcast address and the query datagram are checked on their own.
 */
#include "link/discovery/DiscoveryReply.h"

#include <QtTest>

// Reading chassis replies, the search-list entries made from them and the entries read back on Select.
class TestDiscoveryReply : public QObject {
    Q_OBJECT
private slots:
    void entryOfReply_data();
    void entryOfReply();
    void identityOfReply_data();
    void identityOfReply();
    void filters_data();
    void filters();
    void selection_data();
    void selection();
    void broadcast_data();
    void broadcast();
    void queryIsTwelveBytes();
};

void TestDiscoveryReply::entryOfReply_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("entry");

    // The two blanks before "HTTP:" vanish, and the lines after the address line leave no trace in
    // the entry.
    QTest::newRow("all ports") << QStringLiteral(
        "Model Name: KV-X24\r\nSerial Number: 11111111\r\nIP Address=10.0.0.5  HTTP: 80 Telnet: 23 SSH: 22\r\n"
        "Subnet Mask= 255.255.255.0\r\nNetwork Gateway= 10.0.0.1\r\nMac Address= 00-11\r\n")
                               << QStringLiteral("10.0.0.5:80 Telnet: 23 SSH: 22");
    // A reply that names no Telnet port gets 23 in its entry.
    QTest::newRow("no telnet part") << QStringLiteral("Model Name: KV-X\r\nIP Address=10.0.0.5  HTTP: 80\r\nSubnet Mask= x\r\n")
                                    << QStringLiteral("10.0.0.5:80 Telnet: 23");
    // Without a Telnet label the SSH label is not looked at: the reply names 22, yet the entry
    // ends after the default Telnet port.
    QTest::newRow("no telnet part, ssh ignored")
        << QStringLiteral("KV-X\r\nIP Address=10.0.0.5  HTTP: 80 SSH: 22\r\n") << QStringLiteral("10.0.0.5:80 Telnet: 23");
    QTest::newRow("telnet without ssh") << QStringLiteral("KV-X\r\nIP Address=10.0.0.6  HTTP: 8080 Telnet: 2323\r\nMac Address= 1\r\n")
                                        << QStringLiteral("10.0.0.6:8080 Telnet: 2323");
    // "Port:" on the address line serves as the HTTP port, so 8081 wins over the 99 on the
    // following line.
    QTest::newRow("Port: label before HTTP:")
        << QStringLiteral("KV-X\r\nIP Address=10.0.0.7  Port: 8081 Telnet: 24\r\nHTTP: 99\r\n")
        << QStringLiteral("10.0.0.7:8081 Telnet: 24");
    // The label is found in either case and its value trimmed; the entry is always written with
    // "SSH:" and one blank.
    QTest::newRow("ssh label in lower case") << QStringLiteral("KV-X\r\nIP Address=10.0.0.8  HTTP: 80 Telnet: 23 ssh:  2222 \r\n")
                                             << QStringLiteral("10.0.0.8:80 Telnet: 23 SSH: 2222");
    // An HTTP port that is not a number reduces the entry to the bare address, and the valid
    // Telnet port 23 is lost with it.
    QTest::newRow("http port xx") << QStringLiteral("KV-X\r\nIP Address=10.0.0.9  HTTP: xx Telnet: 23\r\n")
                                  << QStringLiteral("10.0.0.9");
    QTest::newRow("no CR after the address") << QStringLiteral("KV-X IP Address=10.0.0.10  HTTP: 80 Telnet: 23 SSH: 22")
                                             << QStringLiteral("10.0.0.10:80 Telnet: 23 SSH: 22");
    // With no HTTP port the colon stays and nothing follows it. The "empty http port" row of
    // selection_data() reads this same form back.
    QTest::newRow("address alone, no blank") << QStringLiteral("KV-X IP Address=10.0.0.11")
                                             << QStringLiteral("10.0.0.11: Telnet: 23");
    // Without "IP Address=" there is nothing to connect to, and the entry is empty.
    QTest::newRow("no address") << QStringLiteral("Model Name: KV-X\r\nSerial Number: 5\r\n") << QString();
    QTest::newRow("labels at the very end") << QStringLiteral("KV-X IP Address=1.2.3.4  HTTP:") << QStringLiteral("1.2.3.4: Telnet: 23");
    // The explicit length of 15 keeps the bytes behind the zero byte; without it the array would
    // end after "KV-X".
    QTest::newRow("binary noise") << QString::fromLatin1(QByteArray("KV-X\0\xff\x01 Telnet:", 15)) << QString();
}

void TestDiscoveryReply::entryOfReply()
{
    QFETCH(QString, reply);
    QFETCH(QString, entry);
    QCOMPARE(DiscoveryReply::searchListEntry(DiscoveryReply::parse(reply)), entry);
}

void TestDiscoveryReply::identityOfReply_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("model");
    // Plain literals fit the QString columns because the row's stream operator converts const
    // char* to QString.
    QTest::newRow("chassis reply") << QStringLiteral(
        "Model Name: KV-X24\r\nSerial Number: 11111111\r\nIP Address=10.0.0.5  HTTP: 80 Telnet: 23 SSH: 22\r\n")
                                   << "11111111" << "KV-X24";
    QTest::newRow("blanks around the values") << QStringLiteral("Model Name:   KV-X8  \r\nSerial Number:  22 \r\n")
                                              << "22" << "KV-X8";
    // A value ends at LF as well as at CR, so "KV-X4" does not run on into the serial number's
    // line.
    QTest::newRow("line ends in LF only") << QStringLiteral("Model Name: KV-X4\nSerial Number: 33\nIP Address=1.2.3.4\n")
                                          << "33" << "KV-X4";
    // The labels are found in any order, and a value may also end with the text itself.
    QTest::newRow("last line without end") << QStringLiteral("IP Address=1.2.3.4\r\nModel Name: KV-X2\r\nSerial Number: 44")
                                           << "44" << "KV-X2";
    QTest::newRow("no serial number") << QStringLiteral("Model Name: KV-X\r\nIP Address=10.0.0.5  HTTP: 80\r\n")
                                      << "" << "KV-X";
    // The model comes only from its label: "KV-X" at the start of the text is not taken for one.
    QTest::newRow("no labels") << QStringLiteral("KV-X IP Address=10.0.0.10  HTTP: 80") << "" << "";
}

void TestDiscoveryReply::identityOfReply()
{
    QFETCH(QString, reply);
    QFETCH(QString, serial);
    QFETCH(QString, model);
    const DiscoveryReply::Endpoint endpoint = DiscoveryReply::parse(reply);
    QCOMPARE(endpoint.serial, serial);
    QCOMPARE(endpoint.model, model);
}

void TestDiscoveryReply::filters_data()
{
    QTest::addColumn<QString>("modelFilter");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("accepted");

    // A full model name as filter lets through KV-X24 besides itself, but not KV-18 two rows
    // below. The check is therefore more than a search for the filter text in the reply.
    QTest::newRow("family") << QStringLiteral("KV-22SP6T-90") << QStringLiteral("Model Name: KV-X24") << true;
    QTest::newRow("model") << QStringLiteral("KV-22SP6T-90") << QStringLiteral("Model Name: KV-22SP6T-90") << true;
    QTest::newRow("other model of the family only") << QStringLiteral("KV-22SP6T-90") << QStringLiteral("Model Name: KV-18")
                                                    << false;
    // The short filter is contained in "KV-18", so the model refused in the row above passes here.
    QTest::newRow("default model filter KV") << QStringLiteral("KV") << QStringLiteral("Model Name: KV-18") << true;
    QTest::newRow("case matters") << QStringLiteral("KV") << QStringLiteral("Model Name: kv-x24") << false;
    QTest::newRow("stranger") << QStringLiteral("KV") << QStringLiteral("HELLO") << false;
}

void TestDiscoveryReply::filters()
{
    QFETCH(QString, modelFilter);
    QFETCH(QString, reply);
    QFETCH(bool, accepted);
    // The rows vary ModelFilter alone; the rest of the state keeps its defaults.
    ConnectionState conn;
    conn.ModelFilter = modelFilter;
    QCOMPARE(DiscoveryReply::accepts(reply, conn), accepted);
}

void TestDiscoveryReply::selection_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("http");
    QTest::addColumn<QString>("telnet");
    QTest::addColumn<QString>("ssh");   // "none" when the entry names no SSH port

    QTest::newRow("all ports") << QStringLiteral("10.0.0.5:80 Telnet: 23 SSH: 22") << QStringLiteral("10.0.0.5")
                               << QStringLiteral("80") << QStringLiteral("23") << QStringLiteral("22");
    QTest::newRow("no ssh") << QStringLiteral("10.0.0.5:8080 Telnet: 23") << QStringLiteral("10.0.0.5")
                            << QStringLiteral("8080") << QStringLiteral("23") << QStringLiteral("none");
    // A Telnet label with an unreadable value gives "0", whereas a missing label gives an empty
    // string, as in "no telnet label" below.
    QTest::newRow("telnet not a number") << QStringLiteral("10.0.0.5:80 Telnet: x") << QStringLiteral("10.0.0.5")
                                         << QStringLiteral("80") << QStringLiteral("0") << QStringLiteral("none");
    // No default ports are filled in when an entry is read; the 23 is added only when one is made.
    // QString() equals an empty string in the comparison, so null and empty are not told apart.
    QTest::newRow("address alone") << QStringLiteral("10.0.0.9") << QStringLiteral("10.0.0.9") << QString() << QString()
                                   << QStringLiteral("none");
    QTest::newRow("no telnet label") << QStringLiteral("10.0.0.9:81") << QStringLiteral("10.0.0.9")
                                     << QStringLiteral("81") << QString() << QStringLiteral("none");
    QTest::newRow("empty http port") << QStringLiteral("10.0.0.11: Telnet: 23") << QStringLiteral("10.0.0.11")
                                     << QString() << QStringLiteral("23") << QStringLiteral("none");
}

void TestDiscoveryReply::selection()
{
    QFETCH(QString, entry);
    QFETCH(QString, ip);
    QFETCH(QString, http);
    QFETCH(QString, telnet);
    QFETCH(QString, ssh);
    const DiscoveryReply::Selection s = DiscoveryReply::parseSearchListEntry(entry);
    QCOMPARE(s.ip, ip);
    QCOMPARE(s.httpPort, http);
    QCOMPARE(s.telnetPort, telnet);
    // Only the SSH port is optional. An unset one becomes the table's "none", which a port that is
    // set but empty would not match.
    QCOMPARE(s.sshPort.value_or(QStringLiteral("none")), ssh);
}

void TestDiscoveryReply::broadcast_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("broadcast");
    QTest::newRow("class C") << "192.168.1.20" << "255.255.255.0" << "192.168.1.255";
    QTest::newRow("loopback") << "127.0.0.1" << "255.0.0.0" << "127.255.255.255";
    // The host bits are set to one: in the third octet 255 - 240 = 15 and 2 | 15 = 15, in the last
    // 3 | 255 = 255.
    QTest::newRow("/20") << "10.1.2.3" << "255.255.240.0" << "10.1.15.255";
    // Bad input gives an empty result instead of a guessed address. An empty mask is what
    // LocalNetwork::subnetMaskOf() returns for an address no interface has.
    QTest::newRow("empty mask") << "192.168.1.20" << "" << "";
    QTest::newRow("short address") << "1.2.3" << "255.255.255.0" << "";
    // 400 is refused, not cut to its low eight bits, which would be 144.
    QTest::newRow("octet above 255") << "1.2.3.400" << "255.255.255.0" << "";
}

void TestDiscoveryReply::broadcast()
{
    QFETCH(QString, ip);
    QFETCH(QString, mask);
    QFETCH(QString, broadcast);
    QCOMPARE(DiscoveryReply::broadcastAddress(ip, mask), broadcast);
}

void TestDiscoveryReply::queryIsTwelveBytes()
{
    // The comparison covers the length too, so a terminating zero sent as a thirteenth byte would
    // fail.
    QCOMPARE(DiscoveryReply::queryDatagram(), QByteArray("KVX2-SERIES?"));
}

QTEST_GUILESS_MAIN(TestDiscoveryReply)
#include "tst_discoveryreply.moc"
