#pragma once

#include <QString>

// Brings an operator's own application folder up to the installed data (the
// package's settings, template, read-me, manual and images) without touching
// what the operator changed:
//  - a file the folder lacks is copied;
//  - a file that still holds what was last copied there is replaced when the
//    installed data holds a newer one (an upgrade of the package);
//  - any other file is the operator's and stays as it is.
// What was copied is remembered in `SeedRecordName` inside the folder. Each copy
// is written whole under a temporary name and then renamed, so a start that is
// killed half-way leaves no half file behind.
namespace InstalledDataSeed {

inline constexpr char SeedRecordName[] = ".installed-data";

void bringUpToDate(const QString& installedFolder, const QString& ownFolder);

}
