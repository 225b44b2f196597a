#pragma once

#include <QString>
#include <array>
#include <optional>

// A column value as the database holds it: std::nullopt when the row holds none
// (another tool may leave values out); readers skip such values.
using StoredText = std::optional<QString>;

// A row of table Users.
struct UserRow {
    QString Name;
    StoredText PWD;
    StoredText Permissions;
    StoredText ConnectAdditionalBox;  // also nullopt while the table lacks the column
};

// A row of table SpecificUserPermission: one profile's settings for one switch.
struct SwitchRow {
    QString ProfileName;
    QString BoxNo;         // "1" the main chassis, "2" the additional one
    QString SwitchNumber;  // "1".."24"
    StoredText SwitchLabel;
    StoredText SwitchActive;
    StoredText InitialState;
    std::array<StoredText, 8> PortLabel;  // Port1Label .. Port8Label
};

// One profile of the users administration table, as it is saved.
struct UserEntry {
    QString Name;
    QString StoredPWD;                   // PWD as read from the file ("" for a new profile)
    std::optional<QString> NewPassword;  // set when the operator typed a password ("" clears it)
    QString Permissions;                 // "" is written "NO"
    QString ConnectAdditionalBox;        // "" is written "NO"
};
