// The power-up window against kvx2-sim over HTTP: its lines, what it shows, what Save sends.
#include "PowerUpRig.h"
#include "fixtures/ControlLookup.h"
#include "ui/device/OnPowerUpForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QList<int> AttenuatorsIn3And7{1, 4, 8, 1, 1, 1, 8};

// Opens the window as the main window does and waits until it shows what the chassis holds.
bool openAndRead(OnPowerUpForm& form)
{
    QSignalSpy shown(&form, &OnPowerUpForm::settingsShown);
    form.show();
    return shown.wait(20000);
}

// Clicks the box of a check or option control, where the operator clicks it.
void clickIndicator(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

bool saveByClick(OnPowerUpForm& form)
{
    QSignalSpy ended(&form, &OnPowerUpForm::saveEnded);
    QTest::mouseClick(control<QPushButton>(&form, QStringLiteral("Command1")), Qt::LeftButton);
    return !ended.isEmpty() || ended.wait(20000);
}

}

class OnPowerUpFormTest : public QObject {
    Q_OBJECT

private slots:
    void showsOneFramePerAttenuatorAndSavesWhatWasClicked()
    {
        PowerUpRig rig;
        QVERIFY(rig.start(QStringLiteral("http"), AttenuatorsIn3And7));
        OnPowerUpForm form(rig.f.core);
        QCOMPARE(form.windowTitle(), QStringLiteral("On Power up"));
        QSignalSpy shown(&form, &OnPowerUpForm::settingsShown);
        form.show();
        // Held back, with the busy cursor, until the chassis has been read.
        QVERIFY(!control<QPushButton>(&form, QStringLiteral("Command1"))->isEnabled());
        QVERIFY(!control<QPushButton>(&form, QStringLiteral("Command2"))->isEnabled());
        QVERIFY(QApplication::overrideCursor());
        QVERIFY(shown.wait(20000));
        QVERIFY(control<QPushButton>(&form, QStringLiteral("Command1"))->isEnabled());
        QVERIFY(!QApplication::overrideCursor());

        QVERIFY(control<QLabel>(&form, QStringLiteral("Label2"))->isVisible());
        QCOMPARE(control<QGroupBox>(&form, QStringLiteral("Frame1_0"))->title(), QStringLiteral("PELLAN:3"));
        QCOMPARE(control<QGroupBox>(&form, QStringLiteral("Frame1_1"))->title(), QStringLiteral("PELLAN:7"));
        QVERIFY(!form.findChild<QGroupBox*>(QStringLiteral("Frame1_2")));
        QVERIFY(control<QCheckBox>(&form, QStringLiteral("Check1"))->isChecked());
        QVERIFY(control<QRadioButton>(&form, QStringLiteral("Option1_1"))->isChecked());
        auto* value = control<QLineEdit>(&form, QStringLiteral("Text2_0"));
        QCOMPARE(value->text(), QStringLiteral("90.00"));
        QCOMPARE(value->accessibleName(), QStringLiteral("PELLAN:3 attenuation value"));

        rig.clearReceived();
        clickIndicator(control<QCheckBox>(&form, QStringLiteral("Check1")));
        clickIndicator(control<QRadioButton>(&form, QStringLiteral("Option3_0")));
        value->selectAll();
        QTest::keyClicks(value, QStringLiteral("30"));
        QVERIFY(saveByClick(form));
        const QStringList series{
            QStringLiteral(":STARTUPSW:INDICATOR:N"), QStringLiteral(":PELLAN:3:STARTUPATT:INDICATOR:F"),
            QStringLiteral(":PELLAN:3:STARTUPATT:VALUE:30.00"), QStringLiteral(":PELLAN:7:STARTUPATT:INDICATOR:L"),
            QStringLiteral(":PELLAN:7:STARTUPATT:VALUE:90.00")};
        QCOMPARE(rig.received(), series + series);
        QCOMPARE(rig.f.prompt.texts(), QStringList{QStringLiteral("Save Done !")});
    }

    void withoutAttenuatorsOnlyTheSwitchLineShows()
    {
        PowerUpRig rig;
        QVERIFY(rig.start(QStringLiteral("http"), {1, 4, 12}));
        OnPowerUpForm form(rig.f.core);
        QVERIFY(openAndRead(form));
        QVERIFY(control<QCheckBox>(&form, QStringLiteral("Check1"))->isVisible());
        QVERIFY(!control<QLabel>(&form, QStringLiteral("Label2"))->isVisible());
        QVERIFY(!form.findChild<QGroupBox*>(QStringLiteral("Frame1_0")));
        QCOMPARE(form.attenuatorLines(), 0);
    }

    // A value the chassis holds that is longer than the operator may type is neither cut in
    // the box nor sent back cut.
    void longStoredValueStaysWhole()
    {
        PowerUpRig rig;
        QVERIFY(rig.start(QStringLiteral("http"), AttenuatorsIn3And7));
        QCOMPARE(rig.setOnChassis(QStringLiteral(":PELLAN:7:STARTUPATT:VALUE:123.45")), QStringLiteral("1"));
        OnPowerUpForm form(rig.f.core);
        QVERIFY(openAndRead(form));
        QCOMPARE(control<QLineEdit>(&form, QStringLiteral("Text2_1"))->text(), QStringLiteral("123.45"));
        QCOMPARE(control<QLineEdit>(&form, QStringLiteral("Text2_0"))->maxLength(), 5);
        rig.clearReceived();
        QVERIFY(saveByClick(form));
        QCOMPARE(rig.received().count(QStringLiteral(":PELLAN:7:STARTUPATT:VALUE:123.45")), 2);
    }

    // A chassis full of attenuators gets a line for each, and the window still fits the screen.
    void everyAttenuatorOfAFullChassisGetsALine()
    {
        PowerUpRig rig;
        QVERIFY(rig.start(QStringLiteral("http"), QList<int>(24, 8)));
        OnPowerUpForm form(rig.f.core);
        QVERIFY(openAndRead(form));
        QCOMPARE(form.attenuatorLines(), 24);
        QCOMPARE(control<QGroupBox>(&form, QStringLiteral("Frame1_23"))->title(), QStringLiteral("PELLAN:24"));
        // As tall as the screen lets it be, never taller: the rest of the lines scroll.
        const int screenHeight = form.screen()->availableGeometry().height();
        QVERIFY2(form.frameGeometry().height() <= screenHeight,
                 qPrintable(QString::number(form.frameGeometry().height())));
        QVERIFY2(form.frameGeometry().height() > screenHeight * 3 / 4,
                 qPrintable(QString::number(form.frameGeometry().height())));
        rig.clearReceived();
        QVERIFY(saveByClick(form));
        QCOMPARE(rig.received().filter(QStringLiteral(":PELLAN:24:STARTUPATT:VALUE:")).size(), 2);
    }
};

QTEST_MAIN(OnPowerUpFormTest)
#include "tst_onpowerupform.moc"
