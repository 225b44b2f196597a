#pragma once

#include "engine/AppCore.h"
#include "fixtures/ControlLookup.h"
#include "ui/main/MainForm.h"

#include <QPushButton>

// The main window's controls by the names the window gives them, for the
// fixtures that open a main window in one way or another. A missing control
// fails the test at the line that asked for it (see control()).
class MainWindowControls {
public:
    virtual ~MainWindowControls() = default;

    template <typename T = QWidget>
    T* find(const QString& name, const std::source_location& where = std::source_location::current()) const
    {
        return control<T>(mainWindow(), name, where);
    }
    QPushButton* key(int index, const std::source_location& where = std::source_location::current()) const
    {
        return find<QPushButton>(QStringLiteral("Command1_%1").arg(index), where);
    }
    QPushButton* stateButton(int element, const std::source_location& where = std::source_location::current()) const
    {
        return find<QPushButton>(QStringLiteral("SCommand_%1").arg(element), where);
    }
    QString gridCell(int row, int column) const { return windowCore().statusGrid.rows().value(row).value(column); }

protected:
    virtual MainForm* mainWindow() const = 0;
    virtual const AppCore& windowCore() const = 0;
};
