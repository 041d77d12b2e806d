// The option bar's two other sets: warrants grouped by their underlying stock ("TWSOPT_BYSTK|")
// and the futures of the after-hours session ("TM512_TWFXT1|"). Each set has its class and
// groups whose members span more than one month, so the bar's month list has a choice.
//
// A few warrants: two calls and two puts on each of the first listed stocks, in two expiry
// months. They are made last and draw nothing from the generator, so every other symbol of a
// seed stays as it was. The after-hours session trades the index futures themselves.

#include "universe.h"

namespace quotesim {

namespace {

constexpr int kWarrantStocks = 3;
constexpr int kWarrantSgrp = 15, kNightSgrp = 22;

QByteArray monthText(int yyyymm) { return QByteArray::number(yyyymm) + '-'; }

} // namespace

void Universe::makeOptionBarSets()
{
    int seq = static_cast<int>(groups_.size()) + 1;
    const int firstMonth = AddMonths(tradingDate_ / 100, 1);
    groups_.push_back({1, 1, kWarrantSgrp, -1, 1, seq++, 0, Big5(QString::fromUtf16(u"權證")), "TWSOPT_BYSTK|", {},
                       options_.start});
    int underlyings = 0;
    int number = 1;
    for (int i = 0, n = static_cast<int>(symbols_.size()); i < n && underlyings < kWarrantStocks; ++i) {
        const USymbol stock = symbols_[i];
        if (stock.kind != SymbolKind::Stock || stock.exch != 1 || stock.sexc >= 0 || stock.deleted)
            continue;
        UGroup group{1, 1, kWarrantSgrp, kWarrantSgrp * 100 + 1 + underlyings++, 1, seq++, 0, stock.name,
                     "TWSOPT_BYSTK|", {}, options_.start};
        const double price = stock.eprc.toDouble();
        for (int month = firstMonth, m = 0; m < 2; ++m, month = AddMonths(month, 1)) {
            for (const bool call : {true, false}) {
                USymbol w{};
                w.kind = SymbolKind::Warrant;
                w.exch = 1;
                w.sexc = -1;
                w.code = QByteArray::number(30000 + number++).rightJustified(6, '0');
                w.name = stock.name + Big5(QString::number(month % 100).rightJustified(2, QLatin1Char('0')) +
                                           (call ? QString::fromUtf16(u"購") : QString::fromUtf16(u"售")));
                w.setm = monthText(month);
                w.eprc = QByteArray::number(price * (call ? 1.1 : 0.9), 'f', 2);
                w.prctp = 1;
                w.unit = 1000;
                w.grp = -1;
                w.ldate = month * 100 + 28;
                w.updated = options_.start;
                symbols_.push_back(w);
                group.members.push_back(static_cast<int>(symbols_.size()) - 1);
            }
        }
        groups_.push_back(group);
    }

    // The after-hours session: one group per index future, its months as the members.
    groups_.push_back({2, 2, kNightSgrp, -1, 1, seq++, 0, Big5(QString::fromUtf16(u"夜盤期貨")), "TM512_TWFXT1|", {},
                       options_.start});
    QList<QByteArray> commodities;
    for (const USymbol& s : symbols_)
        if (s.kind == SymbolKind::Future && s.exch == 2 && s.sexc < 0 && !s.comn.isEmpty() && !commodities.contains(s.comn))
            commodities.push_back(s.comn);
    for (int k = 0; k < commodities.size(); ++k) {
        UGroup group{2, 2, kNightSgrp, kNightSgrp * 100 + 1 + k, 1, seq++, 0,
                     commodities[k] + Big5(QString::fromUtf16(u"夜盤")), "TM512_TWFXT1|", {}, options_.start};
        for (int i = 0; i < symbols_.size(); ++i)
            if (symbols_[i].kind == SymbolKind::Future && symbols_[i].exch == 2 && symbols_[i].sexc < 0 &&
                symbols_[i].comn == commodities[k])
                group.members.push_back(i);
        groups_.push_back(group);
    }
}

} // namespace quotesim
