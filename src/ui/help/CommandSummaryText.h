#pragma once

#include <QString>

// The fixed text of the command summary window: the set, query and shortcut commands of each
// switch type, with examples.
QString commandSummaryText();
