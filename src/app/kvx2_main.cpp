#include "engine/AppCore.h"
#include "engine/Startup.h"
#include "ui/MainForm.h"
#include "ui/MessageBoxPrompt.h"
#include "ui/QuitWhenDrawn.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kvx2"));
    // Closing a window never ends the run by itself: the main window's unload and
    // the start window decide (a firmware update outlives the main window).
    QApplication::setQuitOnLastWindowClosed(false);

    MessageBoxPrompt prompt;
    EventLoopExit exit;
    AppCore core(prompt, exit);
    core.paths.AppFolder = resolveAppFolder();
    const QString publicFolder = resolvePublicFolder();
    core.paths.chooseKeyFolder(publicFolder);
    initialize(core);

    const QStringList arguments = QApplication::arguments().mid(1);
    if (!arguments.contains(QStringLiteral("--demo"))) {
        core.prompt.ask(QStringLiteral("Usage: kvx2 --demo"), PromptIcon::Information, PromptButtons::Ok);
        return 2;
    }
    core.conn.DemoMode = True;

    MainSessionHooks hooks;
    MainForm window(core, std::move(hooks));
    if (!window.load(publicFolder))
        return 1;
    QuitWhenDrawn::armFromEnvironment(window);
    window.show();
    window.activateWindow();
    if (exit.requested())
        return exit.code();
    return app.exec();
}
