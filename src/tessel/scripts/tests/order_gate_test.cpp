// The order limit of scripts: at most N orders in any minute, counted on an injected clock; the
// trading object sees only the orders within the limit, each refused one says why.
#include "tessel/scripts/order_throttle.h"
#include "tessel/scripts/script_trade_gate.h"
#include "ordaxis/drivers/trade_script_ids.h"

#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <string>
#include <vector>

using namespace tessel;
using namespace std::chrono_literals;

namespace {

struct FakeClock {
    OrderThrottle::Clock::time_point now{};
    std::function<OrderThrottle::Clock::time_point()> fn()
    {
        return [this] { return now; };
    }
};

TEST(OrderThrottle, AllowsAtMostNOrdersInAnyMinute)
{
    FakeClock clock;
    OrderThrottle throttle(3, clock.fn());
    // An order that may go goes and is counted.
    const auto take = [](OrderThrottle& t) {
        if (!t.allows())
            return false;
        t.count();
        return true;
    };
    // (time since start, allowed)
    const struct {
        std::chrono::seconds at;
        bool allowed;
    } steps[] = {{0s, true}, {10s, true}, {20s, true}, {30s, false}, {59s, false},
                 {60s, true}, {65s, false}, {70s, true}, {80s, true}, {81s, false}};
    for (const auto& s : steps) {
        clock.now = OrderThrottle::Clock::time_point{} + s.at;
        EXPECT_EQ(take(throttle), s.allowed) << "at " << s.at.count() << " s";
    }
    OrderThrottle none(0, clock.fn());
    EXPECT_FALSE(none.allows()) << "a limit of 0 sends nothing";
}

// The trading object as a recording stand-in.
class TradeRecorder : public platform::Dispatch {
public:
    TradeRecorder()
    {
        addMethod(ordaxis::trade_script::kSendOrder, 19, [this](platform::Args a) { return record(u"SendOrder", a); });
        addMethod(ordaxis::trade_script::kSendStockOrder, 12, [this](platform::Args a) { return record(u"SendStockOrder", a); });
        addMethod(ordaxis::trade_script::kSendFutureOrder, 19, [this](platform::Args a) { return record(u"SendFutureOrder", a); });
    }
    platform::Variant record(const std::u16string& name, platform::Args a)
    {
        sent.push_back(name + u":" + a[5].toBstr());
        return platform::Variant(true);
    }
    std::vector<std::u16string> sent;
};

TEST(ScriptTradeGate, PassesOrdersWithinTheLimitAndRefusesTheRestWithAReason)
{
    FakeClock clock;
    TradeRecorder trade;
    std::vector<std::u16string> notices;
    ScriptTradeGate gate(&trade, OrderThrottle(2, clock.fn()), [&](const std::u16string& n) { notices.push_back(n); });
    std::vector<platform::Variant> stock(12, platform::Variant(std::int32_t{1}));
    stock[5] = platform::Variant(std::u16string(u"2330"));
    std::vector<platform::Variant> any(19, platform::Variant(std::int32_t{1}));
    any[5] = platform::Variant(std::u16string(u"TXF"));

    platform::Variant result;
    ASSERT_EQ(gate.invoke(gate.idOfName(u"SendStockOrder"), platform::InvokeKind::Method, stock, &result),
              platform::S_OK);
    EXPECT_TRUE(result.toBool());
    ASSERT_EQ(gate.invoke(gate.idOfName(u"SendOrder"), platform::InvokeKind::Method, any, &result), platform::S_OK);
    EXPECT_TRUE(result.toBool());
    ASSERT_EQ(gate.invoke(gate.idOfName(u"SendFutureOrder"), platform::InvokeKind::Method, any, &result),
              platform::S_OK);
    EXPECT_FALSE(result.toBool()) << "the third order of the minute is refused";
    EXPECT_EQ(trade.sent, (std::vector<std::u16string>{u"SendStockOrder:2330", u"SendOrder:TXF"}));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find(u"more than 2 orders a minute"), std::u16string::npos);
    EXPECT_NE(notices[0].find(u"SendFutureOrder("), std::u16string::npos);

    clock.now += 60s;
    ASSERT_EQ(gate.invoke(gate.idOfName(u"SendFutureOrder"), platform::InvokeKind::Method, any, &result),
              platform::S_OK);
    EXPECT_TRUE(result.toBool());
    EXPECT_EQ(trade.sent.size(), 3u);
}

// What the program log is told, while it lives.
class ProgramLogLines {
public:
    ProgramLogLines()
    {
        lines().clear();
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            lines().push_back(text);
        });
    }
    ~ProgramLogLines() { qInstallMessageHandler(previous_); }
    static std::vector<QString>& lines()
    {
        static std::vector<QString> seen;
        return seen;
    }

private:
    QtMessageHandler previous_;
};

TEST(ScriptTradeGate, AFieldLongerThanAnyOrdersIsCutInTheLogLine)
{
    FakeClock clock;
    TradeRecorder trade;
    std::vector<std::u16string> notices;
    ScriptTradeGate gate(&trade, OrderThrottle(1, clock.fn()), [&](const std::u16string& n) { notices.push_back(n); });
    std::vector<platform::Variant> stock(12, platform::Variant(std::int32_t{1}));
    stock[5] = platform::Variant(std::u16string(u"2330"));
    stock[7] = platform::Variant(std::u16string(1 << 20, u'z'));
    const ProgramLogLines log;
    platform::Variant result;
    for (int k = 0; k < 2; ++k)   // sent, then refused for the limit
        ASSERT_EQ(gate.invoke(gate.idOfName(u"SendStockOrder"), platform::InvokeKind::Method, stock, &result),
                  platform::S_OK);
    ASSERT_EQ(ProgramLogLines::lines().size(), 2u);
    ASSERT_EQ(notices.size(), 1u);
    const QString field = QString(256, u'z') + QStringLiteral(" ... [cut, 1048576 characters]");
    for (const QString& line : {ProgramLogLines::lines()[0], ProgramLogLines::lines()[1], QString::fromStdU16String(notices[0])}) {
        EXPECT_LT(line.size(), 512) << line.left(80).toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral(",2330,1,") + field + QStringLiteral(",1,")))
            << line.left(80).toStdString();
    }
}

} // namespace
