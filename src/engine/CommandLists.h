#pragma once

#include "base/TextTrim.h"

#include <QObject>
#include <QString>
#include <QStringList>

class AppCore;

// The ready-made commands the operator composes manual commands from, and the
// recent lines of the command box. Windows show these lists and follow the signals.
class CommandLists : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxRecentLines = 10;

    using QObject::QObject;

    const QStringList& switchCommands() const { return switchCommands_; }  // ComboCommandsM
    const QStringList& stateQueries() const { return stateQueries_; }      // ComboStates
    const QStringList& counterQueries() const { return counterQueries_; }  // ComboCounters
    const QStringList& systemQueries() const { return systemQueries_; }    // ComboAdditionalCommands
    const QStringList& recentLines() const { return recentLines_; }        // ComplexCommandCombo, newest first

    void setSwitchLists(const QStringList& commands, const QStringList& states, const QStringList& counters);
    void appendSystemQueries(const QStringList& queries);

    // Puts `line` on top unless an equal line (any case) is already kept; keeps the ten newest.
    void addRecentLine(const QString& line);
    void removeRecentLine(const QString& line);

signals:
    void switchListsChanged();
    void systemQueriesChanged();
    void recentLinesChanged();

private:
    QStringList switchCommands_;
    QStringList stateQueries_;
    QStringList counterQueries_;
    QStringList systemQueries_;
    QStringList recentLines_;
};

// Rebuilds the switch commands, state queries and counter queries from the
// slot configuration and the LED names file.
void UpdateManualCommands(AppCore& core);

// Appends the lines of the additional commands file to the system queries.
void UpdateAdditionalCommands(AppCore& core);

// The command box text after adding `text`: joined behind ";" when `combine`
// and the box holds something, otherwise in its place.
QString AppendToCommand(const QString& box, const QString& text, bool combine);

// The choices pending in the four pick lists (an empty text: nothing chosen).
struct PendingChoices {
    QString switchCommand;
    QString stateQuery;
    QString counterQuery;
    QString systemQuery;
};

// "Add to Command": switch commands accumulate into one line, queries replace it.
QString AddToCommand(const QString& box, const PendingChoices& choices);

// The command box text with every run of separators collapsed to a single ";".
QString MergeSeparators(const QString& text);

