#pragma once

class AppCore;

// Runs the network search and prints one search-list entry per accepted reply.
int printDiscoveredChassis(AppCore& core);
