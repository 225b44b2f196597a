#pragma once

class AppCore;

// The main window caption.
inline constexpr const char* MainCaption = "KVX2    ( Ver. A3X11 )";

// Prepares the paths beneath the application folder, the constants, and a
// fresh log for this run. `core.paths.AppFolder` and `KeyFolder` are set before.
void initialize(AppCore& core);
