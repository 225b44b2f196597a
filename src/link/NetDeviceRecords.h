#pragma once

#include "link/ConnectionState.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The chassis found in collected discovery replies (or a typed-address record):
// each record is six CR LF lines ("Model Name: ", "Serial Number: ", the address
// line, "Subnet Mask= ", "Network Gateway= ", "Mac Address= ") and the blank line
// the receiver appends.
struct NetDeviceScan {
    // Chassis the text claims: the index of its last CR-separated line over 6,
    // rounded half to even. 0 means the text holds nothing to parse.
    int expectedCount = 0;
    // expectedCount + 1 rows (more if needed); rows 0 .. found-1 hold the parsed chassis.
    QVector<NetDeviceRecord> table;
    int found = 0;
    // Why records that start with "Model Name:" but could not be read were skipped.
    QStringList skipped;
};

NetDeviceScan scanNetDeviceRecords(const QString& text);

// The device-list text of a network chassis: serial, three spaces, model, "    - IP".
QString networkEntryText(const NetDeviceRecord& record);
