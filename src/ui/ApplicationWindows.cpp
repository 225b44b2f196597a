/*
 * Opens the start, main and login windows and passes control between them. A choice accepted in
 * the start window leads to showMainWindow(), which builds the main window once and later only
 * brings it back; asking there for the connection options opens a new start window. Both share one
 * discovery.
 */
#include "ui/ApplicationWindows.h"

#include "engine/service/SessionView.h"
#include "ui/common/QuitWhenDrawn.h"
#include "ui/start/StartForm.h"
#include "ui/start/StartForm1.h"

#include <QTimer>

ApplicationWindows::ApplicationWindows(SessionView core, const QString& publicFolder, QObject* parent)
    : QObject(parent), core_(core), publicFolder_(publicFolder), discovery_(core), connections_(core),
      profiles_(core.login, core.chassis)
{
    connections_.setDiscovery(&discovery_);
    // main_ is looked up at the time of the call, since the main window does not exist yet.
    connections_.setSequenceWindowUnloader([this] {
        if (main_)
            main_->unloadSequenceWindow();
    });
}

ApplicationWindows::~ApplicationWindows()
{
    // The handler uses main_, so it is taken out before the members are torn down.
    connections_.setSequenceWindowUnloader({});
    delete start_;
}

void ApplicationWindows::showStartWindow(const StartChoice& choice)
{
    auto* start = new StartForm1(core_, discovery_);
    start->setAttribute(Qt::WA_DeleteOnClose);
    start_ = start;
    connect(start, &StartForm1::commonResetRequested, this, [this] {
        if (main_)
            main_->prepareForNewChoice();
    });
    connect(start, &StartForm1::choiceAccepted, this, &ApplicationWindows::showMainWindow);
    if (choice.kind == StartChoice::Kind::None)
        start->show();
    else
        start->applyChoice(choice);  // shows the window when the choice is refused
}

void ApplicationWindows::showMainWindow()
{
    if (!main_) {
        main_ = std::make_unique<MainForm>(core_, &connections_, &discovery_);
        // Modal: the selection that asks for it goes on once it has been closed.
        connect(&main_->session(), &MainSession::loginRequested, this, &ApplicationWindows::showLogin,
                Qt::DirectConnection);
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
        // Where the activation event did come, the first selection may be done already and is not
        // made a second time.
        if (!isSet(core_.FirstSelectionDone))
            main_->activate();
        emit mainWindowShown();
    });
}

void ApplicationWindows::showLogin()
{
    // exec() returns only once the form is closed, and with the direct connection that holds back
    // the code that emitted loginRequested.
    StartForm login(core_, profiles_, main_.get());
    login.exec();
}
