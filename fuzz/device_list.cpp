// Collected discovery records as the device list reads them (scanNetDeviceRecords), the
// entries made from them (networkEntryText) and an entry read back (DeviceListEntry::parse).
#include "link/DeviceListEntry.h"
#include "link/NetDeviceRecords.h"

#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = FuzzInput::latin1(data, size);
    const NetDeviceScan scan = scanNetDeviceRecords(text);
    if (scan.found < 0 || scan.found > scan.table.size())
        __builtin_trap();
    for (int i = 0; i < scan.found; ++i)
        (void)DeviceListEntry::parse(networkEntryText(scan.table.at(i)));
    (void)DeviceListEntry::parse(text);
    return 0;
}
