#include "model/ButtonConfigFile.h"

#include "engine/AppCore.h"
#include "model/AtomicFile.h"
#include "model/SettingsFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString TabsHeader = QStringLiteral("@Tabs Names");
const QString ButtonsHeader = QStringLiteral("@[Button name]");
const char* const ButtonsHeaderLine = "@[Button name][Command string]";

// Fills tab names and slots from the lines of a button file as they are met.
// False on a line the format cannot take; what was assigned before it stays.
bool scanButtonLines(const QStringList& lines, CustomButtonSet& set)
{
    const qsizetype n = lines.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (lines.at(i).contains(TabsHeader)) {
            int tab = 0;
            for (++i;; ++i) {
                if (i >= n)
                    return false;  // the tab names run to the end: no buttons header
                if (lines.at(i).contains(ButtonsHeader))
                    break;
                if (tab >= CustomButtonSet::TabCount)
                    return false;  // a third tab name
                set.CustomTabNames[static_cast<size_t>(tab++)] = lines.at(i);
            }
        }
        if (lines.at(i).contains(ButtonsHeader)) {
            for (int slot = 0; slot < CustomButtonSet::SlotCount && i + 1 < n; ++slot) {
                const QString& line = lines.at(++i);
                classButtons& button = set.CustomButtons[static_cast<size_t>(slot)];
                if (line.isEmpty()) {
                    button = {};
                    continue;
                }
                const QStringList fields = line.split(QLatin1Char(','));
                if (fields.size() < 2)
                    return false;  // a button line needs a name and a command
                button.Name = fields.at(0);
                button.Command = fields.at(1);  // a third field and beyond are dropped
            }
        }
    }
    return true;
}

// Copies the template through a temporary file, so that a half-copied file never appears.
bool copyTemplate(const QString& templatePath, const QString& target)
{
    QFile source(templatePath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return false;
    return WriteFileAtomically(target, content);
}

// Path names are stored as UTF-8 (how the file system spells them); a file
// written by an older tool in Latin-1 still reads back.
QString decodePathText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

bool storableText(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0xFF || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return false;
    }
    return true;
}

}

bool LoadButtonsConfig(AppCore& core)
{
    QString text;
    const QString& path = core.ConfigFilePath;
    if (!QFileInfo(core.paths.ConfigFolder).isDir())
        QDir().mkpath(core.paths.ConfigFolder);

    if (!QFileInfo::exists(path)) {
        if (!copyTemplate(core.paths.TemplateFile, path)) {
            core.log.WriteLog(QString::fromLatin1(ButtonFileLoadError), true);
            return false;
        }
        core.log.WriteLog(QStringLiteral("Configuration file is not found") + CrLf + QStringLiteral("Loaded empty configuration file"),
                          false);
    }

    ReadWholeFile(core.log, path, text);
    QStringList lines = text.split(CrLf);
    if (!text.contains(QString::fromLatin1(ButtonFileTemplateVersionTag) + core.TemplateVersion) || lines.size() < 2) {
        core.prompt.ask(QString::fromLatin1(IncorrectButtonFileMessage), PromptIcon::None, PromptButtons::Ok);
        return false;
    }
    core.display.setCaption(QString::fromLatin1(ButtonFileCaption));

    // Every line ends with CR LF; what follows the last one is not a line and reaches no slot.
    if (lines.last().isEmpty())
        lines.removeLast();
    CustomButtonSet& set = core.manual.buttons;
    const bool complete = scanButtonLines(lines, set);
    set.notifyChanged();
    if (!complete) {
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
        chosen = decodePathText(text.toLatin1()).remove(CrLf);
        if (!chosen.isEmpty()) {
            if (!chosen.contains(QLatin1Char('/')))
                chosen = paths.ConfigFolder + QLatin1Char('/') + chosen;
            if (!QFileInfo::exists(chosen))
                chosen = paths.FallbackButtonFile;
        }
    }
    if (chosen.isEmpty())
        chosen = paths.DefaultButtonFile;
    core.ConfigFilePath = chosen;
    core.ConfigFileName = QFileInfo(chosen).fileName();
}

void SaveLastConfigFileName(AppCore& core, const QString& path)
{
    QString error;
    if (!WriteFileAtomically(core.paths.LastConfigFile, path.toUtf8() + "\r\n", &error))
        core.log.writeError(QStringLiteral("SaveLastConfigFileName"), error);
}

QByteArray ButtonsConfigText(const std::array<QString, CustomButtonSet::TabCount>& tabNames,
                             const std::array<classButtons, CustomButtonSet::SlotCount>& buttons)
{
    QStringList lines;
    lines << QStringLiteral("@Template Version: 1.0.0") << QStringLiteral("@Tabs Names") << tabNames[0] << tabNames[1]
          << QString::fromLatin1(ButtonsHeaderLine);
    for (const classButtons& button : buttons)
        lines << button.Name + QLatin1Char(',') + button.Command;
    return (lines.join(CrLf) + CrLf).toLatin1();
}

bool WriteButtonsConfig(const QString& path, const std::array<QString, CustomButtonSet::TabCount>& tabNames,
                        const std::array<classButtons, CustomButtonSet::SlotCount>& buttons, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    for (const QString& name : tabNames) {
        if (!storableText(name))
            return fail(QStringLiteral("The tab name \"%1\" holds a character a button file cannot store").arg(name));
    }
    for (const classButtons& button : buttons) {
        if (!storableText(button.Name) || !storableText(button.Command))
            return fail(QStringLiteral("The button \"%1\" holds a character a button file cannot store").arg(button.Name));
    }

    return WriteFileAtomically(path, ButtonsConfigText(tabNames, buttons), error);
}
