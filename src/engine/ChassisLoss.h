#pragma once

#include <QString>

class AppCore;

// What the application does when the chassis in use stops answering: the
// operator finds the loss in the history and the log with its time, and the
// status grids keep their values marked as the last known ones.
namespace ChassisLoss {

// `chassis` names the chassis and its link as the operator chose them, e.g. "11912290001 over HTTP".
void record(AppCore& core, const QString& chassis);

// The history and log line of a loss; `stamp` is the log's time-stamp prefix.
QString historyLine(const QString& stamp, const QString& chassis);

}
