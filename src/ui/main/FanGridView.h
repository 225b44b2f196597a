/*
 * Declares a table that redraws itself from its model and refits its columns when resized.
 */
#pragma once

#include <QTableWidget>

class FanGridModel;

// The temperature and fans grid (MSFlexGrid3).
class FanGridView : public QTableWidget {
    Q_OBJECT
public:
    // Keeps a reference to `model`, which must outlive the view.
    explicit FanGridView(FanGridModel& model, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void applyColumnWidths();
    FanGridModel& model_;
};
