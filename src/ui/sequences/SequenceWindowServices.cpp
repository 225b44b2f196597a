/*
 * Supplies the file chooser and the command help window as replaceable functions: standard builds
 * the application's own, and completed fills just the ones a caller left empty, so a test can
 * replace one and keep the other.
 */
#include "ui/sequences/SequenceWindowServices.h"

#include "engine/service/SessionView.h"
#include "ui/files/BrowseForm.h"
#include "ui/help/HelpForm2.h"

#include <QPointer>

SequenceWindowServices SequenceWindowServices::standard(SessionView core)
{
    SequenceWindowServices services;
    services.chooseFile = [core](QWidget* parent, const QString& caption) {
        return BrowseForm::choose(core.prompt, parent, caption);
    };
    // One command summary at a time: asked again, the open one comes to the front.
    services.openCommandHelp = [core, open = QPointer<HelpForm2>()](QWidget* parent) mutable {
        // The guarded pointer turns null when the closed window deletes itself, so the next
        // request builds a new one.
        if (!open) {
            open = new HelpForm2(core.conn.ModelFilter, parent);
            open->setAttribute(Qt::WA_DeleteOnClose);
        }
        open->show();
        open->raise();
        open->activateWindow();
    };
    return services;
}

SequenceWindowServices SequenceWindowServices::completed(SequenceWindowServices services, SessionView core)
{
    SequenceWindowServices standardOnes = standard(core);
    if (!services.chooseFile)
        services.chooseFile = std::move(standardOnes.chooseFile);
    if (!services.openCommandHelp)
        services.openCommandHelp = std::move(standardOnes.openCommandHelp);
    return services;
}
