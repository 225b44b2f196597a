// The bytes of a Telnet session as the Telnet link filters them (TelnetStreamFilter), received
// whole and in pieces: a command split between two reads must be removed all the same.
#include "link/ethernet/TelnetStreamFilter.h"

#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzInput::bytes(data, size);
    TelnetStreamFilter whole;
    const QByteArray all = whole.filter(bytes);

    TelnetStreamFilter pieces;
    QByteArray joined;
    const qsizetype piece = 1 + static_cast<qsizetype>(size % 5);
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        joined += pieces.filter(bytes.mid(at, piece));
    if (all != joined || all.size() > bytes.size())
        __builtin_trap();
    return 0;
}
