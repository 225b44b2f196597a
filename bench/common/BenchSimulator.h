#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <map>

// kvx2-sim started from the build tree for a benchmark: the ports it reports listening on, and
// its control lines on standard input. Ended when this object goes.
class BenchSimulator {
public:
    BenchSimulator() = default;
    BenchSimulator(const BenchSimulator&) = delete;
    BenchSimulator& operator=(const BenchSimulator&) = delete;
    ~BenchSimulator();

    // Starts build/bin/kvx2-sim with `arguments`; false when it does not report READY in time or
    // lacks a port for one of `protocols` ("http", "telnet", "ssh").
    bool start(const QStringList& arguments, const QList<QByteArray>& protocols = {});
    // The port reported for `protocol`, 0 when none was.
    quint16 port(const QByteArray& protocol) const;
    void control(const QByteArray& line);

private:
    QProcess process_;
    std::map<QByteArray, quint16> ports_;
};
