#pragma once

#include "engine/service/SessionView.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// How one listed slot came out of a refresh.
struct SlotRefresh {
    enum class Result {
        Read,         // its state, and its counter where one is read, in the form its type allows
        NoCounter,    // its state was read, its counter was not
        NoState,      // the chassis answered its state query with nothing this slot can have
        NotAnswered,  // the chassis did not answer one of its queries: the refresh gave up there
        NotAsked,     // the refresh ended before it (given up, ended by the rules, or cancelled)
    };
    int slot = 0;
    QString type;  // empty for a code of no known type
    Result result = Result::NotAsked;
    QString reason;   // why it was not read, for the operator; empty when it was
    QStringList row;  // the six cells this refresh gave its row; empty when it did not re-read it
    // The numbers behind the row, for whatever draws or serves them; empty where none was read.
    std::optional<int> state;
    std::optional<qint64> count;

    bool stateRead() const { return result == Result::Read || result == Result::NoCounter; }
};

// How a refresh went, slot by slot, and why it ended.
struct StatusRefreshOutcome {
    enum class End {
        Complete,     // every listed slot was asked
        GaveUp,       // the chassis stopped answering (or was lost); the later slots were not asked
        EndedByRule,  // a switch counted per port gave no state: the rows left keep their old content
        Cancelled,    // the operator stopped it between two exchanges
    };
    End end = End::Complete;
    // Slots with a type, and slots without one that answered; and those of them whose state was not read.
    int slotsAsked = 0;
    int slotsUnread = 0;
    // Every listed slot, in slot order (slots whose slot number is empty are not listed).
    QVector<SlotRefresh> bySlot;

    // True when slots were asked and none of them gave a usable reply.
    bool nothingRead() const { return slotsAsked > 0 && slotsUnread == slotsAsked; }
    // True when every listed slot, typed or not, was read whole.
    bool everySlotRead() const
    {
        for (const SlotRefresh& slot : bySlot)
            if (slot.result != SlotRefresh::Result::Read)
                return false;
        return true;
    }
};

// Re-reads every slot's state and counter (or the demo simulation) and redraws the status grid,
// row by row; the activity reports which slot is being read and, afterwards, what could not be.
// A chassis that does not answer one query is given up at once, and a cancel requested through
// the activity takes effect before the next exchange; rows the refresh did not re-read are
// marked as not current and keep what they showed.
StatusRefreshOutcome UpdateStatusGrid(AppCore& core);
inline StatusRefreshOutcome UpdateStatusGrid(SessionView core)
{
    return UpdateStatusGrid(core.session());
}

// Demo mode only: fills the temperature and fans grid with its fixed demo content.
void InitFanGrid(AppCore& core);
