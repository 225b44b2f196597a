/*
 * Builds the command summary as one string, section by section, with a dashed rule after each. The
 * switch types share a helper that takes the type's name, its range of states and two examples;
 * the AMP, PELLAN and shortcut sections are put together line by line, as their commands or
 * examples follow another pattern. Both ways end in the same line helper, which pads the command
 * with blanks, so the remarks line up only in a fixed-pitch font.
 */
#include "ui/help/CommandSummaryText.h"

namespace {

// The section separator.
constexpr const char* Dashes = "------------------------------------------------------------";

// Width of the command column, so that what follows the commands lines up.
constexpr int CommandColumn = 20;

// After a 10-character indent the remark starts at column 31: 20 for the command and one blank
// between. ":SPDT:1:State:2" has 15 characters and so gets 5 blanks of padding. A command longer
// than 20 is not cut; its remark just moves to the right.
QString line(const QString& indent, const QString& command, const QString& remark)
{
    return indent + command.leftJustified(CommandColumn) + QLatin1Char(' ') + remark + QLatin1Char('\n');
}

// One switch type: its set and query commands, the range of states and two examples.
QString switchSection(const char* type, const char* states, const char* example1, const char* meaning1,
                      const char* example2, const char* meaning2)
{
    const QString t = QLatin1String(type);
    // Both labels are 10 characters long, like the blank indent of the examples, so the commands
    // of all these lines start in the same column. A label of another length would shift its line.
    const QString set = QStringLiteral("  Set:    ");
    const QString query = QStringLiteral("  Query:  ");
    const QString example(10, QLatin1Char(' '));
    // X and Y stay in the text as placeholders; only the type and the range are filled in. "MTS"
    // with "1 or 2" gives ":MTS:X:State:Y" and the remark "Y = 1 or 2".
    return t + QStringLiteral(" switch:\n")
        + line(set, QLatin1Char(':') + t + QStringLiteral(":X:State:Y"), QStringLiteral("Y = ") + QLatin1String(states))
        + line(query, QLatin1Char(':') + t + QStringLiteral(":X:State?"), QStringLiteral("answers the state Y"))
        + QStringLiteral("  Examples:\n") + line(example, QLatin1String(example1), QLatin1String(meaning1))
        + line(example, QLatin1String(example2), QLatin1String(meaning2));
}

}

QString commandSummaryText()
{
    const QString dashes = QLatin1String(Dashes) + QLatin1Char('\n');
    // Explains X and Y once for the sections that follow; the shortcut section explains its own
    // lower-case x and y.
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
    // The second example sets state 0 instead of asking for the state, because 0 is in this type's
    // range and disconnects the switch.
    text += switchSection("SP8T", "0 to 8", ":SP8T:5:State:8", "switch 5 to port 8", ":SP8T:5:State:0",
                          "switch 5 disconnected");
    text += dashes;
    text += switchSection("SP4T", "0 to 4", ":SP4T:11:State:4", "switch 11 to port 4", ":SP4T:11:State?",
                          "state of switch 11");
    text += dashes;
    // The second example uses a lettered slot, an address that only the model named in its remark
    // has.
    text += switchSection("SP6T", "0 to 6", ":SP6T:2:State:6", "switch 2 to port 6", ":SP6T:A2:State:3",
                          "switch A2 to port 3 (KV-22SP6T-90)");
    text += dashes;
    const QString indent(10, QLatin1Char(' '));
    text += QStringLiteral("AMP module:\n");
    text +=
        line(QStringLiteral("  Set:    "), QStringLiteral(":AMP:X:State:Y"), QStringLiteral("Y = 0 (off) or 1 (on)"));
    text += line(QStringLiteral("  Query:  "), QStringLiteral(":AMP:X:State?"), QStringLiteral("answers the state Y"));
    text += QStringLiteral("  Example:\n");
    text += line(indent, QStringLiteral(":AMP:6:State:1"), QStringLiteral("amplifier 6 on"));
    text += dashes;
    text += QStringLiteral("PELLAN attenuator:\n");
    text +=
        line(QStringLiteral("  Set:    "), QStringLiteral(":PELLAN:X:Att:V"), QStringLiteral("V = attenuation in dB"));
    text += line(QStringLiteral("  Query:  "), QStringLiteral(":PELLAN:X:ATT?"), QStringLiteral("answers V"));
    text += QStringLiteral("  Example:\n");
    text += line(indent, QStringLiteral(":PELLAN:3:Att:20"), QStringLiteral("attenuator 3 to 20 dB"));
    text += dashes;
    text += QStringLiteral("Shortcut for any switch:\n");
    // The slot address follows the C without a colon, so slot 1 gives ":C1=2" and slot A1 gives
    // ":CA1=3".
    text += line(QStringLiteral("  Set:    "), QStringLiteral(":Cx=y"), QStringLiteral("x = slot address, y = state"));
    text += QStringLiteral("  Examples:\n");
    text += line(indent, QStringLiteral(":C1=2"), QStringLiteral("switch 1 to state 2"));
    text += line(indent, QStringLiteral(":C4=0"), QStringLiteral("switch 4 disconnected"));
    text += line(indent, QStringLiteral(":CA1=3"), QStringLiteral("switch A1 to state 3 (KV-22SP6T-90)"));
    text += line(indent, QStringLiteral(":CB7=2"), QStringLiteral("switch B7 to state 2 (KV-22SP6T-90)"));
    text += dashes;
    return text;
}
