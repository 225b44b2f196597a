#pragma once

#include <QString>

// Permission files of the older Access (Jet or ACE) format, which this program does
// not read: recognised by their signature so that they are refused with a clear
// message instead of an engine error, and never opened or changed.
namespace AccessFileProbe {

bool isAccessDatabase(const QString& file);

// What the operator is told about such a file.
QString refusal(const QString& file);

}
