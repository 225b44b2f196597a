// The Ethernet configuration rules without a window: field checks, the read-back after a store,
// the processor restart question and a store cut short by the link ending the application.
#include "EthernetSessionRig.h"
#include "base/NumericText.h"
#include "engine/device/EthernetFieldChecks.h"

#include <QTest>

namespace {
using Config = FakeEthernetChassis::Config;
Config withFourthOctet(qint16 fourth)
{
    return Config{10, 0, 0, fourth, 255, 0, 0, 0, 10, 0, 0, static_cast<qint16>(fourth + 100)};
}
}

// Tests that store build their own Rig, so call logs, save counts and scripted answers do not
// carry over from one row to the next.
class EthernetConfigSessionTest : public QObject {
    Q_OBJECT
private slots:
    void boxText_data();
    void boxText();
    void readBackAfterStore_data();
    void readBackAfterStore();
    void resetQuestion_data();
    void resetQuestion();
    void refusedRestartKeepsThisInstance();
    void exitDuringSeriesStopsIt_data();
    void exitDuringSeriesStopsIt();
    void sshPortCheckedOnlyWithSsh();
    void textChecks_data();
    void textChecks();
    void unansweredWriteStopsTheStore();
    void copyCurrentIntoBoxes();
};

// The limit counts characters, not the size of the number, and no row checks a range such as 0 to
// 255.
void EthernetConfigSessionTest::boxText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxDigits");
    QTest::addColumn<int>("expected");  // -1: refused
    QTest::newRow("zero") << "0" << 3 << 0;
    QTest::newRow("three digits") << "255" << 3 << 255;
    QTest::newRow("leading zeros") << "007" << 3 << 7;
    // The value would be 1, but four characters exceed the limit of three.
    QTest::newRow("four digits") << "0001" << 3 << -1;
    QTest::newRow("empty") << "" << 3 << -1;
    QTest::newRow("blank inside") << "1 2" << 3 << -1;
    QTest::newRow("leading blank") << " 12" << 3 << -1;
    QTest::newRow("letters") << "1e2" << 3 << -1;
    QTest::newRow("sign") << "-1" << 3 << -1;
    QTest::newRow("hex") << "0x1" << 3 << -1;
    // Unicode counts these as digits and QChar::isDigit accepts them, so the parser must take only
    // 0 to 9.
    QTest::newRow("arabic digits") << QString::fromUtf8("\u0661\u0662") << 3 << -1;
    QTest::newRow("five-digit port") << "65535" << 5 << 65535;
    QTest::newRow("six-digit port") << "065535" << 5 << -1;
}

void EthernetConfigSessionTest::boxText()
{
    QFETCH(QString, text);
    QFETCH(int, maxDigits);
    QFETCH(int, expected);
    const std::optional<int> n = NumericText::plainDigits(text, maxDigits);
    // -1 can stand for a refusal because a sign is refused, so no accepted text yields it.
    QCOMPARE(n.value_or(-1), expected);
}

// After a store the configuration in use is read until its address no longer ends in 0 in these
// rows, at most sixteen times. The rows give the answers, the read numbers that fail, the reads
// expected and the texts shown at the end.
void EthernetConfigSessionTest::readBackAfterStore_data()
{
    QTest::addColumn<QList<Config>>("configs");
    QTest::addColumn<QList<int>>("failing");
    QTest::addColumn<int>("reads");
    QTest::addColumn<QString>("shownIp");
    QTest::addColumn<QString>("shownGateway");
    QTest::newRow("first read has an address") << QList<Config>{withFourthOctet(7)} << QList<int>{} << 1 << "10.0.0.7"
                                               << "10.0.0.107";
    QTest::newRow("third read has one") << QList<Config>{withFourthOctet(0), withFourthOctet(0), withFourthOctet(9),
                                                         withFourthOctet(4)}
                                        << QList<int>{} << 3 << "10.0.0.9"
                                        << "10.0.0.109";
    // The single entry repeats for every read, so the loop stops at its limit and shows what it
    // last got.
    QTest::newRow("never: the last of sixteen") << QList<Config>{withFourthOctet(0)} << QList<int>{} << 16 << "10.0.0.0"
                                                << "10.0.0.100";
    QTest::newRow("failed reads keep the last one read")
        << QList<Config>{withFourthOctet(0), withFourthOctet(0), withFourthOctet(0), withFourthOctet(5)}
        << QList<int>{1, 2} << 4 << "10.0.0.5"
        << "10.0.0.105";
    QList<int> all;
    for (int i = 0; i < 16; ++i)
        all.append(i);
    QTest::newRow("no read answered") << QList<Config>{withFourthOctet(3)} << all << 16 << ""
                                      << "";
}

void EthernetConfigSessionTest::readBackAfterStore()
{
    QFETCH(QList<Config>, configs);
    QFETCH(QList<int>, failing);
    QFETCH(int, reads);
    QFETCH(QString, shownIp);
    QFETCH(QString, shownGateway);
    Rig rig;
    rig.chassis.configsInUse = configs;
    rig.chassis.failingConfigReads = failing;
    // The store succeeds even in the row where no read is answered: the values were saved, only
    // the read-back is missing.
    QVERIFY(rig.session.store(goodValues()));
    QCOMPARE(rig.chassis.configReads, reads);
    QCOMPARE(rig.session.current().ipAddress, shownIp);
    QCOMPARE(rig.session.current().gateway, shownGateway);
    QCOMPARE(rig.session.current().macAddress, QStringLiteral("02-00-00-12-34-5C"));
    // With the default firmware the device is reset once without asking, which is why no prompt
    // may have been shown.
    QCOMPARE(rig.chassis.calls.count(QStringLiteral("ResetDevice")), 1);
    QVERIFY(rig.prompt.shown.isEmpty());
}

// Yes leads to the processor reset and the end of this instance, so nothing is read back. No
// leaves the processor alone and goes on to the read-back, which needs one read because the
// default address is 10.0.0.5.
void EthernetConfigSessionTest::resetQuestion_data()
{
    QTest::addColumn<PromptAnswer>("answer");
    QTest::addColumn<int>("restarts");
    QTest::addColumn<QStringList>("afterWrites");
    QTest::newRow("yes") << PromptAnswer::Yes << 1 << QStringList{"ResetCPU"};
    QTest::newRow("no") << PromptAnswer::No << 0 << QStringList{"GetCurrent", "GetMAC"};
}

void EthernetConfigSessionTest::resetQuestion()
{
    QFETCH(PromptAnswer, answer);
    QFETCH(int, restarts);
    QFETCH(QStringList, afterWrites);
    Rig rig;
    // This firmware brings the question about the processor; the default one has the device reset
    // without a prompt.
    rig.chassis.firmware = QStringLiteral("A7-ID101");
    rig.prompt.answers = {answer};
    QVERIFY(rig.session.store(goodValues()));
    QCOMPARE(rig.prompt.texts(), QStringList{"Reset CPU now?"});
    QCOMPARE(rig.prompt.shown[0].icon, PromptIcon::Information);
    QCOMPARE(rig.prompt.shown[0].buttons, PromptButtons::YesNo);
    QCOMPARE(rig.restart.calls, restarts);
    // The application is told to end exactly when a new instance was started.
    QCOMPARE(rig.exit.requested(), restarts == 1);
    // Nothing is read or reset after this instance was told to end, and No resets nothing.
    const qsizetype lastWrite = rig.chassis.calls.indexOf(QStringLiteral("SaveDHCP 0"));
    // A missing entry gives -1, and mid(0) below would then compare the whole log. "SaveDHCP 0" is
    // the last save of the series.
    QVERIFY(lastWrite > 0);
    QCOMPARE(rig.chassis.calls.mid(lastWrite + 1), afterWrites);
    QVERIFY(!rig.chassis.calls.contains(QStringLiteral("ResetDevice")));
    QVERIFY(!rig.session.busy());
}

// When the new instance cannot be started, this one must stay, or the user would be left with no
// program. The processor has been reset all the same, so the store carries on with the read-back
// and counts as done.
void EthernetConfigSessionTest::refusedRestartKeepsThisInstance()
{
    Rig rig;
    rig.chassis.firmware = QStringLiteral("A7-ID101");
    rig.prompt.answers = {PromptAnswer::Yes};
    rig.restart.succeeds = false;
    QVERIFY(rig.session.store(goodValues()));
    QCOMPARE(rig.restart.calls, 1);
    QVERIFY(!rig.exit.requested());
    QCOMPARE(rig.callsFrom(QStringLiteral("ResetCPU")), (QStringList{"ResetCPU", "GetCurrent", "GetMAC"}));
}

// Save numbers follow the order of the series without SSH, which has eight saves. The last row
// matters because the end must also be noticed after the final save, before the device is reset.
void EthernetConfigSessionTest::exitDuringSeriesStopsIt_data()
{
    QTest::addColumn<int>("exitAtWrite");
    QTest::addColumn<QString>("lastCall");
    QTest::newRow("first write") << 1 << "SaveIP 192 168 1 20";
    QTest::newRow("HTTP port") << 4 << "SaveHTTP 80";
    QTest::newRow("last write") << 8 << "SaveDHCP 0";
}

void EthernetConfigSessionTest::exitDuringSeriesStopsIt()
{
    QFETCH(int, exitAtWrite);
    QFETCH(QString, lastCall);
    Rig rig;
    rig.chassis.exitAtWrite = exitAtWrite;
    // The result is left unchecked; what counts is that no call follows. The fake answers this
    // save with 1, so the session has to notice the end through exit.
    rig.session.store(goodValues());
    QVERIFY(rig.exit.requested());
    QCOMPARE(rig.chassis.calls.last(), lastCall);
    QVERIFY(!rig.chassis.calls.contains(QStringLiteral("ResetDevice")));
    QVERIFY(!rig.session.busy());
}

// The same port text passes without SSH support and is refused with it, first in the check alone
// and then through a whole store.
void EthernetConfigSessionTest::sshPortCheckedOnlyWithSsh()
{
    EthernetFormValues v = goodValues();
    v.sshPort = QStringLiteral("4950");
    QCOMPARE(EthernetFieldChecks::firstRefusal(v, false), std::nullopt);
    QCOMPARE(EthernetFieldChecks::firstRefusal(v, true),
             (EthernetRefusal{QStringLiteral("Illegal SSH Port"), PromptIcon::Information}));
    // Every check runs before the first write: with SSH support the SSH port refusal writes nothing.
    Rig rig;
    rig.chassis.firmware = QStringLiteral("A7-ID101");
    QVERIFY(!rig.session.store(v));
    QCOMPARE(rig.chassis.calls, QStringList{"firmware"});
    QCOMPARE(rig.prompt.texts(), QStringList{"Illegal SSH Port"});
}

// The login name is checked only with SSH, the password in either case. An empty password may be
// stored, an empty login name may not.
void EthernetConfigSessionTest::textChecks_data()
{
    QTest::addColumn<bool>("ssh");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("refusal");  // empty: stored
    const QString loginEmpty = QStringLiteral("Illegal SSH Login - enter the name to log in as");
    const QString loginSemicolon = QStringLiteral("Illegal SSH Login - the character \";\" is not allowed");
    const QString passwordSemicolon = QStringLiteral("Illegal Password - the character \";\" is not allowed");
    QTest::newRow("ordinary texts") << true << "admin"
                                    << "secret"
                                    << "";
    QTest::newRow("empty password") << true << "admin"
                                    << ""
                                    << "";
    // Together with the next row this shows that the semicolon decides, not the text "PWD=".
    QTest::newRow("PWD= without ;") << true << "admin"
                                    << "aPWD=b"
                                    << "";
    QTest::newRow("password suffix inside") << true << "admin"
                                            << "a;PWD=b" << passwordSemicolon;
    QTest::newRow("; alone") << false << "admin"
                             << ";" << passwordSemicolon;
    QTest::newRow("empty login") << true << ""
                                 << "secret" << loginEmpty;
    QTest::newRow("empty login, no ssh: not sent") << false << ""
                                                   << "secret"
                                                   << "";
    QTest::newRow("login with ;") << true << "a;b"
                                  << "secret" << loginSemicolon;
    QTest::newRow("login with ;, no ssh: not sent") << false << "a;b"
                                                    << "secret"
                                                    << "";
    // Both texts are wrong, yet one refusal is reported, so the order of the checks is fixed here.
    QTest::newRow("both: the login first") << true << "a;b"
                                           << "c;d" << loginSemicolon;
}

void EthernetConfigSessionTest::textChecks()
{
    QFETCH(bool, ssh);
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QString, refusal);
    EthernetFormValues v = goodValues();
    v.sshLogin = login;
    v.password = password;
    Rig rig;
    rig.chassis.firmware = ssh ? QStringLiteral("A7-ID101") : QStringLiteral("A7-ID64");
    // Answers the processor question that a successful store asks with SSH. Refused rows and rows
    // without SSH do not get that far.
    rig.prompt.answers = {PromptAnswer::No};
    QCOMPARE(rig.session.store(v), refusal.isEmpty());
    if (refusal.isEmpty()) {
        // The password is logged unchanged, so this also shows that "aPWD=b" is sent as typed.
        QVERIFY(rig.chassis.calls.contains(QStringLiteral("SavePWD:") + password));
    } else {
        QCOMPARE(rig.prompt.texts(), QStringList{refusal});
        QCOMPARE(rig.prompt.shown[0].icon, PromptIcon::Information);
        QCOMPARE(rig.chassis.calls, QStringList{"firmware"});
    }
}

// Writes the link refuses (0) stop the series at once; the application goes on.
void EthernetConfigSessionTest::unansweredWriteStopsTheStore()
{
    Rig rig;
    // Save 1, the address, is answered and save 2, the mask, is not. The message must therefore
    // name the Subnet Mask.
    rig.chassis.unansweredFromWrite = 2;
    QVERIFY(!rig.session.store(goodValues()));
    // Compared from the first save to the end of the log, so a further save, a reset or a
    // read-back would fail here.
    QCOMPARE(rig.callsFrom(QStringLiteral("SaveIP 192 168 1 20")),
             (QStringList{"SaveIP 192 168 1 20", "SaveSM 255 255 255 0"}));
    QCOMPARE(rig.prompt.texts().size(), 1);
    // Only the start of the message is fixed; its remaining words may change without breaking this
    // test.
    QVERIFY(
        rig.prompt.texts()[0].startsWith(QLatin1String("The device did not answer when the Subnet Mask was stored.")));
    QVERIFY(!rig.exit.requested());
    QVERIFY(!rig.session.busy());
}

void EthernetConfigSessionTest::copyCurrentIntoBoxes()
{
    EthernetFormValues v = goodValues();
    EthernetCurrentConfig current{QStringLiteral("10.1.2.3"), QStringLiteral(""), QStringLiteral("10.1.0.1"), {}};
    EthernetConfigSession::copyCurrentInto(current, v);
    const QStringList boxes(v.boxes.begin(), v.boxes.end());
    // A label not read (empty) leaves its boxes as they were.
    QCOMPARE(boxes, (QStringList{"10", "1", "2", "3", "255", "255", "255", "0", "10", "1", "0", "1"}));
}

// Runs with a QCoreApplication and no window system, which is enough because the prompts are
// scripted.
QTEST_GUILESS_MAIN(EthernetConfigSessionTest)
#include "tst_ethernet_config_session.moc"
