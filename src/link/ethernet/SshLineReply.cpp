/*
 * Judges the text so far by its size first, so an oversized reply is lost even when it holds a
 * line end.
 */
#include "link/ethernet/SshLineReply.h"

#include "link/ethernet/EthernetTimings.h"

namespace SshLineReply {

Verdict judge(QByteArray& reply, bool channelOpen)
{
    if (reply.size() > MaxReplyBytes || (!channelOpen && !reply.contains('\n'))) {
        reply.clear();
        return Verdict::Lost;
    }
    if (reply.contains('\n'))
        return Verdict::Complete;
    return Verdict::Waiting;
}

}
