/*
 * Holds the simulated temperatures, heat alarm and fan state, and answers queries about them. The
 * options give the starting values, the setters change them while the simulator runs, and the
 * query handler only reads them.
 */
#include "Climate.h"

#include "Options.h"

Climate::Climate(const SimOptions& o)
    : m_temperatures(o.temperatures), m_heatAlarm(o.heatAlarm), m_noFans(o.noFans), m_fanAlarm(o.fanAlarm.toLatin1())
{
    m_fanFitted[0] = o.fanFitted[0];
    m_fanFitted[1] = o.fanFitted[1];
}

bool Climate::setTemperature(int sensor, double value)
{
    if (sensor < 0 || sensor >= m_temperatures.size())
        return false;
    m_temperatures[sensor] = value;
    return true;
}

std::optional<QByteArray> Climate::handle(const QByteArray& upper) const
{
    const QByteArray bare = upper.startsWith(':') ? upper.mid(1) : upper;
    if (bare == "HEATALARM?")
        return m_heatAlarm ? "1" : "0";
    if (bare.size() == 4 && bare.startsWith("TS") && bare.endsWith('?') && bare[2] >= '0' && bare[2] <= '5')
        return QByteArray::number(m_temperatures[bare[2] - '0']);
    if (bare == "FANSTATE?")
        return m_noFans ? "N" : (m_fansRunning ? "1" : "0");
    if (bare == "FANALARM?")
        return m_noFans ? QByteArray("0") : m_fanAlarm;
    // Character 8 is the fan's digit, so "FANS:FAN2EXIST?" reads m_fanFitted[1]. A chassis without
    // fans answers 0 whatever is marked as fitted.
    if (bare == "FANS:FAN1EXIST?" || bare == "FANS:FAN2EXIST?")
        return (!m_noFans && m_fanFitted[bare[8] - '1']) ? "1" : "0";
    return std::nullopt;
}
