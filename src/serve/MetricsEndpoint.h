#pragma once

#include "engine/ChassisReading.h"
#include "engine/service/CommandResult.h"

#include <QHostAddress>
#include <QObject>

#include <array>
#include <functional>
#include <optional>

class AdmittingTcpServer;
class ChassisService;
class QHttpServer;

// The chassis as Prometheus scrapes it: GET /metrics answers the text exposition format from what
// the service's poll last read and what the gateway counted, so a scrape never sends a command. A
// sensor, fan or slot the last reading has no number for is left out, never filled in.
class MetricsEndpoint : public QObject {
    Q_OBJECT
public:
    // The upper bounds of the command duration histogram, in seconds (+Inf comes on top).
    static constexpr std::array<double, 13> DurationBuckets{0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1,
                                                            0.25,  0.5,    1,     2.5,  5,     10};

    explicit MetricsEndpoint(ChassisService& service, QObject* parent = nullptr);
    ~MetricsEndpoint() override;
    MetricsEndpoint(const MetricsEndpoint&) = delete;
    MetricsEndpoint& operator=(const MetricsEndpoint&) = delete;

    // Listens on `address`:`port` (0: a free port). A peer that `admits` turns away is closed before
    // it is read from, and reported by `refused`. False when the port cannot be opened.
    bool listen(const QHostAddress& address, quint16 port, std::function<bool(const QHostAddress&)> admits);
    quint16 port() const;
    QString errorString() const { return error_; }

    // The exposition text a scrape is answered with now.
    QString render() const;

    // A label value written the way the text format reads it back: backslash, double quote and
    // line feed escaped.
    static QString labelValue(const QString& value);

public slots:
    void countCommand(CommandOutcome outcome, double seconds);
    void setChassisUp(bool up);

signals:
    void refused(const QHostAddress& peer);

private:
    void take(const ChassisReading& reading);
    // The serial and model labels: those of the chassis served, kept while it is away, so that
    // its series go on under the same labels and kvx2_up 0 names the chassis that is missing.
    std::pair<QString, QString> identity() const;

    ChassisService& service_;
    QHttpServer* http_ = nullptr;
    AdmittingTcpServer* tcp_ = nullptr;
    QString error_;
    bool up_ = false;
    std::optional<ChassisReading> reading_;
    mutable QString serial_;
    mutable QString model_;
    std::array<quint64, 5> commands_{};                      // by CommandOutcome
    std::array<quint64, DurationBuckets.size()> buckets_{};  // not cumulative: each in its own bound
    quint64 durationCount_ = 0;
    double durationSum_ = 0;
};
