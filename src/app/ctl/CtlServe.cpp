/*
 * Runs the gateway from start to stop: it settles the client password and the allowed networks,
 * connects the chassis, reads its configuration and status, starts the poll, opens the listeners
 * and then waits in an event loop. The faces share one Gateway, built from the service, the allow
 * list and the client limit; the metrics endpoint listens beside them and is fed by the gateway's
 * signals. The password file and the allow list are checked before the chassis is connected, and
 * readiness is reported only after the last listener is up. A listener that cannot open ends the
 * run with an error.
 */
#include "CtlServe.h"

#include "ConsoleOutput.h"
#include "CtlExitStatus.h"
#include "CtlOptions.h"
#include "StopSignals.h"
#include "base/SecretFile.h"
#include "engine/StatusRefresh.h"
#include "engine/service/ChassisService.h"
#include "serve/AllowList.h"
#include "serve/Gateway.h"
#include "serve/GatewayAnnouncement.h"
#include "serve/HttpFace.h"
#include "serve/MetricsEndpoint.h"
#include "serve/ScpiFace.h"
#include "serve/ServiceReadiness.h"
#include "serve/TelnetFace.h"

#include <QEventLoop>
#include <QNetworkInterface>

#include <memory>
#include <vector>

namespace {

// An IPv6 address gets brackets so that its own colons stay apart from the one before the port:
// ::1 with port 5025 becomes [::1]:5025.
QString endpoint(const QHostAddress& address, quint16 port)
{
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
        ? QLatin1Char('[') + address.toString() + QLatin1Char(']')
        : address.toString();
    return host + QLatin1Char(':') + QString::number(port);
}

// The interface that holds `address`, for an announcement made where the gateway can be reached;
// empty for a wildcard address (every interface).
std::optional<int> interfaceOf(const QHostAddress& address)
{
    if (address == QHostAddress(QHostAddress::Any) || address == QHostAddress(QHostAddress::AnyIPv4)
        || address == QHostAddress(QHostAddress::AnyIPv6))
        return std::nullopt;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry& entry : interface.addressEntries())
            if (entry.ip().isEqual(address))
                return interface.index();
    // No interface holds the address, so the announcement gets no index, as for a wildcard.
    return std::nullopt;
}

}

int serveChassis(ChassisService& service, const CtlOptions& options)
{
    const ServeOptions& serve = options.serve;
    // Before anything is served, so that a stop that comes early ends the run as one that comes late.
    StopSignals stopSignals;

    QString clientPassword = serve.clientPassword;
    // A password file outweighs a password given directly: its first line replaces the value taken
    // above.
    if (!serve.clientPasswordFile.isEmpty()) {
        const SecretFile::Read read = SecretFile::firstLine(serve.clientPasswordFile);
        if (!read.problem.isEmpty()) {
            ConsoleOutput::error(QStringLiteral("kvx2ctl: ") + read.problem);
            return CtlExit::BadUsage;
        }
        clientPassword = read.secret;
    }
    const QHostAddress listen(serve.listen);
    QString problem;
    std::optional<AllowList> allow = AllowList::make(listen, serve.allow, problem);
    if (!allow) {
        ConsoleOutput::error(QStringLiteral("kvx2ctl: ") + problem);
        return CtlExit::BadUsage;
    }

    if (!service.connectChassis(options.chassis))
        return CtlExit::ofConnectFailure(service);
    // The slots and their states, for what the poll's readings carry.
    bool answered = true;
    // Two outcomes are kept apart: false ends the run, while a configuration without an answer
    // only skips the first status read, and the gateway starts all the same.
    if (!service.readConfiguration(answered))
        return CtlExit::CommandFailed;
    if (answered)
        service.readStatus();
    // The service takes whole milliseconds: 0.1 s, the least the options admit, becomes 100.
    service.setPollInterval(int(serve.pollSeconds * 1000));
    service.startPolling();

    // Locals are destroyed in reverse order, so the faces, built on the gateway, go before it;
    // keep it declared first.
    Gateway gateway(service, options.chassis, *allow, serve.maxClients);
    ScpiFace scpi(gateway);
    TelnetFace telnet(gateway, clientPassword);
    HttpFace http(gateway, clientPassword);
    std::vector<Face*> faces{&scpi};
    // A negative port means that the face was not asked for; 0 is a real request, for a free port.
    if (serve.telnetPort >= 0)
        faces.push_back(&telnet);
    if (serve.httpPort >= 0)
        faces.push_back(&http);
    for (Face* face : faces) {
        const int port = face == &scpi ? serve.scpiPort : face == &telnet ? serve.telnetPort : serve.httpPort;
        if (!face->listen(listen, quint16(port), problem)) {
            ConsoleOutput::error(QStringLiteral("kvx2ctl: ") + problem);
            return CtlExit::BadUsage;
        }
        // The port is read back from the face, since with port 0 the number asked for is not the
        // one clients need.
        ConsoleOutput::line(QStringLiteral("listening ") + face->name() + QLatin1Char(' ')
                            + endpoint(face->address(), face->port()));
    }

    // >>> The further listeners start here, after the faces (the metrics endpoint on
    // serve.metricsPort, admitting as gateway.admits() does, fed by gateway.commandFinished and
    // gateway.chassisUpChanged; the announcement of the faces' ports): each prints its own
    // "listening NAME ADDR:PORT" line.
    MetricsEndpoint metrics(service);
    // The signal connected below tells only of changes, so the state at the start has to be set
    // here.
    metrics.setChassisUp(gateway.chassisUp());
    QObject::connect(&gateway, &Gateway::commandFinished, &metrics, &MetricsEndpoint::countCommand);
    QObject::connect(&gateway, &Gateway::chassisUpChanged, &metrics, &MetricsEndpoint::setChassisUp);
    QObject::connect(&metrics, &MetricsEndpoint::refused, &gateway, [&gateway](const QHostAddress& peer) {
        gateway.note(QStringLiteral("refused metrics client ") + peer.toString()
                     + QStringLiteral(": not in an allowed network"));
    });
    if (!metrics.listen(listen, quint16(serve.metricsPort),
                        [&gateway](const QHostAddress& peer) { return gateway.admits(peer); })) {
        ConsoleOutput::error(QStringLiteral("kvx2ctl: cannot listen for metrics on ")
                             + endpoint(listen, quint16(serve.metricsPort)) + QStringLiteral(": ")
                             + metrics.errorString());
        return CtlExit::BadUsage;
    }
    ConsoleOutput::line(QStringLiteral("listening metrics ") + endpoint(listen, metrics.port()));

    const ChassisSnapshot shot = service.snapshot();
    GatewayAnnouncement announcement;
    // Connected before announce() so that a message it sends at once is noted too.
    QObject::connect(&announcement, &GatewayAnnouncement::message, &gateway,
                     [&gateway](const QString& line) { gateway.note(line); });
    GatewayAnnouncement::Services announced;
    announced.model = shot.model;
    announced.serial = shot.serial;
    announced.scpiPort = scpi.port();
    if (serve.httpPort >= 0)
        announced.httpPort = http.port();
    announced.interfaceIndex = interfaceOf(listen);
    announcement.announce(announced);

    if (!listen.isLoopback() && serve.allow.isEmpty())
        gateway.note(QStringLiteral("warning: listening on ") + listen.toString()
                     + QStringLiteral(" without --allow: every host that reaches the port can switch the chassis"));

    // Every listener is up: a service manager may send clients now.
    ServiceReadiness::ready(QStringLiteral("serving ") + shot.model + QLatin1Char(' ') + shot.serial);
    QEventLoop loop;
    QObject::connect(&stopSignals, &StopSignals::requested, &loop, [&loop] { loop.exit(0); });
    // A stop that came during the set-up must be seen here: an exit asked of a loop that is not
    // running yet is lost, and exec() would then wait for another signal.
    if (!stopSignals.received())
        loop.exec();
    ServiceReadiness::stopping();
    service.stopPolling();
    return CtlExit::Success;
}
