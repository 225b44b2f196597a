#include "ui/help/CommandSummaryText.h"

namespace {

// The section separator.
constexpr const char* Dashes = "------------------------------------------------------------";

// One switch type: its set and query commands, the range of states and two examples.
QString switchSection(const char* type, const char* states, const char* example1, const char* meaning1,
                      const char* example2, const char* meaning2)
{
    return QStringLiteral("%1 switch:\n"
                          "  Set:    :%1:X:State:Y     Y = %2\n"
                          "  Query:  :%1:X:State?      answers the state Y\n"
                          "  Examples:\n"
                          "    %3   %4\n"
                          "    %5   %6\n")
        .arg(QLatin1String(type), QLatin1String(states), QLatin1String(example1), QLatin1String(meaning1),
             QLatin1String(example2), QLatin1String(meaning2));
}

}

QString commandSummaryText()
{
    const QString dashes = QLatin1String(Dashes) + QLatin1Char('\n');
    QString text = QStringLiteral("Switching commands:\n"
                                  "  X = the switch's slot number (1 to 24; A1 to A7 and B1, B2, ...\n"
                                  "      on the KV-22SP6T-90)\n"
                                  "  Y = the state to set; 0 disconnects every port where 0 is allowed\n");
    text += dashes;
    text +=
        switchSection("SPDT", "1 or 2", ":SPDT:1:State:2", "switch 1 to port 2", ":SPDT:1:State?", "state of switch 1");
    text += dashes;
    text += switchSection("MTS", "1 or 2", ":MTS:3:State:1", "transfer switch 3 to state 1", ":MTS:3:State?",
                          "state of switch 3");
    text += dashes;
    text += switchSection("SP8T", "0 to 8", ":SP8T:5:State:8", "switch 5 to port 8", ":SP8T:5:State:0",
                          "switch 5 disconnected");
    text += dashes;
    text += switchSection("SP4T", "0 to 4", ":SP4T:11:State:4", "switch 11 to port 4", ":SP4T:11:State?",
                          "state of switch 11");
    text += dashes;
    text += switchSection("SP6T", "0 to 6", ":SP6T:2:State:6", "switch 2 to port 6", ":SP6T:A2:State:3",
                          "switch A2 to port 3 (KV-22SP6T-90)");
    text += dashes;
    text += QStringLiteral("AMP module:\n"
                           "  Set:    :AMP:X:State:Y      Y = 0 (off) or 1 (on)\n"
                           "  Query:  :AMP:X:State?\n"
                           "  Example:\n"
                           "    :AMP:6:State:1   amplifier 6 on\n");
    text += dashes;
    text += QStringLiteral("PELLAN attenuator:\n"
                           "  Set:    :PELLAN:X:Att:V     V = the attenuation in dB\n"
                           "  Query:  :PELLAN:X:ATT?\n"
                           "  Example:\n"
                           "    :PELLAN:3:Att:20   attenuator 3 to 20 dB\n");
    text += dashes;
    text += QStringLiteral("Shortcut for any switch:  :Cx=y\n"
                           "  x = the switch's slot address, y = the state\n"
                           "  Examples:\n"
                           "    :C1=2    switch 1 to state 2\n"
                           "    :C4=0    switch 4 disconnected\n"
                           "    :CA1=3   switch A1 to state 3 (KV-22SP6T-90)\n"
                           "    :CB7=2   switch B7 to state 2 (KV-22SP6T-90)\n");
    text += dashes;
    return text;
}
