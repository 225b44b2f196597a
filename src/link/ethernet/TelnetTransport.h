#pragma once

#include "link/ethernet/EthernetTimings.h"
#include "link/ethernet/GreetingReader.h"
#include "link/ethernet/TelnetStreamFilter.h"
#include "link/ethernet/WireStep.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <memory>

class QTcpSocket;

// One Telnet session to a chassis: a TCP connection with low delay whose
// stream is read with the Telnet commands taken out.
class TelnetTransport {
public:
    TelnetTransport();
    ~TelnetTransport();

    // Connect step: closes any old connection, connects, then reads the greeting to its line end.
    class OpenStep;
    // One line out (after what was waiting unread is dropped), its reply line back: the text up to
    // the first LF, within the reply time-out and while the connection lasts.
    class LineStep;

    bool isConnected() const;
    // Closes the connection; false when closing raised an error.
    bool close();

private:
    friend class OpenStep;
    friend class LineStep;
    // Reads and drops what the chassis sent that nobody has read, also what the system still holds
    // for the socket; false when the connection turns out to be closed.
    bool dropWaitingInput();

    std::unique_ptr<QTcpSocket> socket_;
    TelnetStreamFilter filter_;
    // Counts sessions opened, so an open that waited its turn can use one opened meanwhile.
    quint64 openings_ = 0;
};

class TelnetTransport::OpenStep final : public WireStep {
public:
    OpenStep(TelnetTransport& t, const QString& host, const QString& portText, const EthernetTimings& timings);
    void begin() override;
    bool advance() override;
    bool opened() const { return phase_ == Phase::Open; }

private:
    enum class Phase { Connecting, Greeting, Open, Failed };
    TelnetTransport& t_;
    quint64 openingsAtRequest_;
    QString host_;
    QString portText_;
    int connectMs_;
    QDeadlineTimer deadline_;
    GreetingReader greeting_;
    Phase phase_ = Phase::Connecting;
};

class TelnetTransport::LineStep final : public WireStep {
public:
    LineStep(TelnetTransport& t, const QByteArray& line, int replyMs);
    void begin() override;
    bool advance() override;

    // Text read (may be empty), whether anything at all came back, whether the socket failed.
    QByteArray reply() const { return reply_; }
    bool anythingReceived() const { return received_; }
    bool failed() const { return failed_; }

private:
    TelnetTransport& t_;
    QByteArray line_;
    int replyMs_;
    QDeadlineTimer deadline_;
    QByteArray reply_;
    bool received_ = false;
    bool failed_ = false;
    bool done_ = false;
};
