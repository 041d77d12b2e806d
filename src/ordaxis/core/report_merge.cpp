// Merging order reports and deals into the report rows, their index, the per-symbol groups and
// the detail lists, and announcing each change on the trading bus. Runs on the UI thread inside
// the order library's callbacks; nothing here is locked.
//
// Report rows are found through the index (O(log n)); deals and detail rows through indexes
// that answer as a walk from the first row would (the first match wins, as the order windows
// expect), so a day of n orders costs O(n log n).

#include "ordaxis/core/merge_indexes.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/text_helpers.h"
#include "ordaxis/core/trade_kernel.h"
#include "ordaxis/core/trading_bus.h"

#include "platform/codepage.h"

#include <cctype>
#include <optional>
#include <strings.h>
#include <type_traits>

namespace ordaxis {

namespace {

constexpr std::int32_t kChangeAccepted = 544, kReserveChanged = 262144, kReserveDeleted = 524288;

bool given(const CharBuf& text)
{
    return text.Given();
}

bool same(const CharBuf& a, const CharBuf& b)
{
    return a.view() == b.view();
}

void take(CharBuf& to, const CharBuf& from)
{
    to.Take(from);   // an empty text never blanks a stored one
}

// The action bit of a report-type word.
std::int32_t actionBit(char cdi)
{
    return cdi == 'I' ? 16 : cdi == 'C' ? 32 : cdi == 'D' ? 64 : 0;
}

// Copies the given members from one record to another: numbers and letters as they are, texts
// by take (an empty text never blanks a stored one). Unrolled at compile time.
template <auto... Members>
void copyMembers(tagORDERREPORT& to, const tagORDERREPORT& from)
{
    auto one = [&](auto member) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(to.*member)>, CharBuf>)
            take(to.*member, from.*member);
        else
            to.*member = from.*member;
    };
    (one(Members), ...);
}

// The fields every merge takes from a record: integers, characters and the texts of the order.
void takeCommon(tagORDERREPORT& to, const tagORDERREPORT& from)
{
    using R = tagORDERREPORT;
    copyMembers<&R::merged, &R::aqty, &R::bdate, &R::bqty, &R::btime, &R::cqty, &R::eqty, &R::kdate, &R::ktime,
                &R::lqty, &R::mqty, &R::ocqty, &R::ReportFlag, &R::reporttype, &R::stoptp, &R::tqty, &R::ttime,
                &R::uqty, &R::mExch, &R::sExch, &R::Cdi, &R::chgprc, &R::DayTrade, &R::lType, &R::oType, &R::Status,
                &R::TranType, &R::valid, &R::Account, &R::Agent, &R::BranchNo, &R::Fordt, &R::ftimes, &R::KeyNo,
                &R::mprice, &R::Msg, &R::OrderNo, &R::OrderSheet, &R::Prcml, &R::rcvrprc, &R::scoden, &R::sname,
                &R::stopprc, &R::tprice>(to, from);
}

// A report row takes an order report: the common fields, the side, the symbol and the tags.
void takeReportFields(tagORDERREPORT& to, const tagORDERREPORT& from)
{
    takeCommon(to, from);
    to.BuySell = from.BuySell;
    take(to.extratype1, from.extratype1);
    take(to.OrderInfo, from.OrderInfo);
    take(to.Symbol, from.Symbol);
}

bool isTwoLegFill(const tagORDERREPORT& r)
{
    return r.TranType == 'T' && r.ftimes.view() != "00";
}

std::int64_t addressOf(const void* p)
{
    return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(p));
}

} // namespace

const std::string& TradeKernel::narrowText(int n)
{
    // Converted once: a merge asks for these words several times per text.
    if (narrowTexts_.empty())
        narrowTexts_.resize(160);
    std::optional<std::string>& slot = narrowTexts_[static_cast<std::size_t>(n)];
    if (!slot) {
        // In the record's code page; a word it has no code for (a simplified one on Big5, "删")
        // goes in its traditional form, never as "?".
        const char16_t* wide = Texts.GetText(n);
        slot = RecordName(wide ? wide : u"");
    }
    return *slot;
}

const std::string& TradeKernel::prefixedText(int prefix, int n)
{
    if (prefixedTexts_.empty())
        prefixedTexts_.resize(3 * 160);
    std::optional<std::string>& slot = prefixedTexts_[static_cast<std::size_t>((prefix - 12) * 160 + n)];
    if (!slot)
        slot = narrowText(prefix) + narrowText(n);
    return *slot;
}

const std::string& TradeKernel::orderWords(const tagORDERREPORT& r, std::int32_t& reporttype)
{
    static const std::string none;
    const std::int32_t b = actionBit(r.Cdi);
    const int prefix = r.Cdi == 'I' ? 12 : r.Cdi == 'C' ? 13 : r.Cdi == 'D' ? 14 : -1;
    auto word = [&](int text, std::int32_t type, bool withPrefix = false) -> const std::string& {
        reporttype = type;
        return withPrefix && prefix >= 0 ? prefixedText(prefix, text) : narrowText(text);
    };
    switch (r.Status) {
    case 'C': return word(25, 32768);
    case 'E': return word(18, 1024 + b, true);
    case 'F': return word(27, 131072);
    case 'H': return word(26, 65536);
    case 'I': return word(16, 256 + b, true);
    case 'M': return word(24, 16384);
    case 'T': return word(23, 8192);
    case 'U': return word(15, 128 + b, true);
    case 'W': return word(19, 2048);
    case 'X':
        if (r.Cdi == 'I')
            return word(20, 4096);
        if (r.Cdi == 'C')
            return word(21, kReserveChanged);
        if (r.Cdi == 'D')
            return word(22, kReserveDeleted);
        return none;
    case 'Y': return word(17, 512 + b, true);
    default: return none;
    }
}

// The fill half: quantities are tested for zero only, so a missing one (-999) counts as given.
// Sets done when the fill decides the words (otherwise the order action does).
const std::string& TradeKernel::fillWords(const tagORDERREPORT& r, std::int32_t filled, std::int32_t& reporttype,
                                          bool& done)
{
    static const std::string none;
    done = true;
    if (r.tqty != 0 && filled != 0) {
        reporttype = r.uqty != 0 ? 4 : 8;
        return narrowText(r.uqty != 0 ? 10 : 11);
    }
    const bool live = r.Status == 'E' || r.Status == 'I' || r.Status == 'U' || r.Status == 'W' ||
                      r.Status == 'X' || (r.Status == 'Y' && r.Cdi != 'D');
    if (r.tqty != 0 && filled == 0 && !live) {
        const bool ioc = strcasecmp(r.Fordt.text(), "IOC") == 0;
        if (ioc || strcasecmp(r.Fordt.text(), "FOK") == 0) {
            reporttype = ioc ? 1 : 2;
            fillWords_.assign(r.Fordt.view());
            fillWords_ += narrowText(9);
            return fillWords_;
        }
    }
    done = false;
    return none;
}

const std::string& TradeKernel::reportWords(const tagORDERREPORT& r, std::int32_t& reporttype)
{
    bool done = false;
    const std::string& text = fillWords(r, r.mqty, reporttype, done);
    return done ? text : orderWords(r, reporttype);
}

std::string TradeKernel::OrderStatusText(const tagORDERREPORT& r, std::int32_t& reporttype)
{
    return orderWords(r, reporttype);
}

std::string TradeKernel::ReportStatusText(const tagORDERREPORT& r, std::int32_t& reporttype)
{
    return reportWords(r, reporttype);
}

std::string TradeKernel::DealStatusText(std::int32_t& reporttype, const tagORDERREPORT& r)
{
    bool done = false;
    return fillWords(r, r.sqty, reporttype, done);
}

void TradeKernel::setRowStatus(tagORDERREPORT& target, const tagORDERREPORT& record, std::string_view fallback)
{
    // The rejection words are whole characters from the start of the message, so comparing their
    // bytes in the system code page compares the characters.
    const std::string& rejected = narrowText(158);
    std::string_view shown = fallback;
    if (!rejected.empty() && record.Msg.view().starts_with(rejected))
        shown = record.mqty == 0 ? rejected : narrowText(159);
    if (!shown.empty())
        target.statustext.Assign(shown.data(), static_cast<std::uint32_t>(shown.size()));
}

void TradeKernel::CopyDetailRow(tagORDERREPORT& row, const tagORDERREPORT& record)
{
    if (isTwoLegFill(record) && record.tmno != 1) {
        take(row.price2, record.aprice);
        row.buysell2 = record.BuySell;
    } else {
        take(row.aprice, record.aprice);
        take(row.statustext, record.statustext);
    }
    row.mttype = 0;
    row.tmno = record.tmno;
    takeCommon(row, record);
    row.BuySell = record.BuySell;
    take(row.OrderInfo, record.OrderInfo);
    take(row.Symbol, record.Symbol);
    row.sqty = record.sqty;
    take(row.tseno, record.tseno);
    row.rowstate = 0;
    if (given(record.symbol2) && !given(row.symbol2) && row.ftimes.view() != "00") {
        take(row.symbol2, record.symbol2);
        take(row.ftimes, record.ftimes);
        row.mttype = record.mttype;
        row.buysell2 = record.buysell2;
        row.cmtp2 = record.cmtp2;
        row.tqty2 = record.tqty2;
    }
}

void TradeKernel::UpdateReportGroups(tagORDERREPORT& record, int mode)
{
    record.merged = 1;
    if (record.ReportFlag != 7 && !given(record.KeyNo))
        return;
    const bool s = record.TranType == 'S';
    auto setStatus = [&record](const std::string& text) {
        if (!text.empty())
            record.statustext.Assign(text.data(), static_cast<std::uint32_t>(text.size()));
    };
    if (mode == 1) {
        setStatus(orderWords(record, record.reporttype));
        if (record.ReportFlag == 0 || record.ReportFlag == 3) {
            ListBase<tagORDERREPORT>& list = s ? OrderDetailRowsS : OrderDetailRows;
            FirstRowIndex& index = s ? mergeIndexes_->orderDetailsS : mergeIndexes_->orderDetails;
            tagORDERREPORT* row = index.first(record);
            const bool added = !row;
            if (added)
                row = list.Add();
            CopyDetailRow(*row, record);
            take(row->statustext, record.statustext);
            added ? index.add(row, record) : index.update(row);
        }
        if (s && record.ReportFlag == 0)
            Owner.BroadcastBus(BUS_ORD_REPORTGROUP, sizeof record, addressOf(&record));
        return;
    }
    if (record.ReportFlag != 1 && record.ReportFlag != 4)
        return;
    bool done = false;
    setStatus(fillWords(record, record.sqty, record.reporttype, done));
    // The fills of the order and leg (same branch, account, market, symbol and leg number).
    ListBase<tagORDERREPORT>& deals = s ? DealRowsS : DealRows;
    OrderFinder& fills = s ? mergeIndexes_->dealsS : mergeIndexes_->deals;
    tagORDERREPORT* row = fills.find(record);
    const bool added = !row;
    if (added)
        row = deals.Add();
    CopyDetailRow(*row, record);
    added ? fills.add(row, record) : fills.update(row);
    if (given(record.aprice)) {
        ListBase<tagORDERREPORT>& prices = s ? DealPriceRowsS : DealPriceRows;
        FirstRowIndex& index = s ? mergeIndexes_->dealPricesS : mergeIndexes_->dealPrices;
        tagORDERREPORT* single = index.first(record);
        const bool addedPrice = !single;
        if (addedPrice)
            single = prices.Add();
        CopyDetailRow(*single, record);
        take(single->statustext, record.statustext);
        addedPrice ? index.add(single, record) : index.update(single);
    }
    if (record.ReportFlag == 1 && s)
        Owner.BroadcastBus(BUS_ORD_REPORTGROUP, sizeof record, addressOf(&record));
}

void TradeKernel::MergeReport(tagORDERREPORT& record, int mode)
{
    record.merged = 1;
    const bool s = record.TranType == 'S';
    if (s && (record.ReportFlag == 0 || record.ReportFlag == 1))
        return;   // the history of 'S' orders lives in the detail lists only
    if (record.ReportFlag != 7 && !given(record.KeyNo))
        return;
    ListBase<tagORDERREPORT>& target = s ? ReportRowsS : ReportRows;
    if (mode == 1) {
        const std::string& text = reportWords(record, record.reporttype);
        if (!text.empty())
            record.statustext.Assign(text.data(), static_cast<std::uint32_t>(text.size()));
    }
    if (record.ReportFlag == 6 || record.ReportFlag == 7)
        mergeSingleCopy(record, mode);
    else if (mode == 1)
        mergeOrderReport(record, target);
    else
        mergeDeal(record, target);
}

void TradeKernel::mergeSingleCopy(tagORDERREPORT& record, int mode)
{
    if (record.oType == '1') {
        const auto mExch = static_cast<std::uint16_t>(record.mExch);
        for (int i = 0; i < FuturesPositions.GetCount(); ++i) {
            tagSETOPENINTERESTEVENTOPTION* p = FuturesPositions.GetAt(i);
            if (p->mExch == mExch && same(p->Symbol, record.Symbol) && same(p->BranchNo, record.BranchNo) &&
                same(p->Account, record.Account))
                p->pendingqty = record.uqty;
        }
    }
    if (mode == 0)
        Owner.BroadcastBus(BUS_ORD_DEALSPECIAL, sizeof record, addressOf(&record));
    else if (record.TranType != 'S' || record.mqty == 0)
        Owner.BroadcastBus(BUS_ORD_REPORTSPECIAL, sizeof record, addressOf(&record));
}

void TradeKernel::mergeOrderReport(tagORDERREPORT& record, ListBase<tagORDERREPORT>& target)
{
    ReportKey key = ReportKey::Of(record);
    if (key.hasSheet()) {
        // An order first reported before the exchange numbered it keeps its row.
        if (tagORDERREPORT* early = ReportIndex.FindWithoutSheet(key))
            ReportIndex.Insert(early, key);
    }
    // The record's own words: the row's status falls back to them (row and record never share a text).
    const std::string_view recordText = record.statustext.view();
    if (tagORDERREPORT* row = ReportIndex.Find(key)) {
        const bool reserve = record.Status == 'X' || record.Status == 'W';
        if (reserve && row->Status != 'X' && row->Status != 'W')
            return;   // a late reserve-order report must not undo a live state
        takeReportFields(*row, record);
        if (given(record.aprice))
            take(row->aprice, record.aprice);
        row->rowstate = -1;
        if (given(record.symbol2) && same(record.symbol2, row->symbol2) && same(record.ftimes, row->ftimes) &&
            record.mttype == row->mttype) {
            row->buysell2 = record.buysell2;
            row->cmtp2 = record.cmtp2;
            row->tqty2 = record.tqty2;
        }
        setRowStatus(*row, record, recordText);
        finderOf(target).update(row);
        NotifyReport(*row);
        ReportIndex.Insert(row, std::move(key));
        return;
    }
    tagORDERREPORT* row = target.Add();
    row->mttype = 0;
    takeReportFields(*row, record);
    row->rowstate = 0;
    if (given(record.symbol2) && !given(row->symbol2) && row->ftimes.view() != "00" && row->mttype == 0) {
        take(row->symbol2, record.symbol2);
        take(row->ftimes, record.ftimes);
        row->mttype = record.mttype;
        row->buysell2 = record.buysell2;
        row->cmtp2 = record.cmtp2;
        row->tqty2 = record.tqty2;
    }
    setRowStatus(*row, record, recordText);
    ReportIndex.Add(row, std::move(key));
    finderOf(target).add(row);
    addToGroup(row);
    NotifyReport(*row);
}

void TradeKernel::addToGroup(tagORDERREPORT* row)
{
    // The key is written into one kept buffer: most rows join a group that exists already.
    GroupKeyInto(groupKey_, row->BranchNo.view(), row->Account.view(), row->Symbol.view(),
                 static_cast<std::uint16_t>(row->mExch));
    ListBase<tagORDERREPORT*>* group;
    if (const auto at = SymbolGroupIndex.find(groupKey_); at != SymbolGroupIndex.end()) {
        group = SymbolGroups.GetAt(at->second);
    } else {
        SymbolGroupIndex.emplace(groupKey_, SymbolGroups.GetCount());
        group = SymbolGroups.Add();
    }
    *group->Add() = row;
}

void TradeKernel::mergeDeal(tagORDERREPORT& record, ListBase<tagORDERREPORT>& target)
{
    OrderFinder& finder = finderOf(target);
    tagORDERREPORT* row = finder.find(record);
    if (!row)
        return;   // a fill of an order this session never saw
    auto ownStatus = [this, &record] {
        setRowStatus(record, record, reportWords(record, record.reporttype));
    };
    if (isTwoLegFill(record)) {
        ownStatus();
        take(record.tmno == 1 ? row->aprice : row->price2, record.aprice);
        setRowStatus(*row, record, record.statustext.view());
    } else {
        if (same(record.Symbol, row->Symbol)) {
            ownStatus();
            take(row->aprice, record.aprice);
            row->BuySell = record.BuySell;
            setRowStatus(*row, record, record.statustext.view());
        }
        if (given(row->symbol2) && same(record.Symbol, row->symbol2)) {
            take(row->price2, record.aprice);
            row->buysell2 = record.BuySell;
        }
    }
    takeCommon(*row, record);
    row->sqty = record.sqty;
    take(row->tseno, record.tseno);
    finder.update(row);
    Owner.BroadcastBus(record.TranType == 'S' ? BUS_ORD_REPORTSTOCK : BUS_ORD_REPORT, sizeof *row, addressOf(row));
}

OrderFinder& TradeKernel::finderOf(const ListBase<tagORDERREPORT>& target)
{
    return &target == &ReportRowsS ? mergeIndexes_->reportsS : mergeIndexes_->reports;
}

void TradeKernel::NotifyReport(tagORDERREPORT& row)
{
    for (int i = 0; i < ExchInfoList.GetCount(); ++i) {
        const tagSETEXCHINFOEVENT* e = ExchInfoList.GetAt(i);
        if (e->mExch == static_cast<std::uint16_t>(row.mExch) && e->sExch == static_cast<std::uint16_t>(row.sExch) &&
            e->TranType == row.TranType &&
            static_cast<std::uint32_t>(e->TradeDate) > static_cast<std::uint32_t>(row.bdate)) {
            row.valid = 'N';
            break;
        }
    }
    if (row.reporttype == kChangeAccepted || row.reporttype == kReserveChanged || row.reporttype == kReserveDeleted)
        Owner.BroadcastBus(BUS_ORD_REPORTSTATE, sizeof row, addressOf(&row));
    Owner.BroadcastBus(row.TranType == 'S' ? BUS_ORD_REPORTSTOCK : BUS_ORD_REPORT, sizeof row, addressOf(&row));
}

} // namespace ordaxis
