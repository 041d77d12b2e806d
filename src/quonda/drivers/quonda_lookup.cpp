/*
 * Turns a commodity handle into a reference and back. describe moves the SymbolAux object to the
 * handle and leaves it there; find asks the data centre directly.
 */
#include "quonda/drivers/quonda_lookup.h"

#include "quonda/drivers/dispids.h"

namespace quonda {

namespace {
}

bool QuondaCommodityLookup::describe(std::int64_t handle, SymBaseW& out)
{
    // Putting 0 would leave the object on its previous record.
    if (handle == 0 || !symbolAux_.object() || !symbolAux_.put(quonda::symbolaux::kHandle, platform::Variant(handle)))
        return false;
    // Filled apart from `out`, which keeps its old value when setSymbol refuses the text.
    SymBaseW ref;
    if (!ref.setSymbol(symbolAux_.get(quonda::symbolaux::kSymbol).toBstr()))
        return false;
    ref.mExch = static_cast<std::uint16_t>(symbolAux_.get(quonda::symbolaux::kExch).toInt64());
    ref.sExch = static_cast<std::uint16_t>(symbolAux_.get(quonda::symbolaux::kSExch).toInt64());
    out = ref;
    return true;
}

std::int64_t QuondaCommodityLookup::find(const SymBaseW& ref)
{
    return quonda_.GetHInfo(ref.mExch, ref.sExch, ref.symbol(), nullptr);
}

} // namespace quonda
