#pragma once

#include <QString>

// UPerm.dat in the model settings folder: line 1 the permission database's
// path (DataFileName), line 2 the profile-control flag (ControlIsRequired),
// each ended by CR LF. A file shorter than 2 bytes counts as missing.
namespace PointerFile {

inline constexpr const char* FileName = "UPerm.dat";

// Line 1, or "" when the file is missing or shorter than 2 bytes. The log-in
// always treats profile control as required, so the flag is not returned.
QString ReadPermissionFileLocation(const QString& modelSettingsFolder);

// Line 1 and the number on line 2; "" and 0 for a missing or short file or any read error.
QString GetUsersPermissionsFileName(const QString& modelSettingsFolder, int& controlIsRequired);

// Replaces the file (atomically) with the two lines; the file is readable and
// writable by its owner and group only. False with `error` when it could not be written.
bool SaveUsersPermissionsFileName(const QString& modelSettingsFolder, const QString& dataFileName,
                                  int controlIsRequired, QString* error = nullptr);

}
