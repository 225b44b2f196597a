#pragma once

#include "link/ConnectionState.h"

#include <QString>
#include <QVector>

// What a front end may know of the chassis at one moment, as a copy: nothing in it writes back.
struct ChassisSnapshot {
    struct Slot {
        int slot = 0;   // 1-based
        QString type;   // "SP4T", ...; empty for a code of no known type
        int state = 0;  // the state last read or set
        QString label;  // as the switch key shows it
    };

    QString model;
    QString serial;
    int slotCount = 0;
    QVector<Slot> slotList;
    LinkKind link = LinkKind::Usb;
    bool connected = false;  // a chassis (or the demo) is there to take commands
};
