#pragma once

#include "model/ChassisModel.h"

#include <QString>
#include <QStringList>

// The texts that describe a chassis' slots and keys: the reply to ":Config:App?" and the
// key-name file KeyConfig.txt.
namespace ChassisConfigText {

// The slot codes of a ":Config:App?" reply (after its 4-character prefix), one per slot and
// ";" between them, into the chassis' slot count, type codes and slot rows. A code of no known
// type leaves its slot without a type. Throws std::out_of_range when the text names more slots
// than a chassis holds and std::overflow_error when a code does not fit 16 bits.
void decodeSlotCodes(ChassisModel& chassis, const QString& codesText);

// The tool tips of the switch keys from the text of KeyConfig.txt: lines 3 to 26 (CR LF between
// lines) name keys 1 to 24, each as "anything,NAME" or "NAME". Element k is "SW<k+1>: NAME";
// keys whose line is missing get no element.
QStringList keyToolTips(const QString& keyConfigText);

}
