#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at `path` with `content` through a temporary file that is
// renamed into place only when every byte reached it: a failed write leaves the
// old file whole. `error` (when given) says why a write failed.
bool WriteFileAtomically(const QString& path, const QByteArray& content, QString* error = nullptr);
