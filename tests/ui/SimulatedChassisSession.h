#pragma once

#include "MainWindowControls.h"
#include "engine/Startup.h"
#include "fixtures/ControlLookup.h"
#include "fixtures/CoreFixture.h"
#include "fixtures/SimulatorProcess.h"
#include "ui/ApplicationWindows.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

// The application's own windows on a fresh core, started with a command-line
// choice against kvx2-sim running as a separate process. The log-in window is
// answered with "Start" whenever it comes up.
struct SimulatedChassisSession : MainWindowControls {
    SimulatorProcess sim;
    CoreFixture fx{false};
    std::unique_ptr<ApplicationWindows> windows;
    QTimer loginAnswerer;
    int logins = 0;

    SimulatedChassisSession()
    {
        loginAnswerer.setInterval(10);
        QObject::connect(&loginAnswerer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() != QLatin1String("StartForm") || !modal->isVisible())
                return;
            QPushButton* start = control<QPushButton>(modal, QStringLiteral("Command2"));
            if (QTest::currentTestFailed()) {  // this lookup (or an earlier check) failed: stop answering
                loginAnswerer.stop();
                return;
            }
            ++logins;
            start->click();
        });
        loginAnswerer.start();
    }

    // Starts the windows with `choice` and waits until the main window has made its first selection.
    bool open(const StartChoice& choice)
    {
        const QString publicFolder = fx.appFolder() + QStringLiteral("/public");
        fx.core.paths.chooseKeyFolder(publicFolder);
        initialize(fx.core);
        windows = std::make_unique<ApplicationWindows>(fx.core, publicFolder);
        windows->showStartWindow(choice);
        const auto started = [this] { return form() && isSet(fx.core.FirstSelectionDone) && logins > 0; };
        // A failure inside the start (a message, a missing control) ends the wait early.
        const bool settled = QTest::qWaitFor([&] { return started() || QTest::currentTestFailed(); }, 20000);
        return settled && started();
    }

    // Telnet and SSH chassis are read over HTTP as well: `httpPort` fills that box too.
    static StartChoice ethernet(quint16 port, qint16 protocol, quint16 httpPort = 0)
    {
        StartChoice choice;
        choice.kind = StartChoice::Kind::Ethernet;
        choice.host = QStringLiteral("127.0.0.1");
        choice.protocol = protocol;
        const QString text = QString::number(port);
        if (httpPort != 0)
            choice.httpPort = QString::number(httpPort);
        (protocol == ProtocolHttp ? choice.httpPort : protocol == ProtocolSsh ? choice.sshPort : choice.telnetPort) = text;
        return choice;
    }

    MainForm* form() const { return windows ? windows->mainForm() : nullptr; }
    // The commands the simulator received over `transport`, without the transport column.
    QStringList received(const QString& transport) const
    {
        QStringList commands;
        const QString prefix = transport + QLatin1Char('\t');
        for (const QString& line : sim.recordedCommands())
            if (line.startsWith(prefix))
                commands.append(line.mid(prefix.size()));
        return commands;
    }

protected:
    MainForm* mainWindow() const override { return form(); }
    const AppCore& windowCore() const override { return fx.core; }
};
