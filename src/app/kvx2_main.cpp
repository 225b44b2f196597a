#include "engine/AppCore.h"
#include "engine/ConnectionOptions.h"
#include "engine/Startup.h"
#include "engine/service/ChassisService.h"
#include "engine/service/SessionView.h"
#include "gui/EarlyCommandLine.h"
#include "link/ethernet/SshKnownHosts.h"
#include "ui/ApplicationWindows.h"
#include "ui/common/MessageBoxPrompt.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    // Before Qt, which ends the program when it finds no display, and before it copies
    // the arguments, so that only the hidden password reaches its copy.
    ConnectionOptions::Result options;
    if (const std::optional<int> status = answerCommandLineBeforeQt(argc, argv, options))
        return *status;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kvx2"));
    QApplication::setApplicationVersion(QString::fromLatin1(KVX2_VERSION));
    // The desktop entry and the icon the package installs, so that the window is
    // matched to its menu entry and shows the program's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("kvx2"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("kvx2")));
    // Closing a window never ends the run by itself: the main window's unload and
    // the start window decide (a firmware update outlives the main window).
    QApplication::setQuitOnLastWindowClosed(false);

    // An SSH host seen for the first time: the operator sees its key and decides.
    SshKnownHosts::setDefaultFirstUse({SshKnownHosts::FirstUse::Ask, {}});

    // The checks of the values themselves are the start window's: it shows their message.
    MessageBoxPrompt prompt;
    EventLoopExit exit;
    // The desktop's session is the service's: the windows reach it through their view alone.
    ChassisService service(prompt, exit);
    AppCore& core = service.sessionCore();
    core.paths.AppFolder = resolveAppFolder();
    const QString publicFolder = resolvePublicFolder();
    core.paths.chooseKeyFolder(publicFolder);
    initialize(core);

    ApplicationWindows windows(SessionView(service), publicFolder);
    windows.showStartWindow(options.choice);
    if (exit.requested())
        return exit.code();
    return app.exec();
}
