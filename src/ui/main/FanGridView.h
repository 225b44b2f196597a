#pragma once

#include <QTableWidget>

class FanGridModel;

// The temperature and fans grid (MSFlexGrid3).
class FanGridView : public QTableWidget {
    Q_OBJECT
public:
    // Keeps a reference to `model`, which must outlive the view.
    explicit FanGridView(FanGridModel& model, QWidget* parent = nullptr);

signals:
    // A double-click anywhere on the grid, over a cell or not.
    void doubleClickedAnywhere();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void render();
    void applyColumnWidths();
    FanGridModel& model_;
};
