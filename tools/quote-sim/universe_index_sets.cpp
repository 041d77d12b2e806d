// The demo market's index class sets, as the intensity view asks for them: "TWTIDX" with the
// listed stocks and "TWOIDX" with the over-the-counter ones. Each set has its class (group id
// -1) first and one group of members under it, the record the view registers.
#include "universe.h"

#include <QString>

namespace quotesim {

void Universe::makeIndexSets()
{
    constexpr int kClass = -1;
    int seq = static_cast<int>(groups_.size()) + 1;
    const struct {
        const char* set;
        int sgrp;
        const char16_t* className;
        const char16_t* groupName;
        bool (*member)(const USymbol&);
    } sets[] = {
        {"TWTIDX|", 50, u"上市指數", u"上市成分股",
         [](const USymbol& s) { return s.kind == SymbolKind::Stock && s.exch == 1 && s.sexc < 0 && !s.deleted; }},
        {"TWOIDX|", 51, u"上櫃指數", u"上櫃成分股",
         [](const USymbol& s) { return s.kind == SymbolKind::Stock && s.exch == 1 && s.sexc == 4 && !s.deleted; }},
    };
    for (const auto& set : sets) {
        groups_.push_back({1, 1, set.sgrp, kClass, 1, seq++, 0, Big5(QString::fromUtf16(set.className)), set.set, {},
                           options_.start});
        UGroup g{1, 1, set.sgrp, set.sgrp * 100 + 1, 1, seq++, 0, Big5(QString::fromUtf16(set.groupName)), set.set, {},
                 options_.start};
        for (int i = 0; i < symbols_.size(); ++i)
            if (set.member(symbols_[i]))
                g.members.push_back(i);
        groups_.push_back(g);
    }
}

} // namespace quotesim
