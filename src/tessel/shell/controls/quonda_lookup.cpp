/*
 * Translates between the data centre's symbol handles and exchange-and-symbol references. describe
 * first selects the record by putting its handle, and the reads after it depend on that.
 */
#include "tessel/shell/controls/quonda_lookup.h"

namespace tessel {

namespace {
constexpr platform::DISPID kHandle = 2, kExch = 4, kSExch = 5, kSymbol = 6;
}

bool QuondaCommodityLookup::describe(std::int64_t handle, SymBaseW& out)
{
    // Putting 0 would leave the object on its previous record.
    if (handle == 0 || !symbolAux_.object() || !symbolAux_.put(kHandle, platform::Variant(handle)))
        return false;
    // Filled apart from out, so a failure leaves the caller's record as it was.
    SymBaseW ref;
    if (!ref.setSymbol(symbolAux_.get(kSymbol).toBstr()))
        return false;
    ref.mExch = static_cast<std::uint16_t>(symbolAux_.get(kExch).toInt64());
    ref.sExch = static_cast<std::uint16_t>(symbolAux_.get(kSExch).toInt64());
    out = ref;
    return true;
}

std::int64_t QuondaCommodityLookup::find(const SymBaseW& ref)
{
    return quonda_.GetHInfo(ref.mExch, ref.sExch, ref.symbol(), nullptr);
}

} // namespace tessel
