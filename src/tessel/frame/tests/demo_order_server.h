#pragma once
// A frame test's own demo order server: started on a free port without timed matching and, unless
// asked for them, without heartbeats, with the trading control switched on (the test then points its server 0 at the
// server's port, MainFrameTest::pointTradingAt).

#include "main_frame_fixture.h"

#include "basic/ktregistry.h"
#include "platform/registry.h"
#include "sim_server.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

inline std::unique_ptr<ordersim::OrderSimServer> startDemoOrderServer(int heartbeatMs = 0)
{
    ordersim::SimOptions options;
    options.heartbeatMs = heartbeatMs;
    options.matchMs = 0;
    auto server = std::make_unique<ordersim::OrderSimServer>(options);
    const std::string port = std::to_string(server->start());
    EXPECT_NE(port, "0");
    KtRegistry config(u"Tessel\\Config");
    platform::registry::deleteValue(config.KeyPath(), u"OrderOff");
    return server;
}
