// The switch-type table's lookups and its state labels where no configuration test reaches.
#include "model/SwitchTypes.h"

#include <QSet>
#include <QtTest>

// Covers both ways into the table, by code text and by type name, and the rule that turns a switch
// state into a port and a label. The lookups return a pointer into SwitchTypeTable, or null when
// nothing matches.
class SwitchTypesTest : public QObject {
    Q_OBJECT
private slots:
    void typeOfCode_data();
    void typeOfCode();
    void typeByName_data();
    void typeByName();
    void everyCodeNamesOneType();
    void stateLabels_data();
    void stateLabels();
};

void SwitchTypesTest::typeOfCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("type");
    QTest::newRow("1") << "1" << "SPDT";
    QTest::newRow("4") << "4" << "SP4T";
    // Several codes may lead to one type: 4 and 44 are both SP4T, 11 and 13 both SP6T.
    QTest::newRow("44") << "44" << "SP4T";
    QTest::newRow("5") << "5" << "MTS";
    QTest::newRow("55") << "55" << "MTS";
    QTest::newRow("8") << "8" << "PELLAN";
    QTest::newRow("11") << "11" << "SP6T";
    QTest::newRow("13") << "13" << "SP6T";
    QTest::newRow("12") << "12" << "SP8T";
    QTest::newRow("20") << "20" << "AMP";
    // Codes are compared as text: what reads as a known number is still no code.
    QTest::newRow("empty field") << "" << "";
    QTest::newRow("leading zero") << "04" << "";
    QTest::newRow("trailing space") << "4 " << "";
    QTest::newRow("plus sign") << "+4" << "";
    QTest::newRow("decimal") << "4.0" << "";
    QTest::newRow("unknown 2") << "2" << "";
    // A code has to match as a whole: "444" begins with both 4 and 44 and still names no type.
    QTest::newRow("one digit too many") << "444" << "";
    // Codes and names are separate keys; a name that byName() knows means nothing as a code.
    QTest::newRow("a type name") << "SP4T" << "";
}

// Asks both lookups about the same code, so the name and the pointer cannot disagree: an empty
// name goes with null, any other name with an entry.
void SwitchTypesTest::typeOfCode()
{
    QFETCH(QString, code);
    QFETCH(QString, type);
    QCOMPARE(TypeNameOfCode(code), type);
    const SwitchType* found = SwitchTypes::byCode(code);
    QCOMPARE(found != nullptr, !type.isEmpty());
}

void SwitchTypesTest::typeByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("known");
    // A type added to the table should be listed here too, because this test does not walk the
    // table itself.
    for (const char* name : {"SPDT", "SP4T", "SP6T", "SP8T", "MTS", "AMP", "PELLAN"})
        QTest::newRow(name) << name << true;
    QTest::newRow("lower case") << "sp4t" << false;
    QTest::newRow("trailing space") << "AMP " << false;
    QTest::newRow("part of a name") << "SP" << false;
    QTest::newRow("empty") << "" << false;
}

void SwitchTypesTest::typeByName()
{
    QFETCH(QString, name);
    QFETCH(bool, known);
    const SwitchType* type = SwitchTypes::byName(name);
    QCOMPARE(type != nullptr, known);
    if (type)
        QCOMPARE(tableText(type->name), name);
}

// Walks the whole table, so new entries are covered without new rows. A code listed twice would
// make byCode() depend on the order of the entries.
void SwitchTypesTest::everyCodeNamesOneType()
{
    QSet<QString> seen;
    for (const SwitchType& type : SwitchTypeTable) {
        for (const SwitchTypeCode& code : type.codes) {
            // Unused code slots hold empty text. They must be skipped, or the second one would be
            // reported as a duplicate.
            if (code.text.empty())
                continue;
            const QString text = tableText(code.text);
            QVERIFY2(!seen.contains(text), qPrintable(text + QStringLiteral(" is listed twice")));
            seen.insert(text);
            // Compares addresses: the lookup must return this very table entry, not a copy or
            // another one with the same name.
            QCOMPARE(SwitchTypes::byCode(text), &type);
        }
    }
}

void SwitchTypesTest::stateLabels_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("state");
    // Counted from 0, with -1 for no port. The "Port n" labels count from 1, so port 5 goes with
    // "Port 6".
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("fallback");
    // An amplifier's states start at 0, so state 0 is port 0 and state 1 is port 1. The other
    // types here start at 1: state 1 is port 0.
    QTest::newRow("amp off is port 1") << "AMP" << 20 << 0 << 0 << "OFF";
    QTest::newRow("amp on is port 2") << "AMP" << 20 << 1 << 1 << "ON";
    // Past ON the amplifier falls back to the general rule, state - 1. State 2 therefore lands on
    // port 1, as ON does, but is labelled "Port 2".
    QTest::newRow("amp beyond its states") << "AMP" << 20 << 2 << 1 << "Port 2";
    QTest::newRow("spdt 0 is below its states") << "SPDT" << 1 << 0 << -1 << "Disconnected";
    QTest::newRow("sp8t 0") << "SP8T" << 12 << 0 << -1 << "Disconnected";
    QTest::newRow("sp4t beyond its states") << "SP4T" << 4 << 6 << 5 << "Port 6";
    // A name with a code that is not its own gets the plain port label: MTS with 4 in state 2
    // gives port 1 and "Port 2".
    QTest::newRow("mts name kept, unknown code") << "MTS" << 3 << 1 << 0 << "Port 1";
    QTest::newRow("mts code of another type") << "MTS" << 4 << 2 << 1 << "Port 2";
    QTest::newRow("sp4t with an mts code") << "SP4T" << 55 << 1 << 0 << "Port 1";
    QTest::newRow("attenuator") << "PELLAN" << 8 << 1 << 0 << "Port 1";
    QTest::newRow("no type, 0") << "" << 3 << 0 << -1 << "Disconnected";
    QTest::newRow("no type, 8") << "" << 3 << 8 << 7 << "Port 8";
}

void SwitchTypesTest::stateLabels()
{
    QFETCH(QString, type);
    QFETCH(int, code);
    QFETCH(int, state);
    QFETCH(int, port);
    QFETCH(QString, fallback);
    // byName() gives null for the rows without a type, so the rule has to accept null; it then
    // answers by the state alone, 0 as "Disconnected" and 8 as "Port 8".
    const StateLabelRule rule = StateLabelOf(SwitchTypes::byName(type), static_cast<qint16>(code), state);
    QCOMPARE(rule.port, port);
    QCOMPARE(rule.fallback, fallback);
}

QTEST_GUILESS_MAIN(SwitchTypesTest)
#include "tst_switch_types.moc"
