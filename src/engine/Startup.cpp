/*
 * Brings the session to its starting state: paths first, then the log's path, so that errors
 * reported further down have a file to go to, then filters, selection and caption. The log folder
 * and the old log come last, and a failure there is logged without stopping the program.
 */
#include "engine/Startup.h"

#include "engine/AppCore.h"
#include "engine/ButtonFileLoading.h"
#include "model/ButtonConfigFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void initialize(AppCore& core, const QString& executableBaseName, LogStart logStart)
{
    // The next assignment replaces the whole path set, so a key folder set by the caller is saved
    // here and put back if not empty.
    const QString keyFolder = core.paths.KeyFolder;
    core.paths = AppPaths::beneath(core.paths.AppFolder, executableBaseName);
    if (!keyFolder.isEmpty())
        core.paths.KeyFolder = keyFolder;
    core.log.setPath(core.paths.LogFilePath);

    core.TemplateVersion = QStringLiteral("1.0.0");
    core.conn.ModelFilter = QStringLiteral("KV");
    core.conn.FamilyFilter = QStringLiteral("KV-X");

    core.conn.DiscoveryText.clear();
    core.conn.SelectedListIndex = QStringLiteral("-1");
    core.conn.LastGoodListIndex = QStringLiteral("-1");
    core.chassis.SwitchCount = 0;
    core.FirmwareUpdating = False;
    core.ConfigFilePath.clear();

    ChooseConfigFilePath(core);

    core.display.setCaption(QString::fromLatin1(MainCaption));

    const QString logFolder = core.paths.AppFolder + QStringLiteral("/log");
    // mkpath also creates missing parent folders; if it fails, the old log is neither rotated nor
    // removed.
    if (!QFileInfo(logFolder).isDir() && !QDir().mkpath(logFolder)) {
        core.log.writeError(QStringLiteral("initialize"), QStringLiteral("Path not found: ") + logFolder);
        return;
    }
    if (logStart == LogStart::Kept) {
        LogFile::rotate(core.paths.LogFilePath, RotateAtBytes, OldLogsKept);
        return;
    }
    // A first run has no log to remove, which is no error.
    if (QFileInfo::exists(core.paths.LogFilePath) && !QFile::remove(core.paths.LogFilePath))
        core.log.writeError(QStringLiteral("initialize"),
                            QStringLiteral("Permission denied: ") + core.paths.LogFilePath);
}
