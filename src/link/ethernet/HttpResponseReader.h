#pragma once

#include <QByteArray>

// Collects the bytes of one HTTP response and says when its body is complete:
// by Content-Length, by chunked framing, or at the end of the connection.
class HttpResponseReader {
public:
    enum class State { Incomplete, Complete, Malformed };

    // Adds received bytes; returns the state after them.
    State feed(const QByteArray& bytes);
    // The peer closed the connection: a body without length ends here.
    State finishAtClose();

    int status() const { return status_; }
    const QByteArray& body() const { return body_; }

private:
    State parseHead();
    State parseChunks();

    QByteArray raw_;
    QByteArray body_;
    qsizetype bodyStart_ = -1;
    qsizetype contentLength_ = -1;
    bool chunked_ = false;
    int status_ = 0;
    State state_ = State::Incomplete;
};
