#pragma once

class AppCore;
class CountingConsolePrompt;

// Runs the network search and prints one search-list entry per accepted reply,
// in arrival order. Fails when the search could not be sent (the reason is on
// standard error); finding no chassis is not a failure.
int printDiscoveredChassis(AppCore& core, const CountingConsolePrompt& prompt);
