/*
 * Checks the rules behind the switch panels: which command a state button sends, which panel a
 * type opens, which attenuation entries are accepted, and how a switch key looks. Most tests hand
 * plain values to free functions and compare the result, with no chassis or window involved. Only
 * the key look depends on shared state, so that test fills a CoreFixture with slots, status and
 * permissions first.
 */
#include "engine/SwitchPanelRules.h"
#include "fixtures/CoreFixture.h"
#include "model/ChassisModel.h"
#include "model/Palette.h"

#include <QtTest>

using namespace SwitchPanelRules;

class TestSwitchPanelRules : public QObject {
    Q_OBJECT
private slots:
    void stateCommands_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("element");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("command");
        // The state is the element number less an offset that depends on the type: 19 - 15 = 4 for
        // SP4T, 24 - 20 = 4 for SP6T, 10 - 9 = 1 for AMP, and no offset for SP8T. SPDT and MTS
        // share one pair of buttons, 11 and 12, for states 1 and 2.
        QTest::newRow("SPDT state 2") << "SPDT" << 12 << 1 << "KV-8SPX" << ":SPDT:1:State:2";
        QTest::newRow("MTS state 1") << "MTS" << 11 << 3 << "KV-8SPX" << ":MTS:3:State:1";
        QTest::newRow("AMP on") << "AMP" << 10 << 7 << "KV-8SPX" << ":AMP:7:State:1";
        QTest::newRow("AMP off") << "AMP" << 9 << 7 << "KV-8SPX" << ":AMP:7:State:0";
        QTest::newRow("SP4T state 4") << "SP4T" << 19 << 11 << "KV-8SPX" << ":SP4T:11:State:4";
        QTest::newRow("SP8T state 8") << "SP8T" << 8 << 5 << "KV-8SPX" << ":SP8T:5:State:8";
        QTest::newRow("SP6T disconnected") << "SP6T" << 20 << 4 << "KV-8SPX" << ":SP6T:4:State:0";
        // On this model the slot number becomes a group letter and a position: slot 7 is A7, and
        // slot 9 is B2 because 9 - 7 = 2. The other model in these rows keeps the plain number,
        // even 11.
        QTest::newRow("two-group model, group B") << "SP6T" << 24 << 9 << "KV-22SP6T-90" << ":SP6T:B2:State:4";
        QTest::newRow("two-group model, group A") << "SP6T" << 21 << 7 << "KV-22SP6T-90" << ":SP6T:A7:State:1";
        // An empty command means there is nothing to send for this type.
        QTest::newRow("no states for PELLAN") << "PELLAN" << 11 << 2 << "KV-8SPX" << "";
    }
    void stateCommands()
    {
        QFETCH(QString, type);
        QFETCH(int, element);
        QFETCH(int, slot);
        QFETCH(QString, model);
        QFETCH(QString, command);
        QCOMPARE(stateCommand(type, element, SlotAddressText(slot, model)), command);
    }

    void panelOfEveryType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("panel");
        QTest::newRow("SPDT") << "SPDT" << int(PanelKind::TwoState);
        QTest::newRow("MTS") << "MTS" << int(PanelKind::TwoState);
        QTest::newRow("SP4T") << "SP4T" << int(PanelKind::SP4T);
        QTest::newRow("SP6T") << "SP6T" << int(PanelKind::SP6T);
        QTest::newRow("SP8T") << "SP8T" << int(PanelKind::SP8T);
        QTest::newRow("AMP") << "AMP" << int(PanelKind::Amplifier);
        QTest::newRow("PELLAN") << "PELLAN" << int(PanelKind::Pellan);
        QTest::newRow("no type") << "" << int(PanelKind::None);
        // Types are matched with regard to case, so a lower-case name opens no panel.
        QTest::newRow("lower case") << "sp4t" << int(PanelKind::None);
    }
    void panelOfEveryType()
    {
        QFETCH(QString, type);
        QFETCH(int, panel);
        // The enum travels through the test table as int, so a mismatch is reported as two
        // numbers.
        QCOMPARE(int(panelFor(type)), panel);
    }

    void everyStateButtonMapsBack()
    {
        int count = 0;
        const StatePanelLayout* panels = allStatePanels(count);
        QCOMPARE(count, 5);
        // The set lives outside both loops, so it catches a button number shared between two
        // panels as well as one repeated within a panel.
        QSet<int> elements;
        for (int p = 0; p < count; ++p) {
            // Both ends of the range belong to the panel.
            for (int state = panels[p].lowestState; state <= panels[p].highestState; ++state) {
                const int element = elementOfState(panels[p], state);
                QVERIFY2(!elements.contains(element), "two states share one button");
                elements.insert(element);
                // The way back from button to state has to undo elementOfState exactly, or a click
                // would send another state than the button stands for.
                QCOMPARE(stateOfElement(panels[p], element), state);
            }
        }
        // The numbers 0 to 26 are 27 values; less the two gaps, 25 remain.
        QCOMPARE(elements.size(), 25);  // SCommand 0 ... 26 without 13 and 14
    }

    void pellanCheck_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("command");
        // The upper limit itself is allowed, and the command carries two decimals even for a whole
        // number.
        QTest::newRow("top of the range") << "200" << true << ":PELLAN:4:Att:200.00";
        QTest::newRow("just above") << "200.01" << false << "";
        QTest::newRow("negative") << "-1" << false << "";
        // The value is rounded, not cut off: 12.345 becomes 12.35.
        QTest::newRow("rounded to two decimals") << "12.345" << true << ":PELLAN:4:Att:12.35";
        QTest::newRow("blanks around") << " 7.5 " << true << ":PELLAN:4:Att:7.50";
        QTest::newRow("leading point") << ".5" << true << ":PELLAN:4:Att:0.50";
        QTest::newRow("letters") << "abc" << false << "";
        QTest::newRow("letter first") << "x5" << false << "";
        QTest::newRow("number with a tail") << "12dB" << false << "";
        QTest::newRow("decimal comma") << "12,5" << false << "";
        QTest::newRow("two numbers") << "1 2" << false << "";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("blanks only") << "   " << false << "";
        QTest::newRow("sign only") << "-" << false << "";
        QTest::newRow("not a number") << "nan" << false << "";
        QTest::newRow("infinite") << "inf" << false << "";
        QTest::newRow("exponent") << "1e2" << false << "";
        QTest::newRow("reply of a silent chassis") << "Failed" << false << "";
    }
    void pellanCheck()
    {
        QFETCH(QString, entry);
        QFETCH(bool, accepted);
        QFETCH(QString, command);
        const PellanSetting setting = pellanSetting(QStringLiteral("4"), entry);
        QCOMPARE(setting.accepted, accepted);
        // A refused entry leaves the command empty, so there is nothing that could be sent by
        // mistake.
        QCOMPARE(setting.command, command);
    }

    void keyLooks_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("profileControl");
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("enabled");
        // The slot is inactive here and its key still works: the active flag counts only under
        // profile control.
        QTest::newRow("connected") << "Connected" << false << false << 2 << "SP4T : 2" << true;
        // Slot 4 does have a type in the table, SP8T, but the count of 3 set below hides it.
        QTest::newRow("beyond the slot count") << "Connected" << false << true << 4 << "No Switch" << false;
        QTest::newRow("slot without type") << "Connected" << false << true << 3 << "No Switch" << false;
        QTest::newRow("not connected") << "Not Connected" << false << true << 1 << "No Switch" << false;
        QTest::newRow("no status yet") << "" << false << true << 1 << "No Switch" << false;
        QTest::newRow("profile: inactive") << "Connected" << true << false << 1 << "No Switch" << false;
        QTest::newRow("profile: active") << "Connected" << true << true << 1 << "SPDT : 1" << true;
    }
    void keyLooks()
    {
        QFETCH(QString, status);
        QFETCH(bool, profileControl);
        QFETCH(bool, active);
        QFETCH(int, slot);
        QFETCH(QString, caption);
        QFETCH(bool, enabled);
        CoreFixture fx;
        ChassisModel& chassis = fx.core.chassis;
        chassis.SwitchCount = 3;
        const char* types[] = {"SPDT", "SP4T", "", "SP8T"};
        for (int i = 0; i < 4; ++i) {
            // The table counts from 0 and Switches() from 1, so slot 1 is entry 0 of the table and
            // Switches(1).
            chassis.SlotTable[static_cast<size_t>(i)] = {QString::number(i + 1), QString::fromLatin1(types[i])};
            chassis.Switches(i + 1).SwitchActive = toFlag(active);
        }
        fx.core.display.setConnectionStatus(status, Palette::ConnectedColor);
        // In this test a permission file path that is not empty is what turns profile control on.
        if (profileControl)
            fx.core.login.PermissionFilePath = QStringLiteral("/somewhere/users.db");
        const KeyLook look = keyLook(fx.core, slot);
        QCOMPARE(look.caption, caption);
        QCOMPARE(look.enabled, enabled);
    }

    void captionLosesTextFromEquals()
    {
        // The cut is made at the first equals sign: "Ant=North=1" becomes "Ant", not "Ant=North".
        // A caption without one stays as it is.
        QCOMPARE(captionAfterStateChange(QStringLiteral("Ant=North=1")), QStringLiteral("Ant"));
        QCOMPARE(captionAfterStateChange(QStringLiteral("SP4T : 2")), QStringLiteral("SP4T : 2"));
    }
};

QTEST_MAIN(TestSwitchPanelRules)
#include "tst_switchpanelrules.moc"
