#pragma once

#include "engine/device/PowerUpSettings.h"
#include "engine/service/SessionView.h"

#include <optional>

// Reads and writes the power-up settings of the chassis in use. The commands go straight to
// the link's Send_SCPI (Etr_Ctrl over Ethernet, else USB_Control), not through RunCommand, so
// they appear neither in the history nor in the log; the link waits for an exchange under way.
class PowerUpExchange {
public:
    explicit PowerUpExchange(AppCore& core) : core_(core) {}
    explicit PowerUpExchange(SessionView core) : PowerUpExchange(core.session()) {}

    // The attenuator lines of the chassis with what the chassis holds for each; a query that
    // gets no reply, or one that says nothing, leaves the switch line cleared, no mode and "0.00".
    PowerUpSettings read();

    enum class SaveOutcome {
        Saved,    // both series sent; "Save Done !" shown
        Refused,  // a value box the chassis cannot take: "Illegal value" shown, nothing sent
        Stopped,  // the link failed part way: the link's rule has run, the rest was not sent
    };
    struct SaveResult {
        SaveOutcome outcome = SaveOutcome::Stopped;
        int refusedLine = -1;  // the attenuator whose value was refused
    };
    // Checks every value first, then sends the whole series twice.
    SaveResult save(const PowerUpSettings& settings);

private:
    // The reply to `command`; nullopt when the chassis did not answer (or there is no chassis).
    std::optional<QString> ask(const QString& command);
    // Sends one set command; false when the series must stop there.
    bool send(const QString& command);

    AppCore& core_;
};
