#pragma once
// Logging the trading control in to the demo order server for a benchmark, and waiting until the
// queries the login starts have all left (they go one by one at the library's pace), so that
// they do not fall into a measured send.

#include "../gui_bench_main.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "demo_accounts.h"
#include "sim_server.h"

#include <QElapsedTimer>

#include <cstdint>
#include <string>

namespace benchorders {

// The demo login with its three accounts; false when they did not come within 30 s.
inline bool logInToOrderSim(ordaxis::COrdaxisCtrl& control, std::uint16_t port)
{
    const std::string id(ordersim::kDemoLoginId);
    control.PraLogIn(0, "", id.c_str(), "demo1234", "127.0.0.1", port);
    return benchsupport::waitFor([&control] { return control.kernel().AccountList.GetCount() == 3; }, 30000);
}

// Runs the event loop until the server has received nothing new for quietMs; false when it was
// still receiving after timeoutMs.
inline bool waitUntilQuiet(const ordersim::OrderSimServer& sim, int quietMs = 500, int timeoutMs = 30000)
{
    std::size_t seen = sim.receivedBodies().size();
    QElapsedTimer quiet;
    quiet.start();
    return benchsupport::waitAsleep([&] {
        if (sim.receivedBodies().size() != seen) {
            seen = sim.receivedBodies().size();
            quiet.restart();
        }
        return quiet.elapsed() >= quietMs;
    }, timeoutMs);
}

} // namespace benchorders
