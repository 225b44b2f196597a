#pragma once

#include <QList>
#include <QString>

class ChassisService;
struct CtlOptions;

// A connected chassis that a watch reads; `name` is empty for the one chassis of a run that
// names none (its lines and objects then carry no name).
struct WatchedChassis {
    QString name;
    ChassisService* service = nullptr;
};

// kvx2ctl watch: on each poll of the chassis (every options.everySeconds, else at the poll's own
// interval) prints the status table with the temperatures, fans and heat alarm just read, one
// time-stamped block (TSV) or one JSON object a line, for each chassis in turn. Ends with 0 on
// SIGINT or SIGTERM or after options.count readings, with CtlExit::ChassisUnreachable when a chassis
// is lost.
int watchChassis(const QList<WatchedChassis>& chassis, const CtlOptions& options);
