#include "engine/AppCore.h"
#include "engine/Startup.h"
#include "ui/ApplicationWindows.h"
#include "ui/common/MessageBoxPrompt.h"
#include "ui/start/StartOptions.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kvx2"));
    // Closing a window never ends the run by itself: the main window's unload and
    // the start window decide (a firmware update outlives the main window).
    QApplication::setQuitOnLastWindowClosed(false);

    const StartOptionsResult options = StartOptions::parse(QApplication::arguments());
    if (!options.ok) {
        std::fprintf(stderr, "kvx2: %s\n%s\n", qPrintable(options.error), qPrintable(StartOptions::usage()));
        return 2;
    }

    MessageBoxPrompt prompt;
    EventLoopExit exit;
    AppCore core(prompt, exit);
    core.paths.AppFolder = resolveAppFolder();
    const QString publicFolder = resolvePublicFolder();
    core.paths.chooseKeyFolder(publicFolder);
    initialize(core);

    ApplicationWindows windows(core, publicFolder);
    windows.showStartWindow(options.choice);
    if (exit.requested())
        return exit.code();
    return app.exec();
}
