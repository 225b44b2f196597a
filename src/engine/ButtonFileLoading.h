#pragma once

#include <QString>

class AppCore;

// Reads the file named by ConfigFilePath into the custom buttons and tab names,
// creating it from the template when it is missing. False when the file is
// refused (the operator has been told) or the load stopped on an error (logged).
bool LoadButtonsConfig(AppCore& core);

// Chooses ConfigFilePath at start-up: the remembered file when it still exists,
// "(Empty).txt" when it does not, "NewConfig.txt" when nothing is remembered.
void ChooseConfigFilePath(AppCore& core);

// Remembers `path` as the button file to open at the next start.
void SaveLastConfigFileName(AppCore& core, const QString& path);
