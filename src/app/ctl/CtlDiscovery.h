#pragma once

#include "CtlOutputFormat.h"

class AppCore;
class CountingConsolePrompt;

// Runs the network search and prints one search-list entry per accepted reply,
// in arrival order. Fails when the search could not be sent (the reason is on
// standard error); finding no chassis is not a failure. JSON: one array of the entries.
int printDiscoveredChassis(AppCore& core, const CountingConsolePrompt& prompt, OutputFormat format = OutputFormat::Tsv);
