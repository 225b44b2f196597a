/*
 * Gathers the ready-made commands from the slot table and two settings files, and edits the text
 * of the command box. CommandLists keeps the lists and emits a signal after a change. The Update
 * functions collect everything in local lists first and hand it over in one call, so listeners do
 * not see a half-built list. The functions for the command box hold no state and work only on the
 * texts passed in.
 */
#include "engine/CommandLists.h"

#include "base/SettingsFiles.h"
#include "engine/AppCore.h"
#include "model/SwitchTypes.h"

#include <exception>
#include <optional>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// The commands one slot contributes to the three switch lists.
struct SlotCommands {
    QString stateQuery;
    QString counterQuery;
    QStringList setState;
};

// Both ends are included: prefix "P" with states 1 to 2 gives "P:STATE:1" and "P:STATE:2". The
// list is empty when `last` is below `first`.
QStringList stateCommands(const QString& prefix, int first, int last)
{
    QStringList commands;
    for (int n = first; n <= last; ++n)
        commands.append(prefix + QStringLiteral(":STATE:") + QString::number(n));
    return commands;
}

SlotCommands commandsOfSlot(const QString& typeName, const QString& id)
{
    const SwitchType* type = SwitchTypes::byName(typeName);
    // An unknown type name gives empty commands, which UpdateManualCommands skips, so such a slot
    // adds nothing to the lists.
    if (!type)
        return {};
    const QString prefix = CommandPrefix(typeName, id);
    SlotCommands commands;
    commands.stateQuery = prefix + tableText(type->stateQuery);
    if (type->counter != CounterReply::None)
        commands.counterQuery = prefix + tableText(CounterQuery);
    if (type->hasStates)
        commands.setState = stateCommands(prefix, type->lowestState, type->highestState);
    else  // the attenuator: one sample setting the operator edits
        commands.setState = QStringList{prefix + tableText(AttenuationSetting) + QStringLiteral("20")};
    return commands;
}

// The lines of a settings file; no table at all when the file gave no text.
std::optional<QStringList> settingsLines(AppCore& core, const QString& path)
{
    QString text;
    ReadWholeFile(core.log, path, text);
    if (text.isEmpty())
        return std::nullopt;
    // A text ending in a line break yields an empty last element: "a\r\nb\r\n" becomes "a", "b"
    // and "". Callers have to allow for it.
    return text.split(CrLf);
}

}

void CommandLists::setSwitchLists(const QStringList& commands, const QStringList& states, const QStringList& counters)
{
    switchCommands_ = commands;
    stateQueries_ = states;
    counterQueries_ = counters;
    emit switchListsChanged();
}

void CommandLists::appendSystemQueries(const QStringList& queries)
{
    // Adds without looking for duplicates, so loading the same file twice lists its lines twice.
    systemQueries_ += queries;
    emit systemQueriesChanged();
}

void CommandLists::addRecentLine(const QString& line)
{
    // A line that is already kept stays at its place; it does not move to the top.
    if (line.isEmpty() || recentLines_.contains(line, Qt::CaseInsensitive))
        return;
    recentLines_.prepend(line);
    while (recentLines_.size() > MaxRecentLines)
        recentLines_.removeLast();
    emit recentLinesChanged();
}

void CommandLists::removeRecentLine(const QString& line)
{
    // The comparison here is case-sensitive, unlike the one in addRecentLine, and nothing is
    // signalled when no line matched.
    if (recentLines_.removeOne(line))
        emit recentLinesChanged();
}

void UpdateManualCommands(AppCore& core)
{
    QStringList commands, states, counters;
    try {
        const QString model = core.display.modelName();
        // Slots count from 1 and table rows from 0. The cap keeps a larger reported switch count
        // from reading past the last row.
        const int count = qMin<int>(core.chassis.SwitchCount, ChassisModel::SlotRows);
        for (int slot = 1; slot <= count; ++slot) {
            const QString type = core.chassis.SlotTable.at(static_cast<size_t>(slot - 1)).typeName;
            const SlotCommands slotCommands = commandsOfSlot(type, SlotAddressText(slot, model));
            if (!slotCommands.stateQuery.isEmpty())
                states.append(slotCommands.stateQuery);
            if (!slotCommands.counterQuery.isEmpty())
                counters.append(slotCommands.counterQuery);
            commands += slotCommands.setState;
        }
        commands.append(QStringLiteral(":ClearAll"));

        const std::optional<QStringList> ledNames = settingsLines(core, core.paths.LedNamesFile);
        if (IsArrayLoaded(ledNames)) {
            for (const QString& name : *ledNames) {
                // Blank lines, such as the one behind a final line break, would otherwise become
                // the bare commands "=0" and "=1".
                if (name.isEmpty())
                    continue;
                commands.append(name + QStringLiteral("=0"));
                commands.append(name + QStringLiteral("=1"));
            }
        }
    } catch (const std::exception& error) {
        core.log.WriteLog(QStringLiteral("Error:(UpdateManualCommands )") + QString::fromLocal8Bit(error.what()), true);
    }
    // Stands after the catch, so an error halfway still publishes what was gathered until then, in
    // place of the old lists.
    core.manual.lists.setSwitchLists(commands, states, counters);
}

void UpdateAdditionalCommands(AppCore& core)
{
    try {
        const std::optional<QStringList> lines = settingsLines(core, core.paths.AdditionalCommandsFile);
        if (!IsArrayLoaded(lines))
            return;
        QStringList queries;
        // The text after the last line break is not a finished line and is left out.
        for (qsizetype i = 0; i + 1 < lines->size(); ++i) {
            if (!lines->at(i).isEmpty())
                queries.append(lines->at(i));
        }
        core.manual.lists.appendSystemQueries(queries);
    } catch (const std::exception& error) {
        core.log.writeError(QStringLiteral("UpdateAdditionalCommands"), QString::fromLocal8Bit(error.what()));
    }
}

QString AppendToCommand(const QString& box, const QString& text, bool combine)
{
    QString trimmed = TrimSpaces(text);
    if (combine && !box.isEmpty())
        return box + QLatin1Char(';') + trimmed;
    return trimmed;
}

QString AddToCommand(const QString& box, const PendingChoices& choices)
{
    // The order decides the result. With box "A", switch command "B" and state query "C", the text
    // becomes "A;B" and then just "C". When several queries are pending, the last one handled
    // remains.
    QString result = box;
    if (!choices.switchCommand.isEmpty())
        result = AppendToCommand(result, choices.switchCommand, true);
    if (!choices.stateQuery.isEmpty())
        result = AppendToCommand(result, choices.stateQuery, false);
    if (!choices.counterQuery.isEmpty())
        result = AppendToCommand(result, choices.counterQuery, false);
    if (!choices.systemQuery.isEmpty())
        result = AppendToCommand(result, choices.systemQuery, false);
    return result;
}

QString MergeSeparators(const QString& text)
{
    QString merged = text;
    // One pass only shortens a long run, hence the loop: five separators become three, then two,
    // then one. A single separator at either end of the text stays.
    while (merged.contains(QStringLiteral(";;")))
        merged.replace(QStringLiteral(";;"), QStringLiteral(";"));
    return merged;
}
