/*
 * Serves the metrics page over HTTP and keeps the figures behind it. The service's sampled signal
 * replaces the stored reading, setChassisUp() drops it when the chassis is lost, and
 * countCommand() adds to the counters; render() joins these with a fresh service snapshot into
 * text whenever /metrics is asked for. AdmittingTcpServer sits under the HTTP server and passes on
 * only the sockets its filter admits.
 */
#include "serve/MetricsEndpoint.h"

#include "engine/service/ChassisService.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QLocale>
#include <QTcpServer>
#include <QTcpSocket>

#include <unistd.h>

// Turns a peer away before the HTTP server sees a byte of it: the allow list holds for the metrics
// port as for the gateway's other faces.
class AdmittingTcpServer : public QTcpServer {
public:
    AdmittingTcpServer(std::function<bool(const QHostAddress&)> admits,
                       std::function<void(const QHostAddress&)> refused, QObject* parent)
        : QTcpServer(parent), admits_(std::move(admits)), refused_(std::move(refused))
    {
    }

protected:
    void incomingConnection(qintptr handle) override
    {
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(handle)) {
            // The socket did not take the descriptor over, so deleting it leaves the descriptor
            // open and it is closed by hand.
            delete socket;
            ::close(static_cast<int>(handle));
            return;
        }
        const QHostAddress peer = socket->peerAddress();
        // An empty filter admits everyone. A refused socket is a child of the server and would
        // otherwise stay until the server goes, hence deleteLater().
        if (admits_ && !admits_(peer)) {
            socket->abort();
            socket->deleteLater();
            if (refused_)
                refused_(peer);
            return;
        }
        addPendingConnection(socket);
    }

private:
    std::function<bool(const QHostAddress&)> admits_;
    std::function<void(const QHostAddress&)> refused_;
};

namespace {

// In the order of outcomeIndex(), which also indexes commands_: a new outcome needs a name here, a
// case there and a larger commands_.
const char* const OutcomeNames[] = {"success", "refused", "no_reply", "lost", "bad_input"};
static_assert(std::size(OutcomeNames) == 5);

std::size_t outcomeIndex(CommandOutcome outcome)
{
    switch (outcome) {
    case CommandOutcome::Success: return 0;
    case CommandOutcome::Refused: return 1;
    case CommandOutcome::NoReply: return 2;
    case CommandOutcome::Lost: return 3;
    case CommandOutcome::BadInput: return 4;
    }
    // A value outside the enumerators is counted as no_reply, so the index stays within the
    // arrays.
    return 2;
}

// The shortest text that reads back as the same double.
QString number(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// One family after the other: its HELP and TYPE lines, then its samples, each carrying the
// chassis' own labels first.
class Exposition {
public:
    explicit Exposition(const QString& chassisLabels) : chassis_(chassisLabels) {}

    void family(const char* name, const char* type, const char* help)
    {
        text_ += QStringLiteral("# HELP %1 %2\n# TYPE %1 %3\n")
                     .arg(QLatin1String(name), QLatin1String(help), QLatin1String(type));
    }

    // `labels`: further name="value" pairs, values escaped already, each led by a comma.
    void sample(const char* name, const QString& labels, const QString& value)
    {
        text_ += QLatin1String(name) + QLatin1Char('{') + chassis_ + labels + QStringLiteral("} ") + value
            + QLatin1Char('\n');
    }

    QString text() const { return text_; }

private:
    QString chassis_;
    QString text_;
};

QString label(const char* name, const QString& value)
{
    return QLatin1Char(',') + QLatin1String(name) + QStringLiteral("=\"") + MetricsEndpoint::labelValue(value)
        + QLatin1Char('"');
}

}

MetricsEndpoint::MetricsEndpoint(ChassisService& service, QObject* parent)
    : QObject(parent), service_(service), up_(service.snapshot().connected)
{
    connect(&service_, &ChassisService::sampled, this, &MetricsEndpoint::take);
}

MetricsEndpoint::~MetricsEndpoint() = default;

bool MetricsEndpoint::listen(const QHostAddress& address, quint16 port, std::function<bool(const QHostAddress&)> admits)
{
    delete http_;  // a second listen() replaces the first
    http_ = new QHttpServer(this);
    // A child of http_, so deleting the HTTP server deletes this one too, and tcp_ has to be reset
    // along with it.
    tcp_ = new AdmittingTcpServer(
        std::move(admits), [this](const QHostAddress& peer) { emit refused(peer); }, http_);
    if (!tcp_->listen(address, port)) {
        // The error text is copied before the server that holds it is deleted.
        error_ = tcp_->errorString();
        delete http_;
        http_ = nullptr;
        tcp_ = nullptr;
        return false;
    }
    // The port is open by now, but connections are taken in by the event loop, so none is served
    // before the route and bind() are in place.
    http_->route(QStringLiteral("/metrics"), QHttpServerRequest::Method::Get, [this](const QHttpServerRequest&) {
        return QHttpServerResponse(QByteArrayLiteral("text/plain; version=0.0.4; charset=utf-8"), render().toUtf8());
    });
    http_->bind(tcp_);
    return true;
}

quint16 MetricsEndpoint::port() const
{
    return tcp_ ? tcp_->serverPort() : 0;
}

QString MetricsEndpoint::labelValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('"'))
            out += QStringLiteral("\\\"");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else
            out += c;
    }
    return out;
}

void MetricsEndpoint::countCommand(CommandOutcome outcome, double seconds)
{
    ++commands_[outcomeIndex(outcome)];
    ++durationCount_;
    durationSum_ += seconds;
    // Only the first bound that holds the value counts it: 0.003 s raises the bucket of 0.005
    // alone. Above 10 s no bucket is raised, and the command shows only in the sum, the count and
    // the +Inf line.
    for (std::size_t i = 0; i < DurationBuckets.size(); ++i)
        if (seconds <= DurationBuckets[i]) {
            ++buckets_[i];
            break;
        }
}

void MetricsEndpoint::setChassisUp(bool up)
{
    up_ = up;
    // What a lost chassis last said is no reading of it now.
    if (!up)
        reading_.reset();
}

void MetricsEndpoint::take(const ChassisReading& reading)
{
    reading_ = reading;
}

std::pair<QString, QString> MetricsEndpoint::identity() const
{
    const ChassisSnapshot shot = service_.snapshot();
    // Serial and model are replaced together, and only by a connected chassis that gave its
    // serial. Until there has been one, both labels are empty.
    if (shot.connected && !shot.serial.isEmpty()) {
        serial_ = shot.serial;
        model_ = shot.model;
    }
    return {serial_, model_};
}

QString MetricsEndpoint::render() const
{
    const ChassisSnapshot shot = service_.snapshot();
    const auto [serial, model] = identity();
    Exposition out(QStringLiteral("serial=\"") + labelValue(serial) + QStringLiteral("\",model=\"") + labelValue(model)
                   + QLatin1Char('"'));
    // A reading that arrives while the chassis is marked as down is stored but not shown. Without
    // a reading, the chassis families below keep only their HELP and TYPE lines.
    const ChassisReading* reading = up_ && reading_ ? &*reading_ : nullptr;

    out.family("kvx2_up", "gauge", "Whether the gateway reaches the chassis (1) or not (0).");
    out.sample("kvx2_up", {}, up_ ? QStringLiteral("1") : QStringLiteral("0"));

    out.family("kvx2_temperature_celsius", "gauge", "Temperature of each sensor that answered the last poll.");
    // The sensor label is the position in the reading, so a silent sensor leaves a gap and the
    // others keep their numbers: with 0 and 2 answering, there is no sample for sensor 1.
    if (reading)
        for (std::size_t i = 0; i < reading->temperatures.size(); ++i)
            if (reading->temperatures[i])
                out.sample("kvx2_temperature_celsius", label("sensor", QString::number(i)),
                           number(*reading->temperatures[i]));

    out.family("kvx2_heat_alarm", "gauge", "Whether the chassis reports its heat alarm (1) or not (0).");
    if (reading && reading->heatAlarm)
        out.sample("kvx2_heat_alarm", {}, *reading->heatAlarm ? QStringLiteral("1") : QStringLiteral("0"));

    out.family("kvx2_fan_ok", "gauge", "Whether each fitted fan runs without alarm (1) or has failed (0).");
    if (reading && reading->fansAnswered && !reading->noFans) {
        const std::pair<const std::optional<bool>*, bool> fans[] = {{&reading->fan1Failed, reading->fan1Fitted},
                                                                    {&reading->fan2Failed, reading->fan2Fitted}};
        for (int fan = 0; fan < 2; ++fan) {
            const auto& [failed, fitted] = fans[fan];
            // The reading says "failed" and the metric says "ok", so the value is turned round. A
            // fitted fan without an answer gets no sample.
            if (fitted && failed->has_value())
                out.sample("kvx2_fan_ok", label("fan", QString::number(fan + 1)),
                           **failed ? QStringLiteral("0") : QStringLiteral("1"));
        }
    }

    const auto slotOf = [&shot](int slot) -> const ChassisSnapshot::Slot* {
        for (const ChassisSnapshot::Slot& entry : shot.slotList)
            if (entry.slot == slot)
                return &entry;
        return nullptr;
    };
    out.family("kvx2_switch_state", "gauge", "The state (port) each slot reported at the last status refresh.");
    if (reading)
        for (const ChassisReading::Slot& slot : reading->slotStates) {
            // Type and label come from the snapshot, so a slot it does not list is left out.
            const ChassisSnapshot::Slot* known = slotOf(slot.slot);
            if (slot.state && known)
                out.sample("kvx2_switch_state",
                           label("slot", QString::number(slot.slot)) + label("type", known->type)
                               + label("label", known->label),
                           QString::number(*slot.state));
        }

    out.family("kvx2_switch_operations_total", "counter",
               "The chassis' own operation counter of each slot's present port, at the last status refresh.");
    // The port label is the slot's present state, so a switch moved from 1 to 2 goes on in another
    // series, with that port's counter.
    if (reading)
        for (const ChassisReading::Slot& slot : reading->slotStates)
            if (slot.state && slot.count)
                out.sample("kvx2_switch_operations_total",
                           label("slot", QString::number(slot.slot)) + label("port", QString::number(*slot.state)),
                           QString::number(*slot.count));

    out.family("kvx2_commands_total", "counter", "Commands the gateway's clients sent, by how they fared.");
    for (std::size_t i = 0; i < commands_.size(); ++i)
        out.sample("kvx2_commands_total", label("result", QLatin1String(OutcomeNames[i])),
                   QString::number(commands_[i]));

    out.family("kvx2_command_duration_seconds", "histogram",
               "Time from a client's command to the chassis' reply, in seconds.");
    // Each bound has to count all commands up to it, so the buckets are summed on the way: after
    // 0.003, 0.004 and 0.02 s, the bounds 0.005 and 0.01 show 2 and 0.025 shows 3.
    quint64 cumulative = 0;
    for (std::size_t i = 0; i < DurationBuckets.size(); ++i) {
        cumulative += buckets_[i];
        out.sample("kvx2_command_duration_seconds_bucket", label("le", number(DurationBuckets[i])),
                   QString::number(cumulative));
    }
    // Takes the full count instead of the running sum, since commands above the last bound are in
    // no bucket.
    out.sample("kvx2_command_duration_seconds_bucket", label("le", QStringLiteral("+Inf")),
               QString::number(durationCount_));
    out.sample("kvx2_command_duration_seconds_sum", {}, number(durationSum_));
    out.sample("kvx2_command_duration_seconds_count", {}, QString::number(durationCount_));
    return out.text();
}
