/*
 * Feeds button files to LoadButtonsConfig and compares what the core holds, shows and logs
 * afterwards. One table of cases supplies raw file bytes to a shared test body, which first fills
 * the button set with old values so that slots the load left alone can be told from slots it
 * wrote. The other tests set up the disk itself: no file yet, no template, a folder at the path, a
 * name outside ASCII. The loader gets nothing but the core, so ConfigFilePath has to be set before
 * each load.
 */
#include "ButtonFileText.h"
#include "engine/ButtonFileLoading.h"
#include "fixtures/CoreFixture.h"
#include "model/ButtonConfigFile.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

// Reading button files: the lenient reading rules, refused files, load errors,
// and the copy from the template when the current file is missing.
class ButtonFileReaderTest : public QObject {
    Q_OBJECT

private:
    // Gives both tabs and every slot a value that no case file contains, slot 7 becoming old7 with
    // cmd7. After a load, a slot still showing them was not written, while a blank slot was
    // written as blank.
    static void fillWithOldValues(CustomButtonSet& set)
    {
        set.CustomTabNames = {QStringLiteral("oldTab1"), QStringLiteral("oldTab2")};
        for (int i = 0; i < CustomButtonSet::SlotCount; ++i)
            set.CustomButtons[static_cast<size_t>(i)] = {QStringLiteral("old%1").arg(i), QStringLiteral("cmd%1").arg(i)};
    }
    // Leads to the same place as writeFile with "config/" before the name, so a test can write a
    // file one way and load it the other.
    static QString fileIn(const CoreFixture& f, const QString& name) { return f.core.paths.ConfigFolder + QLatin1Char('/') + name; }
    static QString loadErrorLine() { return QString::fromLatin1(ButtonFileLoadError); }

private slots:
    // A load that fails midway is not rolled back: rows expecting false may still expect new tab
    // names and slots, taken from the lines read before the failure.
    void readingRules_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("tabs");
        // Only the listed slots are compared, so a row has to name the ones that prove its rule,
        // among them a neighbour that must keep its old value.
        QTest::addColumn<QStringList>("expectedSlots");  // "slot|Name|Command" after the load
        QTest::addColumn<QString>("shown");      // message box text, empty for none
        QTest::addColumn<bool>("loadError");     // "Error occured while loading ..." logged

        const QString incorrect = QString::fromLatin1(IncorrectButtonFileMessage);
        // The first and the last slot stand for the whole set in rows where no button may change.
        const QStringList untouched{"0|old0|cmd0", "47|old47|cmd47"};
        const QStringList oldTabs{"oldTab1", "oldTab2"};
        const QStringList header = buttonFileHeader("Lab A", "Lab B");

        // Only the comma divides a button line, so the semicolon stays inside the command. The
        // lone comma blanks slot 1, and slot 2, which has no line, keeps its old values.
        QTest::newRow("name and two-command string")
            << buttonFile(header + QStringList{"Both,:SP4T:1:STATE:1;:SP4T:2:STATE:2", ","}) << true
            << QStringList{"Lab A", "Lab B"} << QStringList{"0|Both|:SP4T:1:STATE:1;:SP4T:2:STATE:2", "1||", "2|old2|cmd2"} << ""
            << false;
        QTest::newRow("more than two commas: the rest is dropped")
            << buttonFile(header + QStringList{"A,:SN?,third,fourth"}) << true << QStringList{"Lab A", "Lab B"}
            << QStringList{"0|A|:SN?"} << "" << false;
        // An empty line is accepted although it has no comma, and it still uses up a slot: slot 0
        // is blanked and B lands in slot 1.
        QTest::newRow("empty line empties the slot")
            << buttonFile(header + QStringList{"", "B,c"}) << true << QStringList{"Lab A", "Lab B"} << QStringList{"0||", "1|B|c"}
            << "" << false;
        QTest::newRow("fewer button lines change only the slots reached")
            << buttonFile(header + QStringList{"A,a", "B,b"}) << true << QStringList{"Lab A", "Lab B"}
            << QStringList{"0|A|a", "1|B|b", "2|old2|cmd2", "47|old47|cmd47"} << "" << false;
        // The file has no tab names header either; the load still succeeds and both old tab names
        // stay.
        QTest::newRow("version line without @") << buttonFile({"Template Version: 1.0.0", "@[Button name]", "A,a"}) << true
                                              << oldTabs << QStringList{"0|A|a"} << "" << false;
        QTest::newRow("headers found anywhere in a line")
            << buttonFile({"; Template Version: 1.0.0 here", "comment line", "xx@Tabs Namesxx", "T1", "T2", "  @[Button name] ...", "A,a"})
            << true << QStringList{"T1", "T2"} << QStringList{"0|A|a"} << "" << false;
        // The empty line is the first tab's name, not a line to skip. The buttons header then ends
        // the names early, so the second tab is not touched.
        QTest::newRow("empty tab name, second tab kept")
            << buttonFile({"@Template Version: 1.0.0", "@Tabs Names", "", "@[Button name]"}) << true << QStringList{"", "oldTab2"}
            << untouched << "" << false;
        QStringList full = header;
        for (int i = 0; i < 48; ++i)
            full << QStringLiteral("N%1,C%1").arg(i);
        // Once the block is full the reader looks for headers again, so the line without a comma
        // is passed over instead of stopping the load. The second header starts again at slot 0: Z
        // replaces N0, while N1 and N47 stay.
        QTest::newRow("after 48 buttons lines are ignored, a later header honoured")
            << buttonFile(full + QStringList{"extra without comma", "@[Button name]", "Z,z"}) << true << QStringList{"Lab A", "Lab B"}
            << QStringList{"0|Z|z", "1|N1|C1", "47|N47|C47"} << "" << false;
        // Inside the block the header text is judged as a button line, and having no comma it
        // stops the load. Slot 0 has changed by then, and B is never read.
        QTest::newRow("a header within the 48 lines is a button line")
            << buttonFile({"@Template Version: 1.0.0", "@[Button name]", "A,a", "@[Button name]", "B,b"}) << false << oldTabs
            << QStringList{"0|A|a", "1|old1|cmd1"} << "" << true;

        // Files edited on this system often end their lines with LF alone; they read the same.
        const auto lfOnly = [](QByteArray bytes) { return bytes.replace("\r\n", "\n"); };
        QTest::newRow("LF line ends: name and two-command string")
            << lfOnly(buttonFile(header + QStringList{"Both,:SP4T:1:STATE:1;:SP4T:2:STATE:2", ","})) << true
            << QStringList{"Lab A", "Lab B"}
            << QStringList{"0|Both|:SP4T:1:STATE:1;:SP4T:2:STATE:2", "1||", "2|old2|cmd2"} << "" << false;
        // Here an empty line serves once as a tab name and once as a button, so both must still be
        // counted when just LF separates the lines.
        QTest::newRow("LF line ends: empty line and empty tab name")
            << lfOnly(buttonFile({"@Template Version: 1.0.0", "@Tabs Names", "", "T2", "@[Button name]", "", "B,b"}))
            << true << QStringList{"", "T2"} << QStringList{"0||", "1|B|b", "2|old2|cmd2"} << "" << false;
        // The comparison is exact, so a CR left at the end of a name or command would fail this
        // row.
        QTest::newRow("CR LF and LF mixed")
            << QByteArray("@Template Version: 1.0.0\n@Tabs Names\r\nT1\nT2\r\n@[Button name]\nA,a\r\nB,b\n") << true
            << QStringList{"T1", "T2"} << QStringList{"0|A|a", "1|B|b", "2|old2|cmd2"} << "" << false;
        QTest::newRow("LF line ends: a button line without comma still stops the load")
            << lfOnly(buttonFile(header + QStringList{"A,a", "NoComma", "C,c"})) << false
            << QStringList{"Lab A", "Lab B"} << QStringList{"0|A|a", "1|old1|cmd1", "2|old2|cmd2"} << "" << true;
        QTest::newRow("LF line ends: other version refused")
            << lfOnly(buttonFile({"@Template Version: 1.0.1", "@[Button name]", "A,a"})) << false << oldTabs
            << untouched << incorrect << false;

        // A refused file differs from a load error: it shows a message box, does not log the load
        // error and leaves the old tabs and buttons untouched.
        QTest::newRow("other version refused") << buttonFile({"@Template Version: 1.0.1", "@[Button name]", "A,a"}) << false
                                               << oldTabs << untouched << incorrect << false;
        QTest::newRow("single line refused") << QByteArray("@Template Version: 1.0.0") << false << oldTabs << untouched
                                             << incorrect << false;
        QTest::newRow("empty file refused") << QByteArray() << false << oldTabs << untouched << incorrect << false;

        QTest::newRow("button line without comma stops the load")
            << buttonFile(header + QStringList{"A,a", "NoComma", "C,c"}) << false << QStringList{"Lab A", "Lab B"}
            << QStringList{"0|A|a", "1|old1|cmd1", "2|old2|cmd2"} << "" << true;
        // T1 and T2 are already stored when T3 turns up where the buttons header has to stand.
        QTest::newRow("third tab name stops the load")
            << buttonFile({"@Template Version: 1.0.0", "@Tabs Names", "T1", "T2", "T3", "@[Button name]", "A,a"}) << false
            << QStringList{"T1", "T2"} << untouched << "" << true;
        // The file ends while names are still being read; T1 has replaced the first tab's name,
        // the second is untouched.
        QTest::newRow("tab names without a buttons header stop the load")
            << buttonFile({"@Template Version: 1.0.0", "@Tabs Names", "T1"}) << false << QStringList{"T1", "oldTab2"} << untouched
            << "" << true;
    }
    void readingRules()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, ok);
        QFETCH(QStringList, tabs);
        QFETCH(QStringList, expectedSlots);
        QFETCH(QString, shown);
        QFETCH(bool, loadError);

        CoreFixture f;
        fillWithOldValues(f.core.manual.buttons);
        f.writeFile(QStringLiteral("config/Case.txt"), file);
        f.core.ConfigFilePath = fileIn(f, QStringLiteral("Case.txt"));

        QCOMPARE(LoadButtonsConfig(f.core), ok);
        const CustomButtonSet& set = f.core.manual.buttons;
        QCOMPARE(QStringList({set.CustomTabNames[0], set.CustomTabNames[1]}), tabs);
        for (const QString& expected : expectedSlots) {
            // Each entry needs both bars: "1||" splits into "1" and two empty parts, so parts[2]
            // exists even for a blank command. A bar within a name or command would shift the
            // parts.
            const QStringList parts = expected.split(QLatin1Char('|'));
            const classButtons& b = set.CustomButtons[static_cast<size_t>(parts[0].toInt())];
            QCOMPARE(b.Name + QLatin1Char('|') + b.Command, parts[1] + QLatin1Char('|') + parts[2]);
        }
        // Without any box the joined text is empty, which matches the empty column; an unexpected
        // second box would also fail here.
        QCOMPARE(f.prompt.texts().join(QLatin1Char('\n')), shown);
        QCOMPARE(f.logText().contains(QStringLiteral("] ") + loadErrorLine()), loadError);
        // The title names the product once a file was accepted.
        QCOMPARE(f.core.display.caption() == QLatin1String(ButtonFileCaption), shown.isEmpty());
    }

    // Starts without even the config folder, so the load has to make the folder, copy the template
    // byte for byte and then read the copy.
    void missingFileIsCreatedFromTheTemplate()
    {
        CoreFixture f;
        QVERIFY(!QFileInfo::exists(f.core.paths.ConfigFolder));
        f.core.ConfigFilePath = f.core.paths.DefaultButtonFile;
        // Has to be attached before the load. The count of 1 at the end means the whole load is
        // announced once, not slot by slot.
        QSignalSpy changed(&f.core.manual.buttons, &CustomButtonSet::changed);

        QVERIFY(LoadButtonsConfig(f.core));
        QFile created(f.core.paths.DefaultButtonFile);
        QFile source(f.core.paths.TemplateFile);
        QVERIFY(created.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly));
        QCOMPARE(created.readAll(), source.readAll());
        QVERIFY(f.logText().contains(QStringLiteral("Configuration file is not found\r\nLoaded empty configuration file\r\n")));
        QCOMPARE(f.core.manual.buttons.CustomTabNames[1], QStringLiteral("Custom Buttons 2"));
        QCOMPARE(changed.count(), 1);
    }

    // A missing template counts as a load error, not as a refused file: it is logged without a
    // message box, and no empty file may be left at the path.
    void missingTemplateStopsTheLoad()
    {
        CoreFixture f;
        QVERIFY(QFile::remove(f.core.paths.TemplateFile));
        f.core.ConfigFilePath = f.core.paths.FallbackButtonFile;
        QVERIFY(!LoadButtonsConfig(f.core));
        QVERIFY(f.logText().contains(loadErrorLine()));
        QVERIFY(!QFileInfo::exists(f.core.paths.FallbackButtonFile));
        QVERIFY(f.prompt.shown.isEmpty());
    }

    // Something exists at the path, so the template is not copied. The folder is refused like a
    // file of another version and must still be there afterwards.
    void folderInTheFilesPlaceIsRefusedNotReplaced()
    {
        CoreFixture f;
        f.core.ConfigFilePath = fileIn(f, QStringLiteral("Folder.txt"));
        QVERIFY(QDir().mkpath(f.core.ConfigFilePath));
        QVERIFY(!LoadButtonsConfig(f.core));
        QCOMPARE(f.prompt.texts(), QStringList{QString::fromLatin1(IncorrectButtonFileMessage)});
        QVERIFY(QFileInfo(f.core.ConfigFilePath).isDir());
    }

    // The file's name goes beyond Latin-1, while the names inside it use only Latin-1 letters such
    // as ü and µ, which have to come back unchanged.
    void fileWithNonAsciiName()
    {
        CoreFixture f;
        const QString name = QStringLiteral("Réglages 按钮 Ω.txt");
        f.core.ConfigFilePath = fileIn(f, name);
        QVERIFY(LoadButtonsConfig(f.core));  // created from the template under that name
        QVERIFY(QFileInfo::exists(fileIn(f, name)));

        f.writeFile(QStringLiteral("config/") + name, buttonFile(buttonFileHeader("Süd", "Nord") + QStringList{"Relais µ,:SN?"}));
        QVERIFY(LoadButtonsConfig(f.core));
        QCOMPARE(f.core.manual.buttons.CustomTabNames[0], QStringLiteral("Süd"));
        QCOMPARE(f.core.manual.buttons.CustomButtons[0].Name, QStringLiteral("Relais µ"));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed and no widget may be created
// here. The moc include below is required because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(ButtonFileReaderTest)
#include "tst_button_file_reader.moc"
