#pragma once

class SimulatorCore;

// Serves the network chassis on stdin and stdout, one reply line per command line (the form an
// OpenSSH forced command uses). Returns the exit code when stdin ends or a fault ends the session.
int runStdioSession(SimulatorCore& core);
