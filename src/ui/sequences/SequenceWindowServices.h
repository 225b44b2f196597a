#pragma once

#include <QString>
#include <functional>

class QWidget;

// What the sequence window opens besides itself, replaceable by tests.
struct SequenceWindowServices {
    // The modal file chooser, captioned by the caller; the chosen full path, or "" when the
    // operator cancels.
    std::function<QString(QWidget* parent, const QString& caption)> chooseFile;
    // The command summary help window, not modal.
    std::function<void(QWidget* parent)> openCommandHelp;

    static SequenceWindowServices standard();
};
