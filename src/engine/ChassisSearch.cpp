#include "engine/ChassisSearch.h"

#include "engine/AppCore.h"
#include "link/discovery/NetworkDiscovery.h"

ChassisSearch::ChassisSearch(ConnectionState& conn, OperatorPrompt& prompt, const LogFile* log, QObject* parent)
    : QObject(parent), discovery_(std::make_unique<NetworkDiscovery>(conn, prompt, log))
{
    connect(discovery_.get(), &NetworkDiscovery::searchStarted, this, &ChassisSearch::searchStarted);
    connect(discovery_.get(), &NetworkDiscovery::replyAccepted, this, &ChassisSearch::replyAccepted);
}

ChassisSearch::ChassisSearch(SessionView core, QObject* parent)
    : ChassisSearch(core.session().conn, core.prompt, &core.log, parent)
{
}

ChassisSearch::~ChassisSearch() = default;

void ChassisSearch::setPorts(quint16 queryPort, quint16 replyPort)
{
    discovery_->setPorts(queryPort, replyPort);
}

bool ChassisSearch::bindReceiver()
{
    return discovery_->bindReceiver();
}

bool ChassisSearch::receiverBound() const
{
    return discovery_->receiverBound();
}

quint16 ChassisSearch::receiverPort() const
{
    return discovery_->receiverPort();
}

void ChassisSearch::search()
{
    discovery_->search();
}

void ChassisSearch::prepareAndSearch()
{
    discovery_->prepareAndSearch();
}

void ChassisSearch::closeReceiver()
{
    discovery_->closeReceiver();
}
