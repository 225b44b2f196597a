// The Ethernet configuration dialog's own controls on a chassis held in memory: the password
// box, the DHCP rule, ">>", the help panel, names and captions.
#include "FakeEthernetChassis.h"
#include "RecordingRestart.h"
#include "fixtures/ControlLookup.h"
#include "fixtures/CoreFixture.h"
#include "ui/device/EthernetForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {
// form is given the three objects above it and must therefore be declared last, so that it is
// built after them and destroyed before them.
struct Rig {
    CoreFixture fx{false};
    FakeEthernetChassis chassis;
    RecordingRestart restart;
    EthernetForm form{fx.core, chassis, restart, EthernetStoreTimings{1, 1, 16}};
    // Shows the form and waits up to five seconds for its load, returning false if none is
    // reported. wait() counts only signals that arrive after it begins, so the load has to finish
    // from the event loop and not inside show().
    bool open()
    {
        QSignalSpy loaded(&form.session(), &EthernetConfigSession::loadedChanged);
        form.show();
        return loaded.wait(5000);
    }
};
}

class EthernetFormControlsTest : public QObject {
    Q_OBJECT
private slots:
    void typedBlankInPasswordChangesNothing();
    void dhcpRuleAndCopy();
    void helpPanel();
    void everyControlHasAName();
    void captionsAndExamples();
    void labelsShowTheFirstAddressAfterAStore();
};

void EthernetFormControlsTest::typedBlankInPasswordChangesNothing()
{
    Rig rig;
    QVERIFY(rig.open());
    auto* password = control<QLineEdit>(&rig.form, QStringLiteral("PasswordBox"));
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QCOMPARE(password->maxLength(), 20);
    QCOMPARE(password->text(), QStringLiteral("pw"));
    password->setFocus();
    // Moves the cursor to the end without selecting anything, so typed characters are added to
    // "pw" and do not replace it.
    password->end(false);
    QTest::keyClick(password, Qt::Key_Space);
    QCOMPARE(password->text(), QStringLiteral("pw"));
    // The blank between the letters is dropped and the letters on both sides are kept.
    QTest::keyClicks(password, QStringLiteral("a b"));
    QCOMPARE(password->text(), QStringLiteral("pwab"));
}

void EthernetFormControlsTest::dhcpRuleAndCopy()
{
    Rig rig;
    QVERIFY(rig.open());
    auto* dhcp = control<QCheckBox>(&rig.form, QStringLiteral("DhcpCheck"));
    auto* copy = control<QPushButton>(&rig.form, QStringLiteral("CopyButton"));
    QVERIFY(!dhcp->isChecked());
    QVERIFY(copy->isEnabled());
    // The stored address ends in 9 and the one in use ends in 5. The difference is what makes the
    // effect of ">>" visible below.
    QCOMPARE(control<QLineEdit>(&rig.form, QStringLiteral("StaticBox3"))->text(), QStringLiteral("9"));
    QTest::mouseClick(copy, Qt::LeftButton);
    QStringList boxes;
    for (int i = 0; i < 12; ++i)
        boxes.append(control<QLineEdit>(&rig.form, QStringLiteral("StaticBox%1").arg(i))->text());
    QCOMPARE(boxes, (QStringList{"10", "0", "0", "5", "255", "0", "0", "0", "10", "0", "0", "1"}));
    // The first click turns DHCP on and locks the boxes and the copy button; the second one turns
    // it off and must free them again.
    dhcp->click();
    for (int i = 0; i < 12; ++i)
        QVERIFY(!control<QLineEdit>(&rig.form, QStringLiteral("StaticBox%1").arg(i))->isEnabled());
    QVERIFY(!copy->isEnabled());
    dhcp->click();
    QVERIFY(control<QLineEdit>(&rig.form, QStringLiteral("StaticBox11"))->isEnabled());
    QVERIFY(copy->isEnabled());
}

void EthernetFormControlsTest::helpPanel()
{
    Rig rig;
    QVERIFY(rig.open());
    auto* panel = control<QWidget>(&rig.form, QStringLiteral("HelpPanel"));
    QVERIFY(!panel->isVisible());
    QTest::mouseClick(control<QPushButton>(&rig.form, QStringLiteral("HelpButton")), Qt::LeftButton);
    QVERIFY(panel->isVisible());
    // 360, 120 twips; 10695 x 7455 twips.
    QCOMPARE(panel->geometry(), QRect(24, 8, 713, 497));
    // A child widget is clipped to its parent, so a panel reaching past the form would lose part
    // of its text or its close button.
    QVERIFY(rig.form.rect().contains(panel->geometry()));
    auto* text = control<QPlainTextEdit>(panel, QStringLiteral("HelpText"));
    QVERIFY(text->isReadOnly());
    // The topic is also the failure message, so a failing run names the subject missing from the
    // help text.
    for (const char* topic : {"DHCP", "static", "http://", ";PWD=", "Telnet", ":SN?"})
        QVERIFY2(text->toPlainText().contains(QLatin1String(topic)), topic);
    QTest::mouseClick(control<QPushButton>(panel, QStringLiteral("HelpCloseButton")), Qt::LeftButton);
    QVERIFY(!panel->isVisible());
}

// Input fields and the framed labels that show values have no caption of their own. Without an
// accessible name a screen reader could not tell one octet from the next.
void EthernetFormControlsTest::everyControlHasAName()
{
    Rig rig;
    QVERIFY(rig.open());
    for (QWidget* w : rig.form.findChildren<QWidget*>()) {
        // The static_cast is reached only after qobject_cast has shown that the widget is a label.
        const bool textless = qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)
            || (qobject_cast<QLabel*>(w) && static_cast<QLabel*>(w)->frameShape() == QFrame::Panel);
        if (textless)
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
    }
    // Boxes are numbered from 0 across all three addresses, octets from 1 within each. Box 7 is
    // the fourth of the mask (4 to 7), and box 8 starts the gateway.
    QCOMPARE(control<QLineEdit>(&rig.form, QStringLiteral("StaticBox0"))->accessibleName(),
             QStringLiteral("IP Address octet 1"));
    QCOMPARE(control<QLineEdit>(&rig.form, QStringLiteral("StaticBox7"))->accessibleName(),
             QStringLiteral("Subnet Mask octet 4"));
    QCOMPARE(control<QLineEdit>(&rig.form, QStringLiteral("StaticBox8"))->accessibleName(),
             QStringLiteral("Network Gateway octet 1"));
    QVERIFY(!control<QPushButton>(&rig.form, QStringLiteral("CopyButton"))->accessibleName().isEmpty());
    QVERIFY(!control<QPushButton>(&rig.form, QStringLiteral("HelpCloseButton"))->accessibleName().isEmpty());
}

void EthernetFormControlsTest::captionsAndExamples()
{
    Rig rig;
    QVERIFY(rig.open());
    QCOMPARE(rig.form.windowTitle(),
             QStringLiteral("Ethernet Device - Configuration ( USB Connection is Required  !)"));
    QStringList lines;
    for (int i = 0; i < 7; ++i)
        lines.append(control<QLabel>(&rig.form, QStringLiteral("ExampleLine%1").arg(i))->text());
    // Four switch commands without port and password, then three with port 800 and a password.
    for (int i = 0; i < 4; ++i)
        QVERIFY2(QRegularExpression(QStringLiteral("^http://[0-9.]+/:SP(DT|4T|6T|8T):\\d+:STATE:\\d+$"))
                     .match(lines[i])
                     .hasMatch(),
                 qPrintable(lines[i]));
    QVERIFY(lines[4].contains(QLatin1String(":800/:SN?;PWD=")));
    QVERIFY(lines[5].contains(QLatin1String(":800/:SP4T:")) && lines[5].endsWith(QLatin1Char(';')));
    QVERIFY(lines[6].contains(QLatin1String(":800/:FIRMWARE?;PWD=")));
    QCOMPARE(control<QLabel>(&rig.form, QStringLiteral("ExamplesNote"))->text(),
             QStringLiteral("Note:  If  TCP/IP Port is 80 it may be ommited from the HTTP command."));
    for (QLineEdit* edit : rig.form.findChildren<QLineEdit*>())
        if (edit->objectName().startsWith(QLatin1String("StaticBox")))
            QCOMPARE(edit->maxLength(), 3);
    // Five digits are enough for 65535, the highest port.
    QCOMPARE(control<QLineEdit>(&rig.form, QStringLiteral("HttpPortBox"))->maxLength(), 5);
    QCOMPARE(control<QLineEdit>(&rig.form, QStringLiteral("SshLoginBox"))->maxLength(), 20);
}

void EthernetFormControlsTest::labelsShowTheFirstAddressAfterAStore()
{
    Rig rig;
    using Config = FakeEthernetChassis::Config;
    rig.chassis.configsInUse = {Config{10, 0, 0, 5, 255, 0, 0, 0, 10, 0, 0, 1}, Config{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                Config{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, Config{10, 9, 8, 7, 255, 255, 0, 0, 10, 9, 0, 1},
                                Config{10, 1, 1, 1, 255, 0, 0, 0, 10, 0, 0, 1}};
    QVERIFY(rig.open());
    // With the chassis in memory the whole store, read-back included, is over when the click
    // returns, so the checks below need no wait.
    QTest::mouseClick(control<QPushButton>(&rig.form, QStringLiteral("StoreButton")), Qt::LeftButton);
    QCOMPARE(rig.chassis.configReads, 4);  // the load's read, then three after the store
    QCOMPARE(control<QLabel>(&rig.form, QStringLiteral("CurrentIPLabel"))->text(), QStringLiteral("10.9.8.7"));
    QCOMPARE(control<QLabel>(&rig.form, QStringLiteral("CurrentMaskLabel"))->text(), QStringLiteral("255.255.0.0"));
    QCOMPARE(control<QLabel>(&rig.form, QStringLiteral("CurrentGatewayLabel"))->text(), QStringLiteral("10.9.0.1"));
    // The content must be enabled again after the store, or the dialog could not be used a second
    // time.
    QVERIFY(control<QWidget>(&rig.form, QStringLiteral("EthernetContent"))->isEnabled());
}

QTEST_MAIN(EthernetFormControlsTest)
#include "tst_ethernet_form_controls.moc"
