#include "engine/AppCore.h"
#include "engine/Startup.h"
#include "model/ChassisConfigReader.h"
#include "model/StatusRefresh.h"
#include "ui/ChassisOverview.h"
#include "ui/MessageBoxPrompt.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kvx2"));

    MessageBoxPrompt prompt;
    EventLoopExit exit;
    AppCore core(prompt, exit);
    core.paths.AppFolder = resolveAppFolder();
    core.paths.chooseKeyFolder(resolvePublicFolder());
    initialize(core);

    // Until a chassis is chosen, the application shows the demo chassis.
    core.conn.DemoMode = True;
    core.chassis.SwitchCount = 24;
    if (!ReadChassisConfig(core)) {
        exit.endApplication(1);
        return 1;
    }

    QMainWindow window;
    window.setWindowTitle(core.display.caption());
    auto* overview = new ChassisOverview(core);
    window.setCentralWidget(overview);
    window.resize(1180, 700);
    UpdateStatusGrid(core);
    InitFanGrid(core);
    window.show();
    return app.exec();
}
