#pragma once

#include "base/OperatorPrompt.h"
#include "engine/device/EthernetFormValues.h"

#include <QString>
#include <optional>

// Why "Store..." refuses the fields: the message and its icon.
struct EthernetRefusal {
    QString text;
    PromptIcon icon = PromptIcon::Critical;
    bool operator==(const EthernetRefusal&) const = default;
};

namespace EthernetFieldChecks {
// The number a box holds: one to `maxDigits` decimal digits and nothing else (no sign, no
// blanks, no letters); nullopt for anything else, an empty box included.
std::optional<int> boxNumber(const QString& text, int maxDigits);

// Every check of the fields in the order the operator meets them; the first one that fails,
// or nullopt when all pass. The SSH port is checked only for a chassis that serves SSH.
std::optional<EthernetRefusal> firstRefusal(const EthernetFormValues& values, bool sshSupported);
}
