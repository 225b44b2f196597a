#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// UPerm.dat in the model settings folder: line 1 the permission database's
// path (DataFileName), line 2 the profile-control flag (ControlIsRequired),
// each ended by CR LF. A file shorter than 2 bytes counts as missing.
namespace PointerFile {

inline constexpr const char* FileName = "UPerm.dat";

// What the file says: line 1 and the number on line 2 (0 when line 2 is missing or no number).
struct Content {
    QString dataFileName;
    int controlIsRequired = 0;
};

// Reads the file's bytes (UTF-8; lines end in LF or CR LF). Nothing when they are no pointer
// file: shorter than 2 bytes, larger than a pointer file can be, or holding a NUL byte.
std::optional<Content> parse(const QByteArray& bytes);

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
