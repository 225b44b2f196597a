/*
 * Mirrors the device list and selected index of DisplayState, and reports Enter as a signal.
 */
#include "ui/main/DeviceListBox.h"

#include "model/DisplayState.h"

#include <QKeyEvent>
#include <QSignalBlocker>

DeviceListBox::DeviceListBox(DisplayState& display, QWidget* parent) : QComboBox(parent), display_(display)
{
    setObjectName(QStringLiteral("ComboListSN"));
    connect(&display_, &DisplayState::deviceListChanged, this, &DeviceListBox::render);
    render();
}

void DeviceListBox::render()
{
    // Holds back the box's signals while it is refilled, so that a change by the program does not
    // look like a choice.
    const QSignalBlocker quiet(this);
    clear();
    addItems(display_.deviceList());
    setCurrentIndex(display_.deviceListIndex());
}

void DeviceListBox::keyPressEvent(QKeyEvent* event)
{
    // Enter does not reach the base class. The index sent is -1 when nothing is selected.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit entryChosen(currentIndex());
        return;
    }
    QComboBox::keyPressEvent(event);
}
