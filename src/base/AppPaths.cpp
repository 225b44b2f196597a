/*
 * Works out where the program's files live. The two resolve functions pick the base folders, each
 * trying an environment variable first and ending at the per-user data folder. AppPaths::beneath()
 * then derives the fixed layout from the application folder by joining text, without touching the
 * disk. chooseKeyFolder() sets the key folder separately, because it depends on whether the public
 * folder exists.
 */
#include "base/AppPaths.h"

#include "base/InstalledDataSeed.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const char* const MachineWidePublicFolder = "/var/lib/kvx2";

QString perUserDataFolder()
{
    // With the usual setting this gives ~/.local/share/kvx2; the fallback builds the same path
    // from the home folder.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.local/share");
    return folder + QStringLiteral("/kvx2");
}

QString installedDataFolder()
{
    // Relative to the executable, so the installation can sit under any prefix: /usr/bin leads to
    // /usr/bin/../share/kvx2.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../share/kvx2");
}

}

AppPaths AppPaths::beneath(const QString& appFolder, const QString& executableBaseName)
{
    AppPaths p;
    p.AppFolder = appFolder;
    // The log is named after the executable, so two programs sharing the folder write separate
    // logs: "kvx2ctl" gives log/kvx2ctl.log.
    p.LogFilePath = appFolder + QStringLiteral("/log/") + executableBaseName + QStringLiteral(".log");
    p.ConfigFolder = appFolder + QStringLiteral("/config");
    // The lines below build on ConfigFolder, AppSettingsFolder and TemplateFolder, so each of
    // these must be assigned before its first use.
    p.DefaultButtonFile = p.ConfigFolder + QStringLiteral("/NewConfig.txt");
    p.FallbackButtonFile = p.ConfigFolder + QStringLiteral("/(Empty).txt");
    p.AppSettingsFolder = appFolder + QStringLiteral("/settings");
    p.TemplateFolder = p.AppSettingsFolder + QStringLiteral("/template");
    p.TemplateFile = p.TemplateFolder + QStringLiteral("/VavevIdaButtonsTemplate.txt");
    p.AdditionalCommandsFile = p.AppSettingsFolder + QStringLiteral("/AdditionalCommands.txt");
    p.LedNamesFile = p.AppSettingsFolder + QStringLiteral("/LedNames.txt");
    p.LastConfigFile = p.AppSettingsFolder + QStringLiteral("/LastConfigLoaded.txt");
    p.SwitchTypesFile = p.AppSettingsFolder + QStringLiteral("/SwitchTypes.txt");
    p.ImagesFolder = appFolder + QStringLiteral("/images");
    p.ReadMeFile = p.AppSettingsFolder + QStringLiteral("/ReadMe.txt");
    p.ManualFile = p.AppSettingsFolder + QStringLiteral("/KVX2 Manual.pdf");
    p.KeyFolder = appFolder + QStringLiteral("/Config");
    return p;
}

QString AppPaths::blockDiagramFile(const QString& modelName, const QString& extension) const
{
    // The extension brings its own dot: ".pdf" gives NAME_Block_Diagram.pdf.
    return ImagesFolder + QLatin1Char('/') + modelName + QStringLiteral("_Block_Diagram") + extension;
}

void AppPaths::chooseKeyFolder(const QString& publicFolder)
{
    // Needs AppFolder to be set already. The folder is tested once, at this call, and is not
    // created here.
    KeyFolder = (!publicFolder.isEmpty() && QFileInfo(publicFolder).isDir())
        ? publicFolder
        : AppFolder + QStringLiteral("/Config");
}

QString resolveAppFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("KVX2_APP_DIR");
    // A relative path is resolved against the current directory. The folder is taken as given,
    // without a check that it exists.
    if (!fromEnvironment.isEmpty())
        return QDir(fromEnvironment).absolutePath();

    QString executableFolder = QCoreApplication::applicationDirPath();
    if (QFileInfo(executableFolder + QStringLiteral("/settings")).isDir())
        return executableFolder;

    QString userFolder = perUserDataFolder();
    const QString installed = installedDataFolder();
    // Seeding happens only when installed settings are found; otherwise the per-user path is
    // returned as it is, and it may not exist yet.
    if (QFileInfo(installed + QStringLiteral("/settings")).isDir())
        InstalledDataSeed::bringUpToDate(installed, userFolder);
    return userFolder;
}

QString resolvePublicFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("KVX2_PUBLIC_DIR");
    if (!fromEnvironment.isEmpty())
        return QDir(fromEnvironment).absolutePath();
    const QFileInfo machineWide(QString::fromLatin1(MachineWidePublicFolder));
    // Existence alone is not enough: an operator without write permission gets the per-user folder
    // instead.
    if (machineWide.isDir() && machineWide.isWritable())
        return machineWide.absoluteFilePath();
    return perUserDataFolder();
}
