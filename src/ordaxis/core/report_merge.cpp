// Merging order reports and deals into the report rows, their index, the per-symbol groups and
// the detail lists, and announcing each change on the trading bus. Runs on the UI thread inside
// the order library's callbacks; nothing here is locked.
//
// Report rows are found through the index (O(log n)); deals and detail rows by a walk from the
// first row, so that the first match wins as the order windows expect.

#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/trade_kernel.h"
#include "ordaxis/core/trading_bus.h"

#include "platform/codepage.h"

#include <cctype>
#include <strings.h>

namespace ordaxis {

namespace {

constexpr std::int32_t kChangeAccepted = 544, kReserveChanged = 262144, kReserveDeleted = 524288;

bool given(const CharBuf& text)
{
    return text.view() != "--";
}

bool same(const CharBuf& a, const CharBuf& b)
{
    return a.view() == b.view();
}

void take(CharBuf& to, const CharBuf& from)
{
    to.Assign(from.text);   // an empty text never blanks a stored one
}

// The action bit of a report-type word.
std::int32_t actionBit(char cdi)
{
    return cdi == 'I' ? 16 : cdi == 'C' ? 32 : cdi == 'D' ? 64 : 0;
}

// The fields every merge takes from a record: integers, characters and the texts of the order.
void takeCommon(tagORDERREPORT& to, const tagORDERREPORT& from)
{
    to.merged = from.merged;
    for (auto field : {&tagORDERREPORT::aqty, &tagORDERREPORT::bdate, &tagORDERREPORT::bqty, &tagORDERREPORT::btime,
                       &tagORDERREPORT::cqty, &tagORDERREPORT::eqty, &tagORDERREPORT::kdate, &tagORDERREPORT::ktime,
                       &tagORDERREPORT::lqty, &tagORDERREPORT::mqty, &tagORDERREPORT::ocqty,
                       &tagORDERREPORT::ReportFlag, &tagORDERREPORT::reporttype, &tagORDERREPORT::stoptp,
                       &tagORDERREPORT::tqty, &tagORDERREPORT::ttime, &tagORDERREPORT::uqty})
        to.*field = from.*field;
    to.mExch = from.mExch;
    to.sExch = from.sExch;
    for (auto field : {&tagORDERREPORT::Cdi, &tagORDERREPORT::chgprc, &tagORDERREPORT::DayTrade,
                       &tagORDERREPORT::lType, &tagORDERREPORT::oType, &tagORDERREPORT::Status,
                       &tagORDERREPORT::TranType, &tagORDERREPORT::valid})
        to.*field = from.*field;
    for (auto field : {&tagORDERREPORT::Account, &tagORDERREPORT::Agent, &tagORDERREPORT::BranchNo,
                       &tagORDERREPORT::Fordt, &tagORDERREPORT::ftimes, &tagORDERREPORT::KeyNo,
                       &tagORDERREPORT::mprice, &tagORDERREPORT::Msg, &tagORDERREPORT::OrderNo,
                       &tagORDERREPORT::OrderSheet, &tagORDERREPORT::Prcml, &tagORDERREPORT::rcvrprc,
                       &tagORDERREPORT::scoden, &tagORDERREPORT::sname, &tagORDERREPORT::stopprc,
                       &tagORDERREPORT::tprice})
        take(to.*field, from.*field);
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

// Whether a row is the order a deal names: by order sheet, else order number, else key number.
bool isOrderOf(const tagORDERREPORT& row, const tagORDERREPORT& deal)
{
    if (given(deal.OrderSheet))
        return same(row.OrderSheet, deal.OrderSheet);
    if (given(deal.OrderNo))
        return same(row.OrderNo, deal.OrderNo);
    if (given(deal.KeyNo))
        return same(row.KeyNo, deal.KeyNo);
    return false;
}

bool isTwoLegFill(const tagORDERREPORT& r)
{
    return r.TranType == 'T' && r.ftimes.view() != "00";
}

template <class Match>
tagORDERREPORT* firstRow(ListBase<tagORDERREPORT>& list, Match match)
{
    for (int i = 0; i < list.GetCount(); ++i) {
        tagORDERREPORT* row = list.GetAt(i);
        if (match(*row))
            return row;
    }
    return nullptr;
}

std::int64_t addressOf(const void* p)
{
    return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(p));
}

} // namespace

std::u16string TradeKernel::OrderStatusText(const tagORDERREPORT& r, std::int32_t& reporttype)
{
    const std::int32_t b = actionBit(r.Cdi);
    const std::u16string prefix = r.Cdi == 'I' ? Texts.GetText(12)
                                  : r.Cdi == 'C' ? Texts.GetText(13)
                                  : r.Cdi == 'D' ? Texts.GetText(14)
                                                 : u"";
    auto word = [&](int text, std::int32_t type, bool withPrefix = false) {
        reporttype = type;
        return (withPrefix ? prefix : std::u16string()) + Texts.GetText(text);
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
        return {};
    case 'Y': return word(17, 512 + b, true);
    default: return {};
    }
}

// The fill half: quantities are tested for zero only, so a missing one (-999) counts as given.
// Sets done when the fill decides the words (otherwise the order action does).
static std::u16string fillStatus(KtLangText& texts, const tagORDERREPORT& r, std::int32_t filled,
                                 std::int32_t& reporttype, bool& done)
{
    done = true;
    if (r.tqty != 0 && filled != 0) {
        reporttype = r.uqty != 0 ? 4 : 8;
        return texts.GetText(r.uqty != 0 ? 10 : 11);
    }
    const bool live = r.Status == 'E' || r.Status == 'I' || r.Status == 'U' || r.Status == 'W' ||
                      r.Status == 'X' || (r.Status == 'Y' && r.Cdi != 'D');
    if (r.tqty != 0 && filled == 0 && !live) {
        const bool ioc = strcasecmp(r.Fordt.text, "IOC") == 0;
        if (ioc || strcasecmp(r.Fordt.text, "FOK") == 0) {
            reporttype = ioc ? 1 : 2;
            return platform::toWide(r.Fordt.view()) + texts.GetText(9);
        }
    }
    done = false;
    return {};
}

std::u16string TradeKernel::ReportStatusText(const tagORDERREPORT& r, std::int32_t& reporttype)
{
    bool done = false;
    std::u16string text = fillStatus(Texts, r, r.mqty, reporttype, done);
    return done ? text : OrderStatusText(r, reporttype);
}

std::u16string TradeKernel::DealStatusText(std::int32_t& reporttype, const tagORDERREPORT& r)
{
    bool done = false;
    return fillStatus(Texts, r, r.sqty, reporttype, done);
}

void TradeKernel::setRowStatus(tagORDERREPORT& target, const tagORDERREPORT& record, const std::u16string& fallback)
{
    const std::u16string rejected = Texts.GetText(158);
    std::u16string head = platform::toWide(record.Msg.view()).substr(0, 4);
    std::u16string shown = fallback;
    if (!rejected.empty() && head == rejected)
        shown = record.mqty == 0 ? head : std::u16string(Texts.GetText(159));
    if (!shown.empty())
        target.statustext.Assign(platform::toNarrow(shown).c_str());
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
    auto setStatus = [&record](const std::u16string& text) {
        if (!text.empty())
            record.statustext.Assign(platform::toNarrow(text).c_str());
    };
    if (mode == 1) {
        setStatus(OrderStatusText(record, record.reporttype));
        if (record.ReportFlag == 0 || record.ReportFlag == 3) {
            ListBase<tagORDERREPORT>& list = s ? OrderDetailRowsS : OrderDetailRows;
            tagORDERREPORT* row = firstRow(list, [&record](const tagORDERREPORT& r) {
                return same(r.Account, record.Account) && same(r.BranchNo, record.BranchNo) &&
                       same(r.Symbol, record.Symbol) && same(r.KeyNo, record.KeyNo) && r.mExch == record.mExch &&
                       r.sExch == record.sExch && same(r.OrderSheet, record.OrderSheet) && r.btime == record.btime &&
                       r.kdate == record.kdate && r.ktime == record.ktime && r.ocqty == record.ocqty &&
                       r.Cdi == record.Cdi;
            });
            if (!row)
                row = list.Add();
            CopyDetailRow(*row, record);
            take(row->statustext, record.statustext);
        }
        if (s && record.ReportFlag == 0)
            Owner.BroadcastBus(BUS_ORD_REPORTGROUP, sizeof record, addressOf(&record));
        return;
    }
    if (record.ReportFlag != 1 && record.ReportFlag != 4)
        return;
    setStatus(DealStatusText(record.reporttype, record));
    auto sameLeg = [&record](const tagORDERREPORT& r) {
        return same(r.BranchNo, record.BranchNo) && same(r.Account, record.Account) && r.mExch == record.mExch &&
               r.sExch == record.sExch && same(r.Symbol, record.Symbol);
    };
    ListBase<tagORDERREPORT>& deals = s ? DealRowsS : DealRows;
    tagORDERREPORT* row = firstRow(deals, [&](const tagORDERREPORT& r) {
        return sameLeg(r) && isOrderOf(r, record) && r.tmno == record.tmno;
    });
    CopyDetailRow(row ? *row : *deals.Add(), record);
    if (given(record.aprice)) {
        ListBase<tagORDERREPORT>& prices = s ? DealPriceRowsS : DealPriceRows;
        tagORDERREPORT* single = firstRow(prices, [&](const tagORDERREPORT& r) {
            return sameLeg(r) && same(r.OrderSheet, record.OrderSheet) && same(r.KeyNo, record.KeyNo) &&
                   same(r.tseno, record.tseno);
        });
        if (!single)
            single = prices.Add();
        CopyDetailRow(*single, record);
        take(single->statustext, record.statustext);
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
        const std::u16string text = ReportStatusText(record, record.reporttype);
        if (!text.empty())
            record.statustext.Assign(platform::toNarrow(text).c_str());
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
    const ReportKey key = ReportKey::Of(record);
    if (key.hasSheet()) {
        // An order first reported before the exchange numbered it keeps its row.
        if (tagORDERREPORT* early = ReportIndex.Find(ReportKey::Of(record, true)))
            ReportIndex.Insert(early, key);
    }
    const std::u16string recordText = platform::toWide(record.statustext.view());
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
        NotifyReport(*row);
        ReportIndex.Insert(row, key);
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
    ReportIndex.Insert(row, key);
    addToGroup(row);
    NotifyReport(*row);
}

void TradeKernel::addToGroup(tagORDERREPORT* row)
{
    const std::string key =
        GroupKeyOf(row->BranchNo.view(), row->Account.view(), row->Symbol.view(), static_cast<std::uint16_t>(row->mExch));
    auto [at, added] = SymbolGroupIndex.try_emplace(key, SymbolGroups.GetCount());
    ListBase<tagORDERREPORT*>* group = added ? SymbolGroups.Add() : SymbolGroups.GetAt(at->second);
    *group->Add() = row;
}

void TradeKernel::mergeDeal(tagORDERREPORT& record, ListBase<tagORDERREPORT>& target)
{
    tagORDERREPORT* row = firstRow(target, [&record](const tagORDERREPORT& r) {
        return same(r.BranchNo, record.BranchNo) && same(r.Account, record.Account) && isOrderOf(r, record);
    });
    if (!row)
        return;   // a fill of an order this session never saw
    auto ownStatus = [this, &record] {
        setRowStatus(record, record, ReportStatusText(record, record.reporttype));
    };
    if (isTwoLegFill(record)) {
        ownStatus();
        take(record.tmno == 1 ? row->aprice : row->price2, record.aprice);
        setRowStatus(*row, record, platform::toWide(record.statustext.view()));
    } else {
        if (same(record.Symbol, row->Symbol)) {
            ownStatus();
            take(row->aprice, record.aprice);
            row->BuySell = record.BuySell;
            setRowStatus(*row, record, platform::toWide(record.statustext.view()));
        }
        if (given(row->symbol2) && same(record.Symbol, row->symbol2)) {
            take(row->price2, record.aprice);
            row->buysell2 = record.BuySell;
        }
    }
    takeCommon(*row, record);
    row->sqty = record.sqty;
    take(row->tseno, record.tseno);
    Owner.BroadcastBus(record.TranType == 'S' ? BUS_ORD_REPORTSTOCK : BUS_ORD_REPORT, sizeof *row, addressOf(row));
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
