/*
 * Runs the list of recently chosen chassis against a real file and then through the start window.
 * RecentChassis objects are created afresh wherever a result is read, so what one object
 * remembered has to come back through the file they share. The window tests use both directions:
 * an accepted choice adds an entry, and an entry picked from the completer popup goes back into
 * the address, port and protocol controls. The settings folder must be redirected before the first
 * RecentChassis is used, and the file is removed between tests so that no entries carry over.
 */
#include "engine/ChassisSearch.h"
#include "engine/RecentChassis.h"
#include "fixtures/CoreFixture.h"
#include "fixtures/FakeChassis.h"
#include "ui/start/StartForm1.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

// The start window's IP box offers the chassis chosen last; choosing one fills the boxes.
class TestRecentChassis : public QObject {
    Q_OBJECT
    QTemporaryDir config_;

private slots:
    // Points the settings folder at config_ before any test asks for a path; keepsTheLastTen
    // checks that the list's file really lies under it. Without this the tests would read and
    // delete the list of whoever runs them.
    void initTestCase()
    {
        QVERIFY(config_.isValid());
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    }
    // Qt Test calls this before each test and each data row, so every row starts with an empty
    // list. A file that does not exist yet makes remove() return false, which does not matter
    // here.
    void init() { QFile::remove(RecentChassis().path()); }

    // "chosen" is in the order of choosing, oldest first, while "kept" is newest first.
    void keepsTheLastTen_data()
    {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("one") << QStringList{"10.0.0.1"} << QStringList{"10.0.0.1"};
        QTest::newRow("newest first") << QStringList{"10.0.0.1", "10.0.0.2"} << QStringList{"10.0.0.2", "10.0.0.1"};
        // Choosing .1, .2, .1 leaves .1, .2: a repeated address moves to the front and is not
        // listed twice.
        QTest::newRow("chosen again moves up")
            << QStringList{"10.0.0.1", "10.0.0.2", "10.0.0.1"} << QStringList{"10.0.0.1", "10.0.0.2"};
        QStringList twelve;
        for (int i = 1; i <= 12; ++i)
            twelve << QStringLiteral("10.0.0.%1").arg(i);
        QStringList lastTen;
        for (int i = 12; i >= 3; --i)
            lastTen << QStringLiteral("10.0.0.%1").arg(i);
        QTest::newRow("twelve keep ten") << twelve << lastTen;
    }
    void keepsTheLastTen()
    {
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, kept);
        RecentChassis recent;
        QVERIFY(recent.path().startsWith(config_.path()));
        // The fields are address, protocol, then the HTTP, Telnet and SSH ports; just the address
        // varies here.
        for (const QString& address : chosen)
            recent.remember({address, ProtocolTelnet, QString(), QStringLiteral("23"), QString()});
        QStringList got;
        for (const auto& e : RecentChassis().entries())
            got << e.address;
        QCOMPARE(got, kept);
    }

    void anAcceptedChoiceIsRememberedWithoutItsPassword()
    {
        qputenv("KVX2_PUBLIC_DIR", config_.path().toLocal8Bit());
        CoreFixture fx;
        FakeChassis chassis;
        chassis.attachTo(fx.core.links);
        chassis.replies.insert(QStringLiteral(":SN?"), QStringLiteral("SN=12345678"));
        ChassisSearch search{fx.core.conn, fx.core.prompt};
        StartForm1 form(fx.core, search);
        form.findChild<QLineEdit*>(QStringLiteral("TextIPAddress"))->setText(QStringLiteral("10.0.0.5:8080"));
        form.findChild<QLineEdit*>(QStringLiteral("TextPassword"))->setText(QStringLiteral("top-secret"));
        form.findChild<QLineEdit*>(QStringLiteral("TextHttpPort"))->setText(QStringLiteral("80"));
        form.findChild<QLineEdit*>(QStringLiteral("TextTelnetPort"))->setText(QStringLiteral("2323"));
        form.findChild<QLineEdit*>(QStringLiteral("TextSshPort"))->setText(QStringLiteral("2222"));
        form.findChild<QRadioButton*>(QStringLiteral("OptionHttp"))->setChecked(true);
        fx.core.links.eth2().TelNetIsOpen = True;
        form.show();
        form.chooseEthernet();
        // A cleared StartWindowOpen shows that the choice was accepted; if it was not, the prompts
        // shown so far become the failure text.
        QVERIFY2(!isSet(fx.core.conn.StartWindowOpen), qPrintable(fx.prompt.texts().join(QLatin1Char('|'))));
        const auto kept = RecentChassis().entries();
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept[0],
                 (RecentChassis::Entry{QStringLiteral("10.0.0.5"), ProtocolHttp, QStringLiteral("80"),
                                       QStringLiteral("2323"), QStringLiteral("2222")}));
        // An Entry has no field for a password, so comparing entries could not reveal a stored
        // one. The raw bytes are searched instead, also for the word itself in any case, which
        // catches a password key saved with an empty value.
        QFile file(RecentChassis().path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(!text.contains("top-secret"));
        QVERIFY(!text.toLower().contains("password"));
    }

    void takingOneFillsTheBoxes_data()
    {
        QTest::addColumn<int>("protocol");
        QTest::addColumn<QString>("radio");
        // The radio button set before the entry is taken. It differs from "radio" in each row, so
        // the final check cannot pass on a selection that was already there.
        QTest::addColumn<QString>("other");
        QTest::newRow("HTTP") << int(ProtocolHttp) << "OptionHttp"
                              << "OptionSsh";
        QTest::newRow("Telnet") << int(ProtocolTelnet) << "OptionTelnet"
                                << "OptionHttp";
        QTest::newRow("SSH") << int(ProtocolSsh) << "OptionSsh"
                             << "OptionTelnet";
    }
    void takingOneFillsTheBoxes()
    {
        QFETCH(int, protocol);
        QFETCH(QString, radio);
        QFETCH(QString, other);
        qputenv("KVX2_PUBLIC_DIR", config_.path().toLocal8Bit());
        // This entry does not start with the typed "127" and must be filtered out. Its ports all
        // differ from those of the second entry, so filling the boxes from the wrong one would
        // fail.
        RecentChassis recent;
        recent.remember({QStringLiteral("192.168.7.9"), ProtocolTelnet, QStringLiteral("81"), QStringLiteral("24"),
                         QStringLiteral("23")});
        recent.remember({QStringLiteral("127.0.0.1"), static_cast<qint16>(protocol), QStringLiteral("8080"),
                         QStringLiteral("2323"), QStringLiteral("2222")});
        CoreFixture fx;
        ChassisSearch search{fx.core.conn, fx.core.prompt};
        StartForm1 form(fx.core, search);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* ip = form.findChild<QLineEdit*>(QStringLiteral("TextIPAddress"));
        auto* completer = form.findChild<QCompleter*>(QStringLiteral("RecentChassisCompleter"));
        QVERIFY(completer);
        QCOMPARE(ip->completer(), completer);
        form.findChild<QRadioButton*>(other)->setChecked(true);
        ip->setFocus();
        // Real key presses are needed, since setText() would not make the completer open its
        // popup.
        QTest::keyClicks(ip, QStringLiteral("127"));
        QTRY_VERIFY(completer->popup()->isVisible());
        QCOMPARE(completer->completionCount(), 1);
        // The popup row has more text after the address, yet the box must end up with the address
        // alone.
        QVERIFY(completer->popup()->model()->index(0, 0).data().toString().startsWith(QStringLiteral("127.0.0.1 (")));
        // The keys go to the popup, not the box: Down selects the first row and Return takes it.
        QTest::keyClick(completer->popup(), Qt::Key_Down);
        QTest::keyClick(completer->popup(), Qt::Key_Return);
        QCOMPARE(ip->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(form.findChild<QLineEdit*>(QStringLiteral("TextHttpPort"))->text(), QStringLiteral("8080"));
        QCOMPARE(form.findChild<QLineEdit*>(QStringLiteral("TextTelnetPort"))->text(), QStringLiteral("2323"));
        QCOMPARE(form.findChild<QLineEdit*>(QStringLiteral("TextSshPort"))->text(), QStringLiteral("2222"));
        QVERIFY(form.findChild<QRadioButton*>(radio)->isChecked());
        QVERIFY(form.findChild<QLineEdit*>(QStringLiteral("TextPassword"))->text().isEmpty());
    }
};

// The moc include has to follow the class, because Q_OBJECT is used in a .cpp file and the
// generated code needs the full declaration.
QTEST_MAIN(TestRecentChassis)
#include "tst_recent_chassis.moc"
