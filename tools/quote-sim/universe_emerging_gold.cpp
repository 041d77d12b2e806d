// The emerging board's gold: spot gold "AU01" on the stock exchange's emerging board (sub
// exchange 4), priced per gram. The order windows trade a code beginning "AU" on that board in
// lots of 10 where the board's shares go by 1,000, so the demo market lists one such code. It is
// made after the random stocks and draws nothing from the generator, so every other symbol of a
// seed stays as it was; the emerging board's class lists it.

#include "universe.h"

namespace quotesim {

void Universe::makeEmergingGold()
{
    USymbol gold{};
    gold.kind = SymbolKind::Stock;
    gold.exch = 1;
    gold.sexc = 4;
    gold.code = "AU01";
    gold.name = Big5(QString::fromUtf16(u"黃金現貨"));
    gold.eprc = "2450.00";
    gold.prctp = 1;
    gold.unit = 1;   // one gram; an order lot is ten
    gold.grp = 0;
    gold.updated = options_.start;
    symbols_.push_back(gold);
    const int index = static_cast<int>(symbols_.size()) - 1;
    for (UGroup& g : groups_)
        if (g.sset.contains("TWOTC4|") && g.grpid != -1)
            g.members.push_back(index);
}

} // namespace quotesim
