// The calendar spread of the demo market: the near month of the first index future against the
// month after it, of the same commodity, on sub exchange 5 (the futures exchange's spread book).
// Its price is the small difference of the two months. It is listed in the trading futures
// class of its commodity, so the order windows' futures picker offers it beside the months.
#include "universe.h"

#include <QString>

namespace quotesim {

namespace {

constexpr int kSpreadSubExchange = 5;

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
    // Only the trading windows' futures set lists it: the quote windows' futures classes keep
    // the plain months.
    for (UGroup& g : groups_)
        if (g.grpid != -1 && g.sset.contains("TWFX_TG_QFUT|") && !g.members.isEmpty() &&
            symbols_[g.members.front()].kind == SymbolKind::Future && symbols_[g.members.front()].comn == comn)
            g.members.push_back(index);
}

} // namespace quotesim
