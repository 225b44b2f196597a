#pragma once

class AppCore;

// How a refresh went: the slots it asked and those that gave no usable reply (their rows
// show no state, port or count, and their switches keep the state known before).
struct StatusRefreshOutcome {
    int slotsAsked = 0;
    int slotsUnread = 0;
    // True when slots were asked and none of them gave a usable reply.
    bool nothingRead() const { return slotsAsked > 0 && slotsUnread == slotsAsked; }
};

// Re-reads every slot's state and counter (or the demo simulation) and redraws the status grid,
// row by row; the activity reports which slot is being read and, afterwards, what could not be.
StatusRefreshOutcome UpdateStatusGrid(AppCore& core);

// Demo mode only: fills the temperature and fans grid with its fixed demo content.
void InitFanGrid(AppCore& core);
