// The demo market's classification sets as the terminal's class tree and option bar read them:
// every group carries the set keys it belongs to in its "sset" text ("TWTGRP|" ...). A set has
// one or more classes (group id -1) and groups that hang under the class of the same
// sub-group, exchange and group type. Also a weekly option series, so that an option group
// splits into monthly and weekly settlement nodes.
#include "universe.h"

#include <QString>

#include <algorithm>
#include <functional>

namespace quotesim {

namespace {

constexpr int kClass = -1;

QString zh(const char16_t* text) { return QString::fromUtf16(text); }

// A weekly series ends a week before its month's settlement (a Wednesday from the 15th to the
// 21st, so the day number stays in its month).
int weeklyLastDay(int settlement) { return settlement - 7; }

bool isListed(const USymbol& s) { return s.kind == SymbolKind::Stock && s.exch == 1 && s.sexc < 0; }
bool isOtc(const USymbol& s) { return s.kind == SymbolKind::Stock && s.exch == 1 && s.sexc == 4; }

} // namespace

void Universe::makeWeeklyOptions()
{
    // The second week of the first month of the first options chain whose week has not ended
    // yet: the five strikes around the money, calls and puts.
    int first = -1;
    for (int i = 0; i < symbols_.size() && first < 0; ++i)
        if (symbols_[i].kind == SymbolKind::Option && weeklyLastDay(symbols_[i].ldate) >= tradingDate_)
            first = i;
    if (first < 0)
        return;
    const QByteArray monthComn = symbols_[first].comn;
    const QByteArray month = symbols_[first].setm.left(6);
    QList<double> strikes;
    for (const USymbol& s : symbols_)
        if (s.kind == SymbolKind::Option && s.comn == monthComn && !strikes.contains(s.eprc.toDouble()))
            strikes.push_back(s.eprc.toDouble());
    std::sort(strikes.begin(), strikes.end());
    const qsizetype mid = strikes.size() / 2;
    const QByteArray weekComn = monthComn + "W2";
    for (const UContract& c : QList<UContract>(contracts_))
        if (c.comn == monthComn) {
            UContract weekly = c;
            weekly.comn = weekComn;
            weekly.name += "W2";
            contracts_.push_back(weekly);
        }
    const QList<USymbol> chain = symbols_;
    for (const USymbol& s : chain) {
        if (s.kind != SymbolKind::Option || s.comn != monthComn)
            continue;
        const qsizetype at = strikes.indexOf(s.eprc.toDouble());
        if (at < mid - 2 || at > mid + 2)
            continue;
        USymbol w = s;
        w.code = weekComn + s.poc + s.eprc;
        w.name = s.name + "W2";
        w.comn = weekComn;
        w.setm = month + "W2-";
        w.ldate = weeklyLastDay(s.ldate);
        symbols_.push_back(w);
    }
}

void Universe::makeClassSets()
{
    int seq = static_cast<int>(groups_.size()) + 1;
    const auto add = [&](int exch, int grptp, int sgrp, int grpid, const QString& name, const QByteArray& sset,
                         const std::function<bool(const USymbol&)>& member) {
        UGroup g{exch, grptp, sgrp, grpid, 1, seq++, 0, Big5(name), sset, {}, options_.start};
        if (member)
            for (int i = 0; i < symbols_.size(); ++i)
                if (member(symbols_[i]))
                    g.members.push_back(i);
        groups_.push_back(g);
    };
    const QStringList industries = {zh(u"半導體"), zh(u"電子零組件"), zh(u"金融保險"), zh(u"航運"), zh(u"鋼鐵"),
                                    zh(u"紡織纖維"), zh(u"生技醫療"), zh(u"建材營造"), zh(u"食品"), zh(u"通信網路")};

    // Stocks: listed industries, the attention list, OTC industries, the emerging board and a
    // custom set.
    add(1, 1, 10, kClass, zh(u"上市類股"), "TWTGRP|", nullptr);
    for (int g = 0; g < industries.size(); ++g)
        add(1, 1, 10, 1001 + g, industries[g], "TWTGRP|", [g](const USymbol& s) { return isListed(s) && s.grp == g; });
    add(1, 1, 11, kClass, zh(u"處置股票"), "TWX_SGRP|", nullptr);
    add(1, 1, 11, 1101, zh(u"注意股票"), "TWX_SGRP|", [n = 0](const USymbol& s) mutable { return isListed(s) && n++ % 40 == 0; });
    add(1, 1, 12, kClass, zh(u"上櫃類股"), "TWOGRP|", nullptr);
    for (int g = 0; g < industries.size(); ++g)
        add(1, 1, 12, 1201 + g, industries[g], "TWOGRP|", [g](const USymbol& s) { return isOtc(s) && s.grp == g; });
    add(1, 1, 13, kClass, zh(u"興櫃"), "TWOTC4|", nullptr);
    add(1, 1, 13, 1301, zh(u"興櫃一般板"), "TWOTC4|", [n = 0](const USymbol& s) mutable { return isOtc(s) && n++ % 7 == 0; });
    add(1, 1, 14, kClass, zh(u"概念股"), "MVRA_CGRP|", nullptr);
    add(1, 1, 14, 1401, zh(u"權值股"), "MVRA_CGRP|", [n = 0](const USymbol& s) mutable { return isListed(s) && n++ < 30; });
    add(1, 1, 14, 1402, zh(u"指數"), "MVRA_CGRP|", [](const USymbol& s) { return s.kind == SymbolKind::Index; });

    // Futures: one group per index future; the stock-futures set has its class only.
    QList<QByteArray> futures, options;
    for (const USymbol& s : symbols_) {
        if (s.kind == SymbolKind::Future && !futures.contains(s.comn))
            futures.push_back(s.comn);
        if (s.kind == SymbolKind::Option && !options.contains(s.comn.left(3)))
            options.push_back(s.comn.left(3));
    }
    add(2, 2, 20, kClass, zh(u"指數期貨"), "TWFX_QG_QFUT|", nullptr);
    for (int k = 0; k < futures.size(); ++k) {
        const QByteArray comn = futures[k];
        add(2, 2, 20, 2001 + k, QString::fromLatin1(comn), "TWFX_QG_QFUT|TWFX_FUT|",
            [comn](const USymbol& s) { return s.kind == SymbolKind::Future && s.comn == comn; });
    }
    add(2, 2, 21, kClass, zh(u"個股期貨"), "TWFX_QG_SFUT|", nullptr);

    // Options: one group per chain, all its months and its weekly series.
    add(2, 3, 30, kClass, zh(u"指數選擇權"), "TWFX_QG_QOPT|", nullptr);
    for (int k = 0; k < options.size(); ++k) {
        const QByteArray chain = options[k];
        add(2, 3, 30, 3001 + k, QString::fromLatin1(chain), "TWFX_QG_QOPT|TAIFUT|",
            [chain](const USymbol& s) { return s.kind == SymbolKind::Option && s.comn.startsWith(chain); });
    }
    add(2, 3, 31, kClass, zh(u"個股選擇權"), "TWFX_QG_SOPT|", nullptr);
}

} // namespace quotesim
