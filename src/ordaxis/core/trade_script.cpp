// The trading-script object.
#include "ordaxis/core/trade_script.h"

#include "ordaxis/core/confirmation_scope.h"
#include "ordaxis/core/order_library.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/service_helpers.h"
#include "ordaxis/drivers/trade_script_ids.h"

#include <QString>

#include <cstring>
#include <iterator>
#include <functional>
#include <optional>
#include <utility>

namespace ordaxis {

namespace {

// One order's fields as the order library takes them.
struct ScriptOrder {
    char lType = 0, tran = 0, oType = 0, buySell = 0, dayTrade = 0, buySell2 = 0, mtType = 0;
    char branch[50] = {}, account[50] = {}, symbol[50] = {}, price[50] = {}, fordt[50] = {}, prcml[50] = {},
         symbol2[50] = {}, orderInfo[50] = {};
    std::uint16_t mExch = 0, sExch = 0, fTimes = 0;
    std::int32_t qty = 0;
};

// The VARIANT conversion to an integer: whole numbers as they are (NaN, the infinities and
// numbers beyond 64 bits give none), texts when they are whole numbers.
std::optional<std::int64_t> integerOf(const platform::Variant& v)
{
    if (v.isNumeric()) {
        bool ok = false;
        const std::int64_t n = v.toInt64(&ok);
        return ok && !HasFraction(v) ? std::optional<std::int64_t>(n) : std::nullopt;
    }
    if (v.type() == platform::VT_BSTR) {
        bool ok = false;
        const qlonglong n = QString::fromStdU16String(v.toBstr()).trimmed().toLongLong(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

// The arguments' names, in the order of SendOrder and SendFutureOrder; SendStockOrder's twelfth
// is OrderInfo.
constexpr const char* kArgumentNames[] = {"lType",  "BranchNo", "Account", "mExch",   "sExch",    "Symbol", "Tran",
                                          "oType",  "BuySell",  "Price",   "Qty",     "Fordt",    "Prcml",  "DayTrade",
                                          "Symbol2", "BuySell2", "MtType", "FTimes", "OrderInfo"};

class Reader {
public:
    explicit Reader(platform::Args args) : args_(args) {}
    // Why the last read failed: the argument by its number and name.
    std::u16string failure() const
    {
        const std::size_t n = at_;
        const char* name = n == args_.size()                          ? "OrderInfo"
                           : n >= 1 && n <= std::size(kArgumentNames) ? kArgumentNames[n - 1]
                                                                      : "";
        return QStringLiteral("argument %1 (%2) could not be read").arg(n).arg(QLatin1String(name)).toStdU16String();
    }
    // A text longer than its 49-byte field is refused, not cut.
    bool text(char (&field)[50])
    {
        char wide[1024] = {};
        if (!next() || VariantToUpperText(*current_, wide, sizeof wide) != 1 || std::strlen(wide) >= sizeof field)
            return false;
        std::memcpy(field, wide, std::strlen(wide) + 1);
        return true;
    }
    bool letter(char& out)
    {
        char field[50] = {};
        if (!text(field))
            return false;
        out = field[0];
        return true;
    }
    // A number outside the field's range is refused and marks the order as overflowed.
    template <class T>
    bool number(T& out)
    {
        if (!next())
            return false;
        const std::optional<std::int64_t> n = integerOf(*current_);
        if (!n || !std::in_range<T>(*n)) {
            // Out of the field's range, not a number with a fraction, which is refused as its
            // text is.
            overflow_ = overflow_ || (current_->isNumeric() && !HasFraction(*current_)) || n.has_value();
            return false;
        }
        out = static_cast<T>(*n);
        return true;
    }
    void skip(std::size_t count) { at_ += count; }
    // Whether a number was refused for its range: the call fails with DISP_E_OVERFLOW.
    bool overflow() const { return overflow_; }

private:
    bool next()
    {
        if (at_ >= args_.size())
            return false;
        current_ = &args_[at_++];
        return true;
    }
    platform::Args args_;
    std::size_t at_ = 0;
    const platform::Variant* current_ = nullptr;
    bool overflow_ = false;
};

bool readCommon(Reader& r, ScriptOrder& o)
{
    return r.letter(o.lType) && r.text(o.branch) && r.text(o.account) && r.number(o.mExch) && r.number(o.sExch) &&
           r.text(o.symbol) && r.letter(o.tran) && r.letter(o.oType) && r.letter(o.buySell) && r.text(o.price) &&
           r.number(o.qty);
}

bool readFutures(Reader& r, ScriptOrder& o)
{
    std::int32_t times = 0;
    if (!(r.text(o.fordt) && r.text(o.prcml) && r.letter(o.dayTrade) && r.text(o.symbol2) && r.letter(o.buySell2) &&
          r.letter(o.mtType) && r.number(times)))
        return false;
    o.fTimes = static_cast<std::uint16_t>(times);
    return true;
}

// Why the order library did not take an order: the check's words, or its result.
std::u16string refusalOf(int result)
{
    if (std::u16string words = RefusalText(result); !words.empty())
        return words;
    if (result == 1)
        return u"the account is not logged in (result 1)";
    return QStringLiteral("the order library refused it (result %1)").arg(result).toStdU16String();
}

} // namespace

bool CCQVTradeScript::refuse(bool overflow, std::u16string why)
{
    lastRefusal_ = std::move(why);
    if (overflow)
        fail(platform::DISP_E_OVERFLOW);
    return false;
}

bool CCQVTradeScript::sendBesideOpen(const std::function<int()>& send)
{
    // A script sends its orders one after another: each may open its confirmation beside one
    // still open.
    std::optional<ConfirmationScope> scope;
    if (control_) {
        scope.emplace(*control_);
        scope->allowBesideOpen();
    }
    const int result = send();
    if (result != 0)
        return refuse(false, refusalOf(result));
    lastRefusal_.clear();
    return true;
}

CCQVTradeScript::CCQVTradeScript() : control_(COrdaxisCtrl::instance())
{
    addMethod(trade_script::kSendOrder, 19, [this](platform::Args a) { return platform::Variant(SendOrder(a)); });
    bindMethod(trade_script::kPutOcxHandle, &CCQVTradeScript::put_OcxHandle);
    addMethod(trade_script::kSendStockOrder, 12, [this](platform::Args a) { return platform::Variant(SendStockOrder(a)); });
    addMethod(trade_script::kSendFutureOrder, 19, [this](platform::Args a) { return platform::Variant(SendFutureOrder(a)); });
    addProperty(trade_script::kLastRefusal, [this] { return platform::Variant(lastRefusal_); }, {});
}

void CCQVTradeScript::put_OcxHandle(std::int64_t control)
{
    // All 64 bits: the control's address.
    control_ = reinterpret_cast<COrdaxisCtrl*>(static_cast<std::intptr_t>(control));
}

bool CCQVTradeScript::SendStockOrder(platform::Args args)
{
    ScriptOrder o;
    Reader r(args);
    if (!readCommon(r, o) || !r.text(o.orderInfo))
        return refuse(r.overflow(), r.failure());
    return sendBesideOpen([&] {
        return CallSendStockOrder(o.lType, o.branch, o.account, o.mExch, o.sExch, o.symbol, o.tran, o.oType, o.buySell,
                                  o.price, o.qty, o.orderInfo, "C*", 1, "ROD", "LMT");
    });
}

bool CCQVTradeScript::SendFutureOrder(platform::Args args)
{
    ScriptOrder o;
    Reader r(args);
    if (!readCommon(r, o) || !readFutures(r, o) || !r.text(o.orderInfo))
        return refuse(r.overflow(), r.failure());
    return sendBesideOpen([&] {
        return CallSendFutureOrder(o.lType, o.branch, o.account, o.mExch, o.sExch, o.symbol, o.tran, o.oType, o.buySell,
                                   o.fordt, o.prcml, o.dayTrade, o.price, o.qty, o.symbol2, o.buySell2, o.mtType,
                                   o.fTimes, o.orderInfo, "C*", 1);
    });
}

bool CCQVTradeScript::SendOrder(platform::Args args)
{
    ScriptOrder o;
    Reader r(args);
    if (!readCommon(r, o))
        return refuse(r.overflow(), r.failure());
    if (o.lType != 'F') {
        r.skip(7);   // the futures fields are not looked at
        if (!r.text(o.orderInfo))
            return refuse(r.overflow(), r.failure());
        return sendBesideOpen([&] {
            return CallSendStockOrder(o.lType, o.branch, o.account, o.mExch, o.sExch, o.symbol, o.tran, o.oType,
                                      o.buySell, o.price, o.qty, o.orderInfo, "C*", 1, "ROD", "LMT");
        });
    }
    if (!readFutures(r, o) || !r.text(o.orderInfo))
        return refuse(r.overflow(), r.failure());
    return sendBesideOpen([&] {
        return CallSendFutureOrder('F', o.branch, o.account, o.mExch, o.sExch, o.symbol, o.tran, o.oType, o.buySell,
                                   o.fordt, o.prcml, o.dayTrade, o.price, o.qty, o.symbol2, o.buySell2, o.mtType, o.fTimes,
                                   o.orderInfo, "C*", 1);
    });
}

} // namespace ordaxis
