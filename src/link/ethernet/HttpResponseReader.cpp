/*
 * Assembles an HTTP response from pieces cut at arbitrary points. feed gathers the bytes in raw_,
 * parses the head once, then looks for the end of the body by chunks or by Content-Length; with
 * neither, finishAtClose takes what has arrived when the connection ends. Complete and Malformed
 * are final: later calls return them unchanged.
 */
#include "link/ethernet/HttpResponseReader.h"

#include "link/ethernet/EthernetTimings.h"

#include <QList>

HttpResponseReader::State HttpResponseReader::feed(const QByteArray& bytes)
{
    if (state_ != State::Incomplete)
        return state_;
    raw_ += bytes;
    // Allows 65536 bytes of reply plus 16384 for the head and chunk framing, 81920 in all, so raw_
    // cannot grow without limit.
    if (raw_.size() > MaxReplyBytes + 16 * 1024)
        return state_ = State::Malformed;
    // A parsed head also returns Incomplete; bodyStart_ no longer being negative is what lets the
    // body be examined in the same call.
    if (bodyStart_ < 0) {
        state_ = parseHead();
        if (state_ != State::Incomplete || bodyStart_ < 0)
            return state_;
    }
    if (chunked_)
        return state_ = parseChunks();
    // Bytes beyond the announced length are left out, and a length of 0 completes at once.
    if (contentLength_ >= 0 && raw_.size() - bodyStart_ >= contentLength_) {
        body_ = raw_.mid(bodyStart_, contentLength_);
        return state_ = State::Complete;
    }
    return state_;
}

HttpResponseReader::State HttpResponseReader::finishAtClose()
{
    if (state_ != State::Incomplete)
        return state_;
    if (bodyStart_ < 0 || chunked_ || contentLength_ >= 0)
        return state_ = State::Malformed;  // cut off before the announced end
    body_ = raw_.mid(bodyStart_);
    return state_ = State::Complete;
}

HttpResponseReader::State HttpResponseReader::parseHead()
{
    const qsizetype end = raw_.indexOf("\r\n\r\n");
    // With only "HT" received the head may still be good, so the reader waits; "ABC" is refused at
    // once.
    if (end < 0)
        return raw_.startsWith("HTTP/") || QByteArray("HTTP/").startsWith(raw_.left(5)) ? State::Incomplete
                                                                                         : State::Malformed;
    // The status line starts the response, as the check above demands of a head still arriving:
    // whether a response is read must not depend on how the network cut it.
    if (!raw_.startsWith("HTTP/"))
        return State::Malformed;
    // Splitting at '\n' leaves a '\r' on the lines, which trimmed() removes below.
    const QList<QByteArray> lines = raw_.left(end).split('\n');
    const QList<QByteArray> statusLine = lines.first().trimmed().split(' ');
    bool ok = false;
    status_ = statusLine.value(1).toInt(&ok);
    if (!statusLine.first().startsWith("HTTP/") || !ok)
        return State::Malformed;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        // Lower case lets "Content-Length" and "Chunked" match in any spelling. Lines without a
        // colon are skipped.
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed().toLower();
        if (name == "content-length") {
            contentLength_ = value.toLongLong(&ok);
            if (!ok || contentLength_ < 0 || contentLength_ > MaxReplyBytes)
                return State::Malformed;
        } else if (name == "transfer-encoding" && value.contains("chunked")) {
            chunked_ = true;
        }
    }
    bodyStart_ = end + 4;
    return State::Incomplete;
}

// Starts again from bodyStart_ on each call with a local body, so a chunk cut in half needs no
// saved position. For "4\r\nSN=7\r\n0\r\n" the data starts at offset 3, the next size line at 3 +
// 4 + 2 = 9, and the 0 there ends the body "SN=7".
HttpResponseReader::State HttpResponseReader::parseChunks()
{
    QByteArray body;
    qsizetype at = bodyStart_;
    for (;;) {
        const qsizetype lineEnd = raw_.indexOf("\r\n", at);
        if (lineEnd < 0)
            return State::Incomplete;
        QByteArray sizeText = raw_.mid(at, lineEnd - at);
        // Anything after ';' is a chunk extension and not part of the hexadecimal size.
        const qsizetype semicolon = sizeText.indexOf(';');
        if (semicolon >= 0)
            sizeText.truncate(semicolon);
        bool ok = false;
        const qsizetype size = sizeText.trimmed().toLongLong(&ok, 16);
        // Compared against what is left, so that a huge size cannot overflow the sum.
        if (!ok || size < 0 || size > MaxReplyBytes - body.size())
            return State::Malformed;
        const qsizetype dataStart = lineEnd + 2;
        if (size == 0) {
            body_ = body;
            return State::Complete;  // trailers, if any, are of no interest
        }
        // The extra 2 is the line end after the data; the chunk counts only once that has arrived
        // too.
        if (raw_.size() < dataStart + size + 2)
            return State::Incomplete;
        body += raw_.mid(dataStart, size);
        at = dataStart + size + 2;
    }
}
