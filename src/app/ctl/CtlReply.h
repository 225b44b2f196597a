#pragma once

#include <QString>

class AppCore;

// Whether RunCommand's reply reports a failure: "" and "Failed", and "-1" from an Ethernet
// chassis that did not answer.
bool replyFailed(const AppCore& core, const QString& reply);

// Why a reply that `replyFailed` reports is no answer, for standard error. `recorded` is the last
// history line the exchange wrote (empty when it wrote none): a refused command writes its own.
QString replyFailureReason(const AppCore& core, const QString& reply, const QString& recorded);

// `text` on one output line: each line break (CR LF, CR or LF) and each tab becomes one blank,
// so that a reply can stand in a tab-separated line.
QString onOneLine(QString text);
