#pragma once

#include <QByteArray>
#include <QList>

// Cuts a received byte stream into command lines: a line ends at LF, CR, CR LF or CR NUL.
// With telnet filtering on, telnet option negotiation (IAC sequences) is dropped first.
class LineAssembler {
public:
    explicit LineAssembler(bool telnetFiltering = false) : m_telnet(telnetFiltering) {}

    // Adds received bytes and returns the lines they complete (without line ends).
    QList<QByteArray> feed(const QByteArray& bytes);
    // Bytes of a line not yet ended.
    const QByteArray& pending() const { return m_line; }

private:
    enum class Telnet { Data, Iac, Option, Sub, SubIac };

    void takeByte(char c, QList<QByteArray>& lines);

    bool m_telnet;
    Telnet m_state = Telnet::Data;
    bool m_afterCr = false;
    QByteArray m_line;
};
