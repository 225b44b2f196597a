#pragma once

#include <QString>

// `text` on one output line: each line break (CR LF, CR or LF) and each tab becomes one blank,
// so that a reply can stand in a tab-separated line.
QString onOneLine(QString text);
