#pragma once

// The network search as the connection manager uses it while building the
// device list: replies are appended to ConnectionState::DiscoveryText as they arrive.
class DiscoveryService {
public:
    virtual ~DiscoveryService() = default;
    // Closes the receiving socket, binds it again to UDP port 4951 and broadcasts the query.
    virtual void prepareAndSearch() = 0;
    virtual void closeReceiver() = 0;
};
