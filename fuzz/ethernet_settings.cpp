// The network-settings replies of a chassis over Ethernet as the link reads them
// (EthernetReplyParser::readAddress, readMac, readCurrentConfig, readPort, readFlag).
#include "link/ethernet/EthernetReplyParser.h"

#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString reply = FuzzInput::latin1(data, size);
    std::array<qint16, 12> v{};
    EthernetReplyParser::readAddress(reply, {&v[0], &v[1], &v[2], &v[3]});
    EthernetReplyParser::readMac(reply, {&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]});
    EthernetReplyParser::readCurrentConfig(
        reply, {&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11]});
    (void)EthernetReplyParser::readPort(reply);
    (void)EthernetReplyParser::readFlag(reply);
    return 0;
}
