#pragma once

class AppCore;

// Re-reads every slot's state and counter (or the demo simulation) and redraws the status grid.
void UpdateStatusGrid(AppCore& core);

// Demo mode only: fills the temperature and fans grid with its fixed demo content.
void InitFanGrid(AppCore& core);
