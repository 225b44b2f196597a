/*
 * Collected discovery text is put into a core's connection state, turned into device entries by
 * one call to FindIPSNList, and compared with the expected result. The text must be in place
 * before that call, because the manager takes nothing as an argument and reads it from the shared
 * core. Results come back through the same core: display lines in the device list, full records in
 * NetDeviceTable and failures in the log. Every case builds its own fixture and manager, so no
 * entries carry over between cases.
 */
#include "ScriptedDiscovery.h"
#include "fixtures/CoreFixture.h"

#include "engine/ConnectionManager.h"

#include <QtTest>

namespace {
const QString Crlf = QStringLiteral("\r\n");

// One discovery reply as the search window stores it: the reply and a CR LF.
QString stored(const QString& model, const QString& serial, const QString& addressLine)
{
    // The reply already ends its last line with CR LF, so this one adds an empty line. A stored
    // record is therefore seven lines: six with text and a blank one.
    return discoveryReply(model, serial, addressLine) + Crlf;
}
}

// Turning collected discovery replies into network entries and table rows.
class FindIpSnListTest : public QObject {
    Q_OBJECT

private slots:
    void entriesFromDiscoveryText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("entries");
        // How often the error marker of FindIPSNList must appear in the log. A broken record is
        // logged and skipped, and good records around it are still listed.
        QTest::addColumn<int>("loggedErrors");

        const QString full = QStringLiteral("IP Address=127.0.0.5  HTTP: 80 Telnet: 23 SSH: 22");
        QTest::newRow("one reply") << stored(QStringLiteral("KV-X8"), QStringLiteral("11901010001"), full)
                                   << QStringList{QStringLiteral("11901010001   KV-X8    - IP")} << 0;
        QTest::newRow("three replies in arrival order")
            << stored(QStringLiteral("KV-X8"), QStringLiteral("A1"), full) + stored(QStringLiteral("KV-X4"), QStringLiteral("A2"), full)
                   + stored(QStringLiteral("KV-X2"), QStringLiteral("A3"), full)
            << QStringList{QStringLiteral("A1   KV-X8    - IP"), QStringLiteral("A2   KV-X4    - IP"), QStringLiteral("A3   KV-X2    - IP")}
            << 0;
        // The sixteen characters 1234567890123456 keep their first twelve, 123456789012.
        QTest::newRow("serial cut to twelve characters")
            << stored(QStringLiteral("KV-X8"), QStringLiteral("1234567890123456"), full)
            << QStringList{QStringLiteral("123456789012   KV-X8    - IP")} << 0;
        QTest::newRow("Port label, no Telnet or SSH")
            << stored(QStringLiteral("KV-X8"), QStringLiteral("P1"), QStringLiteral("IP Address=127.0.0.5  Port: 80"))
            << QStringList{QStringLiteral("P1   KV-X8    - IP")} << 0;
        QTest::newRow("address line without any port label")
            << stored(QStringLiteral("KV-X8"), QStringLiteral("P2"), QStringLiteral("IP Address=127.0.0.5"))
            << QStringList{QStringLiteral("P2   KV-X8    - IP")} << 0;
        // The second record has no serial line at all, so it costs one logged error while G1
        // before it stays listed.
        QTest::newRow("record cut after its model line")
            << stored(QStringLiteral("KV-X8"), QStringLiteral("G1"), full) + QStringLiteral("Model Name: KV-X4")
            << QStringList{QStringLiteral("G1   KV-X8    - IP")} << 1;
        // One model line and six empty ones are as long as a stored record. The next real record
        // thus starts where it would after a good one, and must still be found.
        QTest::newRow("short lines in place of a record")
            << QStringLiteral("Model Name: KV-X8\r\n\r\n\r\n\r\n\r\n\r\n\r\n") + stored(QStringLiteral("KV-X4"), QStringLiteral("G2"), full)
            << QStringList{QStringLiteral("G2   KV-X4    - IP")} << 1;
        // The filler makes the text long enough to be read: the same two lines alone give no
        // entry, as the last row shows. A missing address part is no error here.
        QTest::newRow("record with only two lines at the end")
            << QStringLiteral("x\r\nx\r\nx\r\nx\r\nx\r\nx\r\nx\r\nModel Name: KV-X8\r\nSerial Number: T1")
            << QStringList{QStringLiteral("T1   KV-X8    - IP")} << 0;
        // The entry names the chassis on one line: a name with more lines keeps its first.
        QTest::newRow("model name with LF-only lines")
            << stored(QStringLiteral("KV-X8\n1\n0\n1"), QStringLiteral("M1"), full)
            << QStringList{QStringLiteral("M1   KV-X8    - IP")} << 0;
        // Escape and bell are dropped from the model name, but the vertical tab ends the serial
        // like a line break: the entry says M2, not M29.
        QTest::newRow("control characters in the names") << stored(
            QStringLiteral("KV-\x1b[2JX8\x07"), QStringLiteral("M2") + QChar(0x0b) + QStringLiteral("9"), full)
                                                         << QStringList{QStringLiteral("M2   KV-[2JX8    - IP")} << 0;
        QTest::newRow("garbage") << QStringLiteral("\x01\x02 KV-X garbage\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n")
                                 << QStringList{} << 0;
        QTest::newRow("too few lines to count") << QStringLiteral("Model Name: KV-X8\r\nSerial Number: S\r\n")
                                                << QStringList{} << 0;
    }
    void entriesFromDiscoveryText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, entries);
        QFETCH(int, loggedErrors);
        CoreFixture fx;
        ConnectionManager manager(fx.core);
        fx.core.conn.DiscoveryText = text;
        // No row expects KV-MANUAL, so each one also checks that the manual record stays out
        // whenever there is discovery text, even if that text yields no entry.
        fx.core.conn.ManualDeviceRecord = discoveryReply(QStringLiteral("KV-MANUAL"), QStringLiteral("M"), QString());

        manager.FindIPSNList();

        QCOMPARE(fx.core.display.deviceList(), entries);
        QCOMPARE(static_cast<int>(fx.logText().count(QStringLiteral("Error:(FindIPSNList )"))), loggedErrors);
    }

    void tableRowsCarryEveryField()
    {
        CoreFixture fx;
        ConnectionManager manager(fx.core);
        // The two chassis differ in their address lines: one labels its web port HTTP and adds
        // Telnet and SSH, the other has only the Port label.
        fx.core.conn.DiscoveryText =
            stored(QStringLiteral("KV-X8"), QStringLiteral("A1"), QStringLiteral("IP Address=127.0.0.5  HTTP: 8080 Telnet: 2323 SSH: 40022"))
            + stored(QStringLiteral("KV-X4"), QStringLiteral("A2"), QStringLiteral("IP Address=127.0.0.6  Port: 80"));

        manager.FindIPSNList();

        const QVector<NetDeviceRecord>& table = fx.core.conn.NetDeviceTable;
        QCOMPARE(table.size(), 3);  // two chassis and the spare row
        // The fields follow the table's column order: model, serial, address, web port, mask,
        // gateway, MAC address, Telnet port, SSH port. The indexes below count from 0, so 3 is the
        // web port and 7 and 8 are Telnet and SSH.
        const NetDeviceRecord first{QStringLiteral("KV-X8"), QStringLiteral("A1"), QStringLiteral("127.0.0.5"), QStringLiteral("8080"),
                                    QStringLiteral("255.0.0.0"), QStringLiteral("127.0.0.1"), QStringLiteral("00-11-22-33-44-55"),
                                    QStringLiteral("2323"), QStringLiteral("40022")};
        QCOMPARE(table.at(0), first);
        QCOMPARE(table.at(1)[2], QStringLiteral("127.0.0.6"));
        QCOMPARE(table.at(1)[3], QStringLiteral("80"));
        // Ports that the second reply does not name stay empty and do not take over 2323 and 40022
        // from the row before.
        QVERIFY(table.at(1)[7].isEmpty());
        QVERIFY(table.at(1)[8].isEmpty());
        QVERIFY(table.at(2)[1].isEmpty());
    }

    void discoveryTextWinsOverTheManualRecord()
    {
        CoreFixture fx;
        ConnectionManager manager(fx.core);
        // Both sources hold a complete record, so the single entry D1 shows that the manual one is
        // neither merged nor appended.
        fx.core.conn.ManualDeviceRecord = discoveryReply(QStringLiteral("KV-X4"), QStringLiteral("M1"), QStringLiteral("IP Address=127.0.0.9  HTTP: 80"));
        fx.core.conn.DiscoveryText = stored(QStringLiteral("KV-X8"), QStringLiteral("D1"), QStringLiteral("IP Address=127.0.0.5  HTTP: 80"));
        manager.FindIPSNList();
        QCOMPARE(fx.core.display.deviceList(), QStringList({QStringLiteral("D1   KV-X8    - IP")}));
    }
};

QTEST_GUILESS_MAIN(FindIpSnListTest)
#include "tst_find_ip_sn_list.moc"
