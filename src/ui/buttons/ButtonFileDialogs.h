#pragma once

#include <QString>
#include <functional>

class QWidget;

// The file dialogs of the button editor: each returns the chosen path, or an
// empty text when the operator cancelled. Tests put their own answers here.
struct ButtonFileDialogs {
    // `folder`: where the dialog starts (the current button file's folder).
    std::function<QString(QWidget* parent, const QString& folder)> saveFileName;
    std::function<QString(QWidget* parent, const QString& folder)> openFileName;

    // The system's save and open dialogs, with an empty file name and no filter.
    static ButtonFileDialogs standard();
};
