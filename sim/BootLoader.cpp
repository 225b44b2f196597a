/*
 * Times a boot loader's return after a reset, which takes effect only when state() is asked, and
 * cuts the text record out of a report.
 */
#include "BootLoader.h"

void BootLoader::startAfterReset(int awayMs, bool returns)
{
    m_state = State::Away;
    m_returns = returns;
    m_back = QDeadlineTimer(awayMs);
}

BootLoader::State BootLoader::state()
{
    if (m_state == State::Away && m_returns && m_back.hasExpired())
        m_state = State::Active;
    return m_state;
}

QByteArray BootLoader::recordOf(const QByteArray& report)
{
    QByteArray record = report.mid(1);
    const int zero = record.indexOf('\0');
    if (zero >= 0)
        record.truncate(zero);
    // Follows the cut at the NUL, since padding would hide the line end from endsWith().
    while (record.endsWith('\n') || record.endsWith('\r'))
        record.chop(1);
    return record;
}
