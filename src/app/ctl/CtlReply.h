#pragma once

#include <QString>

class AppCore;

// Whether RunCommand's reply reports a failure: "" and "Failed", and "-1" from an Ethernet
// chassis that did not answer.
bool replyFailed(const AppCore& core, const QString& reply);

// `text` on one output line: each line break (CR LF, CR or LF) and each tab becomes one blank,
// so that a reply can stand in a tab-separated line.
QString onOneLine(QString text);
