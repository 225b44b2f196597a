#pragma once

#include <QList>
#include <QString>
#include <optional>

class ChassisModel;
class DisplayState;
struct LogInState;

// What the command path lets reach the chassis, whichever window or tool sends: one command
// is one line on every link, its characters are those of the code page, and no command moves
// a switch that the logged-in profile marks inactive. Queries of an inactive switch still go.
class CommandGate {
public:
    struct Refusal {
        // What the operator is told; empty when the history line alone tells it.
        QString message;
        // Why, as the history line ends.
        QString recorded;
        bool operator==(const Refusal&) const = default;
    };

    CommandGate(const ChassisModel& chassis, const DisplayState& display, const LogInState& login);

    // Why `command` (trimmed) may not be sent; nullopt when it may.
    std::optional<Refusal> refusal(const QString& command) const;

    // Why `command` may not go out as one line of the code page; empty when it may. The
    // message quotes the command with its line breaks written <CR> and <LF>.
    static QString textRefusal(const QString& command);
    // Why the logged-in profile may not send `command`; empty when it may.
    QString switchRefusal(const QString& command) const;

    // The slots (1..24) whose state `command` would change: each ";"-separated part that
    // addresses a slot by type and address (":SP4T:11:STATE:4", ":SP6T:B2:State:2",
    // ":PELLAN:3:Att:20", the command a "SEQ:COMMAND:" part loads into the chassis) and is no
    // query. A clear-all command changes slots 1..`switchCount`. The two-group model's
    // addresses A1..A7 and B1.. are read on that model; a plain number is a slot on every model.
    static QList<int> slotsChanged(const QString& command, const QString& modelName, int switchCount);

    // `command` as a history line and the log file may show it: line breaks written <CR> and
    // <LF>, a character outside the code page as <U+20AC>.
    static QString shownOnOneLine(const QString& command);

private:
    const ChassisModel& chassis_;
    const DisplayState& display_;
    const LogInState& login_;
};
