#include "engine/CommandGate.h"

#include "base/CodePage.h"
#include "base/NumericText.h"
#include "model/ChassisModel.h"
#include "model/DisplayState.h"
#include "model/SwitchTypes.h"
#include "users/LogInState.h"

#include <algorithm>

namespace {

const QLatin1String SequenceCommandPrefix("SEQ:COMMAND:");
const QLatin1String ClearAll("CLEARALL");
constexpr int TwoGroupFirstGroupSize = 7;

bool isTypeName(const QString& word)
{
    return std::any_of(SwitchTypeTable.begin(), SwitchTypeTable.end(), [&](const SwitchType& type) {
        return word.compare(QLatin1String(type.name.data(), static_cast<qsizetype>(type.name.size())),
                            Qt::CaseInsensitive)
            == 0;
    });
}

// A slot number has at most four digits.
std::optional<int> slotDigits(const QString& text)
{
    return NumericText::plainDigits(text, 4);
}

std::optional<int> slotOfAddress(const QString& address, const QString& modelName)
{
    const QString id = address.trimmed().toUpper();
    if (modelName == QLatin1String(TwoGroupModel)
        && (id.startsWith(QLatin1Char('A')) || id.startsWith(QLatin1Char('B')))) {
        const std::optional<int> n = slotDigits(id.mid(1));
        if (!n || *n < 1)
            return std::nullopt;
        if (id.startsWith(QLatin1Char('A')))
            return *n <= TwoGroupFirstGroupSize ? n : std::nullopt;
        return *n + TwoGroupFirstGroupSize;
    }
    return slotDigits(id);
}

QString withoutLeadingColon(QString text)
{
    text = text.trimmed();
    if (text.startsWith(QLatin1Char(':')))
        text.remove(0, 1);
    return text.trimmed();
}

}

CommandGate::CommandGate(const ChassisModel& chassis, const DisplayState& display, const LogInState& login)
    : chassis_(chassis), display_(display), login_(login)
{
}

namespace {
QString lineBreaksShown(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1String("<CR>"));
    text.replace(QLatin1Char('\n'), QLatin1String("<LF>"));
    return text;
}
}

QString CommandGate::shownOnOneLine(const QString& command)
{
    QString shown;
    const QList<uint> codes = lineBreaksShown(command).toUcs4();
    for (const uint code : codes) {
        if (code <= 0xFF)
            shown += QChar(static_cast<char16_t>(code));
        else
            shown += QStringLiteral("<U+%1>").arg(code, 4, 16, QLatin1Char('0')).toUpper();
    }
    return shown;
}

QString CommandGate::textRefusal(const QString& command)
{
    const QString quoted = QLatin1Char('"') + lineBreaksShown(command) + QLatin1Char('"');
    if (command.contains(QLatin1Char('\r')) || command.contains(QLatin1Char('\n')))
        return QStringLiteral("The command %1 holds a line break (CR or LF) and was not sent: one command is one line.")
            .arg(quoted);
    return CodePage::refusal(QStringLiteral("The command ") + quoted, command);
}

QList<int> CommandGate::slotsChanged(const QString& command, const QString& modelName, int switchCount)
{
    QList<int> changed;
    for (const QString& piece : command.split(QLatin1Char(';'))) {
        QString part = withoutLeadingColon(piece);
        if (part.startsWith(SequenceCommandPrefix, Qt::CaseInsensitive))
            part = withoutLeadingColon(part.mid(SequenceCommandPrefix.size()));
        if (part.endsWith(QLatin1Char('?')))
            continue;
        if (part.contains(ClearAll, Qt::CaseInsensitive)) {
            for (int slot = 1; slot <= std::min(switchCount, ChassisModel::MaxSlot); ++slot)
                changed.append(slot);
            continue;
        }
        const QStringList fields = part.split(QLatin1Char(':'));
        if (fields.size() < 2 || !isTypeName(fields.at(0).trimmed()))
            continue;
        const std::optional<int> slot = slotOfAddress(fields.at(1), modelName);
        if (slot && *slot >= 1 && *slot <= ChassisModel::MaxSlot)
            changed.append(*slot);
    }
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    return changed;
}

QString CommandGate::switchRefusal(const QString& command) const
{
    // Without profile control every switch may be operated.
    if (login_.PermissionFilePath.isEmpty())
        return {};
    const QString& model = display_.modelName();
    const bool clearAll = command.contains(ClearAll, Qt::CaseInsensitive);
    for (const int slot : slotsChanged(command, model, chassis_.SwitchCount)) {
        // A clear-all command moves the switches the chassis holds; an empty slot has none.
        if (clearAll && chassis_.typeOf(slot).isEmpty())
            continue;
        if (chassis_.switchActive(slot))
            continue;
        return QStringLiteral("switch %1 (%2) is not active for this profile")
            .arg(QString::number(slot), chassis_.SwitchDisplayLabel(slot, model));
    }
    return {};
}

std::optional<CommandGate::Refusal> CommandGate::refusal(const QString& command) const
{
    if (const QString why = textRefusal(command); !why.isEmpty())
        return Refusal{why,
                       command.contains(QLatin1Char('\r')) || command.contains(QLatin1Char('\n'))
                           ? QStringLiteral("a command holding a line break is not sent")
                           : QStringLiteral("a character outside Latin-1 is not sent")};
    if (const QString why = switchRefusal(command); !why.isEmpty())
        return Refusal{{}, why};
    return std::nullopt;
}
