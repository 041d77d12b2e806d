#pragma once
// A frame test's own demo order server: started on a free port without timed matching, with the
// trading control switched on (the test then points its server 0 at the server's port,
// MainFrameTest::pointTradingAt). It sends heartbeats every 2 s as a live server does: the order
// link closes after 30 s without a word from the server, and a loaded machine (or a first start
// of Calc) can take that long between a test's login and its next order.

#include "main_frame_fixture.h"

#include "basic/ktregistry.h"
#include "platform/registry.h"
#include "sim_server.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

inline std::unique_ptr<ordersim::OrderSimServer> startDemoOrderServer()
{
    ordersim::SimOptions options;
    options.heartbeatMs = 2000;
    options.matchMs = 0;
    auto server = std::make_unique<ordersim::OrderSimServer>(options);
    const std::string port = std::to_string(server->start());
    EXPECT_NE(port, "0");
    KtRegistry config(u"Tessel\\Config");
    platform::registry::deleteValue(config.KeyPath(), u"OrderOff");
    return server;
}
