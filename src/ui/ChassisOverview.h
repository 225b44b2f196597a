#pragma once

#include <QWidget>

class AppCore;
class StatusGridView;
class FanGridView;
class HistoryView;

// The status grid, the temperature and fans grid and the command history, side by side.
class ChassisOverview : public QWidget {
    Q_OBJECT
public:
    explicit ChassisOverview(AppCore& core, QWidget* parent = nullptr);

    StatusGridView* statusGrid() const { return statusGrid_; }
    FanGridView* fanGrid() const { return fanGrid_; }
    HistoryView* history() const { return history_; }

private:
    StatusGridView* statusGrid_;
    FanGridView* fanGrid_;
    HistoryView* history_;
};
