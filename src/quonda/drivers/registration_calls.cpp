/*
 * Each method packs its typed arguments into Variants, calls one numbered member of the control
 * and unpacks the 64-bit answer. Single quote registrations go through the QuoteCtrl helper
 * functions instead, which take the raw control object. Where the control must read or fill
 * memory, the method passes the address of the caller's span, its own vector or a local, and reads
 * the result back before it returns. Registrations and commodity handles are plain integers with 0
 * for none, so the guards here test for 0 before calling.
 */
#include "quonda/drivers/registration_calls.h"

#include "quonda/drivers/aux_drivers.h"
#include "quonda/drivers/quondactrl_ids.h"

namespace quonda {

using platform::Variant;

namespace {

// The step through intptr_t gives an integer of the pointer's own width before it is widened to 64
// bits. FindFirstCommodity undoes the same two steps in reverse order.
Variant address(const void* p)
{
    return Variant(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(p)));
}

} // namespace

std::int64_t RegistrationCalls::RegSymbol2(std::int64_t hInfo, std::uint16_t kind) const
{
    return hInfo != 0 ? QuoteCtrlRegSymbol2(ctrl_.object(), hInfo, kind) : 0;
}

std::vector<std::int64_t> RegistrationCalls::RegSymbolS(std::span<const std::int64_t> hInfos, std::uint16_t kind) const
{
    // Sized like the input and filled with 0, so without a control a list of three handles still
    // gives three empty registrations.
    std::vector<std::int64_t> out(hInfos.size(), 0);
    // The one count passed below covers both arrays, so out must keep exactly the length of
    // hInfos.
    if (!out.empty() && ctrl_.object() != nullptr)
        ctrl_.method(quondactrl::kRegSymbolS, {address(hInfos.data()), Variant(static_cast<std::int32_t>(hInfos.size())),
                                               Variant(kind), address(out.data())});
    return out;
}

std::int64_t RegistrationCalls::RegSymbol(std::uint16_t exch, std::uint16_t sExch, std::u16string_view code,
                                          std::uint16_t kind) const
{
    return ctrl_.method(quondactrl::kRegSymbol, {Variant(exch), Variant(sExch), Variant(code), Variant(kind)}).toInt64();
}

void RegistrationCalls::CloseSymbol(std::int64_t registration, std::uint16_t kind) const
{
    if (registration != 0)
        QuoteCtrlCloseSymbol(ctrl_.object(), registration, kind);
}

std::int64_t RegistrationCalls::RegTick2(std::int64_t hInfo) const
{
    return ctrl_.method(quondactrl::kRegTick2, {Variant(hInfo)}).toInt64();
}

std::int64_t RegistrationCalls::RegHistoryData2(std::int64_t hInfo, std::int16_t cycle, std::int16_t gap,
                                                std::int16_t recordKind) const
{
    return ctrl_.method(quondactrl::kRegHistoryData2, {Variant(hInfo), Variant(cycle), Variant(gap), Variant(recordKind)})
        .toInt64();
}

void RegistrationCalls::CloseHistoryData(std::int64_t registration) const
{
    if (registration != 0)
        ctrl_.method(quondactrl::kCloseHistoryData, {Variant(registration)});
}

std::int64_t RegistrationCalls::FindFirstCommodity(std::u16string_view text) const
{
    if (text.empty() || ctrl_.object() == nullptr)
        return 0;
    // Receives an address, not a handle, so it takes one more dereference to reach the first
    // commodity.
    std::int64_t found = 0;
    // Both the count and the address are checked before the dereference: a count of 2 with an
    // array {7, 9} gives 7, and a count of 0 gives 0 without touching the address.
    const std::int64_t count =
        ctrl_.method(quondactrl::kFindCommoditySym, {Variant(text), Variant(std::int32_t(1)), address(&found)}).toInt64();
    // The answer is the address of the data centre's array of matching commodity handles.
    return count > 0 && found != 0 ? *reinterpret_cast<const std::int64_t*>(static_cast<std::intptr_t>(found)) : 0;
}

} // namespace quonda
