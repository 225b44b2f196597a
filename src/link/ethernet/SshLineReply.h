#pragma once

#include <QByteArray>

// What the text read from an SSH channel since a line was sent makes of that exchange.
namespace SshLineReply {

enum class Verdict {
    Waiting,   // no line end yet and the channel can deliver more
    Complete,  // the reply holds its line end
    Lost,      // cut off before its line end, or longer than a chassis replies: no reply
};

// `reply`: everything read since the line went out; `channelOpen`: false once the channel has
// ended, failed or delivered more than a reply can hold. A lost reply is cleared; a complete one is
// cut after its first LF, since what follows that line answers nothing.
Verdict judge(QByteArray& reply, bool channelOpen);

}
