// The brokers' quotes of the second board: which stocks have them, their quote-id records, the
// rows frames that carry them (each within a frame, each side cleared by its first row) and
// what a renewal changes.
#include "brokerbook.h"
#include "serverframe.h"
#include "universe.h"

#include <gtest/gtest.h>

using namespace quotesim;

TEST(BrokerBook, TheSecondBoardsFirstStocksCarryTheirBrokersQuotesInRowsFrames)
{
    const Universe universe({.seed = 3, .stocks = 200});
    ASSERT_EQ(universe.brokerStocks().size(), kBrokerStocks);
    for (const QByteArray& code : universe.brokerStocks()) {
        int ids = 0;
        for (const UQuoteId& id : universe.quoteIds())
            if (id.code == code && id.qsid.startsWith('B')) {
                ++ids;
                EXPECT_EQ(id.sexc, 4);
                EXPECT_FALSE(id.idna.isEmpty() || id.trdppl.isEmpty() || id.trdtel.isEmpty());
            }
        EXPECT_EQ(ids, kBrokersPerStock) << code.constData();
    }

    BrokerBook book(universe);
    const QByteArray code = universe.brokerStocks().front();
    EXPECT_EQ(book.quotes(code).front().lots, 1234567u);
    const auto rowsOf = [&] {
        QByteArray items;
        for (const QByteArray& f : book.frames(code)) {
            EXPECT_LE(f.size(), kMaxServerFrame);
            // 0xFF, length, exchange 1, the code, 19, 11, the decimals, the rows, 0xFE.
            EXPECT_EQ(static_cast<unsigned char>(f[1]), f.size());
            EXPECT_EQ(f.mid(2, 1 + code.size() + 3), QByteArray("\x01") + code + QByteArray("\x13\x0B\x02", 3));
            items += f.mid(3 + code.size() + 3, f.size() - (3 + code.size() + 3) - 1);
        }
        return items;
    };
    const QByteArray first = rowsOf();
    const QList<BrokerQuote> quotes = book.quotes(code);
    EXPECT_EQ(first.count("sid="), quotes.size());
    EXPECT_EQ(first.count("clr=Y"), 2) << "one clear for each side";
    EXPECT_TRUE(first.startsWith("bs=bid,clr=Y,"));

    ASSERT_TRUE(book.renew(code));
    const QByteArray second = rowsOf();
    EXPECT_NE(second, first);
    EXPECT_EQ(second.count("clr=Y"), 2);
    EXPECT_EQ(second.count("sid="), book.quotes(code).size());
    EXPECT_GT(book.frames(code).size(), 1) << "seven rows outgrow one frame";
    EXPECT_FALSE(book.renew("2330"));
    EXPECT_TRUE(book.frames("2330").isEmpty());
}
