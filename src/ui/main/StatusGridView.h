#pragma once

#include <QTableWidget>

class StatusGridModel;

// The status grid (MSFlexGrid1): one row per slot, columns sized by their shares of the width.
class StatusGridView : public QTableWidget {
    Q_OBJECT
public:
    explicit StatusGridView(StatusGridModel& model, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void renderRow(int index);
    void applyColumnWidths();
    StatusGridModel& model_;
};
