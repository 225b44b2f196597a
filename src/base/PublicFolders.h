#pragma once

#include <QString>

// The folders beneath the public folder that every operator of the machine shares.
namespace PublicFolders {

// Creates <public>/Halvorn/KVX2 and its parents when missing; returns its path.
QString preparePublicDataFolder(const QString& publicFolder);

// Creates <public>/Halvorn/MODEL with its Settings and Projects folders when
// missing; returns the Settings folder. MODEL comes from the chassis, so it is
// made safe as one folder name first (see modelFolderName).
QString prepareModelSettingsFolder(const QString& publicFolder, const QString& modelName);

// `modelName` as a single folder name: path separators and control characters
// become "_", and "", "." and ".." become "_".
QString modelFolderName(const QString& modelName);

}
