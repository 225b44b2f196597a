#pragma once

#include <QList>
#include <QString>

// What a chassis' block diagram shows: its switches, by group, each with the address
// that commands use for it.
struct DiagramSwitch {
    int slot = 0;
    QString address;
};

struct DiagramGroup {
    QString name;  // "Group A"
    QList<DiagramSwitch> switches;
};

struct ChassisDiagram {
    QString model;
    QString switchType;     // "SP6T"
    int switchedPorts = 0;  // ports 1..switchedPorts beside the common port "C"
    QList<DiagramGroup> groups;
};

// KV-22SP6T-90: 22 SP6T switches, slots 1..7 addressed A1..A7 and slots 8..22 B1..B15.
ChassisDiagram twoGroupSp6tChassis();
