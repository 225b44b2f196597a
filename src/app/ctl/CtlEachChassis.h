#pragma once

class ChassisService;
class CountingConsolePrompt;
class ConsoleExit;
struct CtlOptions;

// status, send and watch with --chassis given more than once: each chassis in turn, its name the
// first column of each TSV line and the "chassis" of each JSON object (one array for the whole
// run). status and send reach one chassis after the other, each on a connection of its own;
// watch connects them all first. `first` is the service of the run, set up for its log and
// folders; it reaches the first chassis. Returns the highest exit status of the chassis.
int runOnEachChassis(ChassisService& first, const CtlOptions& options, CountingConsolePrompt& prompt,
                     ConsoleExit& exit);
