// The classes that the trading windows' quick-symbol editor browses: the strategy window's
// futures, options and listed-stock sets (copies of the quote classes under the trading set
// keys, each set with a sub-group of its own), the listed and concept classes again under the
// order windows' own stock set (its index class has only untraded symbols), and the foreign
// windows' overseas set.
#include "universe.h"

namespace quotesim {

void Universe::makeTradeClassSets()
{
    constexpr int kClass = -1;
    constexpr int kGroupIdOffset = 5000;
    const struct {
        const char* quoteSet;
        const char* tradeSet;
        int sgrp;
    } sets[] = {{"TWFX_QG_QFUT|", "TWFX_TG_QFUT|", 40}, {"TWFX_QG_SFUT|", "TWFX_TG_SFUT|", 41},
                {"TWFX_QG_QOPT|", "TWFX_TG_QOPT|", 42}, {"TWFX_QG_SOPT|", "TWFX_TG_SOPT|", 43},
                {"TWTGRP|", "TWX_TGRP|", 44},
                {"TWTGRP|", "TWX_O4TGRP|", 46}, {"MVRA_CGRP|", "TWX_O4TGRP|", 47}};
    const QList<UGroup> quoteGroups = groups_;
    int seq = static_cast<int>(groups_.size()) + 1;
    const auto copyInto = [&](const UGroup& g, const QByteArray& set, int sgrp) {
        UGroup copy = g;
        copy.sset = set;
        copy.sgrp = sgrp;
        copy.seq = seq++;
        if (copy.grpid != kClass)
            copy.grpid += kGroupIdOffset;
        groups_.push_back(copy);
    };
    for (const auto& set : sets)
        for (const UGroup& g : quoteGroups)
            if (g.sset.contains(set.quoteSet))
                copyInto(g, set.tradeSet, set.sgrp);

    // Overseas: one class and the overseas stock group under it, named in English like the
    // overseas market's groups and commodities.
    constexpr int kOverseasSgrp = 45;
    groups_.push_back({3, 1, kOverseasSgrp, kClass, 1, seq++, 0, "Overseas Stocks", "NAT_QTE|", {}, options_.start});
    for (const UGroup& g : quoteGroups)
        if (g.exch == 3 && g.grpid != kClass)
            copyInto(g, "NAT_QTE|", kOverseasSgrp);
}

} // namespace quotesim
