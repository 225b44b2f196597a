#pragma once

#include <QString>
#include <array>
#include <string_view>

// What a type's operation counter reply holds.
enum class CounterReply {
    None,          // no counter is asked
    Whole,         // one number, shown as it comes
    FieldOfState,  // one number per port, separated by ";": the current port's is shown
};

// One configuration code a chassis reports for a slot.
struct SwitchTypeCode {
    std::string_view text;  // matched as text, so " 4" and "04" are no code
    // Default names of ports 1 and 2 when the code decides them: the two wirings of the
    // transfer switch name its positions the other way round. Empty: the type's own.
    std::array<std::string_view, 2> portNames{};
};

// Everything that differs from one kind of slot module to the next.
struct SwitchType {
    std::string_view name;  // as shown and as written in commands
    std::array<SwitchTypeCode, 2> codes;
    bool hasStates;  // false: the attenuator, which is set to a value instead
    int lowestState;
    int highestState;
    // The amplifier's 0 is "off", a position labelled by port 1's name and counted; on the
    // switches 0 is "Disconnected", which has no name and no counter.
    bool stateZeroIsPort;
    std::array<std::string_view, 2> portNames;  // defaults of ports 1 and 2; empty: "Port n"
    std::string_view stateQuery;                // follows the command prefix
    CounterReply counter;
    std::string_view labelSeparator;  // between type name and slot number on an unnamed key
    // In demo mode a switch never set starts on a random port; SP4T and SP6T start disconnected.
    bool demoStartsOnAPort;
};

inline constexpr std::string_view AttenuatorTypeName = "PELLAN";

// The module types a chassis slot can hold, in the order of their first configuration code.
inline constexpr std::array<SwitchType, 7> SwitchTypeTable{{
    {.name = "SPDT",
     .codes = {{{"1"}}},
     .hasStates = true, .lowestState = 1, .highestState = 2, .stateZeroIsPort = false, .portNames = {},
     .stateQuery = ":STATE?", .counter = CounterReply::Whole, .labelSeparator = " : ", .demoStartsOnAPort = true},
    {.name = "SP4T",
     .codes = {{{"4"}, {"44"}}},
     .hasStates = true, .lowestState = 0, .highestState = 4, .stateZeroIsPort = false, .portNames = {},
     .stateQuery = ":STATE?", .counter = CounterReply::FieldOfState, .labelSeparator = " : ", .demoStartsOnAPort = false},
    {.name = "MTS",
     .codes = {{{"5", {"1<>3 / 2<>4", "1<>2 / 3<>4"}}, {"55", {"1<>2 / 3<>4", "1<>3 / 2<>4"}}}},
     .hasStates = true, .lowestState = 1, .highestState = 2, .stateZeroIsPort = false, .portNames = {},
     .stateQuery = ":STATE?", .counter = CounterReply::Whole, .labelSeparator = " : ", .demoStartsOnAPort = true},
    {.name = AttenuatorTypeName,
     .codes = {{{"8"}}},
     .hasStates = false, .lowestState = 0, .highestState = 0, .stateZeroIsPort = false, .portNames = {},
     .stateQuery = ":ATT?", .counter = CounterReply::None, .labelSeparator = " : ", .demoStartsOnAPort = false},
    {.name = "SP6T",
     .codes = {{{"11"}, {"13"}}},
     .hasStates = true, .lowestState = 0, .highestState = 6, .stateZeroIsPort = false, .portNames = {},
     .stateQuery = ":STATE?", .counter = CounterReply::FieldOfState, .labelSeparator = " : ", .demoStartsOnAPort = false},
    {.name = "SP8T",
     .codes = {{{"12"}}},
     .hasStates = true, .lowestState = 0, .highestState = 8, .stateZeroIsPort = false, .portNames = {},
     .stateQuery = ":STATE?", .counter = CounterReply::FieldOfState, .labelSeparator = " :", .demoStartsOnAPort = true},
    {.name = "AMP",
     .codes = {{{"20"}}},
     .hasStates = true, .lowestState = 0, .highestState = 1, .stateZeroIsPort = true, .portNames = {"OFF", "ON"},
     .stateQuery = ":STATE?", .counter = CounterReply::Whole, .labelSeparator = " : ", .demoStartsOnAPort = true},
}};

// Command words shared by every type.
inline constexpr std::string_view CounterQuery = ":SCOUNTER?";
inline constexpr std::string_view AttenuationSetting = ":Att:";
inline constexpr const char* DisconnectedText = "Disconnected";

namespace SwitchTypes {

// Exact, case-sensitive name; nullptr for "" and any other unknown name.
const SwitchType* byName(const QString& name);
// The type whose code equals `codeText` as text; nullptr when none does.
const SwitchType* byCode(const QString& codeText);

}

// The type name of a configuration code; empty when the code is not known.
QString TypeNameOfCode(const QString& codeText);

// ":TYPE:ADDRESS", which every command to one slot starts with.
QString CommandPrefix(const QString& typeName, const QString& address);

// What an unnamed key of a typed slot shows: "SP4T : 3", "SP8T :5".
QString TypeLabel(const SwitchType& type, int slot);

// How state `state` of a slot is labelled: the profile port (0-based) whose name is shown, or
// -1 for none, and the text shown when there is no such name.
struct StateLabelRule {
    int port;
    QString fallback;
};
// `type` is nullptr for a slot of no known type; states outside the type's range are labelled
// as on a plain switch. `code` is the slot's configuration code, which need not be one of the
// type's: the type name is kept when a later configuration reports an unknown code.
StateLabelRule StateLabelOf(const SwitchType* type, qint16 code, int state);

// Latin-1 text of a table field.
inline QString tableText(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
