#pragma once

#include <QStringList>

class SimulatorProcess;

// What the kvx2ctl suites that run against the chassis simulator share.
namespace CtlSimulatorSuite {

// Why this build cannot run such a suite (no simulator, no Ethernet link), or nullptr when it can.
const char* missingFromBuild();

// kvx2ctl's connection options for `sim`: HTTP, or Telnet with the status queries over the HTTP port.
QStringList hostArguments(const SimulatorProcess& sim, bool telnet);

}
