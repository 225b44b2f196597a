#pragma once

#include <QString>

// Where the application keeps its files: every path beneath the application folder.
struct AppPaths {
    QString AppFolder;
    QString LogFilePath;
    QString ConfigFolder;
    QString DefaultButtonFile;   // NewConfig.txt
    QString FallbackButtonFile;  // (Empty).txt
    QString TemplateFile;        // settings/template/VavevIdaButtonsTemplate.txt
    QString AppSettingsFolder;
    QString TemplateFolder;
    QString AdditionalCommandsFile;
    QString LedNamesFile;
    QString LastConfigFile;
    QString SwitchTypesFile;
    QString ImagesFolder;
    QString ReadMeFile;
    QString ManualFile;
    QString KeyFolder;

    // Composes every path beneath `appFolder`; `KeyFolder` is set by chooseKeyFolder().
    static AppPaths beneath(const QString& appFolder, const QString& executableBaseName = QStringLiteral("kvx2"));

    // The block diagram documents of a model, ".pdf" first.
    QString blockDiagramFile(const QString& modelName, const QString& extension) const;

    // KeyFolder: the public folder when it exists, else "Config" beneath the application folder.
    void chooseKeyFolder(const QString& publicFolder);
};

// The application folder: KVX2_APP_DIR; else the executable's folder when it
// holds settings/; else a per-user data folder brought up to the installed data
// (InstalledDataSeed).
QString resolveAppFolder();

// The folder every operator of this machine shares: KVX2_PUBLIC_DIR; else the
// machine-wide folder when it exists and is writable; else the per-user data folder.
QString resolvePublicFolder();
