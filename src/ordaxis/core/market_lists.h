#pragma once
// Market look-ups the order windows call on the kernel: the state of a market, and the
// order-type and fill-type choices of the market in use.

#include "basic/listbase.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ordaxis {

class TradeKernel;
struct tagSETEXCHINFOEVENT;

// One fill type of a market ("ROD:mkt=Y:lmt=Y:stp=N").
struct _KT_FORDTSTRUCT {
    std::u16string Name;      // the code before the first ':'
    std::u16string MktText;   // the "mkt" value when market orders are allowed
    bool AllowMkt = false;
    bool AllowLmt = true;
    bool AllowStp = false;
};

// The state of a market (1 is open; 0 when none is known): the newest state of the kind
// and main exchange, for kinds 'O' and 'T' the newest of the very commodity, else the newest
// "ALL" state. Sub exchange 4 always asks for kind 'E'.
std::int32_t GetExchState(const ListBase<tagSETEXCHINFOEVENT>& states, std::uint16_t mExch, std::uint16_t sExch,
                          char kind, std::string_view commodity);
std::int32_t GetExchState(const TradeKernel& kernel, std::uint16_t mExch, std::uint16_t sExch, char kind,
                          std::string_view commodity);

// Fills the list with the order-type codes of a text in the system code page ("0|1:2|3" ->
// 0 1 2 3), of its first 199 characters; a null text leaves it empty.
void FillOTypeList(ListBase<char16_t>& list, const char* text);
// Fills the list with the fill types of a text ("ROD:mkt=Y|IOC:mkt=N"), of its first 199
// bytes; main exchange 1 and a null text leave it empty.
void FillFordtList(ListBase<_KT_FORDTSTRUCT>& list, std::uint16_t mExch, const char* text);

// The same from the order library's market category texts into the kernel's lists.
void LoadOTypeList(TradeKernel& kernel, std::uint16_t mExch, std::uint16_t sExch);
void LoadFordtList(TradeKernel& kernel, std::uint16_t mExch, std::uint16_t sExch);

} // namespace ordaxis
