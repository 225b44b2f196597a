#pragma once

#include <QString>

// The machine-wide public folder is shared through its group: it carries the
// setgid bit, so everything created in it belongs to that group. The operators'
// umask (022) would still leave new folders and files writable by their creator
// alone, and a colleague could then not save into a folder, or update the
// permission database, that someone else created first.
namespace GroupSharing {

// Opens `path` (a file or folder just written) to its group when the folder
// holding it is a shared one (setgid): read and write, and for a folder also
// entry and the setgid bit. Anywhere else nothing changes.
void openToGroupWhereShared(const QString& path);

// The mode of a file that holds secrets every operator of the group shares (the permission
// database and its password hashes): read and write for its owner and group, nothing for others.
inline constexpr unsigned OwnerAndGroupMode = 0660;

// Gives the file at `path` exactly OwnerAndGroupMode, wherever it lies. False (with errno
// set) when it cannot, for example on a file that belongs to another account.
bool keepToOwnerAndGroup(const QString& path);

}
