// Order-report and deal texts for the host: key@value pairs built from a merged order or a
// single-reply copy, with the status words in the user's interface language.
#include "brokel/order_client.h"

#include "basic/langtext.h"
#include "platform/codepage.h"

#include <algorithm>
#include <cassert>
#include <bit>
#include <cstring>

namespace brokel {

namespace {

// The body tag whose described values name the stop conditions.
constexpr int kStopConditionTag = 214;

struct TextKind {
    int cls;
    int sub;
    bool deal;
    int flag;
    const char* label; // GBK, as the server's texts
};

constexpr TextKind kTextKinds[] = {
    {1, 1, false, 3, "\xbc\xb4\x95r\xce\xaf\xbb\xd8(1-1): Flag=%d"},
    {1, 3, false, 0, "\x9av\xca\xb7\xce\xaf\xbb\xd8(1-3): Flag=%d"},
    {1, 19, false, 3, "\xbc\xb4\x95r\xce\xaf\xbb\xd8(\x86\xce\xb9P)<\x87\xf8\xcd\xe2>(1-19): Flag=%d"},
    {1, 20, false, 5, "\xbc\xb4\x95r\xce\xaf\xbb\xd8<\x87\xf8\xcd\xe2>(1-20): Flag=%d"},
    {1, 101, false, 6, "\xbc\xb4\x95r\xce\xaf\xbb\xd8(\x86\xce\xb9P)(1-101): Flag=%d"},
    {2, 19, false, 0, "\x9av\xca\xb7\xce\xaf\xbb\xd8(\x86\xce\xb9P)<\x87\xf8\xcd\xe2>(2-19): Flag=%d"},
    {2, 20, false, 2, "\x9av\xca\xb7\xce\xaf\xbb\xd8<\x87\xf8\xcd\xe2>(2-20): Flag=%d"},
    {1, 2, true, 4, "\xbc\xb4\x95r\xb3\xc9\xbb\xd8(1-2): Flag=%d"},
    {1, 4, true, 1, "\x9av\xca\xb7\xb3\xc9\xbb\xd8(1-4): Flag=%d"},
    {1, 102, true, 7, "\xbc\xb4\x95r\xb3\xc9\xbb\xd8(1-102): Flag=%d"},
    {2, 21, true, 1, "\x9av\xca\xb7\xb3\xc9\xbb\xd8(\x86\xce\xb9P)<\x87\xf8\xcd\xe2>(2-21): Flag=%d"},
};

// Writes value in decimal at at and returns its end: two digits per step from a table, the
// number of digits known first (from the value's bit length, then one comparison). Not for 0,
// which has no bits to count: the caller writes the single digits itself.
[[gnu::always_inline]] inline char* writeDecimal(char* at, int value) {
    assert(value != 0);
    static constexpr char kPairs[] =
        "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
        "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";
    static constexpr uint32_t kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    uint32_t v = static_cast<uint32_t>(value);
    if (value < 0) {
        *at++ = '-';
        v = 0u - v;
    }
    const int rough = ((32 - std::countl_zero(v | 1u)) * 1233) >> 12; // floor(log10) or one less
    char* const end = at + rough + (v >= kPowers[rough]);
    char* p = end;
    while (v >= 100) {
        p -= 2;
        std::memcpy(p, kPairs + 2 * (v % 100), 2);
        v /= 100;
    }
    if (v >= 10) std::memcpy(p - 2, kPairs + 2 * v, 2);
    else p[-1] = static_cast<char>('0' + v);
    return end;
}

// Builds "key@value;" texts into a buffer kept from text to text (its room stays: no allocation
// once it has grown to the longest text). Keys are literals, copied with their length known;
// numbers and record fields are written straight into the buffer. The number and field writers
// are always inlined: a text has about 45 pairs, and a call per pair cost about a tenth of the merge.
//
// A pair of a number, a character or a record field is at most kBoundedPair bytes, and a text has
// fewer than 50 of them (under half of kHeadroom / kBoundedPair = 128): those pairs are written without a
// look at the room left, as kHeadroom bytes stay free past the text at its start and after every
// pair of a text of any length (the only pairs that grow the buffer).
class TextBuilder {
public:
    explicit TextBuilder(std::string& room) : text_(room) {
        if (text_.size() < kHeadroom) text_.resize(kHeadroom);
        at_ = text_.data();
        end_ = at_ + text_.size();
    }
    template <std::size_t N>
    void pair(const char (&key)[N], std::string_view value) {
        ensure(N + 1 + value.size());
        char* at = open(key);
        if (!value.empty()) std::memcpy(at, value.data(), value.size()); // an empty view may carry no pointer
        close(at + value.size());
    }
    template <std::size_t N>
    [[gnu::always_inline]] void pair(const char (&key)[N], int value) {
        static_assert(N + kIntDigits + 1 <= kBoundedPair);
        char* at = open(key);
        if (static_cast<unsigned>(value) < 10) { // most quantities and times of a report: 0
            *at = static_cast<char>('0' + value);
            return close(at + 1);
        }
        close(writeDecimal(at, value));
    }
    template <std::size_t N>
    void pair(const char (&key)[N], char value) {
        char* at = open(key);
        *at = value;
        close(at + 1);
    }
    // A record's text field: up to its NUL or its size. The whole field is copied at once (its
    // size is known, so the copy is a few wide moves) and the bytes past its end are written over
    // by what follows.
    template <std::size_t N, std::size_t M>
    [[gnu::always_inline]] void field(const char (&key)[N], const char (&value)[M]) {
        static_assert(N + M + 1 <= kBoundedPair);
        char* at = open(key);
        std::memcpy(at, value, M);
        close(at + fieldLength(value));
    }
    template <std::size_t N>
    void pairIf(const char (&key)[N], char value) {
        if (value) pair(key, value);
    }
    template <std::size_t N, std::size_t M>
    void fieldIf(const char (&key)[N], const char (&value)[M]) {
        if (value[0]) field(key, value);
    }
    // A single character; a character the reply did not carry prints as nothing (a NUL would
    // end the host's text there).
    template <std::size_t N>
    void character(const char (&key)[N], char value) {
        char* at = open(key);
        *at = value;
        close(at + (value ? 1 : 0));
    }
    // The keys both texts begin with.
    void head(const OrderRecord& r) {
        field("KeyNo", r.KeyNo);
        character("TranType", r.TranType);
        field("BranchNo", r.BranchNo);
        field("Account", r.Account);
        field("Symbol", r.Symbol);
        character("BuySell", r.BuySell);
        field("Fordt", r.Fordt);
        field("Prcml", r.Prcml);
    }
    // The text, NUL-terminated; valid until the room is written again.
    const char* finish() {
        *at_ = '\0';
        return text_.data();
    }

private:
    static constexpr std::size_t kIntDigits = 11; // "-2147483648"
    static constexpr std::size_t kBoundedPair = 64;
    static constexpr std::size_t kHeadroom = 8192;

    // Makes sure that a pair of up to bytes bytes fits with kHeadroom left after it.
    void ensure(std::size_t bytes) {
        if (static_cast<std::size_t>(end_ - at_) >= bytes + kHeadroom) return;
        const std::size_t used = static_cast<std::size_t>(at_ - text_.data());
        text_.resize(std::max(text_.size() * 2, used + bytes + kHeadroom));
        at_ = text_.data() + used;
        end_ = text_.data() + text_.size();
    }
    // Writes "key@" and returns where the value goes.
    template <std::size_t N>
    [[gnu::always_inline]] char* open(const char (&key)[N]) {
        std::memcpy(at_, key, N - 1);
        at_[N - 1] = '@';
        return at_ + N;
    }
    // Ends the pair whose value ends at end.
    [[gnu::always_inline]] void close(char* end) {
        assert(end < end_);
        *end = ';';
        at_ = end + 1;
    }

    std::string& text_; // [data, at_) holds the pairs; the rest is room, kept between texts
    char* at_ = nullptr;
    char* end_ = nullptr;
};

std::string withoutMark(const char* price) {
    if (price[0] == ' ' || price[0] == 'S') return price + 1;
    return price;
}

} // namespace

std::string OrderClient::priceText(const OrderRecord& r) {
    const std::string_view p = r.Price;
    if (p == "+0") return "M0";
    if (p == "-0") return "D0";
    if (p == "S0" || p == "T0") return std::string(p);
    if (p == " 0" || p == "00") {
        if (r.TranType == 'F' || std::strcmp(r.Prcml, "MKT") == 0) return "S0";
        if (std::strcmp(r.Prcml, "LMT") == 0) return "0";
        return {};
    }
    if (p.empty()) return {};
    if (p[0] == ' ' || p[0] == 'S' || p[0] == 'T') return std::string(p.substr(1));
    return std::string(p);
}

std::string OrderClient::statusWord(int number, const std::string& fill) {
    const char16_t* wide = statusTexts_->GetText(number);
    if (!wide || number < 0) return {};
    // Converted once per text, language and code page (the texts keep their place while the
    // client lives).
    if (narrowStatus_.size() <= static_cast<std::size_t>(number)) narrowStatus_.resize(static_cast<std::size_t>(number) + 1);
    NarrowStatus& cached = narrowStatus_[static_cast<std::size_t>(number)];
    const unsigned codePage = platform::ansiCodePage();
    if (cached.wide != wide || cached.codePage != codePage) {
        cached = {wide, codePage, platform::toNarrow(wide)};
        cached.fillAt = cached.text.find("%s");
    }
    if (cached.fillAt == std::string::npos) return cached.text;
    std::string text;
    text.reserve(cached.text.size() - 2 + fill.size());
    text.append(cached.text, 0, cached.fillAt).append(fill).append(cached.text, cached.fillAt + 2);
    return text;
}

std::string OrderClient::statusText(const OrderRecord& r, int flag) {
    if (r.TranType == 'S') return r.hasMsg ? r.Msg.substr(0, 8) : std::string();
    if (flag == 7 && r.mqty != 0) return statusWord(0);
    if (r.tqty != 0) {
        if (r.mqty != 0) return statusWord(r.mqty >= r.tqty ? 2 : 3);
        const bool quiet = std::strchr("EIUWX", r.Status) && r.Status != 0;
        if (!quiet && (r.Status != 'Y' || r.Cdi == 'D') && immediateOrder(r.Fordt)) return statusWord(1, r.Fordt);
    }
    // The action word, for the statuses that name it.
    const auto action = [&] { return r.Cdi == 'I' ? statusWord(4) : r.Cdi == 'C' ? statusWord(5) : r.Cdi == 'D' ? statusWord(6) : ""; };
    switch (r.Status) {
    case 'C': return statusWord(17);
    case 'E': return statusWord(10, action());
    case 'F': return statusWord(19);
    case 'H': return statusWord(18);
    case 'I': return statusWord(8, action());
    case 'M': return statusWord(16);
    case 'T': return statusWord(15);
    case 'U': return statusWord(7, action());
    case 'W': return statusWord(11);
    case 'X': return r.Cdi == 'C' ? statusWord(13) : r.Cdi == 'D' ? statusWord(14) : r.Cdi == 'I' ? statusWord(12) : "";
    case 'Y': return statusWord(9, action());
    default: return {};
    }
}

void OrderClient::fireOrderTexts(int cls, int sub, OrderEntry* entry, OrderRecord* copy) {
    if (!entry && !copy) return;
    for (const auto& kind : kTextKinds) {
        if (kind.cls != cls || kind.sub != sub) continue;
        debug(kDebugParse, kind.label, kind.flag);
        TextEventProc callback = kind.deal ? callbacks.orderDeal : callbacks.orderReport;
        if (!callback) return;
        // The client's buffer, unless a host callback further out still reads it (an event loop
        // run inside the callback can bring the next reply).
        std::string nested;
        std::string& room = hostTextInUse_ ? nested : hostText_;
        const char* built = kind.deal ? dealText(room, kind.flag, entry, copy) : reportText(room, kind.flag, entry, copy);
        const bool outer = !hostTextInUse_;
        hostTextInUse_ = true;
        callback(built);
        if (outer) hostTextInUse_ = false;
        return;
    }
}

namespace {

int ocqtyOf(const OrderRecord& R, const OrderEntry* E, bool single) {
    if (R.TranType == 'S') {
        if (R.Cdi == 'I') return R.bqty;
        return R.ChgQty ? R.ChgQty : R.bqty - R.aqty;
    }
    if (single || !E || E->Actions.empty()) return 0;
    const OrderRecord& last = E->Actions.back();
    return last.ChgQty ? last.ChgQty : last.bqty - last.aqty;
}

// The quantity, validity, time and stop keys that both texts carry (the deal text with sqty).
void quantityFields(TextBuilder& t, const OrderRecord& R, const OrderEntry* E, bool single, bool withSqty,
                    char valid) {
    const int cqty = single || !E ? 0 : OrderBook::changedQty(*E, R);
    t.pair("cqty", cqty);
    t.pair("ocqty", ocqtyOf(R, E, single));
    t.pair("lqty", R.lqty);
    t.pair("eqty", R.eqty ? R.eqty : cqty);
    t.pair("mqty", R.mqty);
    if (withSqty) t.pair("sqty", R.sqty);
    t.pair("aqty", R.aqty);
    t.pair("bqty", R.bqty);
    t.pair("uqty", E ? OrderBook::remainingQty(*E) : 0);
    t.character("valid", valid);
    t.pair("kdate", R.kdate);
    t.pair("ktime", R.ktime);
    t.pair("bdate", R.bdate);
    t.pair("btime", R.btime);
    t.pair("ttime", R.ttime);
    t.pair("stoptp", R.stoptp);
    t.field("stopprc", R.stopprc);
    t.field("rcvrprc", R.rcvrprc);
}

// The stop condition by its described name (none without one), then the spread's times and leg type.
void stopAndSpread(TextBuilder& t, const OrderRecord& R, const std::string& stopName) {
    if (!stopName.empty()) {
        t.pair("stopcond", stopName);
        std::string condition = stopName + " " + R.stopprc;
        if (R.rcvrprc[0]) condition.append("  ").append(R.rcvrprc);
        t.pair("stopcondstr", condition);
    }
    if (fieldLength(R.SpreadCode) > 9) {
        char ftimes[3] = {R.SpreadCode[7], R.SpreadCode[8], '\0'};
        t.pair("ftimes", std::string_view(ftimes));
        t.character("mttype", R.SpreadCode[6]);
    }
}

} // namespace

std::string OrderClient::stopConditionName(const OrderRecord& R) {
    if (R.stoptp == 0) return {};
    const FieldRefRow* row = reference_.findFieldRef(kStopConditionTag, {}, std::to_string(R.stoptp));
    return row ? row->Name : std::string();
}

const char* OrderClient::reportText(std::string& room, int flag, OrderEntry* entry, OrderRecord* copy) {
    const bool single = copy != nullptr;
    const OrderRecord& R = single ? *copy : entry->Main;
    const OrderEntry* E = single ? copy->Owner : entry;
    TextBuilder t(room);
    t.head(R);
    t.field("OrderInfo", R.OrderInfo);
    t.pair("ReportFlag", flag);
    t.pairIf("oType", R.oType);
    t.pairIf("lType", R.lType);
    t.pairIf("Status", R.Status);
    t.field("scoden", R.scoden);
    t.pairIf("DayTrade", R.DayTrade);
    t.fieldIf("OrderSheet", R.OrderSheet);
    t.fieldIf("Agent", R.Agent);
    if (R.hasMsg) t.pair("Msg", R.Msg);
    t.field("sname", R.sname);
    t.pairIf("Cdi", R.Cdi);
    t.pair("mExch", static_cast<int>(R.mExch));
    t.pair("sExch", static_cast<int>(R.sExch));
    t.field("OrderNo", R.OrderNo);
    t.pairIf("decp", R.decp);
    t.pair("tprice", priceText(R));
    if (flag == 2 || flag == 5) t.pair("aprice", withoutMark(R.aprice));
    t.pairIf("chgprc", R.chgprc);
    t.pair("tqty", R.Status == 'X' ? R.OrigQty : R.tqty);
    quantityFields(t, R, E, single, false, R.valid ? R.valid : (E ? validFlag(*E) : 'N'));
    if (single) t.pair("extratype1", std::string_view());
    else t.pair("extratype1", commodityCode(*entry));
    stopAndSpread(t, R, stopConditionName(R));
    if (R.TranType == 'O' && twoLegged(R)) {
        std::string parts[4];
        std::string_view rest = R.Leg2Text;
        for (auto& part : parts) {
            const auto at = rest.find('_');
            part = std::string(rest.substr(0, at));
            rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + 1);
        }
        t.pair("cmtp2", parts[0]);
        t.pair("symbol2", parts[1]);
        t.pair("buysell2", parts[2]);
        t.pair("tqty2", parts[3]);
    }
    t.pair("statusstr", statusText(R, flag));
    return t.finish();
}

const char* OrderClient::dealText(std::string& room, int flag, OrderEntry* entry, OrderRecord* copy) {
    const bool single = copy != nullptr;
    const OrderRecord& R = single ? *copy : entry->Main;
    const OrderEntry* E = single ? copy->Owner : entry;
    const OrderRecord* D = nullptr;
    if (!single) D = R.Cdi == 'I' ? (entry->Deals.empty() ? nullptr : &entry->Deals.back()) : &R;
    TextBuilder t(room);
    t.head(D ? *D : R);
    if (D) t.field("tseno", D->tseno);
    t.pair("ReportFlag", flag);
    t.pairIf("oType", R.oType);
    t.pairIf("lType", R.lType);
    t.field("scoden", R.scoden);
    t.pairIf("DayTrade", R.DayTrade);
    t.fieldIf("OrderSheet", R.OrderSheet);
    t.fieldIf("Agent", R.Agent);
    if (R.hasMsg) t.pair("Msg", R.Msg);
    t.field("sname", R.sname);
    t.pair("mExch", static_cast<int>(R.mExch));
    t.pair("sExch", static_cast<int>(R.sExch));
    t.field("OrderNo", R.OrderNo);
    t.pairIf("decp", R.decp);
    const bool full = flag == 1 || flag == 4;
    if (full) t.pair("tprice", priceText(R));
    t.pair("mprice", priceText(D ? *D : R));
    if (full) t.pair("aprice", withoutMark(D ? D->aprice : R.aprice));
    t.pairIf("chgprc", R.chgprc);
    t.pair("tqty", R.tqty);
    quantityFields(t, R, E, single, true, R.valid ? R.valid : (E ? validFlag(*E) : 'N'));
    stopAndSpread(t, R, stopConditionName(R));
    t.pair("statusstr", statusText(R, flag));
    if (D) t.pair("tmno", D->tmno);
    return t.finish();
}

void OrderClient::buildStatusTexts() {
    static const char16_t* const kSimplified[] = {
        u"成交", u"%s取消", u"全部成交", u"部分成交", u"委托", u"改单", u"删单", u"%s未传", u"%s待回", u"%s成功",
        u"%s错误", u"预约待传", u"预约成功", u"预约已改", u"预约已删", u"逾时未回", u"不明错误", u"条件下单",
        u"送单待回", u"送单失败", u"ExchMessage@即时;", u"ExchMessage@预约;", u"ExchMessage@暂停;",
        u"期货选择权类别表更新完成", u"期货选择权类别表更新开始", u"交易商品代码表更新完成", u"交易商品代码表更新开始",
        u"跳动档位类别表更新开始", u"跳动档位类别表更新完成", u"可交易股市列表更新完成", u"可交易股市列表更新开始",
        u"栏位参数资讯更新开始", u"栏位参数资讯更新完成"};
    static const char16_t* const kTraditional[] = {
        u"成交", u"%s取消", u"全部成交", u"部分成交", u"委託", u"改單", u"刪單", u"%s未傳", u"%s待回", u"%s成功",
        u"%s錯誤", u"預約待傳", u"預約成功", u"預約已改", u"預約已刪", u"逾時未回", u"不明錯誤", u"條件下單",
        u"送單待回", u"送單失敗", u"ExchMessage@即時", u"ExchMessage@預約", u"ExchMessage@暫停",
        u"期貨選擇權類別表更新完成", u"期貨選擇權類別表更新開始", u"交易商品代碼表更新完成", u"交易商品代碼表更新開始",
        u"跳動檔位類別表更新開始", u"跳動檔位類別表更新完成", u"可交易股市列表更新完成", u"可交易股市列表更新開始",
        u"欄位參數資訊更新開始", u"欄位參數資訊更新完成"};
    static_assert(std::size(kSimplified) == std::size(kTraditional));
    statusTexts_ = std::make_unique<KtLangText>();
    for (uint16_t language : {1033, 2052, 1028, 3076}) statusTexts_->AddLanguage(language);
    for (std::size_t i = 0; i < std::size(kSimplified); ++i) {
        statusTexts_->AddText(1033, u"");
        statusTexts_->AddText(2052, kSimplified[i]);
        statusTexts_->AddText(1028, kTraditional[i]);
        statusTexts_->AddText(3076, kTraditional[i]);
    }
}

} // namespace brokel
