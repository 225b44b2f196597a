#include "serve/Gateway.h"

#include "engine/AppCore.h"
#include "engine/StatusRefresh.h"
#include "engine/device/EthernetChassis.h"
#include "engine/service/ChassisService.h"

#include <cstdio>

namespace {

// How often the link is looked at for a loss that no command of a client found (the poll's).
constexpr int LossCheckMs = 500;

}

Gateway::Gateway(ChassisService& service, const StartChoice& chassis, AllowList allow, int maxClients, QObject* parent)
    : QObject(parent), service_(service), chassis_(chassis), allow_(std::move(allow)), maxClients_(maxClients)
{
    connect(&service_, &ChassisService::answered, this, &Gateway::onAnswered);
    // The engine keeps only its own words for a command the chassis did not know; the faces pass on the chassis'.
    connect(&service_, &ChassisService::exchanged, this, [this](qint16, const QString&, const QString& reply, int) {
        if (reply.contains(QLatin1String("Unrecognized")))
            lastUnrecognized_ = reply.trimmed();
    });
    lossCheck_.setInterval(LossCheckMs);
    connect(&lossCheck_, &QTimer::timeout, this, &Gateway::checkConnected);
    lossCheck_.start();
    reconnect_.setInterval(ReconnectMs);
    connect(&reconnect_, &QTimer::timeout, this, &Gateway::reconnect);
    readIdentity();
}

bool Gateway::chassisAnswered(const CommandResult& result)
{
    return !result.reply.isEmpty()
        && (result.outcome == CommandOutcome::Success || result.outcome == CommandOutcome::BadInput);
}

void Gateway::request(const QString& command, QObject* receiver, std::function<void(const CommandResult&)> answer)
{
    if (!up_) {
        const CommandResult lost{command, {}, CommandOutcome::Lost, QStringLiteral("the chassis is lost")};
        emit commandFinished(lost.outcome, 0.0);
        answer(lost);
        return;
    }
    Pending pending{receiver, std::move(answer), {}};
    pending.started.start();
    pending_.insert(service_.send(command), std::move(pending));
}

void Gateway::answeredLocally(CommandOutcome outcome, double seconds)
{
    emit commandFinished(outcome, seconds);
}

void Gateway::onAnswered(quint64 id, const CommandResult& answered)
{
    const auto found = pending_.find(id);
    if (found == pending_.end())
        return;
    Pending pending = std::move(found.value());
    pending_.erase(found);
    CommandResult result = answered;
    if (result.outcome == CommandOutcome::BadInput)
        result.reply = std::exchange(lastUnrecognized_, {});
    // Each face ends the reply with its own line end.
    while (result.reply.endsWith(QLatin1Char('\n')) || result.reply.endsWith(QLatin1Char('\r')))
        result.reply.chop(1);
    emit commandFinished(result.outcome, double(pending.started.nsecsElapsed()) / 1e9);
    if (pending.receiver)
        pending.answer(result);
    if (result.outcome == CommandOutcome::Lost)
        checkConnected();
}

bool Gateway::takeClient(const QString& face, const QHostAddress& peer)
{
    if (!allow_.admits(peer)) {
        note(QStringLiteral("refused ") + face + QStringLiteral(" client ") + peer.toString()
             + QStringLiteral(": not in an allowed network"));
        return false;
    }
    if (clients_ >= maxClients_) {
        note(QStringLiteral("refused ") + face + QStringLiteral(" client ") + peer.toString()
             + QStringLiteral(": all %1 places are taken").arg(maxClients_));
        return false;
    }
    ++clients_;
    return true;
}

void Gateway::releaseClient()
{
    if (clients_ > 0)
        --clients_;
}

QString Gateway::identity() const
{
    return QStringLiteral("Halvorn,") + model_ + QLatin1Char(',') + serial_ + QLatin1Char(',') + firmware_;
}

QString Gateway::greeting() const
{
    return model_ + QStringLiteral(" S/N ") + serial_ + QStringLiteral(" ready");
}

void Gateway::note(const QString& text) const
{
    const QByteArray bytes = QStringLiteral("kvx2ctl: ").toLocal8Bit() + text.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
    service_.sessionCore().log.WriteLog(QStringLiteral("Gateway: ") + text, true);
}

QString Gateway::chassisName() const
{
    return serial_.isEmpty() ? QStringLiteral("the chassis") : QStringLiteral("chassis ") + serial_;
}

void Gateway::readIdentity()
{
    const ChassisSnapshot shot = service_.snapshot();
    model_ = shot.model;
    serial_ = shot.serial;
    // Read once per connection, outside the queue: nothing waits in it while the chassis comes.
    LinkEthernetChassis chassis(service_.sessionCore());
    QString firmware = chassis.firmwareText().trimmed();
    if (firmware.startsWith(QLatin1String("FIRMWARE="), Qt::CaseInsensitive))
        firmware = firmware.mid(9);
    firmware_ = firmware;
}

void Gateway::checkConnected()
{
    // Found inside an exchange's wait: the link is taken down once that exchange has ended.
    if (up_ && !service_.snapshot().connected && !service_.sessionCore().engine.exchangeUnderWay())
        chassisLost();
}

void Gateway::chassisLost()
{
    up_ = false;
    note(chassisName() + QStringLiteral(" lost; trying to reach it again every %1 s").arg(ReconnectMs / 1000));
    // Every request still waiting is answered as lost and none of them is sent to the chassis
    // that comes back.
    service_.disconnectChassis();
    emit chassisUpChanged(false);
    reconnect_.start();
}

void Gateway::reconnect()
{
    if (up_)
        return;
    if (!service_.connectChassis(chassis_))
        return;
    reconnect_.stop();
    // The slots and their states again, for what the poll's readings carry: the chassis that
    // answers now may have been changed while it was away.
    bool answered = true;
    if (service_.readConfiguration(answered) && answered)
        service_.readStatus();
    readIdentity();
    up_ = true;
    note(chassisName() + QStringLiteral(" is back"));
    emit chassisUpChanged(true);
}
