/*
 * Each reader first points the shared SymbolAux object at a commodity and only then asks for
 * fields, because the object answers for whichever handle it took last. If pointing fails, the
 * reader returns an empty value instead of reading on. Lists arrive as an address and a count and
 * are copied into vectors, so callers never hold the object's memory.
 */
#include "quonda/drivers/symbol_row.h"

#include "quonda/drivers/record_reads.h"

namespace quonda {

using platform::Variant;

namespace {

// Points the object at a commodity; false for no commodity or when the object refuses it (it would
// go on answering for its previous one).
bool pointAt(const SymbolAuxDriver& symbolAux, std::int64_t hInfo)
{
    return hInfo != 0 && symbolAux.put(symbolaux::kHandle, Variant(hInfo));
}

// A null address or a count of 0 or less gives an empty list; otherwise count handles are copied
// from the address.
std::vector<std::int64_t> handlesAt(std::int64_t address, std::int64_t count)
{
    const auto* handles = reinterpret_cast<const std::int64_t*>(static_cast<std::intptr_t>(address));
    return handles && count > 0 ? std::vector<std::int64_t>(handles, handles + count) : std::vector<std::int64_t>();
}

} // namespace

SymbolRow ReadSymbolRow(const SymbolAuxDriver& symbolAux, std::int64_t hInfo)
{
    SymbolRow row;
    if (!pointAt(symbolAux, hInfo))
        return row;
    // Set only once the object has taken the handle, so a nonzero hInfo tells the caller that the
    // row was read.
    row.hInfo = hInfo;
    row.mExch = symbolAux.get_Exch();
    row.sExch = symbolAux.get_sExch();
    row.symbol = symbolAux.get_Symbol();
    row.name = symbolAux.get_Name();
    row.unit = symbolAux.get_Unit();
    row.decimals = symbolAux.get_DeciamlPoint();
    row.decp = symbolAux.get_Decp();
    row.optionSide = symbolAux.get_Poc();
    row.lastDate = symbolAux.get_Ldate();
    row.info = symbolAux.get(symbolaux::kSinf).toBstr();
    row.sector = symbolAux.get(symbolaux::kScgp).toBstr();
    return row;
}

std::vector<std::int64_t> RelatedCommodities(const SymbolAuxDriver& symbolAux, std::int64_t hInfo)
{
    if (!pointAt(symbolAux, hInfo))
        return {};
    // GetRsno answers the array's address and writes its length here through the by-reference
    // argument, so the call must finish before count is used.
    std::int32_t count = 0;
    const std::int64_t address = symbolAux.method(symbolaux::kGetRsno, {Variant::byRef(&count)}).toInt64();
    return handlesAt(address, count);
}

std::vector<std::int64_t> WeightedMembers(const SymbolAuxDriver& symbolAux, std::int64_t hInfo)
{
    std::vector<std::int64_t> members;
    // Keeps only the handle of each member record, in the order ReadWeightedMembers gives them.
    for (const WeightedMember& m : ReadWeightedMembers(symbolAux, hInfo))
        members.push_back(m.hInfo);
    return members;
}

bool HasDerivedInfo(const SymbolAuxDriver& symbolAux, std::int64_t hInfo)
{
    // The && order matters: the property is read only after the object has accepted this handle.
    return pointAt(symbolAux, hInfo) && symbolAux.get(symbolaux::kHaveDrdInfo).toBool();
}

} // namespace quonda
