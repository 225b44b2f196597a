#pragma once

#include "base/Flag.h"

#include <QString>
#include <array>
#include <optional>

// One switch as the operator sees it: profile labels, rights and states.
struct RFSwitch {
    QString Name;
    std::array<QString, 8> PortName;  // Port1Name ... Port8Name
    Flag SwitchActive = False;
    qint16 InitialState = 0;
    qint16 CurrentState = 0;
};

// One row of the slot list: slot number (empty until a configuration names it) and type name.
struct SlotRow {
    QString slotNumber;
    QString typeName;
};

// The chassis' slot configuration and the per-slot switch records.
class ChassisModel {
public:
    static constexpr int SlotRows = 51;
    static constexpr int MaxSlot = 24;

    std::array<SlotRow, SlotRows> SlotTable{};
    std::array<qint16, SlotRows> TypeCodes{};
    qint16 SwitchCount = 0;
    Flag NoFans = False;

    // The record of slot 1..24, created on first use; throws std::out_of_range otherwise.
    RFSwitch& Switches(int slot);
    bool hasSwitch(int slot) const;
    // Whether slot `slot`'s record lets it be operated (no record: not).
    bool switchActive(int slot) const { return isSet(recordOrFresh(slot).SwitchActive); }
    qint16 currentState(int slot) const { return recordOrFresh(slot).CurrentState; }

    // Another chassis is chosen: its configuration is read anew and its switch records start
    // fresh, so no label, port name, right or state of the previous chassis or profile remains.
    void forgetChassis();

    // Type name of slot 1..24 ("" when unknown or out of range).
    QString typeOf(int slot) const;

    // Labels of slots 1..SlotRows; a slot beyond the switch records shows the defaults.
    QString SwitchDisplayLabel(int slot, const QString& modelName) const;
    QString PortLabel(int slot, const QString& state) const;

private:
    // The record of `slot` as it stands, a fresh one when there is none (without creating it).
    const RFSwitch& recordOrFresh(int slot) const;

    std::array<std::optional<RFSwitch>, MaxSlot + 1> switches_{};
};

// The model whose slots are addressed in two groups, A1..A7 and B1..
inline constexpr const char* TwoGroupModel = "KV-22SP6T-90";

// The text that addresses a slot in commands: the slot number, or A/B group addressing on the two-group model.
QString SlotAddressText(int slot, const QString& modelName);
