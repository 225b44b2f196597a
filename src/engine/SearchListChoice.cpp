/*
 * Splits a search-list entry into address and ports and writes them into the connection state,
 * directly or through a session; the chosen protocol in EthProtocol is left alone.
 */
#include "engine/SearchListChoice.h"

#include "engine/AppCore.h"
#include "link/ConnectionState.h"
#include "link/discovery/DiscoveryReply.h"

void ApplySearchListEntry(ConnectionState& conn, const QString& entry)
{
    const DiscoveryReply::Selection chosen = DiscoveryReply::parseSearchListEntry(entry);
    conn.EthIP = chosen.ip;
    conn.EthHttpPort = chosen.httpPort;
    conn.EthTelnetPort = chosen.telnetPort;
    if (chosen.sshPort)
        conn.EthSSHPort = *chosen.sshPort;
}

void ApplySearchListEntry(SessionView core, const QString& entry)
{
    ApplySearchListEntry(core.session().conn, entry);
}
