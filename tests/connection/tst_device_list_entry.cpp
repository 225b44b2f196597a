// Device-list entries: what the connection manager and the discovery records
// write is read back by the main session as the same chassis.
#include "link/DeviceListEntry.h"
#include "link/NetDeviceRecords.h"

#include <QtTest>

// Lets Kind be stored in a test data column and fetched again. It has to stand outside any
// namespace and before the first use of the type.
Q_DECLARE_METATYPE(DeviceListEntry::Kind)

class DeviceListEntryTest : public QObject {
    Q_OBJECT
private slots:
    // Writer and parser are checked as a pair, because a change to the entry layout in one of them
    // alone would break selecting a chassis.
    void writtenEntriesReadBack()
    {
        const DeviceListEntry::Parsed usb = DeviceListEntry::parse(DeviceListEntry::usb(QStringLiteral("11912290001")));
        QCOMPARE(usb.kind, DeviceListEntry::Kind::Usb);
        QCOMPARE(usb.serialText, QStringLiteral("11912290001"));

        NetDeviceRecord record;
        record[0] = QStringLiteral("KV-X8");
        record[1] = QStringLiteral("11901010001");
        // The entry is the serial, three blanks, the model, three blanks and the tag " - IP".
        const QString entry = networkEntryText(record);
        QCOMPARE(entry, QStringLiteral("11901010001   KV-X8    - IP"));
        const DeviceListEntry::Parsed network = DeviceListEntry::parse(entry);
        QCOMPARE(network.kind, DeviceListEntry::Kind::Network);
        // Only the tag is taken off, so the text still holds the model and the blanks around it. A
        // caller that needs the bare serial must cut it out itself.
        QCOMPARE(network.serialText, QStringLiteral("11901010001   KV-X8   "));
    }

    void parse_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<DeviceListEntry::Kind>("kind");
        QTest::addColumn<QString>("serialText");
        QTest::newRow("demo") << "Demo Mode" << DeviceListEntry::Kind::Demo << "";
        // The fixed entries name no chassis, so their serial text is empty.
        QTest::newRow("prompt") << "Prompt Ethernet Connection" << DeviceListEntry::Kind::PromptEthernet << "";
        // Any mention of usb marks a USB chassis; only the exact tag is removed.
        QTest::newRow("usb in lower case") << "S1 - usb" << DeviceListEntry::Kind::Usb << "S1 - usb";
        QTest::newRow("tag removed once") << "S1 - USB - USB" << DeviceListEntry::Kind::Usb << "S1 - USB";
        QTest::newRow("untagged is network") << "192.0.2.7" << DeviceListEntry::Kind::Network << "192.0.2.7";
        // The fixed entries must match exactly: one trailing blank is enough to make this a
        // network entry.
        QTest::newRow("demo with blank") << "Demo Mode " << DeviceListEntry::Kind::Network << "Demo Mode ";
    }

    void parse()
    {
        QFETCH(QString, entry);
        QFETCH(DeviceListEntry::Kind, kind);
        QFETCH(QString, serialText);
        const DeviceListEntry::Parsed parsed = DeviceListEntry::parse(entry);
        QCOMPARE(parsed.kind, kind);
        QCOMPARE(parsed.serialText, serialText);
    }
};

QTEST_GUILESS_MAIN(DeviceListEntryTest)
#include "tst_device_list_entry.moc"
