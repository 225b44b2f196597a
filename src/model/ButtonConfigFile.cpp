#include "model/ButtonConfigFile.h"

#include "base/AtomicFile.h"
#include "base/SettingsFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString TabsHeader = QStringLiteral("@Tabs Names");
const QString ButtonsHeader = QStringLiteral("@[Button name]");
const char* const ButtonsHeaderLine = "@[Button name][Command string]";

}

bool ScanButtonLines(const QStringList& lines, CustomButtonSet& set)
{
    const qsizetype n = lines.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (lines.at(i).contains(TabsHeader)) {
            int tab = 0;
            // i is shared with the outer loop: when this loop breaks it stands on the buttons
            // header, which the next test then picks up.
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
            // If the lines run out before the 48th slot, the remaining slots keep what they held.
            for (int slot = 0; slot < CustomButtonSet::SlotCount && i + 1 < n; ++slot) {
                const QString& line = lines.at(++i);
                classButtons& button = set.CustomButtons[static_cast<size_t>(slot)];
                // An empty line clears its slot; the "," that ButtonsConfigText writes for an
                // empty button does the same through two empty fields.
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

namespace {

// Lines ended by CR LF, as the format writes them, or by LF alone, as files edited on this
// system often are; a CR elsewhere in a line stays part of it.
QStringList splitLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].endsWith(QLatin1Char('\r')))
            lines[i].chop(1);
    }
    return lines;
}

}

ButtonFileReading ReadButtonFileText(const QString& text, const QString& templateVersion, CustomButtonSet& set)
{
    QStringList lines = splitLines(text);
    if (!text.contains(QString::fromLatin1(ButtonFileTemplateVersionTag) + templateVersion) || lines.size() < 2)
        return ButtonFileReading::Refused;
    // Every line ends with a line end; what follows the last one is not a line and reaches no slot.
    if (lines.last().isEmpty())
        lines.removeLast();
    return ScanButtonLines(lines, set) ? ButtonFileReading::Complete : ButtonFileReading::Stopped;
}

bool CopyButtonTemplate(const QString& templatePath, const QString& target)
{
    QFile source(templatePath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = source.readAll();
    // readAll gives back what it got even when reading failed, so without this test a shortened
    // template could be written.
    if (source.error() != QFileDevice::NoError)
        return false;
    return WriteFileAtomically(target, content);
}

QString DecodePathText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode returns a lazy result; storing it as a QString runs the conversion, which has to
    // happen before hasError is asked. A lone byte 0xE9 is an error in UTF-8, so it is read as
    // Latin-1 instead.
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

namespace {

bool storableText(const QString& text)
{
    // A line break inside a text would split its line and shift the slots after it; toLatin1
    // cannot keep a character above 0xFF.
    for (const QChar c : text) {
        if (c.unicode() > 0xFF || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return false;
    }
    return true;
}

}

QByteArray ButtonsConfigText(const std::array<QString, CustomButtonSet::TabCount>& tabNames,
                             const std::array<classButtons, CustomButtonSet::SlotCount>& buttons)
{
    QStringList lines;
    lines << QStringLiteral("@Template Version: 1.0.0") << QStringLiteral("@Tabs Names") << tabNames[0] << tabNames[1]
          << QString::fromLatin1(ButtonsHeaderLine);
    // Empty slots get a line too, because ScanButtonLines finds a slot by its position.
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
        // The message names the button by its caption, also when the command holds the character.
        if (!storableText(button.Name) || !storableText(button.Command))
            return fail(
                QStringLiteral("The button \"%1\" holds a character a button file cannot store").arg(button.Name));
    }

    return WriteFileAtomically(path, ButtonsConfigText(tabNames, buttons), error);
}
