#include "link/ethernet/GreetingReader.h"

#include "link/ethernet/EthernetTimings.h"

void GreetingReader::start()
{
    wait_ = QDeadlineTimer(waitMs_);
    lineEnded_ = false;
    size_ = 0;
}

bool GreetingReader::feed(const QByteArray& bytes)
{
    size_ += bytes.size();
    if (!bytes.isEmpty() && (lineEnded_ || bytes.contains('\n'))) {
        // Each piece after the line end starts the quiet time again: the greeting is still coming.
        lineEnded_ = true;
        settle_ = QDeadlineTimer(settleMs_);
    }
    return (lineEnded_ && settle_.hasExpired()) || wait_.hasExpired() || size_ > MaxReplyBytes;
}
