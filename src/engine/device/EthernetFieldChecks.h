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
inline constexpr char EmptySshLogin[] = "Illegal SSH Login - enter the name to log in as";
inline constexpr char SemicolonInSshLogin[] = "Illegal SSH Login - the character \";\" is not allowed";
inline constexpr char SemicolonInPassword[] = "Illegal Password - the character \";\" is not allowed";

// Every check of the fields in the order the operator meets them; the first one that fails,
// or nullopt when all pass. The SSH port and login name are checked only for a chassis that
// serves SSH, since only such a chassis is sent them.
std::optional<EthernetRefusal> firstRefusal(const EthernetFormValues& values, bool sshSupported);
}
