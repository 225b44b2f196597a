// "Ethernet Config" on the main window: the dialog holds the main window and its poll until it closes.
#include "engine/StatusPoll.h"
#include "ui/SimulatedChassisSession.h"
#include "ui/device/EthernetForm.h"

#include <QLabel>
#include <QPointer>

class EthernetFromMainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void holdsTheMainWindowUntilClosed()
    {
        SimulatedChassisSession s;
        QVERIFY(s.sim.start({"--http", "0", "--serial", "11912290007"}));
        QVERIFY(s.open(SimulatedChassisSession::ethernet(s.sim.port(QStringLiteral("http")), ProtocolHttp)));
        MainForm* main = s.form();
        QVERIFY(main->poll().isRunning());

        // click() runs the connected slots before it returns, so the dialog must open without
        // waiting for its own end; otherwise none of the checks below would be reached while it is
        // shown.
        s.find<QPushButton>("CommandEthConfig")->click();
        // QPointer becomes null once the dialog is destroyed, which is how the test sees that
        // closing also deletes it.
        QPointer<EthernetForm> dialog;
        const auto shownDialog = [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* form = qobject_cast<EthernetForm*>(w); form && form->isVisible())
                    return form;
            // The cast gives both return statements the same type, which the lambda's deduced
            // return type requires.
            return static_cast<EthernetForm*>(nullptr);
        };
        QTRY_VERIFY((dialog = shownDialog()) != nullptr);
        QVERIFY(!main->isEnabled());
        QVERIFY(!main->poll().isRunning());
        QTRY_COMPARE(control<QLabel>(dialog, QStringLiteral("SerialNumberLabel"))->text(),
                     QStringLiteral("11912290007"));
        // The label can be filled while commands are still under way, so the received text is read
        // only when the session is idle.
        QTRY_VERIFY(!dialog->session().busy());
        QVERIFY(s.received(QStringLiteral("http")).contains(QStringLiteral(":ETHERNET:CONFIG:LISTEN?")));

        dialog->close();
        QTRY_VERIFY(dialog.isNull());
        QVERIFY(main->isEnabled());
        QVERIFY(main->poll().isRunning());
    }
};

QTEST_MAIN(EthernetFromMainWindowTest)
#include "tst_ethernet_from_main_window.moc"
