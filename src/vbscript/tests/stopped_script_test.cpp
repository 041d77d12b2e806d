// A stopped script runs nothing more: wherever the stop lands (a Class_Terminate, On Error
// Resume Next, Execute, Eval, a procedure about to return, a host call inside an expression), no
// later statement runs and no host member is called, the call fails as interrupted and names the
// line that was running. The stop comes from a host member here, at a known moment, through both
// the tree walk and the compiled forms; the saved fuzz inputs get the real one, from a timer.
#include "vbscript/builtins.h"
#include "vbscript/engine.h"

#include "outcome.h"

#include "platform/dispatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace vbs {
namespace {

using test::narrow;

// OVTrade as a script sees it, a host object reached through the engine's host calls as the
// real one is: SendStockOrder counts orders; Halt sets the engine's stop (when armed), as the
// watchdog does while a call runs. It outlives the engine, whose last Class_Terminates may call it.
class Orders : public platform::Dispatch {
public:
    static inline const std::vector<std::u16string> kMembers{u"SendStockOrder", u"Halt"};

    Orders()
    {
        addMethod(1, u"SendStockOrder", 0, [this](platform::Args) {
            ++sent;
            return platform::Variant(u"ok");
        });
        addMethod(2, u"Halt", 0, [this](platform::Args) {
            if (armed)
                engine->setInterrupted(true);
            return platform::Variant();
        });
    }
    void addTo(Engine& e)
    {
        engine = &e;
        e.AddObject(u"OVTrade", this, kMembers);
    }

    int sent = 0;
    bool armed = false;

private:
    Engine* engine = nullptr;
};

struct Script {
    Orders orders;
    Engine engine;
    explicit Script(const std::u16string& code)
    {
        orders.addTo(engine);
        EXPECT_TRUE(engine.AddCode(code)) << narrow(engine.lastError()->description);
    }
};

const char16_t* const kTerminates = u"Dim log\n"
                                    u"Class T\n"
                                    u"  Private Sub Class_Terminate\n"
                                    u"    OVTrade.Halt\n"
                                    u"    log = log & \"t\"\n"
                                    u"  End Sub\n"
                                    u"End Class\n"
                                    u"Sub Quiet\n"
                                    u"  OVTrade.Halt\n"
                                    u"End Sub\n";

TEST(StoppedScript, NoStatementRunsAndNoHostMemberIsCalledAfterTheStop)
{
    struct Case {
        const char* what;
        const char16_t* body;   // the lines of Sub Go, from line 12
        int line;               // the line the error names
    };
    const Case cases[] = {
        {"in a Class_Terminate", u"Set t = New T\nSet t = Nothing\nOVTrade.SendStockOrder\nOVTrade.SendStockOrder", 4},
        {"in a Class_Terminate at the end of the procedure", u"Set t = New T", 4},
        {"under On Error Resume Next", u"On Error Resume Next\nOVTrade.Halt\nOVTrade.SendStockOrder", 13},
        {"in Execute, named on the Execute's line", u"x = 1\nExecute \"OVTrade.Halt\"\nOVTrade.SendStockOrder", 13},
        {"in ExecuteGlobal", u"ExecuteGlobal \"OVTrade.Halt\"\nOVTrade.SendStockOrder", 12},
        {"in Eval", u"x = Eval(\"OVTrade.Halt()\")\nOVTrade.SendStockOrder", 12},
        {"in a procedure about to return", u"Quiet\nOVTrade.SendStockOrder", 9},
        {"between two host calls of one expression", u"x = OVTrade.Halt() & OVTrade.SendStockOrder()", 12},
        {"in a loop's body", u"For k = 1 To 3\n  OVTrade.Halt\n  OVTrade.SendStockOrder\nNext", 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string code = std::u16string(kTerminates) + u"Sub Go\n" + c.body + u"\nEnd Sub\n";
        Script walked(code), compiled(code);
        // Three runs unarmed: every statement compiled, every block laid out flat.
        for (int k = 0; k < 3; ++k)
            ASSERT_TRUE(compiled.engine.Run(u"Go", {}));
        for (Script* s : {&walked, &compiled}) {
            s->orders.sent = 0;
            s->orders.armed = true;
            EXPECT_FALSE(s->engine.Run(u"Go", {}));
            s->engine.setInterrupted(false);
            ASSERT_TRUE(s->engine.lastError().has_value());
            EXPECT_TRUE(s->engine.lastError()->interrupted);
            EXPECT_EQ(s->engine.lastError()->line, c.line);
            EXPECT_EQ(s->orders.sent, 0);
            // Stopped, it stays so: its Class_Terminates, Eval and every later call run nothing.
            Value v;
            EXPECT_FALSE(s->engine.Eval(u"OVTrade.SendStockOrder()", &v));
            EXPECT_FALSE(s->engine.Run(u"Go", {}));
            EXPECT_TRUE(s->engine.lastError()->interrupted);
            EXPECT_EQ(s->orders.sent, 0);
        }
    }
}

std::u16string savedInput(const char* name)
{
    std::ifstream in(std::string(TESSEL_FUZZ_INPUTS) + "/regressions/vbscript_run/" + name, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_FALSE(bytes.empty()) << name;
    return std::u16string(bytes.begin(), bytes.end());
}

TEST(StoppedScript, TheSavedFuzzInputsWhoseTerminateSwallowedTheStopEndAtIt)
{
    // Each loops in a Class_Terminate until the watchdog's stop: one then sent two orders, the
    // other, a recursion that resumes after errors, re-parsed a deep expression on every level
    // on the way back, long past the stop.
    for (const char* name : {"order-after-terminate-swallowed-the-stop", "terminate-outlives-the-stop"}) {
        SCOPED_TRACE(name);
        Orders orders;
        Engine engine;
        orders.addTo(engine);
        const auto start = std::chrono::steady_clock::now();
        std::thread stopper([&engine] {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            engine.setInterrupted(true);
        });
        const bool added = engine.AddCode(savedInput(name));
        stopper.join();
        engine.setInterrupted(false);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_FALSE(added);
        ASSERT_TRUE(engine.lastError().has_value());
        EXPECT_TRUE(engine.lastError()->interrupted);
        EXPECT_GT(engine.lastError()->line, 0);   // where it was, whenever the stop came
        EXPECT_EQ(orders.sent, 0);
    }
}

} // namespace
} // namespace vbs
