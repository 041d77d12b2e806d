// Every way into an order that does not pass an order window, against the demo order server:
// the trading-script object, the automatic-order file, the control's numbered members (18, 19,
// 20, 45, 46, and 31 after its confirmation) and a price change. Each path is given the same bad
// inputs; the table says what reaches the server and what the caller is told. The data centre
// knows the stock 2330 with 1,000 shares a lot: a stock path's quantity is in shares, a futures
// path's in lots, and both are held to the lot range of the order windows of their market.
#include "demo_server_login.h"

#include "basic/ktregistry.h"
#include "ordaxis/core/auto_send_order_dlg.h"
#include "ordaxis/core/order_library.h"
#include "ordaxis/core/order_send.h"
#include "ordaxis/core/trade_script.h"

#include "ordaxis/drivers/ordaxis_ctrl_ids.h"
#include "ordaxis/drivers/trade_script_ids.h"
#include "platform/codepage.h"
#include "platform/messagebox.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace ordaxis;
using namespace ordaxistest;

namespace {

platform::Variant text(const char* t)
{
    return platform::Variant::byRef(const_cast<char*>(t));
}

platform::Variant wide(const std::string& t)
{
    return platform::Variant(platform::toWide(t.c_str()));
}

// One input: a stock or futures order's price, quantity and side.
struct Input {
    std::string price = "590";
    std::int32_t qty = 1;
    std::string side = "B";
};

// What a path did with an input: whether it took it, what its caller read, and a numbered
// member's result.
struct Outcome {
    bool taken = false;
    std::u16string told;
    std::optional<std::int64_t> code;
};

class OrderPathsLoopback : public DemoServerLogin {
protected:
    void SetUp() override
    {
        KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 1);
        logIn("order-paths");
        registerAuxStandIns();
        control->SetQuoteOcxHandle(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&site)));
    }

    // The price tag of the first new order the server receives after `from` bodies; "" for an
    // order without one.
    std::string nextPrice(std::size_t from)
    {
        if (!pumpUntil([&] {
                const auto bodies = sim->receivedBodies();
                return std::any_of(bodies.begin() + std::min(from, bodies.size()), bodies.end(), IsNewOrderBody);
            }))
            return "(nothing)";
        const auto bodies = sim->receivedBodies();
        return PriceTagOf(*std::find_if(bodies.begin() + from, bodies.end(), IsNewOrderBody));
    }
    // A stock order at 591 straight through the control: whatever a refused path did not send,
    // the next order the server receives is this one.
    void sendMarker()
    {
        ASSERT_EQ(control->SendStockOrder('T', "9A95", "0012345", 1, 0, "2330", 'C', '0', 'B', "591", 1, "ROD", "LMT",
                                          "H", "AT"),
                  0);
    }
    // The words of the last message box since `from`, or none.
    std::u16string boxSince(std::size_t from) const
    {
        const auto calls = boxes.calls();
        return calls.size() > from ? calls.back().text : std::u16string();
    }

    ScopedUiLanguage english{"1033"};
    platform::MessageBoxRecorder boxes;
    QuoteSiteStandIn site;
};

std::u16string words(OrderCheck check, LotMarket market)
{
    ScopedUiLanguage english{"1033"};
    return OrderCheckText(check, market, PresetLotRange(market));
}

} // namespace

TEST_F(OrderPathsLoopback, EveryPathChecksAnOrderBeforeTheOrderLibraryAndSaysWhy)
{
    CCQVTradeScript script;
    ASSERT_EQ(script.control(), control.get());
    const auto scriptSend = [&](platform::DispMember member, const std::vector<platform::Variant>& args) {
        platform::Variant result;
        const platform::HRESULT hr = script.invoke(member, platform::InvokeKind::Method, args, &result);
        return Outcome{hr == platform::S_OK && result.toBool(), script.get(trade_script::kLastRefusal).toBstr(), {}};
    };
    const auto member = [&](platform::DispMember m, const std::vector<platform::Variant>& args) {
        const std::size_t before = boxes.calls().size();
        platform::Variant result;
        EXPECT_EQ(control->invoke(m, platform::InvokeKind::Method, args, &result), platform::S_OK);
        return Outcome{result.toInt64() == 0, boxSince(before), result.toInt64()};
    };
    const auto side = [](const Input& in) { return static_cast<std::int8_t>(in.side[0]); };

    // The automatic-order window over its command file: what it tells is its report's Explain.
    CAutoSendOrderDlg autoOrders(control.get());
    const std::string commands = folder + "/orders.txt";
    std::ofstream(commands) << "";
    std::filesystem::permissions(commands, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    autoOrders.setCommandPath(commands);
    const auto autoSend = [&](const Input& in) {
        std::ofstream(commands, std::ios::trunc)
            << "BranchNo@9A95;Account@0012345;lType@T;Tran@C;mExch@1;sExch@0;Symbol@2330;oType@0;BuySell@" << in.side
            << ";Price@" << in.price << ";Qty@" << in.qty << "#";
        autoOrders.Tick();
        std::ifstream report(autoOrders.resultPath());
        std::string line, explain;
        while (std::getline(report, line))
            if (line.rfind("Explain=", 0) == 0)
                explain = line.substr(8, line.find_last_not_of('\r') - 7);
            else if (line.rfind("Order=", 0) == 0)
                explain.clear();
        return Outcome{autoOrders.state() == 0, platform::toWide(explain.c_str()), {}};
    };

    // The foreign record a confirmation hands back on OK (member 31 opens it).
    const auto confirmed = [&](const Input& in) {
        OrderStrRecordEx r;
        r.lType = 'F';
        r.BranchNo.Assign("F000000");
        r.Account.Assign("9801234");
        r.mExch = 2;
        r.sExch = 2;
        r.Symbol.Assign("TXFA7");
        r.Tran = 'T';
        r.oType = '0';
        r.BuySell = in.side[0];
        r.Fordt.Assign("ROD");
        r.Prcml.Assign("LMT");
        r.DayTrade = 'N';
        r.Price.Assign(in.price.c_str());
        r.Qty = in.qty;
        r.MtType = ' ';
        const ConfirmedOrder block{reinterpret_cast<std::int64_t>(&r), kConfirmForeign};
        const std::size_t before = boxes.calls().size();
        control->SendConfirmedOrder(&block);
        // The control answers a confirmation's OK with nothing: a refusal shows its box.
        const std::u16string told = boxSince(before);
        return Outcome{told.empty(), told, {}};
    };

    struct Path {
        const char* name;
        std::function<Outcome(const Input&)> send;
        LotMarket market;   // whose lot range holds its quantity
    };
    const Path paths[] = {
        {"script SendStockOrder",
         [&](const Input& in) {
             return scriptSend(trade_script::kSendStockOrder,
                               {wide("T"), wide("9A95"), wide("0012345"), platform::Variant(std::int32_t{1}),
                                platform::Variant(std::int32_t{0}), wide("2330"), wide("C"), wide("0"), wide(in.side),
                                wide(in.price), platform::Variant(in.qty), wide("H")});
         },
         LotMarket::Stock},
        {"script SendFutureOrder",
         [&](const Input& in) {
             return scriptSend(trade_script::kSendFutureOrder,
                               {wide("F"), wide("F000000"), wide("9801234"), platform::Variant(std::int32_t{2}),
                                platform::Variant(std::int32_t{2}), wide("TXFA7"), wide("T"), wide("0"), wide(in.side),
                                wide(in.price), platform::Variant(in.qty), wide("ROD"), wide("LMT"), wide("N"), wide(""),
                                wide(" "), wide(" "), platform::Variant(std::int32_t{0}), wide("H")});
         },
         LotMarket::Futures},
        {"automatic-order file", autoSend, LotMarket::Stock},
        {"member 18",
         [&](const Input& in) {
             return member(ctrl::kSendStockOrder,
                           {platform::Variant(std::int8_t{'T'}), text("9A95"), text("0012345"),
                            platform::Variant(std::uint16_t{1}), platform::Variant(std::uint16_t{0}), text("2330"),
                            platform::Variant(std::int8_t{'C'}), platform::Variant(std::int8_t{'0'}),
                            platform::Variant(side(in)), text(in.price.c_str()),
                            platform::Variant(static_cast<std::uint32_t>(in.qty))});
         },
         LotMarket::Stock},
        {"member 19",
         [&](const Input& in) {
             return member(ctrl::kSendFutureOrder,
                           {platform::Variant(std::int8_t{'F'}), text("F000000"), text("9801234"),
                            platform::Variant(std::uint16_t{2}), platform::Variant(std::uint16_t{2}), text("TXFA7"),
                            platform::Variant(std::int8_t{'T'}), platform::Variant(std::int8_t{'0'}),
                            platform::Variant(side(in)), text("ROD"), text("LMT"), platform::Variant(std::int8_t{'N'}),
                            text(in.price.c_str()), platform::Variant(in.qty), text(""),
                            platform::Variant(std::int8_t{' '}), platform::Variant(std::int8_t{' '}),
                            platform::Variant(std::int32_t{0})});
         },
         LotMarket::Futures},
        {"member 20",
         [&](const Input& in) {
             return member(ctrl::kSendFutureOrder_S,
                           {platform::Variant(std::int8_t{'F'}), text("F000000"), text("9801234"),
                            platform::Variant(std::uint16_t{2}), platform::Variant(std::uint16_t{2}), text("TXFA7"),
                            platform::Variant(std::int8_t{'T'}), platform::Variant(std::int8_t{'0'}),
                            platform::Variant(side(in)), text("ROD"), text("LMT"), platform::Variant(std::int8_t{'N'}),
                            text(in.price.c_str()), platform::Variant(std::int8_t{0}), platform::Variant(std::uint16_t{0}),
                            text(""), text(""), platform::Variant(static_cast<std::uint32_t>(in.qty)),
                            platform::Variant(std::uint32_t{0}), text(""), platform::Variant(std::int8_t{' '}),
                            platform::Variant(std::int8_t{' '}), platform::Variant(std::uint16_t{0})});
         },
         LotMarket::Futures},
        {"member 31, after its confirmation", confirmed, LotMarket::Futures},
        {"member 45",
         [&](const Input& in) {
             return member(ctrl::kSpecialSendStockOrder,
                           {platform::Variant(std::int8_t{'T'}), wide("9A95"), wide("0012345"),
                            platform::Variant(std::uint16_t{1}), platform::Variant(std::uint16_t{0}), wide("2330"),
                            platform::Variant(std::int8_t{'C'}), platform::Variant(std::int8_t{'0'}),
                            platform::Variant(side(in)), wide(in.price), platform::Variant(static_cast<std::uint32_t>(in.qty)),
                            wide("ROD"), wide("H"), wide("AT")});
         },
         LotMarket::Stock},
        {"member 46",
         [&](const Input& in) {
             return member(ctrl::kSpecialSendFutureOrder,
                           {platform::Variant(std::int8_t{'F'}), wide("F000000"), wide("9801234"),
                            platform::Variant(std::uint16_t{2}), platform::Variant(std::uint16_t{2}), wide("TXFA7"),
                            platform::Variant(std::int8_t{'T'}), platform::Variant(std::int8_t{'0'}),
                            platform::Variant(side(in)), wide("ROD"), wide("LMT"), platform::Variant(std::int8_t{'N'}),
                            wide(in.price), platform::Variant(static_cast<std::uint32_t>(in.qty)), wide(""),
                            platform::Variant(std::int8_t{' '}), platform::Variant(std::int8_t{' '}),
                            platform::Variant(std::uint16_t{0}), wide("H"), wide("AT")});
         },
         LotMarket::Futures},
    };

    // A quantity at the top of the path's lot range: its shares for a stock path (1,000 a lot),
    // its lots for a futures one, and `more` beyond.
    const auto atTop = [](const Path& path, std::int32_t more) {
        const LotRange range = PresetLotRange(path.market);
        return range.high * (path.market == LotMarket::Stock ? 1000 : 1) + more;
    };
    struct Case {
        Input in;
        std::optional<OrderCheck> refusal;   // none: the order goes
        const char* sent = "";               // the price as it reaches the server, when it goes
        std::optional<std::int32_t> aboveTop = std::nullopt;   // the quantity: atTop(path, this)
    };
    const Case cases[] = {
        {{"0", 1, "B"}, OrderCheck::PriceNotAboveZero},
        {{"", 1, "B"}, OrderCheck::PriceNotAboveZero},
        {{"-5", 1, "B"}, OrderCheck::PriceNotAboveZero},
        {{"1,2", 1, "B"}, OrderCheck::PriceNotAboveZero},
        {{"1e3", 1, "B"}, OrderCheck::PriceNotAboveZero},
        {{"0x10", 1, "B"}, OrderCheck::PriceNotAboveZero},
        {{"590", 0, "B"}, OrderCheck::LotsNotANumber},
        {{"590", -5, "B"}, OrderCheck::LotsNotANumber},
        {{"590", 2147483647, "B"}, OrderCheck::LotsOutOfRange},
        {{"590", 0, "B"}, std::nullopt, "S590", 0},   // the largest quantity a window sends
        {{"590", 0, "B"}, OrderCheck::LotsOutOfRange, "", 1},   // a share or a lot above it
        {{"590", 1, "X"}, OrderCheck::NoSide},
        {{"1,234.5", 1, "S"}, std::nullopt, "S1234.5"},   // sent without its grouping comma
    };
    for (const Path& path : paths) {
        for (const Case& listed : cases) {
            Case c = listed;
            if (c.aboveTop)
                c.in.qty = atTop(path, *c.aboveTop);
            SCOPED_TRACE(std::string(path.name) + ": price \"" + c.in.price + "\" quantity " +
                         std::to_string(c.in.qty) + " side " + c.in.side);
            // The command file's format holds no empty price ("Price@" sets nothing) and its
            // reader takes no side but B and S: those refusals are the reader's.
            const bool fileReader = std::string(path.name) == "automatic-order file";
            if (fileReader && c.in.price.empty())
                continue;
            const std::size_t from = sim->receivedBodies().size();
            const Outcome out = path.send(c.in);
            if (c.refusal) {
                EXPECT_FALSE(out.taken);
                if (fileReader && *c.refusal == OrderCheck::NoSide) {
                    EXPECT_EQ(out.told, u"BuySell@X: invalid order command");
                } else {
                    EXPECT_EQ(out.told, words(*c.refusal, path.market));
                }
                if (out.code) {
                    EXPECT_EQ(*out.code, RefusalCode(*c.refusal, path.market)) << "the member answers the check's refusal";
                }
                sendMarker();
                EXPECT_EQ(nextPrice(from), "S591") << "nothing of the refused order reached the server";
            } else {
                EXPECT_TRUE(out.taken) << std::string(out.told.begin(), out.told.end());
                EXPECT_EQ(out.told, u"");
                EXPECT_EQ(nextPrice(from), c.sent);
            }
        }
    }
}

TEST_F(OrderPathsLoopback, ARefusedScriptOrderSaysWhyWhateverStoppedIt)
{
    CCQVTradeScript script;
    const auto send = [&](const std::string& type, const std::string& account, const std::string& price) {
        const std::vector<platform::Variant> args = {
            wide(type),   wide("9A95"), wide(account), platform::Variant(std::int32_t{1}), platform::Variant(std::int32_t{0}),
            wide("2330"), wide("C"),    wide("0"),     wide("B"), wide(price), platform::Variant(std::int32_t{1}), wide("H")};
        platform::Variant result;
        const platform::HRESULT hr = script.invoke(trade_script::kSendStockOrder, platform::InvokeKind::Method, args, &result);
        EXPECT_EQ(hr, platform::S_OK);
        return result.toBool() ? std::u16string(u"sent") : script.get(trade_script::kLastRefusal).toBstr();
    };
    const struct {
        std::string type, account, price;
        std::u16string told;
    } cases[] = {
        {"T", "0012345", "590", u"sent"},
        {"T", "0012345", "0", u"Please enter a price above 0."},
        {"T", std::string(50, '9'), "590", u"argument 3 (Account) could not be read"},
        {"T", "7777777", "590", u"the account is not logged in (result 1)"},
        {"F", "0012345", "590", u"This account does not trade this commodity."},
        {"T", "0012345", "591", u"sent"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(send(c.type, c.account, c.price), c.told) << c.type << " " << c.account.substr(0, 8) << " " << c.price;
}
