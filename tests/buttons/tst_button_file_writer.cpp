/*
 * Checks the text built by ButtonsConfigText and the files saved by WriteButtonsConfig. The same
 * sample buttons are compared line by line as text, written and loaded again through
 * LoadButtonsConfig, and written under conditions that must fail. After a failure the old file's
 * bytes and the folder listing are checked, so a half-written file or a leftover one would show. A
 * failed write must return false and also fill the error string.
 */
#include "engine/ButtonFileLoading.h"
#include "fixtures/FileSizeLimit.h"
#include "fixtures/CoreFixture.h"
#include "model/ButtonConfigFile.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

// Writing button files: the 53-line format, reading back what was written, and
// failed writes that leave the old file whole.
class ButtonFileWriterTest : public QObject {
    Q_OBJECT

private:
    using Tabs = std::array<QString, CustomButtonSet::TabCount>;
    using Buttons = std::array<classButtons, CustomButtonSet::SlotCount>;

    // Covers the first and last slot, a character beyond ASCII that Latin-1 can hold, and a name
    // without a command. The remaining slots stay empty.
    static Buttons sampleButtons()
    {
        Buttons buttons{};
        buttons[0] = {QStringLiteral("Both"), QStringLiteral(":SP4T:1:STATE:1;:SP4T:2:STATE:2")};
        buttons[5] = {QStringLiteral("Relais µ"), QStringLiteral(":SN?")};
        buttons[23] = {QStringLiteral("Name only"), QString()};
        buttons[47] = {QStringLiteral("Last"), QStringLiteral("HeatAlarm?")};
        return buttons;
    }
    // A file that cannot be opened gives an empty array, which never equals the old content, so a
    // vanished file fails the comparison too.
    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void editorFormat()
    {
        const QByteArray text = ButtonsConfigText({QStringLiteral("Lab A"), QStringLiteral("Lab B")}, sampleButtons());
        QVERIFY(text.endsWith("\r\n"));
        // The final line break is cut off first, or the split would yield a 54th, empty piece. The
        // other lines keep their \r, which is why only the last one is compared without it.
        const QList<QByteArray> lines = text.left(text.size() - 2).split('\n');
        // Version, tabs header, two tab names and buttons header make 5 lines, and the 48 slots
        // make 53. Slot n is thus at index n + 5: slot 23 at 28 and slot 47 at 52.
        QCOMPARE(lines.size(), 53);
        QCOMPARE(lines[0], QByteArray("@Template Version: 1.0.0\r"));
        QCOMPARE(lines[1], QByteArray("@Tabs Names\r"));
        QCOMPARE(lines[2], QByteArray("Lab A\r"));
        QCOMPARE(lines[3], QByteArray("Lab B\r"));
        QCOMPARE(lines[4], QByteArray("@[Button name][Command string]\r"));
        QCOMPARE(lines[5], QByteArray("Both,:SP4T:1:STATE:1;:SP4T:2:STATE:2\r"));
        QCOMPARE(lines[6], QByteArray(",\r"));
        // The µ is the single byte b5 here; UTF-8 would need two.
        QCOMPARE(lines[10], QByteArray("Relais \xb5,:SN?\r"));  // Latin-1
        QCOMPARE(lines[28], QByteArray("Name only,\r"));
        QCOMPARE(lines[52], QByteArray("Last,HeatAlarm?"));
    }

    void writtenFileReadsBack()
    {
        CoreFixture f;
        QVERIFY(QDir().mkpath(f.core.paths.ConfigFolder));
        const QString path = f.core.paths.ConfigFolder + QStringLiteral("/Saved.txt");
        // The empty second name has to come back as empty and not be skipped, which would shift
        // the lines after it.
        const Tabs tabs{QStringLiteral("Lab A"), QString()};
        QString error;
        QVERIFY2(WriteButtonsConfig(path, tabs, sampleButtons(), &error), qPrintable(error));

        CustomButtonSet& set = f.core.manual.buttons;
        set.CustomTabNames = {QStringLiteral("x"), QStringLiteral("y")};
        // With stale text in all slots, the empty ones match only if the file really holds a line
        // for each of them.
        for (classButtons& b : set.CustomButtons)
            b = {QStringLiteral("stale"), QStringLiteral("stale")};
        f.core.ConfigFilePath = path;
        QVERIFY(LoadButtonsConfig(f.core));
        QCOMPARE(set.CustomTabNames, tabs);
        const Buttons expected = sampleButtons();
        for (int i = 0; i < CustomButtonSet::SlotCount; ++i) {
            QCOMPARE(set.CustomButtons[static_cast<size_t>(i)].Name, expected[static_cast<size_t>(i)].Name);
            QCOMPARE(set.CustomButtons[static_cast<size_t>(i)].Command, expected[static_cast<size_t>(i)].Command);
        }
    }

    void failedWriteLeavesOldFileWhole_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("disk full while writing") << "size limit";
        QTest::newRow("folder not writable") << "read-only folder";
        QTest::newRow("character outside Latin-1") << "unstorable";
        QTest::newRow("line break in a name") << "line break";
    }
    void failedWriteLeavesOldFileWhole()
    {
        QFETCH(QString, failure);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/Lab.txt");
        const QByteArray old("@Template Version: 1.0.0\r\nold\r\n");
        {
            // The inner block closes the file, so the old bytes are on disk before the write under
            // test begins.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
        }
        Tabs tabs{QStringLiteral("A"), QStringLiteral("B")};
        Buttons buttons = sampleButtons();
        QString error;
        bool written = false;
        if (failure == QLatin1String("size limit")) {
            // The limit is the old file's own 31 bytes, which 53 lines cannot fit, so the write
            // fails for want of room.
            FileSizeLimit limit(static_cast<rlim_t>(old.size()));
            written = WriteButtonsConfig(path, tabs, buttons, &error);
        } else if (failure == QLatin1String("read-only folder")) {
            // Root may write to the folder whatever its mode, so the write would succeed and the
            // test would fail wrongly.
            if (geteuid() == 0)
                QSKIP("permissions do not bind the superuser");
            // Only the folder is locked. The old file itself stays writable, so a write straight
            // into it would succeed and fail this test.
            QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            written = WriteButtonsConfig(path, tabs, buttons, &error);
            // Restored before the checks, since a failed check leaves the function at once and
            // QTemporaryDir could not then empty the folder.
            QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        } else {
            // The Chinese name has no Latin-1 form. The other name would spread one button over
            // two lines, and the first of them, "two", has no comma and would stop a later load.
            buttons[3] = {failure == QLatin1String("unstorable") ? QStringLiteral("按钮") : QStringLiteral("two\r\nlines"),
                          QStringLiteral(":SN?")};
            written = WriteButtonsConfig(path, tabs, buttons, &error);
        }
        QVERIFY(!written);
        QVERIFY(!error.isEmpty());
        QCOMPARE(readAll(path), old);
        // Hidden files are listed as well, so a leftover whose name starts with a dot is also
        // noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Lab.txt"});  // no temporary file left
    }

    void directoryInTheFilesPlaceIsNotReplaced()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/Lab.txt");
        // The subfolder shows afterwards that the directory was neither replaced nor emptied.
        QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
        QString error;
        QVERIFY(!WriteButtonsConfig(path, {}, sampleButtons(), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QFileInfo(path + QStringLiteral("/inside")).isDir());
    }
};

QTEST_GUILESS_MAIN(ButtonFileWriterTest)
#include "tst_button_file_writer.moc"
