/*
 * Computes the brokers' quotes by arithmetic instead of storing them. The constructor fixes each
 * stock's place and reference price, renew() only raises a counter, quotes() derives the list from
 * these on demand, and frames() packs that list for sending. Nothing is sent from here, so after
 * renew() the caller must fetch frames() again.
 */
#include "brokerbook.h"

#include "pricelevels.h"
#include "serverframe.h"

#include <algorithm>

namespace quotesim {

namespace {

constexpr int kExchange = 1;
constexpr uint32_t kQuoteSeed = 1;   // the live quotes' seed (quotestream.h)
constexpr int kRowsFrame = 19, kRowsSubType = 11;

QByteArray row(const BrokerQuote& q, bool clears)
{
    QByteArray r = q.ask ? "bs=ask," : "bs=bid,";
    if (clears)
        r += "clr=Y,";
    r += "tt=" + QByteArray::number(q.hhmmss).rightJustified(6, '0') + ",prc=" + q.price +
         ",vol=" + QByteArray::number(q.lots) + ",sid=" + q.sid + ',';
    return r;
}

} // namespace

BrokerBook::BrokerBook(const Universe& universe)
{
    const QList<QByteArray>& stocks = universe.brokerStocks();
    for (int i = 0; i < stocks.size(); ++i) {
        renewals_.insert(stocks[i], 0);
        number_.insert(stocks[i], i);
        // Around the previous close the live quotes start from.
        reference_.insert(stocks[i], PriceLevelOf(kQuoteSeed, kExchange, stocks[i]).reference / 100.0);
    }
}

QList<BrokerQuote> BrokerBook::quotes(const QByteArray& code) const
{
    QList<BrokerQuote> out;
    if (!has(code))
        return out;
    const int n = renewals_.value(code), stock = number_.value(code);
    const double reference = reference_.value(code);
    // Two to four buys and two to four sells, each renewal a different count, broker and price.
    const int buys = 2 + (n + stock) % 3, sells = 2 + (n + stock + 1) % 3;
    for (int k = 0; k < buys + sells; ++k) {
        const bool ask = k >= buys;
        const int level = ask ? k - buys : k;
        const double step = 0.05 * (level + 1 + n % 4);
        BrokerQuote q;
        q.ask = ask;
        // Five-minute steps from 09:00 plus a few seconds, staying before 13:06. For n = 0 and k =
        // 1 this is 32400 + 300 + 7 = 32707, which the next line turns into 90507; row() pads it
        // to 090507.
        const int t = 9 * 3600 + (n * 7 + k) % 50 * 300 + k * 7 % 60;   // seconds of the day
        q.hhmmss = static_cast<uint32_t>(t / 3600 * 10000 + t / 60 % 60 * 100 + t % 60);
        // The floor of 0.01 keeps a low-priced stock's bids above zero.
        q.price = QByteArray::number(ask ? reference + step : std::max(reference - step, 0.01), 'f', kDecimals);
        q.lots = k == 0 && stock == 0 ? 1234567u + static_cast<uint32_t>(n) * 1000u
                                      : static_cast<uint32_t>(1000 * (1 + (k * 3 + n) % 20));
        q.sid = "B" + QByteArray::number(1 + (k + n) % kBrokersPerStock);
        out.push_back(q);
    }
    return out;
}

bool BrokerBook::renew(const QByteArray& code)
{
    if (!has(code))
        return false;
    ++renewals_[code];
    return true;
}

QList<QByteArray> BrokerBook::frames(const QByteArray& code) const
{
    QList<QByteArray> out;
    const QByteArray head(1, char(kDecimals));
    QByteArray items;
    bool bidSeen = false, askSeen = false;
    const auto flush = [&] {
        if (!items.isEmpty())
            out.push_back(serverFrame(kRowsFrame, kRowsSubType, head + items, code, kExchange));
        items.clear();
    };
    for (const BrokerQuote& q : quotes(code)) {
        // The flags outlive a flush: a second clr=Y on the same side would wipe the rows sent in
        // the frame before.
        bool& seen = q.ask ? askSeen : bidSeen;
        const QByteArray r = row(q, !seen);
        seen = true;
        // An empty trial frame means the row no longer fits. The rows so far then go out without
        // it, and it opens the next frame.
        if (serverFrame(kRowsFrame, kRowsSubType, head + items + r, code, kExchange).isEmpty())
            flush();
        items += r;
    }
    flush();
    return out;
}

} // namespace quotesim
