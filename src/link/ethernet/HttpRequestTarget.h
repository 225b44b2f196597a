#pragma once

#include <QByteArray>

// The request line of a chassis command: the command's bytes go on the wire as
// they stand (":SN?" stays ":SN?"); only bytes a request line cannot carry
// (blanks, control bytes, '#', '%', bytes above 126 and the few that RFC 3986
// forbids) are percent-encoded.
namespace HttpRequestTarget {
QByteArray encode(const QByteArray& commandWithSuffix);
// "GET /<target> HTTP/1.1" with the Host header and "Connection: close".
QByteArray getRequest(const QByteArray& host, const QByteArray& port, const QByteArray& commandWithSuffix);
}
