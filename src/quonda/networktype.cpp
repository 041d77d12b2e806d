/*
 * Turns the state of the machine's network into one of four words. ReadNetworkFacts asks Qt about
 * interfaces, reachability and proxies and fills a NetworkFacts; ClassifyNetwork then decides from
 * that struct alone, so it can be run on hand-made facts. Neither keeps state between calls.
 */
#include "quonda/networktype.h"

#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QNetworkProxyFactory>

namespace quonda {

std::u16string ClassifyNetwork(const NetworkFacts& facts)
{
    // The interface flag counts only while reach is Unknown. A backend that reports None wins over
    // an interface that is up.
    const bool reachable = facts.reach == NetworkFacts::Reach::Unknown ? facts.interfaceUp
                                                                        : facts.reach == NetworkFacts::Reach::Some;
    if (!reachable) return u"NoNetWork";
    // Tested before cellular, so a cellular link behind a proxy gives "Proxy", not "Modem".
    if (facts.proxy) return u"Proxy";
    return facts.cellular ? u"Modem" : u"Lan";
}

namespace {

bool anyInterfaceUp()
{
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto f = i.flags();
        if (f.testFlag(QNetworkInterface::IsUp) && f.testFlag(QNetworkInterface::IsRunning) &&
            !f.testFlag(QNetworkInterface::IsLoopBack)) {
            return true;
        }
    }
    return false;
}

} // namespace

NetworkFacts ReadNetworkFacts(const QString& host, uint16_t port)
{
    NetworkFacts facts;
    facts.interfaceUp = anyInterfaceUp();
    // The backend (NetworkManager on most desktops) may be missing; then reachability stays Unknown.
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        const QNetworkInformation* info = QNetworkInformation::instance();
        switch (info->reachability()) {
        case QNetworkInformation::Reachability::Unknown: break;
        case QNetworkInformation::Reachability::Disconnected: facts.reach = NetworkFacts::Reach::None; break;
        // Local and site reachability land here too, so a network without internet access still
        // counts as reachable.
        default: facts.reach = NetworkFacts::Reach::Some; break;
        }
        facts.cellular = info->transportMedium() == QNetworkInformation::TransportMedium::Cellular;
    }
    const QNetworkProxyQuery query(host, port);
    for (const QNetworkProxy& p : QNetworkProxyFactory::systemProxyForQuery(query)) {
        if (p.type() != QNetworkProxy::NoProxy && p.type() != QNetworkProxy::DefaultProxy) {
            facts.proxy = true;
            break;
        }
    }
    return facts;
}

} // namespace quonda
