/*
 * Decides from the bytes read so far and the channel's state whether one line exchange must wait,
 * is complete or is lost.
 */
#include "link/ethernet/SshLineReply.h"

#include "link/ethernet/EthernetTimings.h"

namespace SshLineReply {

Verdict judge(QByteArray& reply, bool channelOpen)
{
    // Size is tested first, so an oversized reply is lost even when it holds a line end.
    if (reply.size() > MaxReplyBytes || (!channelOpen && !reply.contains('\n'))) {
        reply.clear();
        return Verdict::Lost;
    }
    const qsizetype lineEnd = reply.indexOf('\n');
    if (lineEnd >= 0) {
        reply.truncate(lineEnd + 1);
        return Verdict::Complete;
    }
    return Verdict::Waiting;
}

}
