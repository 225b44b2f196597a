#pragma once

#include <QComboBox>

class DisplayState;

// The hidden device list (ComboListSN): shows the core's list; the program,
// not the operator, selects its entries.
class DeviceListBox : public QComboBox {
    Q_OBJECT
public:
    explicit DeviceListBox(DisplayState& display, QWidget* parent = nullptr);

signals:
    // Enter in the list: run the selection handler for the current entry.
    void entryChosen(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void render();
    DisplayState& display_;
};
