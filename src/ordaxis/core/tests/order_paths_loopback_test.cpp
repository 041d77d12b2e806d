// Every way into an order that does not pass an order window, against the demo order server:
// the trading-script object, the automatic-order file, the control's numbered members (18, 19,
// 20, 45, 46, and 31 after its confirmation) and a price change. Each path is given the same bad
// inputs; the table says what reaches the server and what the caller is told. The data centre
// knows the stock 2330 with 1,000 shares a lot: a stock path's quantity is in shares, a futures
// path's in lots, and both are held to the lot range of the order windows of their market.
#include "demo_server_login.h"

#include "basic/ktregistry.h"
#include "ordaxis/core/auto_send_order_dlg.h"
#include "ordaxis/core/com_order.h"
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
#include <memory>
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

// One input: a stock or futures order's price, quantity and side, and what some paths take
// beyond them.
struct Input {
    std::string price = "590";
    std::int64_t qty = 1;
    std::string side = "B";
    // The quantity as a script or the command file writes it, when not as the whole number qty:
    // a script's number, or a script's text and the file's value.
    std::optional<double> qtyNumber = std::nullopt;
    std::optional<std::string> qtyText = std::nullopt;
    // A futures order's combination kind and leg count as its caller writes them, its price kind
    // and a stop order's stop price; an order's board and position effect.
    char mtType = ' ';
    std::uint16_t fTimes = 0;
    std::string prcml = "LMT";
    std::string stopPrice = "";
    char stockBoard = 'C';
    char oType = '0';
};

// What a path did with an input: whether it took it, what its caller read, and a numbered
// member's result.
struct Outcome {
    bool taken = false;
    std::u16string told;
    std::optional<std::int64_t> code;
};

// The ways in, and which inputs each can carry.
enum PathKind : unsigned {
    kScript = 1,   // a number or a text in every field
    kFile = 2,     // texts only
    kMember = 4,   // typed numbers
    kRecord = 8,   // a confirmed send record
    kStock = 16,
    kFutures = 32,
    kStop = 64,    // sent as a stop order (the order library's third export)
};

struct Path {
    const char* name;
    std::function<Outcome(const Input&)> send;
    unsigned kind;
    LotMarket market;   // whose lot range holds its quantity
};

class OrderPathsLoopback : public DemoServerLogin {
protected:
    void SetUp() override
    {
        KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 1);
        logIn("order-paths");
        registerAuxStandIns();
        control->SetQuoteOcxHandle(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&site)));
        script = std::make_unique<CCQVTradeScript>();
        ASSERT_EQ(script->control(), control.get());
        autoOrders = std::make_unique<CAutoSendOrderDlg>(control.get());
        commands = folder + "/orders.txt";
        std::ofstream(commands) << "";
        std::filesystem::permissions(commands, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        autoOrders->setCommandPath(commands);
        // The futures account may take automatic orders too.
        const AccountEventList& accounts = control->kernel().AccountList;
        for (int i = 0; i < accounts.GetCount(); ++i)
            if (accounts.GetAt(i)->Account.view() == "9801234")
                accounts.GetAt(i)->id_cmt = CCOMOrder::kAutoOrderRight;
    }
    void TearDown() override
    {
        autoOrders.reset();
        script.reset();
        DemoServerLogin::TearDown();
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

    Outcome scriptSend(platform::DispMember member, const std::vector<platform::Variant>& args)
    {
        platform::Variant result;
        const platform::HRESULT hr = script->invoke(member, platform::InvokeKind::Method, args, &result);
        return Outcome{hr == platform::S_OK && result.toBool(), script->get(trade_script::kLastRefusal).toBstr(), {}};
    }
    Outcome memberSend(platform::DispMember m, const std::vector<platform::Variant>& args)
    {
        const std::size_t before = boxes.calls().size();
        platform::Variant result;
        EXPECT_EQ(control->invoke(m, platform::InvokeKind::Method, args, &result), platform::S_OK);
        return Outcome{result.toInt64() == 0, boxSince(before), result.toInt64()};
    }
    // The automatic-order window over its command file: what it tells is its report's Explain.
    Outcome fileSend(const std::string& command)
    {
        std::ofstream(commands, std::ios::trunc) << command << "#";
        autoOrders->Tick();
        std::ifstream report(autoOrders->resultPath());
        std::string line, explain;
        while (std::getline(report, line))
            if (line.rfind("Explain=", 0) == 0)
                explain = line.substr(8, line.find_last_not_of('\r') - 7);
            else if (line.rfind("Order=", 0) == 0)
                explain.clear();
        return Outcome{autoOrders->state() == 0, platform::toWide(explain.c_str()), {}};
    }
    // The record a foreign confirmation hands back on OK (member 31 opens it).
    Outcome confirmedSend(const Input& in)
    {
        OrderStrRecordEx r;
        r.lType = 'F';
        r.BranchNo.Assign("F000000");
        r.Account.Assign("9801234");
        r.mExch = 2;
        r.sExch = 2;
        r.Symbol.Assign("TXFA7");
        r.Tran = 'T';
        r.oType = in.oType;
        r.BuySell = in.side[0];
        r.Fordt.Assign("ROD");
        r.Prcml.Assign(in.prcml.c_str());
        r.DayTrade = 'N';
        r.Price.Assign(in.price.c_str());
        r.Qty = static_cast<std::int32_t>(in.qty);
        r.MtType = in.mtType;
        r.FTimes = in.fTimes;
        if (!in.stopPrice.empty())
            r.StopPrc.Assign(in.stopPrice.c_str());
        const ConfirmedOrder block{reinterpret_cast<std::int64_t>(&r), kConfirmForeign};
        const std::size_t before = boxes.calls().size();
        control->SendConfirmedOrder(&block);
        // The control answers a confirmation's OK with nothing: a refusal shows its box.
        const std::u16string told = boxSince(before);
        return Outcome{told.empty(), told, {}};
    }

    std::vector<Path> paths();

    ScopedUiLanguage english{"1033"};
    platform::MessageBoxRecorder boxes;
    QuoteSiteStandIn site;
    std::unique_ptr<CCQVTradeScript> script;
    std::unique_ptr<CAutoSendOrderDlg> autoOrders;
    std::string commands;
};

platform::Variant side(const Input& in)
{
    return platform::Variant(static_cast<std::int8_t>(in.side[0]));
}
platform::Variant letter(char c)
{
    return platform::Variant(static_cast<std::int8_t>(c));
}
// The quantity as a script passes it: its text, its number, or the whole number.
platform::Variant scriptQty(const Input& in)
{
    if (in.qtyText)
        return wide(*in.qtyText);
    return in.qtyNumber ? platform::Variant(*in.qtyNumber) : platform::Variant(in.qty);
}
// The quantity as a host passes a member its number.
platform::Variant memberQty(const Input& in)
{
    return in.qtyNumber ? platform::Variant(*in.qtyNumber) : platform::Variant(in.qty);
}
std::string fileQty(const Input& in)
{
    return in.qtyText ? *in.qtyText : std::to_string(in.qty);
}

std::vector<Path> OrderPathsLoopback::paths()
{
    const auto n16 = [](std::uint16_t v) { return platform::Variant(v); };
    return {
        {"script SendStockOrder",
         [this](const Input& in) {
             return scriptSend(trade_script::kSendStockOrder,
                               {wide("T"), wide("9A95"), wide("0012345"), platform::Variant(std::int32_t{1}),
                                platform::Variant(std::int32_t{0}), wide("2330"), wide(std::string(1, in.stockBoard)),
                                wide("0"), wide(in.side), wide(in.price), scriptQty(in), wide("H")});
         },
         kScript | kStock, LotMarket::Stock},
        {"script SendFutureOrder",
         [this](const Input& in) {
             return scriptSend(trade_script::kSendFutureOrder,
                               {wide("F"), wide("F000000"), wide("9801234"), platform::Variant(std::int32_t{2}),
                                platform::Variant(std::int32_t{2}), wide("TXFA7"), wide("T"), wide(std::string(1, in.oType)),
                                wide(in.side), wide(in.price), scriptQty(in), wide("ROD"), wide(in.prcml), wide("N"),
                                wide(""), wide(" "), wide(std::string(1, in.mtType)),
                                platform::Variant(std::int32_t{in.fTimes}), wide("H")});
         },
         kScript | kFutures, LotMarket::Futures},
        {"automatic-order file",
         [this](const Input& in) {
             return fileSend("BranchNo@9A95;Account@0012345;lType@T;Tran@" + std::string(1, in.stockBoard) +
                             ";mExch@1;sExch@0;Symbol@2330;oType@0;BuySell@" + in.side + ";Price@" + in.price +
                             ";Qty@" + fileQty(in));
         },
         kFile | kStock, LotMarket::Stock},
        {"automatic-order file, futures",
         [this](const Input& in) {
             return fileSend("BranchNo@F000000;Account@9801234;lType@F;Tran@T;mExch@2;sExch@2;Symbol@TXFA7;oType@" +
                             std::string(1, in.oType) + ";BuySell@" + in.side + ";Price@" + in.price + ";Qty@" +
                             fileQty(in) + ";Fordt@ROD;Prcml@" + in.prcml + ";DayTrade@N;MTType@" +
                             std::string(1, in.mtType) + ";FTimes@" + std::to_string(in.fTimes));
         },
         kFile | kFutures, LotMarket::Futures},
        {"member 18",
         [this, n16](const Input& in) {
             return memberSend(ctrl::kSendStockOrder,
                               {letter('T'), text("9A95"), text("0012345"), n16(1), n16(0), text("2330"),
                                letter(in.stockBoard), letter('0'), side(in), text(in.price.c_str()), memberQty(in)});
         },
         kMember | kStock, LotMarket::Stock},
        {"member 19",
         [this, n16](const Input& in) {
             return memberSend(ctrl::kSendFutureOrder,
                               {letter('F'), text("F000000"), text("9801234"), n16(2), n16(2), text("TXFA7"), letter('T'),
                                letter(in.oType), side(in), text("ROD"), text(in.prcml.c_str()), letter('N'),
                                text(in.price.c_str()), memberQty(in), text(""), letter(' '), letter(in.mtType),
                                platform::Variant(std::int32_t{in.fTimes})});
         },
         kMember | kFutures, LotMarket::Futures},
        {"member 20",
         [this, n16](const Input& in) {
             return memberSend(ctrl::kSendFutureOrder_S,
                               {letter('F'), text("F000000"), text("9801234"), n16(2), n16(2), text("TXFA7"), letter('T'),
                                letter(in.oType), side(in), text("ROD"), text(in.prcml.c_str()), letter('N'),
                                text(in.price.c_str()), letter(0), n16(0), text(in.stopPrice.c_str()), text(""),
                                memberQty(in), platform::Variant(std::uint32_t{0}), text(""), letter(' '),
                                letter(in.mtType), n16(in.fTimes)});
         },
         kMember | kFutures | kStop, LotMarket::Futures},
        {"member 31, after its confirmation", [this](const Input& in) { return confirmedSend(in); },
         kRecord | kFutures | kStop, LotMarket::Futures},
        {"member 45",
         [this, n16](const Input& in) {
             return memberSend(ctrl::kSpecialSendStockOrder,
                               {letter('T'), wide("9A95"), wide("0012345"), n16(1), n16(0), wide("2330"),
                                letter(in.stockBoard), letter('0'), side(in), wide(in.price), memberQty(in), wide("ROD"),
                                wide("H"), wide("AT")});
         },
         kMember | kStock, LotMarket::Stock},
        {"member 46",
         [this, n16](const Input& in) {
             return memberSend(ctrl::kSpecialSendFutureOrder,
                               {letter('F'), wide("F000000"), wide("9801234"), n16(2), n16(2), wide("TXFA7"), letter('T'),
                                letter(in.oType), side(in), wide("ROD"), wide(in.prcml), letter('N'), wide(in.price),
                                memberQty(in), wide(""), letter(' '), letter(in.mtType), n16(in.fTimes), wide("H"),
                                wide("AT")});
         },
         kMember | kFutures, LotMarket::Futures},
    };
}

std::u16string words(OrderCheck check, LotMarket market)
{
    ScopedUiLanguage english{"1033"};
    const LotRange range = check == OrderCheck::OddSharesOutOfRange ? LotRange{1, 999} : PresetLotRange(market);
    return OrderCheckText(check, market, range);
}

// One case of the tables below: an input, the paths it is for, and what they do with it.
struct Case {
    Input in;
    std::optional<OrderCheck> refusal;   // none: the order goes
    const char* sent = "";               // the price as it reaches the server, when it goes
    std::optional<std::int64_t> aboveTop = std::nullopt;   // the quantity: the path's top and this
    unsigned ways = 0;    // the ways in it is for (any of kScript, kFile, kMember, kRecord), 0 for all
    unsigned kinds = 0;   // the kinds of path it is for (all of kStock, kFutures, kStop)
    // What a script is told of a quantity it could not read at all, in place of the check's words.
    bool scriptCannotRead = false;
};

} // namespace

// Runs each case on every path it is for: a refused order reaches nothing of the server and its
// caller reads why; a taken one reaches the server at the price it names.
class OrderPathsTable : public OrderPathsLoopback {
protected:
    void run(const std::vector<Case>& cases)
    {
        for (const Path& path : paths()) {
            for (const Case& listed : cases) {
                if ((listed.ways != 0 && (path.kind & listed.ways) == 0) || (path.kind & listed.kinds) != listed.kinds)
                    continue;
                Case c = listed;
                if (c.aboveTop) {
                    const LotRange range = PresetLotRange(path.market);
                    c.in.qty = range.high * (path.market == LotMarket::Stock ? 1000 : 1) + *c.aboveTop;
                }
                SCOPED_TRACE(std::string(path.name) + ": price \"" + c.in.price + "\" quantity " +
                             (c.in.qtyText ? "\"" + *c.in.qtyText + "\"" : c.in.qtyNumber ? std::to_string(*c.in.qtyNumber)
                                                                                          : std::to_string(c.in.qty)) +
                             " side " + c.in.side + " kind " + c.in.prcml + " MtType '" + c.in.mtType + "' FTimes " +
                             std::to_string(c.in.fTimes) + " stop \"" + c.in.stopPrice + "\" board " + c.in.stockBoard +
                             " oType " + c.in.oType);
                const std::size_t from = sim->receivedBodies().size();
                const Outcome out = path.send(c.in);
                if (c.refusal) {
                    EXPECT_FALSE(out.taken);
                    const bool fileReader = (path.kind & kFile) != 0;
                    if (fileReader && *c.refusal == OrderCheck::NoSide) {
                        EXPECT_EQ(out.told, u"BuySell@X: invalid order command");
                    } else if ((path.kind & kScript) && c.scriptCannotRead) {
                        EXPECT_EQ(out.told, u"argument 11 (Qty) could not be read");
                    } else {
                        EXPECT_EQ(out.told, words(*c.refusal, path.market));
                    }
                    if (out.code) {
                        const std::int64_t odd = *c.refusal == OrderCheck::OddSharesOutOfRange ? 999 : 0;
                        EXPECT_EQ(*out.code, RefusalCode(*c.refusal, path.market, odd))
                            << "the member answers the check's refusal";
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
};

TEST_F(OrderPathsTable, EveryPathChecksAnOrderBeforeTheOrderLibraryAndSaysWhy)
{
    run({
        {{"0", 1, "B"}, OrderCheck::PriceNotAboveZero},
        {{"", 1, "B"}, OrderCheck::PriceNotAboveZero},   // the file's "Price@" too: never an earlier price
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
    });
}

// Each number of an order is read one way on every path: a quantity whole or not at all, never
// cut, wrapped or read by its leading digits; a price as the order library will carry it; a
// net price, a market price and a stop price as the commodity and the way it is sent make them.
TEST_F(OrderPathsTable, EachNumberOfAnOrderIsReadOneStrictWay)
{
    Input fraction;
    fraction.qtyNumber = 1.5;
    Input fractionText;
    fractionText.qtyText = "1.5";
    Input grouped;
    grouped.qtyText = "2,000";
    Input wrapping;   // 2^32 + 1,000
    wrapping.qty = 4294968296;
    Input wrappingText;
    wrappingText.qtyText = "4294968296";
    Input zeros;
    zeros.price = "0000000000000005";
    Input fine;
    fine.price = "0.00000000000001";
    const auto futures = [](const char* price, char mtType, std::uint16_t fTimes) {
        Input in;
        in.price = price;
        in.mtType = mtType;
        in.fTimes = fTimes;
        return in;
    };
    Input rangeMarket;
    rangeMarket.price = "0";
    rangeMarket.prcml = "MTL";
    const auto stop = [](const char* price) {
        Input in;
        in.price = "15000";
        in.stopPrice = price;
        return in;
    };
    Input odd;
    odd.stockBoard = 'D';
    odd.qty = 2147483647;
    Input oddLot;
    oddLot.stockBoard = 'D';
    oddLot.qty = 999;
    Input close;
    close.oType = '1';
    close.qty = 500;
    const auto none = std::nullopt;
    run({
        // A script reads no field it cannot read whole; the others' checks say what is wrong.
        {fraction, OrderCheck::LotsNotANumber, "", none, kScript | kMember, 0, true},
        {fractionText, OrderCheck::LotsNotANumber, "", none, kScript | kFile, 0, true},
        {grouped, OrderCheck::LotsNotANumber, "", none, kScript | kFile, 0, true},
        {wrapping, OrderCheck::LotsOutOfRange, "", none, kScript | kMember, 0, true},
        {wrappingText, OrderCheck::LotsOutOfRange, "", none, kScript | kFile, 0, true},
        {zeros, none, "S5"},
        {fine, OrderCheck::PriceTooLong},
        // A plain future is no spread, whatever kind and legs its caller writes.
        {futures("0", '2', 0), OrderCheck::PriceNotAboveZero, "", none, 0, kFutures},
        {futures("-5", ' ', 1), OrderCheck::PriceNotAboveZero, "", none, 0, kFutures},
        {futures("-5", '2', 1), OrderCheck::PriceNotAboveZero, "", none, 0, kFutures},
        // A stop order's "MTL" price goes as a limit; its stop price is a price.
        {rangeMarket, OrderCheck::PriceNotAboveZero, "", none, 0, kStop},
        {stop("0"), OrderCheck::StopPriceNotAboveZero, "", none, 0, kStop},
        {stop("-5"), OrderCheck::StopPriceNotAboveZero, "", none, 0, kStop},
        // Odd shares fewer than a lot; a close of more than is open within the range.
        {odd, OrderCheck::OddSharesOutOfRange, "", none, 0, kStock},
        {oddLot, none, "S590", none, 0, kStock},
        {close, OrderCheck::LotsOutOfRange, "", none, 0, kFutures},
    });
}

TEST_F(OrderPathsLoopback, ARefusedScriptOrderSaysWhyWhateverStoppedIt)
{
    CCQVTradeScript trade;
    const auto send = [&](const std::string& type, const std::string& account, const std::string& price) {
        const std::vector<platform::Variant> args = {
            wide(type),   wide("9A95"), wide(account), platform::Variant(std::int32_t{1}), platform::Variant(std::int32_t{0}),
            wide("2330"), wide("C"),    wide("0"),     wide("B"), wide(price), platform::Variant(std::int32_t{1}), wide("H")};
        platform::Variant result;
        const platform::HRESULT hr = trade.invoke(trade_script::kSendStockOrder, platform::InvokeKind::Method, args, &result);
        EXPECT_EQ(hr, platform::S_OK);
        return result.toBool() ? std::u16string(u"sent") : trade.get(trade_script::kLastRefusal).toBstr();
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
