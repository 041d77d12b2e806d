#pragma once
// The kind of network the quote link runs over, as the control records it ("NetWorkType"):
// "Lan" for a wired or wireless link, "Modem" for a cellular one, "Proxy" when the system names a
// proxy for the quote host, "NoNetWork" when nothing is reachable. The facts come from Qt's
// network information backend and the system proxy settings; the choice is a pure function.

#include <QString>

#include <cstdint>
#include <string>

namespace quonda {

struct NetworkFacts {
    enum class Reach { Unknown, None, Some };
    Reach reach = Reach::Unknown;   // Unknown: no backend could tell
    bool cellular = false;
    bool proxy = false;             // the system routes the quote host through a proxy
    bool interfaceUp = false;       // an interface other than loopback is up (used when reach is Unknown)
};

// Later facts override earlier ones as the flags of the original report did: Modem, Lan, Proxy.
std::u16string ClassifyNetwork(const NetworkFacts& facts);

// Reads the facts for the quote host (empty host: any destination).
NetworkFacts ReadNetworkFacts(const QString& host, uint16_t port);

} // namespace quonda
