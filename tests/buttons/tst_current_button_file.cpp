/*
 * Lays out a remembered file name and button files on disk, runs initialize and checks which path
 * ends up in ConfigFilePath. With nothing remembered the choice is config/NewConfig.txt, with a
 * remembered file that exists it is that file, and with one that is gone it is config/(Empty).txt.
 * The round trip saves a name through SaveLastConfigFileName and then starts up from it, so
 * writing and reading must agree on the encoding and the line end.
 */
#include "engine/ButtonFileLoading.h"
#include "engine/Startup.h"
#include "fixtures/CoreFixture.h"
#include "model/ButtonConfigFile.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// Which button file is current at start-up, and remembering it for the next start.
class CurrentButtonFileTest : public QObject {
    Q_OBJECT

private:
    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void startupChoice_data()
    {
        QTest::addColumn<bool>("remembered");      // LastConfigLoaded.txt exists
        QTest::addColumn<QByteArray>("content");   // its content; %APP% stands for the application folder
        QTest::addColumn<QString>("existing");     // a button file to create beneath the application folder
        QTest::addColumn<QString>("expected");     // ConfigFilePath beneath the application folder

        QTest::newRow("nothing remembered") << false << QByteArray() << "" << "config/NewConfig.txt";
        // With the line break removed nothing is left, which counts the same as no remembered
        // file.
        QTest::newRow("empty remembered file") << true << QByteArray("\r\n") << "" << "config/NewConfig.txt";
        // A name without a folder is looked up in the config folder, while a full path is used as
        // it stands.
        QTest::newRow("bare name in the config folder") << true << QByteArray("Mine.txt\r\n") << "config/Mine.txt"
                                                        << "config/Mine.txt";
        // No button file is created for this row, so the remembered name leads nowhere and the
        // choice differs from that for nothing remembered.
        QTest::newRow("bare name of a deleted file") << true << QByteArray("Gone.txt\r\n") << "" << "config/(Empty).txt";
        QTest::newRow("full path elsewhere") << true << QByteArray("%APP%/other/Lab.txt\r\n") << "other/Lab.txt" << "other/Lab.txt";
        QTest::newRow("full path of a deleted file") << true << QByteArray("%APP%/other/Lab.txt\r\n") << "" << "config/(Empty).txt";
        QTest::newRow("line breaks anywhere removed") << true << QByteArray("Mi\r\nne.txt\r\n") << "config/Mine.txt"
                                                      << "config/Mine.txt";
        // The byte e9 followed by a dot is not valid UTF-8, so the é appears only if the content
        // is then read as Latin-1.
        QTest::newRow("Latin-1 name from an older tool") << true << QByteArray("Caf\xe9.txt\r\n") << QStringLiteral("config/Café.txt")
                                                         << QStringLiteral("config/Café.txt");
    }
    void startupChoice()
    {
        QFETCH(bool, remembered);
        QFETCH(QByteArray, content);
        QFETCH(QString, existing);
        QFETCH(QString, expected);

        CoreFixture f(false);
        if (remembered)
            f.writeFile(QStringLiteral("settings/LastConfigLoaded.txt"), content.replace("%APP%", f.appFolder().toUtf8()));
        if (!existing.isEmpty()) {
            const QString path = f.appFolder() + QLatin1Char('/') + existing;
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            // The file stays empty, so the expected path depends on its being there and not on
            // what it holds.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Start-up reads the remembered name and looks for the button file, so both must be in
        // place by now.
        initialize(f.core);
        QCOMPARE(f.core.ConfigFilePath, f.appFolder() + QLatin1Char('/') + expected);
        QCOMPARE(QFileInfo(f.core.ConfigFilePath).fileName(), QFileInfo(expected).fileName());
    }

    void rememberedNameRoundTrips_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("ASCII") << QStringLiteral("Lab 3.txt");
        QTest::newRow("non-ASCII") << QStringLiteral("Réglages 按钮 Ω.txt");
    }
    void rememberedNameRoundTrips()
    {
        QFETCH(QString, name);
        CoreFixture f;
        const QString path = f.core.paths.ConfigFolder + QLatin1Char('/') + name;
        // The button file has to exist, or start-up would fall back to config/(Empty).txt.
        f.writeFile(QStringLiteral("config/") + name, QByteArray());
        SaveLastConfigFileName(f.core, path);
        QCOMPARE(readAll(f.core.paths.LastConfigFile), path.toUtf8() + "\r\n");

        SaveLastConfigFileName(f.core, path);  // replaces, never appends
        QCOMPARE(readAll(f.core.paths.LastConfigFile), path.toUtf8() + "\r\n");

        // The non-ASCII row passes only if the saved UTF-8 bytes are decoded back to the same
        // name.
        initialize(f.core);
        QCOMPARE(f.core.ConfigFilePath, path);
        QCOMPARE(QFileInfo(f.core.ConfigFilePath).fileName(), name);
    }

    void failedRememberIsLogged()
    {
        CoreFixture f;
        // Makes the save fail, since a folder cannot be opened for writing as a file. The failure
        // has to reach the log, and the folder must survive it.
        QVERIFY(QDir().mkpath(f.core.paths.LastConfigFile));  // a folder where the file belongs
        SaveLastConfigFileName(f.core, QStringLiteral("Mine.txt"));
        QVERIFY(f.logText().contains(QStringLiteral("] Error: (SaveLastConfigFileName )")));
        QVERIFY(QFileInfo(f.core.paths.LastConfigFile).isDir());
    }
};

QTEST_GUILESS_MAIN(CurrentButtonFileTest)
#include "tst_current_button_file.moc"
