#pragma once

#include "engine/AppCore.h"
#include "ui/main/MainForm.h"

#include <QPushButton>

// The main window's controls by the names the window gives them, for the
// fixtures that open a main window in one way or another.
class MainWindowControls {
public:
    virtual ~MainWindowControls() = default;

    template <typename T = QWidget>
    T* find(const QString& name) const
    {
        T* widget = mainWindow()->findChild<T*>(name);
        if (!widget)
            qWarning("no widget named %s", qPrintable(name));
        return widget;
    }
    QPushButton* key(int index) const { return find<QPushButton>(QStringLiteral("Command1_%1").arg(index)); }
    QPushButton* stateButton(int element) const { return find<QPushButton>(QStringLiteral("SCommand_%1").arg(element)); }
    QString gridCell(int row, int column) const { return windowCore().statusGrid.rows().value(row).value(column); }

protected:
    virtual MainForm* mainWindow() const = 0;
    virtual const AppCore& windowCore() const = 0;
};
