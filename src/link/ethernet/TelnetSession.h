#pragma once

#include "link/ConnectionState.h"
#include "link/ethernet/EthernetTimings.h"
#include "link/ethernet/TelnetTransport.h"

#include <QString>

class ExchangeSequencer;

// The Telnet half of a link, shared by Etr_Ctrl and Etr_Ctrl2: opening the
// session, a query with its reopen-and-retry rule, and a settings send.
class TelnetSession {
public:
    struct Address {
        QString host;
        QString port;
        QString passwordSuffix;
    };

    TelnetSession(ExchangeSequencer& sequencer, const EthernetTimings& timings)
        : sequencer_(sequencer), timings_(timings) {}

    Flag TelNetIsOpen = False;

    // 1 opened, 0 failed.
    qint16 OpenTelNet(const Address& address);
    qint16 CloseTelNet();
    // The reply line; "-1" when the chassis never answered or the session broke.
    QString TelnetQuery(const Address& address, const QString& command);
    // The reply line; "0" when it stayed empty or the session broke.
    QString TelnetSend(const Address& address, const QString& command);

private:
    struct Attempt {
        QString text;
        bool answered = false;   // any byte came back
        bool failed = false;     // the socket could not carry the line
    };
    Attempt exchange(const Address& address, const QString& command, int replyMs);

    ExchangeSequencer& sequencer_;
    const EthernetTimings& timings_;
    TelnetTransport transport_;
};

// Drops one trailing CR or LF, then checks once more (only while longer than one character when asked).
QString TrimLineEnds(QString text, bool keepSingleCharacter = false);
