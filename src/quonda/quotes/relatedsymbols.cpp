/*
 * Turns a contract record's underlying text into pairs of symbol record and weight.
 * GetRelatedSymbols settles which record to read, walks its text from one ';' to the next and
 * hands each piece to readEntry, which cuts it at the colons and looks the code up in the tables.
 * A piece that does not parse is skipped and the walk goes on.
 */
#include "quonda/quotes/relatedsymbols.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace quotes {

namespace {

// One entry "mexc:sexc:code:weight"; false when the code is not followed by a weight.
bool readEntry(const basics::BasicsTables& tables, std::string_view entry, std::pair<_SINFO*, double>& out)
{
    std::string_view items[4];
    for (int i = 0; i < 3; ++i) {
        const size_t colon = entry.find(':');
        if (colon == std::string_view::npos)
            return false;
        items[i] = entry.substr(0, colon);
        entry.remove_prefix(colon + 1);
    }
    // The remainder is taken whole, further colons included. atof stops at the first character
    // that fits no number, so "1:2:TXF:0.5:9" still gives 0.5.
    items[3] = entry;
    const std::string code(items[2]);
    const std::string weight(items[3]);
    // atoi gives 0 for text that is no number, and the cast keeps the low 16 bits, so "-1" becomes
    // 0xFFFF.
    const auto exch = static_cast<uint16_t>(std::atoi(std::string(items[0]).c_str()));
    const auto sExch = static_cast<uint16_t>(std::atoi(std::string(items[1]).c_str()));
    out = {tables.FindSymbolInfo(code.c_str(), exch, sExch), std::atof(weight.c_str())};
    return true;
}

} // namespace

std::vector<std::pair<_SINFO*, double>> GetRelatedSymbols(const basics::BasicsTables& tables, const _STKR* stock,
                                                          const _SINFO* symbol)
{
    std::vector<std::pair<_SINFO*, double>> out;
    if (stock == nullptr && symbol != nullptr)
        stock = tables.FindStockRecord(symbol->Comn.Text(), symbol->Exch, symbol->sExch);
    if (stock == nullptr || stock->Udlystk.Empty())
        return out;
    std::string_view text(stock->Udlystk.Text());
    std::pair<_SINFO*, double> pair;
    for (std::string_view rest = text;;) {
        const size_t end = rest.find(';');
        // Text behind the last ';' is left unread: "1:0:A:1;1:0:B:2" gives A alone.
        if (end == std::string_view::npos)
            break;
        if (readEntry(tables, rest.substr(0, end), pair))
            out.push_back(pair);
        rest.remove_prefix(end + 1);
    }
    if (out.empty() && readEntry(tables, text, pair))
        out.push_back(pair);
    return out;
}

} // namespace quotes
