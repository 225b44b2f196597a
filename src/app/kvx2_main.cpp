#include "engine/AppCore.h"
#include "engine/Startup.h"
#include "link/ConnectionManager.h"
#include "link/discovery/NetworkDiscovery.h"
#include "ui/MainForm.h"
#include "ui/MessageBoxPrompt.h"
#include "ui/QuitWhenDrawn.h"
#include "ui/StartForm.h"
#include "ui/StartForm1.h"
#include "ui/StartOptions.h"
#include "users/ProfileSource.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

// The application's windows in their order: the start window first, the main
// window after an accepted choice, the start window again on "Connection Options".
class Application : public QObject {
public:
    Application(AppCore& core, const QString& publicFolder)
        : core_(core), publicFolder_(publicFolder), discovery_(core), connections_(core)
    {
        connections_.setDiscovery(&discovery_);
    }

    void showStartWindow(const StartChoice& choice)
    {
        auto* start = new StartForm1(core_, discovery_);
        start->setAttribute(Qt::WA_DeleteOnClose);
        connect(start, &StartForm1::commonResetRequested, this, [this] {
            if (main_)
                main_->prepareForNewChoice();
        });
        connect(start, &StartForm1::choiceAccepted, this, &Application::showMainWindow);
        if (choice.kind == StartChoice::Kind::None)
            start->show();
        else
            start->applyChoice(choice);  // shows the window when the choice is refused
    }

private:
    void showMainWindow()
    {
        if (!main_) {
            main_ = std::make_unique<MainForm>(core_, hooks());
            if (!main_->load(publicFolder_))
                return;  // the application has been ended
            QuitWhenDrawn::armFromEnvironment(*main_);
            connect(main_.get(), &MainForm::connectionOptionsRequested, this, [this] {
                discovery_.closeReceiver();
                showStartWindow({});
            });
        }
        main_->show();
        main_->raise();
        main_->activateWindow();
        // A window that was already active gets no activation event: select the new choice anyway.
        QTimer::singleShot(0, main_.get(), [this] {
            if (!isSet(core_.FirstSelectionDone))
                main_->activate();
        });
    }

    MainSessionHooks hooks()
    {
        MainSessionHooks h;
        h.findSNList = [this] { connections_.FindSNList(); };
        h.connectUsb = [this](const QString& serial) { connections_.Connect_USB(serial); };
        h.connectEthernet = [this](QString& serial) { connections_.Connect_Ethernet(serial); };
        h.showLogin = [this] {
            StartForm login(core_, profiles_, main_.get());
            login.exec();
        };
        h.closeDiscovery = [this] { discovery_.closeReceiver(); };
        return h;
    }

    AppCore& core_;
    QString publicFolder_;
    NetworkDiscovery discovery_;
    ConnectionManager connections_;
    NoPermissionDatabase profiles_;
    std::unique_ptr<MainForm> main_;
};

}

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

    Application application(core, publicFolder);
    application.showStartWindow(options.choice);
    if (exit.requested())
        return exit.code();
    return app.exec();
}
