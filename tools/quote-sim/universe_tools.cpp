// What the quote tool windows show besides quotes: the recommending brokers of the second
// board (main exchange 1, sub exchange 4), whose first three stocks each have six brokers with
// their names, contacts and telephones as quote-id records (sub exchange 4, quote ids "B1" to
// "B6"; the quotes themselves are brokerbook.h's), and the related commodities of the main
// board's first stocks. Nothing here draws from the random stream, so the rest of the market
// stays as it was.
#include "universe.h"

#include <QString>

namespace quotesim {

namespace {

const char16_t* const kBrokerNames[] = {u"北辰證券", u"東峰證券", u"南灣證券", u"西嶺證券", u"中和證券", u"嘉禾證券",
                                        u"青山證券", u"長河證券", u"遠帆證券"};
const char16_t* const kContacts[] = {u"林志明", u"陳美玲", u"黃建國", u"張雅婷", u"李文華", u"王淑芬"};

} // namespace

void Universe::makeBrokers()
{
    for (const USymbol& s : symbols_) {
        if (brokerStocks_.size() == kBrokerStocks)
            break;
        if (s.kind != SymbolKind::Stock || s.exch != 1 || s.sexc != 4)
            continue;
        const int first = static_cast<int>(brokerStocks_.size()) * 2;
        for (int b = 0; b < kBrokersPerStock; ++b) {
            UQuoteId id{s.code, s.exch, "B" + QByteArray::number(b + 1),
                        Big5(QString::fromUtf16(kBrokerNames[(first + b) % std::size(kBrokerNames)])), tradingDate_,
                        options_.start};
            id.sexc = s.sexc;
            id.trdppl = Big5(QString::fromUtf16(kContacts[(first + b) % std::size(kContacts)]));
            id.trdtel = "02-2700-" + QByteArray::number(1001 + first * 10 + b);
            quoteIds_.push_back(id);
        }
        brokerStocks_.push_back(s.code);
    }
}

void Universe::makeRelated()
{
    QList<QByteArray> board;
    for (const USymbol& s : symbols_)
        if (s.kind == SymbolKind::Stock && s.exch == 1 && s.sexc != 4)
            board.push_back(s.code);
    for (int i = 0; i < kRelatedStocks && i + kRelatedPerStock < board.size(); ++i) {
        QByteArray related;
        for (int k = 1; k <= kRelatedPerStock; ++k)
            related += board[i + k] + ':';
        for (USecond& second : seconds_)
            if (second.code == board[i] && second.exch == 1)
                second.rsno = related;
    }
}

} // namespace quotesim
