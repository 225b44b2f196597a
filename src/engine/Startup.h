#pragma once

#include <QString>

class AppCore;

// The main window caption.
inline constexpr const char* MainCaption = "KVX2    ( Ver. A3X11 )";

// Whether a run begins its log anew (the windows) or adds to what earlier runs wrote
// (kvx2ctl, which a script calls once a command), rotating it beyond RotateAtBytes.
enum class LogStart { Fresh, Kept };
inline constexpr qint64 RotateAtBytes = 10 * 1024 * 1024;
inline constexpr int OldLogsKept = 3;

// Prepares the paths beneath the application folder, the constants, and the log
// for this run. `core.paths.AppFolder` and `KeyFolder` are set before.
// The log is named after `executableBaseName`, so tools sharing the folder keep their own logs.
void initialize(AppCore& core, const QString& executableBaseName = QStringLiteral("kvx2"),
                LogStart logStart = LogStart::Fresh);
