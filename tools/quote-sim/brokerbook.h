#pragma once
// The recommending brokers' buy and sell quotes of the stocks that have them
// (Universe::brokerStocks): a few quotes a side, each by one of the stock's brokers (its quote
// id), with a time, a price and a number of shares. They go to a client as bid and ask rows
// frames (main type 19, sub type 11; the byte after the sub type is the price's decimals):
// a stock's frames when a client registers its quotes, every client's when the quotes are renewed
// (control command "brokers <code>"). The first row of each side clears that side's earlier rows,
// so a client keeps exactly the current quotes.
//
// Quotes are a function of the stock and the number of renewals: the first buy quote of the
// first stock starts at 1,234,567 shares, so a grouped count shows from the start.

#include "universe.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <cstdint>

namespace quotesim {

struct BrokerQuote {
    bool ask;
    uint32_t hhmmss;
    QByteArray price;   // with kDecimals decimals
    uint32_t lots;
    QByteArray sid;     // the broker's quote id
};

class BrokerBook {
public:
    static constexpr int kDecimals = 2;

    explicit BrokerBook(const Universe& universe);

    bool has(const QByteArray& code) const { return renewals_.contains(code); }
    // The current quotes of a stock (none for another).
    QList<BrokerQuote> quotes(const QByteArray& code) const;
    // The next quotes of a stock; false for a stock without brokers.
    bool renew(const QByteArray& code);
    // The frames that carry a stock's current quotes to a client, each within a frame's size.
    QList<QByteArray> frames(const QByteArray& code) const;

private:
    QHash<QByteArray, int> renewals_;       // by code
    QHash<QByteArray, double> reference_;   // the price the quotes lie around
    QHash<QByteArray, int> number_;         // the stock's place among those with brokers
};

} // namespace quotesim
