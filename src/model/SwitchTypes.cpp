/*
 * Looks up slot module types in SwitchTypeTable and builds the command and label texts that depend
 * on them. Both lookups scan the table in order, compare exact text and return a pointer into the
 * constant table, which stays valid for the whole run.
 */
#include "model/SwitchTypes.h"

namespace {

bool sameText(const QString& text, std::string_view field)
{
    return text == QLatin1String(field.data(), static_cast<qsizetype>(field.size()));
}

const SwitchTypeCode* codeOf(const SwitchType& type, qint16 code)
{
    const QString text = QString::number(code);
    for (const SwitchTypeCode& entry : type.codes)
        if (!entry.text.empty() && sameText(text, entry.text))
            return &entry;
    return nullptr;
}

}

namespace SwitchTypes {

const SwitchType* byName(const QString& name)
{
    for (const SwitchType& type : SwitchTypeTable)
        if (sameText(name, type.name))
            return &type;
    return nullptr;
}

const SwitchType* byCode(const QString& codeText)
{
    // Types with one code leave their second entry empty; skipping it keeps an empty codeText from
    // matching SPDT.
    for (const SwitchType& type : SwitchTypeTable)
        for (const SwitchTypeCode& code : type.codes)
            if (!code.text.empty() && sameText(codeText, code.text))
                return &type;
    return nullptr;
}

}

QString TypeNameOfCode(const QString& codeText)
{
    const SwitchType* type = SwitchTypes::byCode(codeText);
    return type ? tableText(type->name) : QString();
}

QString CommandPrefix(const QString& typeName, const QString& address)
{
    return QLatin1Char(':') + typeName + QLatin1Char(':') + address;
}

QString TypeLabel(const SwitchType& type, int slot)
{
    return tableText(type.name) + tableText(type.labelSeparator) + QString::number(slot);
}

StateLabelRule StateLabelOf(const SwitchType* type, qint16 code, int state)
{
    const bool inRange = type && type->hasStates && state >= type->lowestState && state <= type->highestState;
    // An AMP in state 0 gives port 0, while an SP4T in state 0 gives -1 and reads "Disconnected".
    // An AMP in state 3 is out of range and becomes port 2, "Port 3".
    const int port = inRange && type->stateZeroIsPort ? state : state - 1;
    if (port < 0)
        return {-1, QString::fromLatin1(DisconnectedText)};
    // The name arrays hold two ports only, and inRange implies a type. The code's own name goes
    // first: an MTS with code 55 in state 1 reads "1<>2 / 3<>4".
    if (inRange && port < 2) {
        const SwitchTypeCode* entry = codeOf(*type, code);
        if (entry && !entry->portNames[static_cast<size_t>(port)].empty())
            return {port, tableText(entry->portNames[static_cast<size_t>(port)])};
        if (!type->portNames[static_cast<size_t>(port)].empty())
            return {port, tableText(type->portNames[static_cast<size_t>(port)])};
    }
    return {port, QStringLiteral("Port ") + QString::number(port + 1)};
}
