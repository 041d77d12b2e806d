#pragma once
// A test's demo order server: started on a free port of this machine, beating as a live server
// does. The order link ends itself after 30 s without a word from its server, and a busy machine
// (or a slow first start of a program a test waits for) can take that long between a test's
// login and its next order: a silent server would end the trading login under the test. Every
// test that trades against a demo order server starts it here. A test that needs the server's
// date and time to be its own sets them on the server (OrderSimServer::holdClock) and the
// heartbeats carry them.

#include "brokel/brokel.h"
#include "platform/tests/wait.h"
#include "sim_server.h"

#include <QElapsedTimer>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

// What a test's server is started with unless the test says otherwise: heartbeats every
// heartbeatMs, orders matched only when placed or when the test says.
inline ordersim::SimOptions demoOrderServerOptions(int heartbeatMs = 2000)
{
    ordersim::SimOptions options;
    options.heartbeatMs = heartbeatMs;
    options.matchMs = 0;
    return options;
}

// Starts the server. One without heartbeats is refused, and so is one that cannot listen: the
// test fails where it started it.
inline std::unique_ptr<ordersim::OrderSimServer> startDemoOrderServer(ordersim::SimOptions options)
{
    if (options.heartbeatMs < 1)
        throw std::invalid_argument("a test's demo order server sends heartbeats as a live one does, not every " +
                                    std::to_string(options.heartbeatMs) + " ms");
    auto server = std::make_unique<ordersim::OrderSimServer>(std::move(options));
    if (server->start() == 0)
        throw std::runtime_error("the demo order server could not listen on this machine");
    return server;
}

inline std::unique_ptr<ordersim::OrderSimServer> startDemoOrderServer(int heartbeatMs = 2000)
{
    return startDemoOrderServer(demoOrderServerOptions(heartbeatMs));
}

// Runs a test's event loop until `done` holds (or its patience ends); says whether it holds.
using PumpUntil = std::function<bool(const std::function<bool()>&)>;

// Waits until what the order library has sent so far has reached the server, so that a test can
// check what was not sent: the library sends a request of its own (one the server leaves
// unanswered) for the stock account 9A95-0012345, and its link sends one frame after another, so
// once that request has arrived everything sent before it has too.
inline bool sentSoFarArrived(const ordersim::OrderSimServer& sim, const PumpUntil& pump = {})
{
    static int serial = 0;
    const std::string request = "sent-so-far-" + std::to_string(++serial);
    if (MV_GetServerData('T', "9A95", "0012345", request.c_str()) == 0)
        return false;
    const auto arrived = [&] {
        for (const std::string& body : sim.receivedBodies())
            if (body.find(";26=" + request + ";") != std::string::npos)
                return true;
        return false;
    };
    return pump ? pump(arrived) : platform::testing::pumpUntil(arrived);
}

// Sets the server's date and time, which its heartbeats say from now on, and waits until the
// order library has taken one of them: by then it has also read everything the server sent
// before. The library ignores a heartbeat it reads more than 100 ms after it arrived, as a busy
// machine can make it do: the server is asked for one more, as a live server sends one after
// another, until one is taken.
inline bool serverClockTaken(ordersim::OrderSimServer& sim, int date, int time, const PumpUntil& pump = {})
{
    constexpr int kRepeatMs = 500;
    sim.holdClock(date, time);
    QElapsedTimer sent;
    sent.start();
    sim.sendHeartbeat();
    const auto taken = [&] {
        int d = 0, t = 0;
        MV_GetDateTime(&d, &t);
        if (d == date && t == time)
            return true;
        if (sent.elapsed() >= kRepeatMs) {
            sim.sendHeartbeat();
            sent.restart();
        }
        return false;
    };
    return pump ? pump(taken) : platform::testing::pumpUntil(taken);
}
