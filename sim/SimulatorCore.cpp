/*
 * Holds the simulated chassis and runs text commands and control lines against them under one
 * recursive lock. A command goes into the record first, then through the faults, which may swallow
 * or answer it, and only then to its chassis. Control lines change the faults or the climate of
 * every chassis.
 */
#include "SimulatorCore.h"

SimulatorCore::SimulatorCore(const SimOptions& options, QObject* parent)
    : QObject(parent), m_options(options), m_faults(options)
{
    m_chassis[options.serial] = std::make_unique<Chassis>(options, options.serial);
    // A USB serial that equals the network one, or is listed twice, gets no second chassis, so
    // both ways in reach the same object.
    for (const QString& sn : options.usbSerials)
        if (!m_chassis.count(sn))
            m_chassis[sn] = std::make_unique<Chassis>(options, sn);
    // The players keep references to the chassis, so the map is filled first.
    for (auto& entry : m_chassis)
        m_sequencePlayers.push_back(std::make_unique<SequencePlayer>(*entry.second, m_lock));
}

Chassis* SimulatorCore::usbChassis(const QString& serial)
{
    // The list is asked, not the map, since the map also holds the network chassis. Every listed
    // serial got an entry in the constructor, so at() finds it.
    if (!m_options.usbSerials.contains(serial))
        return nullptr;
    return m_chassis.at(serial).get();
}

std::optional<QByteArray> SimulatorCore::runTextCommand(const char* transport, Chassis& chassis,
                                                        const QByteArray& command, bool passwordSuffixRequired)
{
    QMutexLocker locker(&m_lock);
    m_record.add(transport, command);
    const bool answer = m_faults.admitCommand();
    // A silent chassis hangs before it acts; otherwise the command takes effect even when the
    // reply is then lost on the way.
    if (!answer)
        return std::nullopt;
    // A reply set by the faults stands in for the chassis: the command is recorded but not
    // executed.
    if (std::optional<QByteArray> fixed = m_faults.statusReplyFor(command))
        return fixed;
    return chassis.execute(command, passwordSuffixRequired);
}

QString SimulatorCore::applyControl(const QByteArray& line)
{
    QMutexLocker locker(&m_lock);
    // Runs of blanks and the line end are folded away first, so " set  silent 1\n" gives exactly
    // three words.
    const QList<QByteArray> words = line.simplified().split(' ');
    if (words.size() == 1 && words[0] == "quit") {
        emit quitRequested();
        return QString();
    }
    if (words.size() < 3 || words[0] != "set")
        return QStringLiteral("unknown control line");
    const QByteArray& what = words[1];
    if (what == "silent" && words.size() == 3) {
        m_faults.setSilent(words[2] == "1");
        return QString();
    }
    if (what == "delay-ms" || what == "garbage" || what == "drop-mid-reply" || what == "reset-before-reply"
        || what == "one-byte-chunks") {
        const bool ok = words.size() == 3 && m_faults.setByName(what, words[2]);
        return ok ? QString() : QStringLiteral("bad control line");
    }
    bool ok = true;
    for (auto& entry : m_chassis) {
        Climate& climate = entry.second->climate();
        if (what == "heat-alarm" && words.size() == 3)
            climate.setHeatAlarm(words[2] == "1");
        else if (what == "fan-alarm" && words.size() == 3)
            climate.setFanAlarm(QString::fromLatin1(words[2]));
        else if (what == "fan-state" && words.size() == 3)
            climate.setFansRunning(words[2] == "1");
        else if (what == "temperature" && words.size() == 4) {
            bool okSensor = false, okValue = false;
            const int sensor = words[2].toInt(&okSensor);
            const double value = words[3].toDouble(&okValue);
            ok = okSensor && okValue && climate.setTemperature(sensor, value);
        } else {
            ok = false;
        }
    }
    return ok ? QString() : QStringLiteral("bad control line");
}
