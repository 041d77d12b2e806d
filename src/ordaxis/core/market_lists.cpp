/*
 * Answers what state a market is in and turns the order library's category texts into the kernel's
 * choice lists. GetExchState searches the received state rows; the Load functions fetch a text for
 * a pair of exchanges and pass it to the Fill functions, which empty the list first, so choices of
 * the previous market never remain. The Fill functions depend only on their arguments.
 */
#include "ordaxis/core/market_lists.h"

#include "ordaxis/core/trade_kernel.h"
#include "ordaxis/core/trading_records.h"

#include "brokel/brokel.h"
#include "platform/codepage.h"

#include <cstring>

namespace ordaxis {

namespace {

constexpr std::size_t kListTextLimit = 199;
constexpr std::size_t kFordtValueLimit = 9;

std::u16string wide(std::string_view text)
{
    return platform::toWide(text);
}

// Applies one "key=value" part of a fill type (the key is the text before the last '=').
void applyFordtPart(_KT_FORDTSTRUCT& entry, std::string_view part)
{
    // With the last '=' as the divider, "a=b=Y" has the key "a=b", which matches nothing and is
    // ignored.
    const std::size_t eq = part.rfind('=');
    if (eq == std::string_view::npos)
        return;
    const std::string_view key = part.substr(0, eq);
    const std::string_view value = part.substr(eq + 1, kFordtValueLimit);
    // Only an exact "N" forbids; another value, even an empty one, allows.
    const bool no = value == "N";
    if (key == "mkt") {
        entry.AllowMkt = !no;
        if (!no)
            entry.MktText = wide(value);
    } else if (key == "lmt") {
        entry.AllowLmt = !no;
    } else if (key == "stp") {
        entry.AllowStp = !no;
    }
}

} // namespace

std::int32_t GetExchState(const ListBase<tagSETEXCHINFOEVENT>& states, std::uint16_t mExch, std::uint16_t sExch,
                          char kind, std::string_view commodity)
{
    if (sExch == 4)
        kind = 'E';
    const tagSETEXCHINFOEVENT* all = nullptr;
    // Walks from the end because the newest row is the last one.
    for (int i = states.GetCount() - 1; i >= 0; --i) {
        const tagSETEXCHINFOEVENT* s = states.GetAt(i);
        if (s == nullptr || s->TranType != kind || s->mExch != mExch)
            continue;
        const std::string_view extra = s->ExtraType.view();
        if (kind == 'E')
            return s->ExchState;
        if ((kind == 'O' || kind == 'T') && extra == commodity)
            return s->ExchState;
        // An "ALL" row is only remembered, since an older row of the very commodity still wins for
        // 'O' and 'T'. With the rows A=1 and then ALL=0, asking for A passes the ALL row and
        // returns 1.
        if (all == nullptr && extra == "ALL")
            all = s;
    }
    return all != nullptr ? all->ExchState : 0;
}

std::int32_t GetExchState(const TradeKernel& kernel, std::uint16_t mExch, std::uint16_t sExch, char kind,
                          std::string_view commodity)
{
    return GetExchState(kernel.ExchInfoList, mExch, sExch, kind, commodity);
}

void FillOTypeList(ListBase<char16_t>& list, const char* text)
{
    list.RemoveAll(true);
    if (text == nullptr)
        return;
    // The limit counts UTF-16 units here, after the conversion, whereas FillFordtList cuts the raw
    // bytes.
    const std::u16string codes = wide(text).substr(0, kListTextLimit);
    for (char16_t c : codes) {
        if (c != u':' && c != u'|')
            *list.Add() = c;
    }
}

void FillFordtList(ListBase<_KT_FORDTSTRUCT>& list, std::uint16_t mExch, const char* text)
{
    list.RemoveAll(true);
    if (mExch == 1 || text == nullptr)
        return;
    const std::string_view all(text, strnlen(text, kListTextLimit));
    std::size_t start = 0;
    // The last piece sets start to size + 1, which ends the loop; an empty text makes one pass and
    // adds nothing.
    while (start <= all.size()) {
        std::size_t bar = all.find('|', start);
        if (bar == std::string_view::npos)
            bar = all.size();
        const std::string_view piece = all.substr(start, bar - start);
        start = bar + 1;
        if (piece.empty())
            continue;
        _KT_FORDTSTRUCT& entry = *list.Add();
        std::size_t colon = piece.find(':');
        entry.Name = wide(piece.substr(0, colon));
        // Each turn takes the part between two colons. "ROD:mkt=Y:lmt=Y:stp=N" gives the name ROD,
        // then allows market orders with the text "Y", allows limit and forbids stop. A piece
        // without a colon keeps the defaults of the struct.
        while (colon != std::string_view::npos) {
            const std::size_t next = piece.find(':', colon + 1);
            applyFordtPart(entry, piece.substr(colon + 1, next == std::string_view::npos ? std::string_view::npos
                                                                                         : next - colon - 1));
            colon = next;
        }
    }
}

void LoadOTypeList(TradeKernel& kernel, std::uint16_t mExch, std::uint16_t sExch)
{
    FillOTypeList(kernel.OTypeList, MV_GetOTypeString(mExch, sExch));
}

void LoadFordtList(TradeKernel& kernel, std::uint16_t mExch, std::uint16_t sExch)
{
    FillFordtList(kernel.FordtList, mExch, mExch == 1 ? nullptr : MV_GetFordtString(mExch, sExch));
}

} // namespace ordaxis
