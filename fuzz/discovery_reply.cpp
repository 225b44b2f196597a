// A discovery reply as network discovery reads it (DiscoveryReply::accepts, parse and
// searchListEntry), and the search-list entry read back on Select (parseSearchListEntry).
#include "link/discovery/DiscoveryReply.h"

#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t>(DiscoveryReply::MaxReplyBytes))
        return 0;  // the receiver drops longer datagrams unread
    const QString reply = FuzzInput::latin1(data, size);
    ConnectionState conn;
    (void)DiscoveryReply::accepts(reply, conn);
    const DiscoveryReply::Endpoint endpoint = DiscoveryReply::parse(reply);
    const QString entry = DiscoveryReply::searchListEntry(endpoint);
    (void)DiscoveryReply::parseSearchListEntry(entry);
    (void)DiscoveryReply::parseSearchListEntry(reply);
    return 0;
}
