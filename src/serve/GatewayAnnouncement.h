#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <optional>

struct AvahiClient;
struct AvahiEntryGroup;
struct AvahiThreadedPoll;

// The gateway announced on the local network by DNS-SD through the Avahi daemon: the SCPI socket as
// _scpi-raw._tcp and the chassis' HTTP face, when it runs, as _http._tcp, with the chassis' model
// and serial number in the TXT record. Avahi runs on a thread of its own, so a slow or absent daemon
// never holds up the event loop; without a daemon one line says so and the gateway goes on, and a
// daemon that starts (or restarts) later gets the announcement then.
class GatewayAnnouncement : public QObject {
    Q_OBJECT
public:
    struct Services {
        QString model;
        QString serial;
        quint16 scpiPort = 0;
        std::optional<quint16> httpPort;
        // The network interface the gateway listens on; empty: every interface.
        std::optional<int> interfaceIndex;
    };

    explicit GatewayAnnouncement(QObject* parent = nullptr);
    ~GatewayAnnouncement() override;
    GatewayAnnouncement(const GatewayAnnouncement&) = delete;
    GatewayAnnouncement& operator=(const GatewayAnnouncement&) = delete;

    // Starts announcing; a second call is ignored, also after a first that failed. The outcome arrives as `message`
    // lines.
    void announce(const Services& services);
    // Withdraws the announcement (also done on destruction).
    void withdraw();

    // The service name the announcement began with (the daemon may pick another on a clash).
    static QString serviceName(const Services& services);

signals:
    // One line for the gateway's log: the announcement made, or why there is none.
    void message(const QString& line);
    void announced();

private:
    friend struct AvahiCallbacks;
    void onClient(AvahiClient* client, int state);
    void onGroup(AvahiEntryGroup* group, int state);
    // On Avahi's thread (or inside avahi_client_new), with its lock held.
    void publish(AvahiClient* client);
    void tell(const QString& line);
    void takeAlternativeName();

    Services services_;
    QString name_;
    AvahiThreadedPoll* poll_ = nullptr;
    AvahiClient* client_ = nullptr;
    AvahiEntryGroup* group_ = nullptr;
    bool started_ = false;
    bool toldWaiting_ = false;  // Avahi's thread only
};
