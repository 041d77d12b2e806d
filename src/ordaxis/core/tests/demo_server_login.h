#pragma once
// A trading control logged in to a demo order server of its own, which sends heartbeats as a
// live one does, and how a test reads the new orders that server received.

#include "control_fixture.h"
#include "demo_accounts.h"
#include "brokel/tests/demo_order_server.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace ordaxistest {

// Whether a body the server received is a new order.
inline bool IsNewOrderBody(const std::string& body)
{
    return body.rfind("1=1;", 0) == 0 && body.find(";6=I;") != std::string::npos;
}

// An order body's price as it went on the wire (tag 16), empty when it has none.
inline std::string PriceTagOf(const std::string& body)
{
    const std::size_t at = body.find(";16=");
    return at == std::string::npos ? std::string() : body.substr(at + 4, body.find(';', at + 4) - at - 4);
}

class DemoServerLogin : public ControlTest {
protected:
    // Makes the control, its order files in `name` below the test's scratch folder, and logs it
    // in to a new demo order server until its accounts are listed and trading counts as logged in.
    void logIn(const std::string& name)
    {
        app();
        useEdition("");
        makeControl();
        const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
        folder = std::string(scratch ? scratch : "/tmp/ordaxis-tests") + "/" + name;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        control->SetOrderPath(folder.c_str());
        control->Init();
        sim = startDemoOrderServer();
        port = sim->port();
        const std::string id(ordersim::kDemoLoginId);
        ASSERT_EQ(control->PraLogIn(0, "", id.c_str(), "demo1234", "127.0.0.1", port), 0);
        ASSERT_TRUE(pumpUntil([this] { return control->kernel().AccountList.GetCount() == 3; }));
        ASSERT_TRUE(pumpUntil([this] { return control->module().loggedIn; }));
    }
    void TearDown() override
    {
        ControlTest::TearDown();   // the order library closes with the control
        sim.reset();
    }

    std::string folder;
    std::unique_ptr<ordersim::OrderSimServer> sim;
    std::uint16_t port = 0;
};

} // namespace ordaxistest
