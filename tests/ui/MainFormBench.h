#pragma once

#include "MainWindowControls.h"
#include "engine/ChassisConnections.h"
#include "fixtures/CoreFixture.h"
#include "fixtures/FakeChassis.h"
#include "model/Palette.h"
#include "ui/main/MainForm.h"

#include <QPushButton>
#include <QtTest>
#include <memory>

// A main window on a fresh core, started in demo mode or over a scripted
// Ethernet chassis (one that answers "Unrecognized" to what it was not
// scripted for) the way the start window hands over.
struct MainFormBench : MainWindowControls {
    CoreFixture fx;
    FakeChassis chassis;
    int logins = 0;
    std::function<void()> onLogin;
    // Declared last so that it is destroyed first: the form refers to the core in `fx`, and its
    // hooks capture this object.
    std::unique_ptr<MainForm> form;

    MainFormBench()
    {
        chassis.otherwise = QStringLiteral("Unrecognized");
        chassis.attachTo(fx.core.links);
    }

    // The bench's chassis as the connection manager would find and connect it.
    struct Connections final : ChassisConnections {
        MainFormBench& bench;
        // A USB connection; none is made unless the test sets it.
        std::function<void(const QString&)> onConnectUsb;
        explicit Connections(MainFormBench& owner) : bench(owner) {}
        void FindSNList() override
        {
            if (isSet(bench.fx.core.conn.EthernetMode))
                bench.fx.core.display.addDeviceListEntry(bench.chassis.serial + QStringLiteral("   ")
                                                         + bench.chassis.model + QStringLiteral("    - IP"));
        }
        void Connect_USB(const QString& serial) override
        {
            if (onConnectUsb)
                onConnectUsb(serial);
        }
        void Connect_Ethernet(QString& serial) override
        {
            AppCore& core = bench.fx.core;
            serial = bench.chassis.serial;
            core.display.setModelName(bench.chassis.model);
            core.conn.EthernetMode = True;
            core.conn.IsConnected = True;
            core.display.setConnectionStatus(QStringLiteral("Connected"), Palette::ConnectedColor);
            core.display.setLinkTexts(QStringLiteral("HTTP"), QStringLiteral("127.0.0.1"), QStringLiteral("secret"));
        }
    };
    Connections connections{*this};

    void login()
    {
        ++logins;
        fx.core.login.CurrentProfileName = QStringLiteral("Admin");
        fx.core.login.ManualCommandsAllowed = True;
        if (onLogin)
            onLogin();
    }

    void open()
    {
        form = std::make_unique<MainForm>(fx.core, &connections);
        QObject::connect(
            &form->session(), &MainSession::loginRequested, form.get(), [this] { login(); }, Qt::DirectConnection);
        QVERIFY(form->load(fx.appFolder() + QStringLiteral("/public-absent")));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->activate();
    }

    void startDemo()
    {
        fx.core.conn.DemoMode = True;
        open();
    }

    // A chassis with an SPDT, an SP4T, a PELLAN, an AMP and an MTS of code 55,
    // unless the test gave it another configuration.
    void startEthernet()
    {
        // Each code's place in the list is the slot number used in the queries below: code 4
        // stands second, so the SP4T is asked as ":SP4T:2:...". Unlike this reply, the ones below
        // are inserted whether or not the test scripted them earlier.
        if (!chassis.replies.contains(QStringLiteral(":Config:App?")))
            chassis.replies.insert(QStringLiteral(":Config:App?"), QStringLiteral("APP=1;4;8;20;55"));
        chassis.replies.insert(QStringLiteral("FanState?"), QStringLiteral("1"));
        chassis.replies.insert(QStringLiteral(":SPDT:1:STATE?"), QStringLiteral("2"));
        chassis.replies.insert(QStringLiteral(":SPDT:1:SCOUNTER?"), QStringLiteral("17"));
        chassis.replies.insert(QStringLiteral(":SP4T:2:STATE?"), QStringLiteral("3"));
        chassis.replies.insert(QStringLiteral(":SP4T:2:SCOUNTER?"), QStringLiteral("5;6;7;8"));
        chassis.replies.insert(QStringLiteral(":PELLAN:3:ATT?"), QStringLiteral("12.5"));
        // QString keys are case-sensitive, so each spelling of the query needs its own reply.
        chassis.replies.insert(QStringLiteral(":PELLAN:3:Att?"), QStringLiteral("12.5"));
        chassis.replies.insert(QStringLiteral(":AMP:4:STATE?"), QStringLiteral("0"));
        chassis.replies.insert(QStringLiteral(":AMP:4:SCOUNTER?"), QStringLiteral("3"));
        chassis.replies.insert(QStringLiteral(":MTS:5:STATE?"), QStringLiteral("1"));
        chassis.replies.insert(QStringLiteral(":MTS:5:SCOUNTER?"), QStringLiteral("9"));
        fx.core.conn.EthernetMode = True;
        fx.core.conn.StartEthernetSN = chassis.serial;
        open();
    }

protected:
    MainForm* mainWindow() const override { return form.get(); }
    const AppCore& windowCore() const override { return fx.core; }
};
