#pragma once

#include "users/PermissionDatabase.h"

#include <QString>

// A permission file that replaces another one: it is built beside the target
// under a temporary name and renamed onto the target only when complete, so a
// save that fails part-way leaves the target as it was.
class StagedPermissionFile {
public:
    // `targetFile`: the file on disk that is to be replaced or created.
    explicit StagedPermissionFile(QString targetFile);
    ~StagedPermissionFile();
    StagedPermissionFile(const StagedPermissionFile&) = delete;
    StagedPermissionFile& operator=(const StagedPermissionFile&) = delete;

    // The staged file, to be filled through PermissionDatabase.
    const QString& path() const { return staged_; }

    // A new, empty permission database.
    DatabaseOutcome createEmpty();
    // A copy of `sourceFile`.
    DatabaseOutcome copyOf(const QString& sourceFile);
    // Puts the staged file in the target's place.
    DatabaseOutcome commit();

private:
    QString target_;
    QString staged_;
    bool committed_ = false;
};
