#pragma once

#include <QString>

class AppCore;

// The main window caption.
inline constexpr const char* MainCaption = "KVX2    ( Ver. A3X11 )";

// Prepares the paths beneath the application folder, the constants, and a
// fresh log for this run. `core.paths.AppFolder` and `KeyFolder` are set before.
// The log is named after `executableBaseName`, so tools sharing the folder keep their own logs.
void initialize(AppCore& core, const QString& executableBaseName = QStringLiteral("kvx2"));
