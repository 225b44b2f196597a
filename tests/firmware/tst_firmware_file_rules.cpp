/*
 * Checks the text rules that decide which updater handles a chassis and which firmware files it
 * accepts. The firmware text picks between the external updater and the in-application update, and
 * each of the two has its own file name rule. Both rules look at the path alone and return a
 * refusal text, where an empty string means accepted. The data functions feed rows to the test of
 * the same name, so a new rule or edge case is mostly a new row.
 */
#include "engine/firmware/FirmwareFileRules.h"

#include <QtTest>

class TestFirmwareFileRules : public QObject {
    Q_OBJECT
private slots:
    void externalUpdaterChosenByFirmwareText_data();
    void externalUpdaterChosenByFirmwareText();
    void noChoice_data();
    void noChoice();
    void externalFileName_data();
    void externalFileName();
    void inApplicationFileName_data();
    void inApplicationFileName();
};

void TestFirmwareFileRules::externalUpdaterChosenByFirmwareText_data()
{
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<bool>("external");
    QTest::newRow("ID101") << "A7-ID101" << true;
    // The rule looks for ID101 anywhere in the text, so a longer number that begins with it
    // matches too.
    QTest::newRow("ID1010 still holds it") << "A7-ID1010" << true;
    QTest::newRow("other model") << "A7-ID64" << false;
    // The search is case-sensitive, unlike the check of the file extension further down.
    QTest::newRow("lower case") << "a7-id101" << false;
    QTest::newRow("empty") << "" << false;
}

void TestFirmwareFileRules::externalUpdaterChosenByFirmwareText()
{
    QFETCH(QString, firmware);
    QFETCH(bool, external);
    QCOMPARE(FirmwareFileRules::usesExternalUpdater(firmware), external);
}

void TestFirmwareFileRules::noChoice_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("noChoice");
    QTest::newRow("empty") << "" << true;
    // A file dialog's untouched pattern counts as no choice, just as an empty path does.
    QTest::newRow("the pattern") << "*.hex" << true;
    QTest::newRow("a file") << "/tmp/a.hex" << false;
    // The whole path must equal the pattern; one that merely ends in it is passed on as a choice.
    QTest::newRow("pattern in a folder") << "/tmp/*.hex" << false;
}

void TestFirmwareFileRules::noChoice()
{
    QFETCH(QString, path);
    QFETCH(bool, noChoice);
    QCOMPARE(FirmwareFileRules::isNoChoice(path), noChoice);
}

void TestFirmwareFileRules::externalFileName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("prefix, version, .hex") << "/fw/VU-Vaviver_12_Uzuri_Zerovava_A8.hex" << true;
    QTest::newRow("upper-case HEX") << "/fw/VU-Vaviver_12_Uzuri_Zerovava_A8.HEX" << true;
    // The prefix is searched in the full path, so a folder name can supply it even when the file
    // itself is called fw.Hex.
    QTest::newRow("prefix in the folder") << "/VU-Vaviver_12_Uzuri_Zerovava_/fw.Hex" << true;
    // Here just the last three letters are compared, in any case. The in-application rule below is
    // stricter and wants the dot as well.
    QTest::newRow("no dot before HEX") << "/fw/VU-Vaviver_12_Uzuri_Zerovava_A8hex" << true;
    QTest::newRow("without the prefix") << "/fw/KV-X2-24_A8.hex" << false;
    QTest::newRow("prefix in another case") << "/fw/vu-vaviver_12_uzuri_zerovava_A8.hex" << false;
    QTest::newRow("other extension") << "/fw/VU-Vaviver_12_Uzuri_Zerovava_A8.bin" << false;
    // The ending counts, not an occurrence of .hex somewhere in the name.
    QTest::newRow("hex not at the end") << "/fw/VU-Vaviver_12_Uzuri_Zerovava_A8.hex.bak" << false;
}

void TestFirmwareFileRules::externalFileName()
{
    QFETCH(QString, path);
    QFETCH(bool, accepted);
    // The test compares the complete text, so any change to the wording shown to the user has to
    // be made here too.
    QCOMPARE(FirmwareFileRules::refusalForExternalUpdater(path),
             accepted ? QString() : QStringLiteral("Illegal Firmware file"));
}

void TestFirmwareFileRules::inApplicationFileName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("accepted");
    QTest::newRow(".hex") << "/fw/KV-X2-24_B2.hex"
                          << "KV-X2-24" << true;
    QTest::newRow(".HEX") << "/fw/KV-X2-24_B2.HEX"
                          << "KV-X2-24" << true;
    // As with the external prefix, the model name may stand in a folder name.
    QTest::newRow("model in the folder") << "/KV-X2-24/b2.Hex"
                                         << "KV-X2-24" << true;
    // The model must match in case, though the extension need not.
    QTest::newRow("model in another case") << "/fw/kv-x2-24_B2.hex"
                                           << "KV-X2-24" << false;
    QTest::newRow("other model") << "/fw/KV-X2-12_B2.hex"
                                 << "KV-X2-24" << false;
    // The name ends in the letters hex but has no dot before them, which this rule refuses.
    QTest::newRow("hex without a dot") << "/fw/KV-X2-24_B2hex"
                                       << "KV-X2-24" << false;
    QTest::newRow("other extension") << "/fw/KV-X2-24_B2.bin"
                                     << "KV-X2-24" << false;
    QTest::newRow("blank path") << "   "
                                << "" << false;
    // Every string contains the empty string, so a plain search for the model would accept this
    // path. An unread model name must lead to refusal instead.
    QTest::newRow("no model name read") << "/fw/KV-X2-24_B2.hex"
                                        << "" << false;
}

void TestFirmwareFileRules::inApplicationFileName()
{
    QFETCH(QString, path);
    QFETCH(QString, model);
    QFETCH(bool, accepted);
    QCOMPARE(FirmwareFileRules::refusalForInApplicationUpdate(path, model),
             accepted ? QString() : QStringLiteral("Ilegal Firmware file"));
}

QTEST_GUILESS_MAIN(TestFirmwareFileRules)
#include "tst_firmware_file_rules.moc"
