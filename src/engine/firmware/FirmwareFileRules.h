#pragma once

#include <QString>

class IntelHexFile;

// Which firmware files an update accepts: judged on the path first, then on the content read.
namespace FirmwareFileRules {

inline constexpr char IllegalFileName[] = "Illegal File Name";
// The external updater's refusal and the in-application update's: two spellings the operators know.
inline constexpr char ExternalRefusal[] = "Illegal Firmware file";
inline constexpr char InApplicationRefusal[] = "Ilegal Firmware file";

// True when the chassis is updated by the external updater: its firmware text holds "ID101".
bool usesExternalUpdater(const QString& firmwareText);

// True when the file chooser gave nothing to work on: an empty name or the pattern "*.hex" itself.
bool isNoChoice(const QString& path);

// The message refusing `path` for the external updater; empty when the name passes.
QString refusalForExternalUpdater(const QString& path);

// The message refusing `path` for the in-application update of a chassis whose model name the
// main window shows; empty when the name passes.
QString refusalForInApplicationUpdate(const QString& path, const QString& modelName);

// The message refusing a file read for the in-application update: the in-application refusal
// and, on the line beneath, why (the line of the file and what is wrong with it); empty when the
// file may be sent.
QString refusalForInApplicationContent(const IntelHexFile& file);

}
