/*
 * Picks the button file at start, loads it into the custom buttons and remembers a name for the
 * next start. ChooseConfigFilePath must run before LoadButtonsConfig, which reads the path it
 * stores in the core. SaveLastConfigFileName writes the file that ChooseConfigFilePath later
 * reads.
 */
#include "engine/ButtonFileLoading.h"

#include "base/AtomicFile.h"
#include "base/SettingsFiles.h"
#include "engine/AppCore.h"
#include "model/ButtonConfigFile.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString CrLf = QStringLiteral("\r\n");
}

bool LoadButtonsConfig(AppCore& core)
{
    QString text;
    const QString& path = core.ConfigFilePath;
    if (!QFileInfo(core.paths.ConfigFolder).isDir())
        QDir().mkpath(core.paths.ConfigFolder);

    // After a successful copy the new file is read below like any other, so both cases share one
    // path.
    if (!QFileInfo::exists(path)) {
        if (!CopyButtonTemplate(core.paths.TemplateFile, path)) {
            core.log.WriteLog(QString::fromLatin1(ButtonFileLoadError), true);
            return false;
        }
        core.log.WriteLog(QStringLiteral("Configuration file is not found") + CrLf
                              + QStringLiteral("Loaded empty configuration file"),
                          false);
    }

    ReadWholeFile(core.log, path, text);
    CustomButtonSet& set = core.manual.buttons;
    const ButtonFileReading reading = ReadButtonFileText(text, core.TemplateVersion, set);
    if (reading == ButtonFileReading::Refused) {
        core.prompt.ask(QString::fromLatin1(IncorrectButtonFileMessage), PromptIcon::None, PromptButtons::Ok);
        return false;
    }
    // A stopped load also gets here, so the caption is set and listeners are notified even though
    // the function then returns false.
    core.display.setCaption(QString::fromLatin1(ButtonFileCaption));
    set.notifyChanged();
    if (reading == ButtonFileReading::Stopped) {
        core.log.WriteLog(QString::fromLatin1(ButtonFileLoadError), true);
        return false;
    }
    return true;
}

void ChooseConfigFilePath(AppCore& core)
{
    const AppPaths& paths = core.paths;
    QString chosen;
    if (QFileInfo::exists(paths.LastConfigFile)) {
        QString text;
        ReadWholeFile(core.log, paths.LastConfigFile, text);
        // ReadWholeFile decoded the bytes as Latin-1; toLatin1 restores them exactly, which
        // matters because the path was saved as UTF-8.
        chosen = DecodePathText(text.toLatin1()).remove(CrLf);
        if (!chosen.isEmpty()) {
            // A bare name such as "Lab.txt" is looked for in the configuration folder.
            if (!chosen.contains(QLatin1Char('/')))
                chosen = paths.ConfigFolder + QLatin1Char('/') + chosen;
            if (!QFileInfo::exists(chosen))
                chosen = paths.FallbackButtonFile;
        }
    }
    // Covers a missing, unreadable or empty memory file alike.
    if (chosen.isEmpty())
        chosen = paths.DefaultButtonFile;
    core.ConfigFilePath = chosen;
}

void SaveLastConfigFileName(AppCore& core, const QString& path)
{
    QString error;
    if (!WriteFileAtomically(core.paths.LastConfigFile, path.toUtf8() + "\r\n", &error))
        core.log.writeError(QStringLiteral("SaveLastConfigFileName"), error);
}
