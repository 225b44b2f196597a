// The Ethernet configuration's password and SSH login name reach the chassis in its code page:
// a character outside it is refused, naming it, before anything is written.
#include "EthernetSessionRig.h"
#include "engine/device/EthernetFieldChecks.h"

#include <QTest>

class EthernetCodePageTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the two texts, whether SSH is supported, and the full refusal expected; an
    // empty refusal means the values pass.
    void secretsOutsideTheCodePage_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("ssh");
        QTest::addColumn<QString>("refusal");
        const QString tail = QStringLiteral(", which the chassis cannot receive: only Latin-1 characters can be sent.");
        // U+00E9 lies within Latin-1, which ends at U+00FF, so it passes although it is not ASCII.
        QTest::newRow("e acute in the password") << QStringLiteral("caf\u00E9") << "admin" << true << QString();
        QTest::newRow("euro sign in the password")
            << QStringLiteral("caf\u20AC") << "admin" << false
            << QStringLiteral("The password holds the character \"\u20AC\" (U+20AC)") + tail;
        // U+1F511 takes two UTF-16 units in a QString (D83D DD11). The refusal must name the whole
        // character, not one half of it.
        QTest::newRow("outside the basic plane")
            << QStringLiteral("a\U0001F511") << "admin" << true
            << QStringLiteral("The password holds the character \"\U0001F511\" (U+1F511)") + tail;
        QTest::newRow("euro sign in the login, SSH")
            << "secret" << QStringLiteral("adm\u20AC") << true
            << QStringLiteral("The SSH login name holds the character \"\u20AC\" (U+20AC)") + tail;
        // Without SSH the login name is never written.
        QTest::newRow("euro sign in the login, no SSH")
            << "secret" << QStringLiteral("adm\u20AC") << false << QString();
    }
    void secretsOutsideTheCodePage()
    {
        QFETCH(QString, password);
        QFETCH(QString, login);
        QFETCH(bool, ssh);
        QFETCH(QString, refusal);
        EthernetFormValues v = goodValues();
        v.password = password;
        v.sshLogin = login;
        // The check is asked directly first, with SSH as a flag; the session below has to derive
        // the same from the firmware text.
        const std::optional<EthernetRefusal> found = EthernetFieldChecks::firstRefusal(v, ssh);
        if (refusal.isEmpty()) {
            QCOMPARE(found, std::nullopt);
            return;
        }
        QCOMPARE(found, (EthernetRefusal{refusal, PromptIcon::Critical}));

        // The ordinary waits do no harm here, because the refusal comes before any save or reset
        // that would be waited for.
        Rig rig{EthernetStoreTimings{}};
        rig.chassis.firmware = ssh ? QStringLiteral("A7-ID101") : QStringLiteral("A7");
        QVERIFY(!rig.session.store(v));
        QCOMPARE(rig.prompt.texts(), QStringList{refusal});
        // The firmware text is read to learn about SSH, and nothing after it, so no field was
        // saved before the refusal.
        QCOMPARE(rig.chassis.calls, QStringList{"firmware"});
    }
};

QTEST_GUILESS_MAIN(EthernetCodePageTest)
#include "tst_ethernet_code_page.moc"
