// What an SSH channel delivers after a line was sent, as the SSH link judges it
// (SshLineReply::judge): each piece between 0xFF bytes is one read; the channel ends after
// the last one.
#include "link/ethernet/SshLineReply.h"

#include "FuzzInput.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArray> reads = FuzzInput::pieces(data, size, '\xff');
    QByteArray reply;
    SshLineReply::Verdict verdict = SshLineReply::Verdict::Waiting;
    for (qsizetype i = 0; i < reads.size() && verdict == SshLineReply::Verdict::Waiting; ++i) {
        reply += reads.at(i);
        verdict = SshLineReply::judge(reply, i + 1 < reads.size());
    }
    if (verdict == SshLineReply::Verdict::Lost && !reply.isEmpty())
        __builtin_trap();
    // A complete reply is one line: its only LF is its last byte.
    if (verdict == SshLineReply::Verdict::Complete && reply.indexOf('\n') != reply.size() - 1)
        __builtin_trap();
    (void)QString::fromLatin1(reply);
    return 0;
}
