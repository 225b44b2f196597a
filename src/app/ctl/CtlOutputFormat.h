#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVector>

struct CommandResult;
struct SentSequenceStep;
struct SlotRefresh;

// How kvx2ctl writes its results: tab-separated lines (as the tool always has), or JSON for
// scripts that parse them.
enum class OutputFormat { Tsv, Json };

// Reads the value of --format; false for anything but "tsv" and "json".
bool parseOutputFormat(const QString& text, OutputFormat& format);

namespace CtlOutput {

// The status table's field names, also the --header line's columns.
const QStringList& statusColumns();

// One slot's row as the status table prints it. The slot number is written one way
// whatever the link; state and count are null where the row has none.
QStringList statusCells(const SlotRefresh& slot);
QJsonObject statusObject(const SlotRefresh& slot);

// A command and what came of it: its reply as printed in TSV and whether it succeeded.
QJsonObject replyObject(const CommandResult& result);

// One sent step of a sequence run.
QJsonObject stepObject(const SentSequenceStep& step);

// One search-list entry that discovery found, with the chassis that sent it where known.
QJsonObject discoveredObject(const QString& entry, const QString& serial, const QString& model);

// One attached USB chassis.
QJsonObject usbObject(const QString& serial);

// What a run over several chassis writes: each line begins with the chassis' name, each object
// holds it as "chassis". Without a name, the line or object is as a run over one chassis writes it.
QString withChassis(const QString& chassis, const QString& line);
QJsonObject withChassis(const QString& chassis, QJsonObject object);

// Writes `document` compact on one line of standard output: a whole JSON array, or one
// NDJSON record.
void printJson(const QJsonArray& document);
void printJson(const QJsonObject& document);

}
