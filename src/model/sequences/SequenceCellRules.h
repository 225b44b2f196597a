#pragma once

#include "model/sequences/SequenceOptions.h"
#include "model/sequences/SequenceTable.h"

#include <QString>
#include <QStringList>

// What a cell of the step table holds for what the operator typed into its editor: every
// edit is normalised as it is typed, so the table only ever holds a whole-number dwell in the
// mode's range and a unit the mode accepts. An empty editor always stores an empty cell.
namespace SequenceCellRules {

// The largest dwell the editor lets through: 65535, and 32767 while the PC times the steps.
qint64 maxDwell(ControlMode mode);

// "Dwell Time": the typed number (a comma counts as the decimal point) rounded to a whole
// number, halves away from zero, kept within the mode's range.
QString storedDwell(const QString& typed, ControlMode mode);

// The unit list's own text after the operator changed it: the first letter lowered, and a
// text starting with u, m or s replaced by "µs", "ms" or "s".
QString unitListText(const QString& typed);

// "Time Units": always "µs" in High Speed mode; in PC Control "s" for a text starting with a
// lower-case s and "ms" for anything else.
QString storedUnit(const QString& typed, ControlMode mode);

// The stored text for `column` ("SCPI Command" keeps the text as typed).
QString storedText(SequenceTable::Column column, const QString& typed, ControlMode mode);

// The choices of the unit list: "ms", "s" in PC Control mode, none in High Speed mode.
QStringList unitChoices(ControlMode mode);

}
