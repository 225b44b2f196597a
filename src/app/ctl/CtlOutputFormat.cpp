/*
 * Reads the value of --format and builds what the actions print: rows of cells for TSV, objects
 * for JSON. Both forms of a status row draw on the same refreshed cells, in the order of the Cell
 * enumeration. The builders print nothing; withChassis can add a chassis name to their result, and
 * printJson writes a finished document as one line.
 */
#include "CtlOutputFormat.h"

#include "ConsoleOutput.h"
#include "engine/StatusRefresh.h"
#include "engine/sequences/PcSequenceRun.h"
#include "engine/service/CommandResult.h"

#include <QJsonDocument>

// The comparison is case-sensitive, so "JSON" is refused. On false, `format` keeps its former
// value.
bool parseOutputFormat(const QString& text, OutputFormat& format)
{
    if (text == QLatin1String("tsv"))
        format = OutputFormat::Tsv;
    else if (text == QLatin1String("json"))
        format = OutputFormat::Json;
    else
        return false;
    return true;
}

namespace CtlOutput {

namespace {

// The cells of a refreshed row, as the status grid's columns hold them.
enum Cell { SlotCell, LabelCell, TypeCell, StateCell, PortCell, CountCell, CellCount };

// A row shorter than the grid, even an empty one, yields empty text for the cells it lacks, so
// callers need not check its length.
QString cell(const SlotRefresh& slot, Cell which)
{
    return which < slot.row.size() ? slot.row.at(which) : QString();
}

// A cell holding a number as a JSON number; null when the row shows none (empty, or the
// demo's "-").
QJsonValue numberOrNull(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("-"))
        return QJsonValue(QJsonValue::Null);
    bool ok = false;
    // Whole numbers are tried first because a double holds them exactly only up to 2^53. " 12 "
    // gives 12, "1.5" fails here and gives 1.5 below, and "1/2" fails both and stays text.
    const qlonglong whole = trimmed.toLongLong(&ok);
    if (ok)
        return QJsonValue(whole);
    const double value = trimmed.toDouble(&ok);
    if (ok)
        return QJsonValue(value);
    // Not a number, and still what the table shows: kept as text rather than lost.
    return QJsonValue(trimmed);
}

QJsonValue textOrNull(const QString& text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

}

// The names must stay in the order in which statusCells lists its cells, or the header line would
// label the wrong columns.
const QStringList& statusColumns()
{
    static const QStringList columns{QStringLiteral("slot"),  QStringLiteral("label"), QStringLiteral("type"),
                                     QStringLiteral("state"), QStringLiteral("port"),  QStringLiteral("count")};
    return columns;
}

QStringList statusCells(const SlotRefresh& slot)
{
    QStringList cells;
    // The grid pads the slot number on a link and not in demo, as its windows show it; a script
    // reads one form, the slot's number.
    cells << QString::number(slot.slot);
    // Starts after SlotCell, whose number is already in place. CellCount is the end mark, so the
    // result has six cells even for a short row.
    for (int c = LabelCell; c < CellCount; ++c)
        cells << cell(slot, static_cast<Cell>(c));
    return cells;
}

QJsonObject statusObject(const SlotRefresh& slot)
{
    // Qt keeps an object's keys sorted, so the order written here is not the order printed. State
    // and count become numbers or null; label, type and port stay strings, "" when the row has
    // none.
    return {
        {QStringLiteral("slot"), slot.slot},
        {QStringLiteral("label"), cell(slot, LabelCell)},
        {QStringLiteral("type"), cell(slot, TypeCell)},
        {QStringLiteral("state"), numberOrNull(cell(slot, StateCell))},
        {QStringLiteral("port"), cell(slot, PortCell)},
        {QStringLiteral("count"), numberOrNull(cell(slot, CountCell))},
    };
}

QJsonObject replyObject(const CommandResult& result)
{
    return {
        {QStringLiteral("command"), result.command},
        {QStringLiteral("reply"), result.reply},
        {QStringLiteral("ok"), result.succeeded()},
    };
}

QJsonObject stepObject(const SentSequenceStep& step)
{
    return {
        {QStringLiteral("cycle"), step.cycle},  {QStringLiteral("step"), step.stepRow},
        {QStringLiteral("ms"), step.elapsedMs}, {QStringLiteral("command"), step.command},
        {QStringLiteral("reply"), step.reply},
    };
}

QJsonObject discoveredObject(const QString& entry, const QString& serial, const QString& model)
{
    // A serial number or model that is not known arrives as empty text and is written as null.
    return {
        {QStringLiteral("entry"), entry},
        {QStringLiteral("serial"), textOrNull(serial)},
        {QStringLiteral("model"), textOrNull(model)},
    };
}

QJsonObject usbObject(const QString& serial)
{
    return {{QStringLiteral("serial"), serial}};
}

// With an empty name the line comes back unchanged, without a leading tab that would shift its
// columns.
QString withChassis(const QString& chassis, const QString& line)
{
    return chassis.isEmpty() ? line : chassis + QLatin1Char('\t') + line;
}

// Takes the object by value, so the caller's own stays as it was. With an empty name no "chassis"
// key is added.
QJsonObject withChassis(const QString& chassis, QJsonObject object)
{
    if (!chassis.isEmpty())
        object.insert(QStringLiteral("chassis"), chassis);
    return object;
}

void printJson(const QJsonArray& document)
{
    // The compact form has no line breaks of its own and JSON escapes those inside strings, so a
    // document fills exactly one line.
    ConsoleOutput::line(QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Compact)));
}

void printJson(const QJsonObject& document)
{
    ConsoleOutput::line(QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Compact)));
}

}
