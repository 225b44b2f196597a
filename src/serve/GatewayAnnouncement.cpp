/*
 * Publishes the gateway's SCPI port, and its HTTP port if there is one, over DNS-SD through the
 * Avahi daemon. announce() prepares the name and starts Avahi's threaded poll; from there the
 * client's state changes drive publish(), which fills and commits a single entry group. The
 * group's own state changes then report success or failure, or lead to another try under a new
 * name. Messages and signals go back through the Qt event queue, while withdraw() ends the thread
 * before it frees what the callbacks use.
 */
#include "serve/GatewayAnnouncement.h"

#include <avahi-client/client.h>
#include <avahi-client/publish.h>
#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/thread-watch.h>

#include <QMetaObject>

namespace {

constexpr const char* ScpiType = "_scpi-raw._tcp";
constexpr const char* HttpType = "_http._tcp";
// A DNS-SD instance name holds at most 63 bytes.
constexpr qsizetype MaxNameBytes = 63;

}

// Avahi's callbacks, as it declares them, handing on to the object they were given.
struct AvahiCallbacks {
    static void client(AvahiClient* client, AvahiClientState state, void* self)
    {
        static_cast<GatewayAnnouncement*>(self)->onClient(client, state);
    }
    static void group(AvahiEntryGroup* group, AvahiEntryGroupState state, void* self)
    {
        static_cast<GatewayAnnouncement*>(self)->onGroup(group, state);
    }
};

GatewayAnnouncement::GatewayAnnouncement(QObject* parent) : QObject(parent) {}

GatewayAnnouncement::~GatewayAnnouncement()
{
    // Has to come before the members go, since callbacks on Avahi's thread read them through the
    // raw pointer to this object.
    withdraw();
}

QString GatewayAnnouncement::serviceName(const Services& services)
{
    // Model "M1" with serial "7" gives "KVX2 M1 7"; an empty serial leaves no trailing space.
    QString name = QStringLiteral("KVX2 ") + services.model.simplified();
    if (!services.serial.isEmpty())
        name += QLatin1Char(' ') + services.serial.simplified();
    // The limit counts UTF-8 bytes while chop() removes UTF-16 units, so the size is measured anew
    // after each cut.
    while (name.toUtf8().size() > MaxNameBytes)
        name.chop(1);
    return name;
}

void GatewayAnnouncement::announce(const Services& services)
{
    if (started_)
        return;
    // Stays set after a failure and after withdraw(), so an object announces at most once.
    started_ = true;
    // The services and the name are stored before the client exists, because its callbacks read
    // both without a lock.
    services_ = services;
    name_ = serviceName(services);
    poll_ = avahi_threaded_poll_new();
    if (!poll_) {
        tell(QStringLiteral("DNS-SD: cannot start the Avahi client; the gateway is not announced"));
        return;
    }
    int error = 0;
    // NO_FAIL: without a daemon the client waits for one instead of failing, and it comes back by
    // itself after the daemon restarts.
    client_ =
        avahi_client_new(avahi_threaded_poll_get(poll_), AVAHI_CLIENT_NO_FAIL, &AvahiCallbacks::client, this, &error);
    if (!client_) {
        tell(QStringLiteral("DNS-SD: no Avahi daemon (%1); the gateway is not announced")
                 .arg(QString::fromUtf8(avahi_strerror(error))));
        avahi_threaded_poll_free(poll_);
        poll_ = nullptr;
        return;
    }
    if (avahi_threaded_poll_start(poll_) < 0) {
        tell(QStringLiteral("DNS-SD: cannot start the Avahi client; the gateway is not announced"));
        // Frees client and poll and clears the pointers, so the destructor's own call finds
        // nothing left to do.
        withdraw();
    }
}

void GatewayAnnouncement::withdraw()
{
    if (!poll_)
        return;
    // Stopping joins Avahi's thread: nothing of it runs on after this.
    avahi_threaded_poll_stop(poll_);
    if (client_)
        avahi_client_free(client_);  // frees the entry group with it
    // The client was built on this poll's API and therefore goes first.
    avahi_threaded_poll_free(poll_);
    client_ = nullptr;
    group_ = nullptr;
    poll_ = nullptr;
}

void GatewayAnnouncement::tell(const QString& line)
{
    // Queued: Avahi's callbacks run on its thread; the receivers live on this object's.
    QMetaObject::invokeMethod(
        this, [this, line] { emit message(line); }, Qt::QueuedConnection);
}

void GatewayAnnouncement::onClient(AvahiClient* client, int state)
{
    // Avahi can call this from within avahi_client_new(), before client_ is assigned, so the
    // client passed in is used.
    switch (static_cast<AvahiClientState>(state)) {
    case AVAHI_CLIENT_S_RUNNING: publish(client); break;
    case AVAHI_CLIENT_S_COLLISION:
    case AVAHI_CLIENT_S_REGISTERING:
        // The host's own name is being settled: the services follow once it runs.
        if (group_)
            avahi_entry_group_reset(group_);
        break;
    case AVAHI_CLIENT_CONNECTING:
        // The waiting message is given once in the object's life, however often this state
        // returns.
        if (!toldWaiting_) {
            toldWaiting_ = true;
            tell(QStringLiteral("DNS-SD: no Avahi daemon runs; the gateway is announced once one does"));
        }
        break;
    case AVAHI_CLIENT_FAILURE:
        tell(QStringLiteral("DNS-SD: the Avahi daemon failed (%1); the gateway is not announced")
                 .arg(QString::fromUtf8(avahi_strerror(avahi_client_errno(client)))));
        break;
    }
}

void GatewayAnnouncement::onGroup(AvahiEntryGroup* group, int state)
{
    switch (static_cast<AvahiEntryGroupState>(state)) {
    case AVAHI_ENTRY_GROUP_ESTABLISHED:
        tell(QStringLiteral("DNS-SD: announced as \"%1\"").arg(name_));
        // Queued after the message to the same object, so receivers see the text first and the
        // signal second.
        QMetaObject::invokeMethod(
            this, [this] { emit announced(); }, Qt::QueuedConnection);
        break;
    case AVAHI_ENTRY_GROUP_COLLISION: {
        // Another host holds the name: take the next in Avahi's own series ("... #2").
        takeAlternativeName();
        // Emptying the group is what lets publish() get past its check for existing entries and
        // add them under the new name.
        avahi_entry_group_reset(group);
        publish(avahi_entry_group_get_client(group));
        break;
    }
    case AVAHI_ENTRY_GROUP_FAILURE:
        tell(QStringLiteral("DNS-SD: the announcement failed (%1)")
                 .arg(QString::fromUtf8(avahi_strerror(avahi_client_errno(avahi_entry_group_get_client(group))))));
        break;
    case AVAHI_ENTRY_GROUP_UNCOMMITED:
    case AVAHI_ENTRY_GROUP_REGISTERING: break;
    }
}

void GatewayAnnouncement::publish(AvahiClient* client)
{
    // The group is created on the first run and reused later; a reset empties it without freeing
    // it.
    if (!group_) {
        group_ = avahi_entry_group_new(client, &AvahiCallbacks::group, this);
        if (!group_) {
            tell(QStringLiteral("DNS-SD: the announcement failed (%1)")
                     .arg(QString::fromUtf8(avahi_strerror(avahi_client_errno(client)))));
            return;
        }
    }
    // Entries still present mean that the services were already added, so a repeated running state
    // changes nothing.
    if (!avahi_entry_group_is_empty(group_))
        return;
    // These arrays must stay alive through the add calls below, which pass their raw pointers.
    const QByteArray name = name_.toUtf8();
    const QByteArray model = QByteArrayLiteral("model=") + services_.model.toUtf8();
    const QByteArray serial = QByteArrayLiteral("serial=") + services_.serial.toUtf8();
    // Without an interface index the services are announced on all interfaces.
    const AvahiIfIndex interface =
        services_.interfaceIndex ? static_cast<AvahiIfIndex>(*services_.interfaceIndex) : AVAHI_IF_UNSPEC;
    const auto add = [&](const char* type, quint16 port) {
        // The null domain and host leave both to the daemon's defaults. The TXT strings are a
        // variable argument list that ends at a null pointer, and the cast gives that end mark its
        // pointer type.
        return avahi_entry_group_add_service(group_, interface, AVAHI_PROTO_UNSPEC, AvahiPublishFlags(0),
                                             name.constData(), type, nullptr, nullptr, port, model.constData(),
                                             serial.constData(), static_cast<const char*>(nullptr));
    };
    // A negative result skips each later step and reaches the report at the end; HTTP is tried
    // only after SCPI was added.
    int result = add(ScpiType, services_.scpiPort);
    if (result >= 0 && services_.httpPort)
        result = add(HttpType, *services_.httpPort);
    if (result == AVAHI_ERR_COLLISION) {
        // A service of this host holds the name already.
        takeAlternativeName();
        avahi_entry_group_reset(group_);
        // Starts over with both services under the new name, so they share one name even if only
        // the second collided.
        publish(client);
        return;
    }
    // Nothing is announced before the commit. Success is reported later by onGroup(), once the
    // group is established.
    if (result >= 0)
        result = avahi_entry_group_commit(group_);
    if (result < 0)
        tell(QStringLiteral("DNS-SD: the announcement failed (%1)").arg(QString::fromUtf8(avahi_strerror(result))));
}

void GatewayAnnouncement::takeAlternativeName()
{
    // A name without a number gets " #2", and "#2" becomes "#3" on the next collision. The string
    // belongs to Avahi's allocator, hence avahi_free(); on null the old name stays.
    char* other = avahi_alternative_service_name(name_.toUtf8().constData());
    if (other)
        name_ = QString::fromUtf8(other);
    avahi_free(other);
}
