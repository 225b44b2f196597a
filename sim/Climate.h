#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct SimOptions;

// Temperature sensors, heat alarm and fans of the chassis, with their queries.
class Climate {
public:
    explicit Climate(const SimOptions& options);

    // Answers a temperature, alarm or fan query (given upper-cased), or nothing for other commands.
    std::optional<QByteArray> handle(const QByteArray& upper) const;

    void setHeatAlarm(bool on) { m_heatAlarm = on; }
    void setFanAlarm(const QString& code) { m_fanAlarm = code.toLatin1(); }
    bool setTemperature(int sensor, double value);
    void setFansRunning(bool on) { m_fansRunning = on; }

private:
    QList<double> m_temperatures;
    bool m_heatAlarm = false;
    bool m_noFans = false;
    bool m_fansRunning = true;
    QByteArray m_fanAlarm;
    bool m_fanFitted[2] = {true, true};
};
