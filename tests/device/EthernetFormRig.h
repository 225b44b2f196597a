#pragma once

#include "RecordingRestart.h"
#include "engine/device/EthernetChassis.h"
#include "fixtures/CoreFixture.h"
#include "fixtures/UsbSimulator.h"
#include "ui/device/EthernetForm.h"

#include <QStringList>
#include <memory>

// The Ethernet configuration dialog on a fresh core, reaching kvx2-sim (a separate process)
// over HTTP or over its simulated USB bus, with the restart recorded and short waits.
class EthernetFormRig {
public:
    enum class Link { Http, Usb };

    // Starts the simulator with `simArguments` and aims the core's link at it.
    bool start(Link link, const QStringList& simArguments, const QString& devicePassword = {});
    // Shows the dialog and waits until its load has finished.
    bool openForm();

    // What the simulator received over the link since the last mark, passwords stripped.
    QStringList receivedSinceMark() const;
    void mark() { marked_ = received().size(); }
    QStringList received() const;

    Link link = Link::Http;
    UsbSimulator bus;
    CoreFixture fx{false};
    LinkEthernetChassis chassis{fx.core};
    RecordingRestart restart;
    std::unique_ptr<EthernetForm> form;

private:
    qsizetype marked_ = 0;
};
