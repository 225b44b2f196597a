#pragma once

#include <QString>
#include <functional>

class SessionView;
class QWidget;

// What the sequence window opens besides itself, replaceable by tests.
struct SequenceWindowServices {
    // The modal file chooser, captioned by the caller; the chosen full path, or "" when the
    // operator cancels or the name cannot be used.
    std::function<QString(QWidget* parent, const QString& caption)> chooseFile;
    // The command summary help window, not modal.
    std::function<void(QWidget* parent)> openCommandHelp;

    // The application's own: the file chooser window and the command summary window.
    static SequenceWindowServices standard(SessionView core);
    // Each service left empty in `services` taken from standard(core).
    static SequenceWindowServices completed(SequenceWindowServices services, SessionView core);
};
