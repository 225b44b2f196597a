/*
 * Tells whether a build can run the simulator suites, and builds the options that point kvx2ctl at
 * a simulator on loopback.
 */
#include "CtlSimulatorSuite.h"

#include "fixtures/SimulatorProcess.h"

#include "link/LinkSet.h"
#include "link/UnavailableLinks.h"

#include <QFileInfo>

namespace CtlSimulatorSuite {

const char* missingFromBuild()
{
    if (!QFileInfo::exists(SimulatorProcess::binaryPath()))
        return "kvx2-sim is not part of this build";
    LinkSet links;
    // The concrete type of the Ethernet link tells: the placeholder class stands in where a build
    // has none.
    if (dynamic_cast<UnavailableEthernetLink*>(&links.eth()))
        return "this build has no Ethernet link";
    return nullptr;
}

QStringList hostArguments(const SimulatorProcess& sim, bool telnet)
{
    const QString http = QString::number(sim.port(QStringLiteral("http")));
    QStringList args{"--host", "127.0.0.1"};
    if (telnet)
        return args << "--telnet" << QString::number(sim.port(QStringLiteral("telnet"))) << "--http-port" << http;
    return args << "--http" << http;
}

}
