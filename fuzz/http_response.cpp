// An HTTP response as the HTTP link reads it (HttpResponseReader), received whole and in
// pieces: where the network cuts the bytes must not change what is read.
#include "link/ethernet/HttpResponseReader.h"

#include "FuzzInput.h"

namespace {

struct Reading {
    HttpResponseReader::State state;
    int status;
    QByteArray body;
    bool operator==(const Reading&) const = default;
};

Reading read(const QByteArray& bytes, qsizetype piece)
{
    HttpResponseReader reader;
    HttpResponseReader::State state = HttpResponseReader::State::Incomplete;
    for (qsizetype at = 0; at < bytes.size() && state == HttpResponseReader::State::Incomplete; at += piece)
        state = reader.feed(bytes.mid(at, piece));
    if (state == HttpResponseReader::State::Incomplete)
        state = reader.finishAtClose();
    // Status and body mean something only once the response is complete.
    if (state != HttpResponseReader::State::Complete)
        return {state, 0, {}};
    return {state, reader.status(), reader.body()};
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzInput::bytes(data, size);
    const Reading whole = read(bytes, qMax<qsizetype>(1, bytes.size()));
    const Reading pieces = read(bytes, 1 + static_cast<qsizetype>(size % 7));
    if (!(whole == pieces))
        __builtin_trap();
    return 0;
}
