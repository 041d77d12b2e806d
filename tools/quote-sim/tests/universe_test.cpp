// The demo server's generated market: its shape, its names, its determinism and its changes
// between two logins.
#include "universe.h"

#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QSet>

namespace {

using namespace quotesim;

// A negative exch counts the kind on every exchange.
int count(const Universe& u, SymbolKind kind, int exch = -1)
{
    int n = 0;
    for (const USymbol& s : u.symbols())
        n += s.kind == kind && (exch < 0 || s.exch == exch) ? 1 : 0;
    return n;
}

TEST(Universe, DefaultMarketHasItsExchangesSymbolsAndChains)
{
    const Universe u;
    // The default is 3000 stocks; AU01 is of the same kind and comes on top, giving 3001.
    EXPECT_EQ(count(u, SymbolKind::Stock), 3000 + 1) << "the stocks asked for and the emerging board's gold";
    EXPECT_EQ(count(u, SymbolKind::Stock, 3), 600);
    const auto gold = std::find_if(u.symbols().begin(), u.symbols().end(), [](const USymbol& s) { return s.code == "AU01"; });
    ASSERT_NE(gold, u.symbols().end());
    EXPECT_EQ(gold->exch, 1);
    EXPECT_EQ(gold->sexc, 4);
    // Groups refer to symbols by position, so the iterator is turned into an index before it is
    // sought among the members.
    const int goldIndex = static_cast<int>(gold - u.symbols().begin());
    EXPECT_TRUE(std::any_of(u.groups().begin(), u.groups().end(), [&](const UGroup& g) {
        return g.sset.contains("TWOTC4|") && g.members.contains(goldIndex);
    })) << "the emerging board's class lists it";
    EXPECT_GT(count(u, SymbolKind::Index, 1), 0);
    EXPECT_TRUE(std::any_of(u.symbols().begin(), u.symbols().end(), [](const USymbol& s) {
        return s.code == "999999" && s.kind == SymbolKind::Index && s.exch == 1;
    })) << "the whole market is listed under the code charts treat as an index";
    EXPECT_EQ(count(u, SymbolKind::Future, 2), 4 * 4 + 2)
        << "four index futures, four months each, the continuous one and a calendar spread";
    // That is 544 monthly options and 10 weekly ones, 554 in total.
    EXPECT_EQ(count(u, SymbolKind::Option, 2), 4 * 4 * 17 * 2 + 5 * 2)
        << "calls and puts on 17 strikes per month, and a weekly series of five strikes";

    // A code alone need not be unique. The exchange and sub exchange are appended as one byte
    // each, so a repeat is reported only within the same board.
    QSet<QByteArray> codes;
    bool secondBoard = false;
    for (const USymbol& s : u.symbols()) {
        EXPECT_FALSE(codes.contains(s.code + char(s.exch) + char(s.sexc))) << s.code.constData();
        codes.insert(s.code + char(s.exch) + char(s.sexc));
        secondBoard = secondBoard || (s.exch == 1 && s.sexc == 4);
        if (s.kind == SymbolKind::Option) {
            EXPECT_TRUE(s.poc == "C" || s.poc == "P");
            EXPECT_TRUE(s.setm.endsWith('-'));
        }
    }
    EXPECT_TRUE(secondBoard);
    EXPECT_EQ(u.exchanges().size(), 6);   // with the second futures exchange and the foreign one
    EXPECT_FALSE(u.contracts().isEmpty());
    EXPECT_FALSE(u.priceTables().isEmpty());
    EXPECT_FALSE(u.sessions().isEmpty());
    // Class rows, with grpid -1, are exempt: they may have no members of their own.
    for (const UGroup& g : u.groups())
        if (g.grpid != -1) {
            EXPECT_FALSE(g.members.isEmpty()) << g.grpid;
        }
}

TEST(Universe, TheSixMarketSymbolsAreListedOnTheirBoardsAndTheContinuousFutureRelatesToTheIndex)
{
    // Thirty stocks are enough, as these symbols must exist however small the market is.
    const Universe u({.seed = 3, .stocks = 30});
    const struct {
        const char* code;
        int exch, sexc;
        SymbolKind kind;
    } markets[] = {{"999999", 1, 0, SymbolKind::Index}, {"999998", 1, 1, SymbolKind::Index},
                   {"2300", 1, 0, SymbolKind::Index},   {"2800", 1, 0, SymbolKind::Index},
                   {"TWINFE", 1, 0, SymbolKind::Index}, {"FITX", 2, 2, SymbolKind::Future}};
    for (const auto& m : markets) {
        // The code must be found on the exact exchange and sub exchange, not just somewhere in the
        // market.
        const auto found = std::find_if(u.symbols().begin(), u.symbols().end(), [&](const USymbol& s) {
            return s.code == m.code && s.exch == m.exch && s.sexc == m.sexc;
        });
        ASSERT_NE(found, u.symbols().end()) << m.code;
        EXPECT_EQ(found->kind, m.kind) << m.code;
        // Notes are matched by code alone. The two symbols 999999 and 999998 pass without any.
        EXPECT_TRUE(std::any_of(u.seconds().begin(), u.seconds().end(),
                                [&](const USecond& s) { return s.code == m.code && !s.sinf.isEmpty(); }) ||
                    m.code == QByteArray("999999") || m.code == QByteArray("999998"))
            << m.code << " has trading notes";
    }
    const auto fitx = std::find_if(u.contracts().begin(), u.contracts().end(),
                                   [](const UContract& c) { return c.comn == "FITX"; });
    ASSERT_NE(fitx, u.contracts().end());
    EXPECT_EQ(fitx->exch, 2);
    EXPECT_EQ(fitx->sexc, 2) << "keyed like its symbol, so the data centre finds it";
    // Read as exchange 1, sub exchange 0, code 999999, weight 1: the whole-market index listed in
    // the table above.
    EXPECT_EQ(fitx->underlying, "1:0:999999:1;");
}

TEST(Universe, EveryOptionNamesTheFutureOfItsMonthAsItsUnderlying)
{
    const Universe u;
    // Counting the options keeps the test from passing on a market that has none.
    int checked = 0;
    for (const USymbol& s : u.symbols()) {
        if (s.kind != SymbolKind::Option)
            continue;
        // Option and contract are joined by comn; should several contracts share one, the last is
        // used.
        const UContract* contract = nullptr;
        for (const UContract& c : u.contracts())
            if (c.comn == s.comn)
                contract = &c;
        ASSERT_NE(contract, nullptr) << s.code.constData();
        // "exchange:sub exchange:code:weight;" of the future of the same settlement month.
        const QList<QByteArray> items = contract->underlying.chopped(1).split(':');
        // "1:0:999999:1;" loses its semicolon and splits into four parts, the code being items[2].
        // A second underlying would give seven parts, so this also demands exactly one.
        ASSERT_EQ(items.size(), 4) << contract->underlying.constData();
        const USymbol* future = nullptr;
        for (const USymbol& f : u.symbols())
            if (f.kind == SymbolKind::Future && f.code == items[2])
                future = &f;
        // The first six characters of setm are the year and month, which leaves out whatever
        // follows them for a weekly series.
        ASSERT_NE(future, nullptr) << items[2].constData();
        // A weekly series settles within its month's future's month.
        EXPECT_EQ(future->setm.left(6), s.setm.left(6));
        ++checked;
    }
    // The same 554 options as in the default market, so none was passed over.
    EXPECT_EQ(checked, 4 * 4 * 17 * 2 + 5 * 2);
}

// A contract is listed only up to its last trading day: on the day after the third Wednesday the
// month has gone and the next one is the near month, for the futures, their options, the
// continuous future and the weekly series.
TEST(Universe, EveryListedContractTradesUpToItsLastDayAndNoLonger)
{
    // The dates stand on both sides of each change. In December 2026 the weekly series ends on the
    // 9th, the second Wednesday, and moves to January on the 10th; the monthly contract lasts
    // through the 16th, the third Wednesday, and gives way on the 17th. The last row shows the
    // choice holding to the end of the year.
    const struct {
        int day;
        const char* nearFuture;
        const char* weekly;   // the weekly series' month
    } days[] = {
        {20240102, "TXF202401", "202401"}, {20261209, "TXF202612", "202612"}, {20261210, "TXF202612", "202701"},
        {20261216, "TXF202612", "202701"}, {20261217, "TXF202701", "202701"}, {20261231, "TXF202701", "202701"},
    };
    for (const auto& d : days) {
        SCOPED_TRACE(d.day);
        const Universe u({.stocks = 20, .start = TimeOfDate(d.day)});
        // The expectations below depend on the start time giving this trading date, so a mismatch
        // ends the test here.
        ASSERT_EQ(u.tradingDate(), d.day);
        QByteArray firstFuture, fitxMonth, weeklyMonth;
        for (const USymbol& s : u.symbols()) {
            if (s.exch != 2 || (s.kind != SymbolKind::Future && s.kind != SymbolKind::Option))
                continue;
            // Zero means that no last day is set, so there is nothing to compare. The last day
            // itself still counts as tradable.
            if (s.ldate != 0) {
                EXPECT_GE(s.ldate, d.day) << s.code.constData() << " trades after its last day " << s.ldate;
            }
            // The first TXF future in list order is taken as the near month, so the universe must
            // list the nearest month first.
            if (s.kind == SymbolKind::Future && s.code.startsWith("TXF") && firstFuture.isEmpty())
                firstFuture = s.code;
            if (s.code == "FITX")
                fitxMonth = s.setm.left(6);
            if (s.comn.endsWith("W2"))
                weeklyMonth = s.setm.left(6);
        }
        EXPECT_EQ(firstFuture, d.nearFuture);
        // Dropping the three letters of "TXF202612" leaves "202612", the form of the settlement
        // month.
        EXPECT_EQ(fitxMonth, QByteArray(d.nearFuture).mid(3)) << "the continuous future follows the near month";
        EXPECT_EQ(weeklyMonth, d.weekly);
    }
}

TEST(Universe, NamesAreBig5ChineseOnTheHomeMarketAndEnglishAbroad)
{
    const Universe u({.seed = 7, .stocks = 200});
    for (const USymbol& s : u.symbols()) {
        if (s.kind != SymbolKind::Stock)
            continue;
        // Names are stored as Big5 bytes, code page 950, and have to be decoded before their
        // characters can be judged.
        const std::u16string wide = platform::toWide(s.name.toStdString(), 950);
        ASSERT_FALSE(wide.empty());
        if (s.exch == 1) {
            // 0x4E00 is where the main block of CJK ideographs begins. Only the first character is
            // tested, so a name may go on with letters or digits.
            EXPECT_GE(wide[0], 0x4E00) << "a CJK character";
            // U+FFFD is the replacement character that decoding yields for bytes it can't map.
            EXPECT_EQ(wide.find(u'\uFFFD'), std::u16string::npos) << "every byte pair is valid Big5";
        } else {
            // The cast matters where char is signed: a byte of 0x80 or more would be negative
            // there and pass as ASCII.
            for (char c : s.name)
                EXPECT_LT(static_cast<unsigned char>(c), 0x80);
        }
    }
}

TEST(Universe, SameSeedSameMarketOtherSeedOtherNames)
{
    const Universe a({.seed = 3, .stocks = 300});
    const Universe b({.seed = 3, .stocks = 300});
    const Universe c({.seed = 4, .stocks = 300});
    // The loop indexes both markets by one counter, so their sizes must agree first.
    ASSERT_EQ(a.symbols().size(), b.symbols().size());
    int differ = 0;
    for (int i = 0; i < a.symbols().size(); ++i) {
        EXPECT_EQ(a.symbols()[i].code, b.symbols()[i].code);
        EXPECT_EQ(a.symbols()[i].name, b.symbols()[i].name);
        differ += a.symbols()[i].name != c.symbols()[i].name ? 1 : 0;
    }
    // Two seeds can give some symbols the same name by chance, so a floor is tested instead of a
    // difference at every position.
    EXPECT_GT(differ, 100);
}

TEST(Universe, AdvanceStampsOnlyWhatChanged)
{
    Universe u({.seed = 5, .stocks = 100});
    const int64_t first = u.version();
    const int before = u.symbols().size();
    const int64_t next = u.Advance(3, 2, 4);
    // The version moves on by 86400 seconds, one day, which stands for the next login.
    EXPECT_EQ(next, first + 86400);
    // Deleted symbols stay in the list with their flag set, so the size grows by the four
    // additions and does not shrink by the two deletions.
    EXPECT_EQ(u.symbols().size(), before + 4);
    int stamped = 0, deleted = 0;
    for (const USymbol& s : u.symbols()) {
        stamped += s.updated == next ? 1 : 0;
        deleted += s.deleted ? 1 : 0;
        // A symbol carries either the old version or the new one, with nothing in between.
        EXPECT_TRUE(s.updated == first || s.updated == next);
    }
    // Nine distinct symbols must be stamped, so the three kinds of change may not fall on the same
    // symbol; an overlap would give fewer.
    EXPECT_EQ(stamped, 3 + 2 + 4);
    EXPECT_EQ(deleted, 2);
}

} // namespace

TEST(Universe, ForeignFuturesHaveADecimalAFractionalAndASteppedContractUnderTheirOwnRoot)
{
    const Universe u({.seed = 3, .stocks = 100});
    // -1 means not found, and is checked before these are used as indexes.
    int decimal = -1, fraction = -1, stepped = -1;
    for (int i = 0; i < u.symbols().size(); ++i) {
        const USymbol& s = u.symbols()[i];
        // The conditional chooses the variable that is assigned. A symbol on this board that is
        // neither decimal nor fractional lands in stepped, so an added fourth contract would
        // overwrite one of the three.
        if (s.exch == kForeignExchange && s.sexc == kForeignSubExchange)
            (s.comn == kForeignDecimalComn ? decimal : s.comn == kForeignFractionComn ? fraction : stepped) = i;
    }
    ASSERT_GE(decimal, 0);
    ASSERT_GE(fraction, 0);
    ASSERT_GE(stepped, 0);
    EXPECT_EQ(u.symbols()[decimal].code, "OEI2612");
    EXPECT_EQ(u.symbols()[fraction].code, "OTN2612");
    EXPECT_EQ(u.symbols()[stepped].code, "OMC2612");
    // The stepped contract has two groups of three values in its format where the others have one.
    const struct {
        int symbol, decp;
        const char* fmtprc;
    } tables[] = {{decimal, 10, "0:1000000:0.25:"}, {fraction, 32, "0:1000000:0.01:"},
                  {stepped, 10, "0:100:0.5:100:1000000:1:"}};
    for (const auto& t : tables) {
        const int table = u.symbols()[t.symbol].prctp;
        // A price table is identified by exchange and number together, so the number alone is not
        // enough.
        const auto found = std::find_if(u.priceTables().begin(), u.priceTables().end(), [&](const UPriceTable& p) {
            return p.exch == kForeignExchange && p.prctp == table;
        });
        ASSERT_NE(found, u.priceTables().end());
        EXPECT_EQ(found->decp, t.decp);
        EXPECT_EQ(found->fmtprc, t.fmtprc);
    }
    // One root and a class of the order windows' set for each contract.
    int roots = 0;
    QList<int> members;
    // The set is compared as a whole here, so a group that also belongs to another set is not
    // counted.
    for (const UGroup& g : u.groups())
        if (g.exch == kForeignExchange && g.sset == "NAT_QTE|") {
            roots += g.grpid == -1 ? 1 : 0;
            members += g.members;
        }
    EXPECT_EQ(roots, 1);
    // Members are gathered from the root and the classes alike, in group order. Equality therefore
    // means that each contract is listed once, in this order, and that the root adds no extra
    // entries.
    EXPECT_EQ(members, (QList<int>{decimal, fraction, stepped}));
}
