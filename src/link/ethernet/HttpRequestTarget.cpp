/*
 * Builds the complete GET request for a command, passing each byte through keptAsIs and writing
 * the refused ones as '%' and two hex digits.
 */
#include "link/ethernet/HttpRequestTarget.h"

namespace HttpRequestTarget {

namespace {
bool keptAsIs(unsigned char c)
{
    if (c <= 0x20 || c >= 0x7F)
        return false;
    switch (c) {
    case '#': case '%': case '"': case '<': case '>': case '\\':
    case '^': case '`': case '{': case '|': case '}':
        return false;
    default:
        return true;
    }
}
}

QByteArray encode(const QByteArray& command)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(command.size() + 8);
    for (const char ch : command) {
        // Unsigned, because a negative char would index outside `hex`. A blank, 0x20, becomes
        // "%20", and '%' itself becomes "%25", so the two cannot be confused.
        const auto c = static_cast<unsigned char>(ch);
        if (keptAsIs(c)) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

QByteArray getRequest(const QByteArray& host, const QByteArray& port, const QByteArray& command)
{
    return "GET /" + encode(command) + " HTTP/1.1\r\nHost: " + host + ':' + port + "\r\nConnection: close\r\n\r\n";
}

}
