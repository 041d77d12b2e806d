// The references of an order-book entry, resolved when the entry is made or its main record is
// replaced by the order it stood for.
#include "brokel/entry_refs.h"

#include "brokel/order_client.h"

#include <cstring>

namespace brokel {

std::string categoryRoot(int mExch, int sExch, std::string_view symbol) {
    // A symbol of n characters or fewer gives an empty text instead of a wrapped length.
    const auto without = [&](std::size_t n) { return std::string(symbol.substr(0, symbol.size() > n ? symbol.size() - n : 0)); };
    switch (mExch) {
    case 1: return sExch == 1 ? "OTC" : "TSE";
    case 2:
        if (sExch == 2) return without(2);
        if (sExch == 3) return std::string(symbol.substr(0, 3));
        return std::string(symbol);
    case 16: return without(3);
    default:
        // Scans from the end and leaves the first character untested: "TXFA4" stops at 'A' and
        // gives "TXF", while "2330" has no non-digit and stays whole.
        for (std::size_t i = symbol.size(); i-- > 1;)
            if (symbol[i] < '0' || symbol[i] > '9') return std::string(symbol.substr(0, i));
        return std::string(symbol);
    }
}

const SymbolRow* OrderClient::entrySymbolRow(int16_t mExch, int16_t sExch, std::string_view code) {
    // A record without a symbol (a condition order before its report) has no row, and gets none.
    if (code.empty()) return nullptr;
    return reference_.findOrAddSymbolRow(static_cast<uint16_t>(mExch), static_cast<uint16_t>(sExch), code,
                                         static_cast<uint32_t>(serverDate_));
}

// Fills in missing exchanges first, because the lookups below depend on them and the values are
// written back to the main record.
void OrderClient::resolveEntryRefs(OrderEntry& e) {
    OrderRecord& m = e.Main;
    if (m.mExch == -1) {
        switch (m.TranType) {
        case 'O': m.mExch = 2; m.sExch = 3; break;
        case 'S': m.mExch = 16; m.sExch = -1; break;
        case 'T': m.mExch = 2; m.sExch = 2; break;
        default: m.mExch = 1; m.sExch = -1; break;
        }
    }
    // Cleared so that a replaced main record does not keep the old order's rows; without the
    // library's symbol data they stay null.
    e.SymbolRef = e.SymbolRef2 = nullptr;
    if (revSymData) {
        e.SymbolRef = entrySymbolRow(m.mExch, m.sExch, m.Symbol);
        if (m.TranType == 'O' && twoLegged(m)) {
            // The length is bounded by the array, since the field may be full and lack a
            // terminator.
            const std::string_view leg2(m.Leg2Text, strnlen(m.Leg2Text, sizeof m.Leg2Text));
            // Cuts at the first underscore; without one, find returns npos and the whole text is
            // used.
            e.SymbolRef2 = entrySymbolRow(m.mExch, m.sExch, leg2.substr(0, leg2.find('_')));
        }
    }
    const std::string root = categoryRoot(m.mExch, m.sExch, m.Symbol);
    e.CategoryRef = root.empty() ? nullptr
                                 : reference_.findClassRow(static_cast<uint16_t>(m.mExch), static_cast<uint16_t>(m.sExch), root);
    // A condition already linked is kept, not looked up again.
    if (m.Tag207 != 0 && !e.CondRef) e.CondRef = orderBook_.findCondition(m.kdate, m.CondSerial);
}

// Entries added here have their references resolved before the caller sees them.
OrderEntry& OrderClient::addOrderEntry(const OrderRecord& r, const OrderBook::IdentityKeys* keys) {
    OrderEntry& e = orderBook_.addEntry(r, keys);
    resolveEntryRefs(e);
    return e;
}

} // namespace brokel
