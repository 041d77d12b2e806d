// The calendar spread of the demo market: the near month of the first index future against the
// month after it, of the same commodity, on sub exchange 5 (the futures exchange's spread book).
// Its price is the small difference of the two months. It is listed in the trading futures
// class of its commodity, so the order windows' futures picker offers it beside the months.
// The same spread is listed on the second futures exchange (12) as well, on its sub exchange 7,
// under its own code and in no class, for the order windows' spreads of that exchange.
#include "universe.h"

#include <QString>

namespace quotesim {

namespace {

constexpr int kSpreadSubExchange = 5;
constexpr int kSecondFuturesExchange = 12, kSecondSpreadSubExchange = 7;

} // namespace

void Universe::makeSpreadFutures()
{
    const USymbol* near = nullptr;
    for (const USymbol& s : symbols_)
        if (s.kind == SymbolKind::Future && s.sexc < 0) {
            near = &s;
            break;
        }
    if (near == nullptr)
        return;
    const int month = near->setm.left(6).toInt();
    const int next = AddMonths(month, 1);
    USymbol spread = *near;
    spread.sexc = kSpreadSubExchange;
    spread.code = near->comn + QByteArray::number(month) + '/' + QByteArray::number(next % 100).rightJustified(2, '0');
    spread.name = Big5(QString::fromUtf16(u"%1價差%2/%3")
                           .arg(QString::fromLatin1(near->comn))
                           .arg(month % 100, 2, 10, QLatin1Char('0'))
                           .arg(next % 100, 2, 10, QLatin1Char('0')));
    spread.updated = options_.start;
    const QByteArray comn = near->comn;
    symbols_.push_back(spread);
    const int index = static_cast<int>(symbols_.size()) - 1;
    USymbol second = spread;
    second.exch = kSecondFuturesExchange;
    second.sexc = kSecondSpreadSubExchange;
    second.code = 'E' + spread.code;
    symbols_.push_back(second);
    // The exchange is listed, so that a terminal asks for its symbols, with the spread's price
    // steps and sessions, which a terminal looks up by exchange.
    exchanges_.push_back({kSecondFuturesExchange, -1, Big5(QString::fromUtf16(u"第二期貨交易所")), 8, 6});
    const auto onSecondExchange = [&](auto& list) {
        const qsizetype count = list.size();
        for (qsizetype i = 0; i < count; ++i)
            if (list[i].exch == spread.exch && list[i].prctp == spread.prctp) {
                auto copy = list[i];
                copy.exch = kSecondFuturesExchange;
                list.push_back(copy);
            }
    };
    onSecondExchange(priceTables_);
    onSecondExchange(sessions_);
    // Only the trading windows' futures set lists it: the quote windows' futures classes keep
    // the plain months.
    for (UGroup& g : groups_)
        if (g.grpid != -1 && g.sset.contains("TWFX_TG_QFUT|") && !g.members.isEmpty() &&
            symbols_[g.members.front()].kind == SymbolKind::Future && symbols_[g.members.front()].comn == comn)
            g.members.push_back(index);
}

} // namespace quotesim
