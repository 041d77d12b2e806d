/*
 * Reads symbol data through the script-facing symbol object while the tests edit the control's
 * basic tables directly. A symbol's handle is put on the object, and its properties then draw on
 * the symbol record and on the related price, exchange, session and contract tables. The object
 * and the tests share those records, so some changes show at once, while others are read after the
 * handle is put again. The time and session tests also set the server's clock by handing the
 * control a time frame.
 */
#include "auxfixture.h"

#include "quonda/auxobjects/symbolaux.h"
#include "quonda/quotes/quoteregistry.h"

#include "platform/codepage.h"

#include <cmath>
#include <ctime>

using namespace quonda;
using platform::Variant;
using quotes::ToHandle;

namespace {

using auxtest::local;

// Each test begins with the handle of 2330 already put. The three symbols cover two exchanges, and
// 1101 alone has a sub exchange other than 0xFFFF, which the enumeration and exchange tests rely
// on. The record pointers stay usable as handles through ToHandle.
class SymbolAuxTest : public auxtest::AuxTest {
protected:
    void SetUp() override
    {
        AuxTest::SetUp();
        stock = addSymbol("2330", 1, 0xFFFF, platform::toNarrow(u"臺積電", 950).c_str(), "sno=2330,name=TSMC,tail=9");
        cement = addSymbol("1101", 1, 4, "Cement");
        future = addSymbol("TXFF4", 2, 0xFFFF, "Index future");
        aux = make(CSymbolAux::kClsid);
        ASSERT_NE(aux, nullptr);
        aux->put(symbolaux::kHandle, Variant(ToHandle(stock)));
    }
    basics::BasicsTables& tables() { return ctrl->basicsTables(); }
    std::u16string text(const Variant& v) const { return v.toBstr(); }
    // The server's clock, as its time frame sets it.
    void serverTime(int hhmmss, int yyyymmdd)
    {
        // Padding keeps the time at six digits, so 93000 goes out as 093000 and the fixed length
        // below stays right.
        QByteArray digits = QByteArray::number(hhmmss).rightJustified(6, '0');
        QByteArray f = "\xFF";
        // The length byte counts the whole frame, itself included: 4 leading bytes, 6 time digits,
        // a separator, 8 date digits, a separator and the closing 0xFE make 21. The date must
        // therefore have eight digits.
        f += static_cast<char>(3 + 2 + 5 + 1 + 8 + 1 + 1);
        f += '\0';
        f += static_cast<char>(16);
        f += digits;
        f += '\x01';
        f += QByteArray::number(yyyymmdd);
        f += '\x01';
        f += '\xFE';
        hand(f);
    }

    _SINFO* stock = nullptr;
    _SINFO* cement = nullptr;
    _SINFO* future = nullptr;
    std::unique_ptr<platform::Dispatch> aux;
};

TEST_F(SymbolAuxTest, ReadsTheSymbolRecordInPlace)
{
    EXPECT_EQ(aux->get(symbolaux::kExch).toInt64(), 1);
    EXPECT_EQ(aux->get(symbolaux::kSExch).toInt64(), 0xFFFF);
    EXPECT_EQ(text(aux->get(symbolaux::kSymbol)), u"2330");
    EXPECT_EQ(text(aux->get(symbolaux::kName)), u"台积电");
    stock->Unit = 1000;
    EXPECT_EQ(aux->get(symbolaux::kUnit).toInt64(), 1000); // no copy: later changes show
    EXPECT_EQ(aux->get(symbolaux::kRsts).type(), platform::VT_NULL); // a null text is a null value

    const _KTSETM months[] = {{202406, 0, {}}, {202409, 2, {}}};
    // Set takes a size in bytes, not a number of entries; the two entries are what SetmCount
    // reports. Setm alone gives the first month, and an index past the last gives 0.
    stock->Setm.Set(sizeof months, months);
    EXPECT_EQ(aux->get(symbolaux::kSetmCount).toInt64(), 2);
    EXPECT_EQ(aux->get(symbolaux::kSetm).toInt64(), 202406);
    EXPECT_EQ(aux->call(symbolaux::kGetSetmItem, {Variant(int32_t{1})}).toInt64(), 202409);
    EXPECT_EQ(aux->call(symbolaux::kGetSetmAuxItem, {Variant(int32_t{1})}).toInt64(), 2);
    EXPECT_EQ(aux->call(symbolaux::kGetSetmItem, {Variant(int32_t{2})}).toInt64(), 0);

    // No contract record: the stated values.
    EXPECT_EQ(aux->get(symbolaux::kTp).toInt64(), 65535);
    EXPECT_TRUE(std::isnan(aux->get(symbolaux::kBet).toDouble()));
    EXPECT_EQ(aux->get(symbolaux::kCurr).type(), platform::VT_NULL);

    // A put of 0 keeps the symbol; another symbol answers at once.
    aux->put(symbolaux::kHandle, Variant(int64_t{0}));
    // This differs from the quote object, where putting 0 drops the symbol and its values.
    EXPECT_EQ(aux->get(symbolaux::kHandle).toInt64(), ToHandle(stock));
    aux->put(symbolaux::kHandle, Variant(ToHandle(cement)));
    EXPECT_EQ(text(aux->get(symbolaux::kName)), u"Cement");
    EXPECT_EQ(aux->get(symbolaux::kSExch).toInt64(), 4);
}

TEST_F(SymbolAuxTest, ItemDataReadsTheRecordsOwnText)
{
    // The record ends in tail=9 with no comma after it, and tail reads as empty: a value counts
    // only when a comma closes it. A tag that is not there gives the same empty text.
    struct Case {
        const char16_t* tag;
        const char16_t* value;
    } cases[] = {{u"name", u"TSMC"}, {u"sno", u"2330"}, {u"tail", u""}, {u"none", u""}};
    for (const Case& c : cases)
        EXPECT_EQ(text(aux->call(symbolaux::kGetItemData, {Variant(c.tag)})), c.value) << std::string(c.tag, c.tag + 4);
    EXPECT_EQ(text(aux->call(symbolaux::kGetItemData2, {Variant(u"name")})), u""); // no second record
}

TEST_F(SymbolAuxTest, EnumerationWalksTheSymbolTable)
{
    int64_t h = -1;
    // A call with true only rewinds the walk and sets h to 0. Each call with false then moves on
    // one symbol, and h is 0 again at the end, so the 0 from the rewind must not be taken for an
    // empty table.
    aux->call(symbolaux::kEnumSymbol, {Variant(uint16_t{1}), Variant(uint16_t{65535}), Variant(true), Variant::byRef(&h)});
    EXPECT_EQ(h, 0);
    std::vector<int64_t> seen;
    for (;;) {
        aux->call(symbolaux::kEnumSymbol, {Variant(uint16_t{1}), Variant(uint16_t{65535}), Variant(false), Variant::byRef(&h)});
        if (h == 0)
            break;
        seen.push_back(h);
    }
    // Sub exchange 65535 matches any, so 1101 with sub exchange 4 is included. The order is by
    // code, 1101 before 2330, although 2330 was added first.
    EXPECT_EQ(seen, (std::vector<int64_t>{ToHandle(cement), ToHandle(stock)}));
    // With 65535 as the exchange too, the walk covers both exchanges and counts all three symbols.
    aux->call(symbolaux::kEnumSymbol, {Variant(uint16_t{65535}), Variant(uint16_t{65535}), Variant(true), Variant::byRef(&h)});
    int count = 0;
    for (aux->call(symbolaux::kEnumSymbol, {Variant(uint16_t{65535}), Variant(uint16_t{65535}), Variant(false), Variant::byRef(&h)});
         h != 0;
         aux->call(symbolaux::kEnumSymbol, {Variant(uint16_t{65535}), Variant(uint16_t{65535}), Variant(false), Variant::byRef(&h)}))
        ++count;
    EXPECT_EQ(count, 3);
    int32_t index = -1;
    EXPECT_EQ(aux->call(symbolaux::kGetHInfo, {Variant(uint16_t{2}), Variant(uint16_t{65535}), Variant(u"TXFF4"), Variant::byRef(&index)})
                  .toInt64(),
              ToHandle(future));
    // The index is the symbol's place in the table, counted from 0, after the two symbols of
    // exchange 1.
    EXPECT_EQ(index, 2);
}

TEST_F(SymbolAuxTest, FindCommodityHandsOutTheControlsSearchResult)
{
    struct Case {
        const char16_t* text;
        int32_t expected;
        std::vector<int64_t> found;
    } cases[] = {
        {u"TXF", 10, {ToHandle(future)}},
        {u"1", 10, {ToHandle(cement)}},
        {u"", 10, {}},
        {u"ZZZ", 10, {}},
        {u"TXF", 0, {}}, // no room for any
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that a search without results really writes 0 to the array, so a
        // caller can test either the count or the address.
        int64_t array = -1;
        const int32_t count = int32_t(aux->call(symbolaux::kFindCommodity, {Variant(std::u16string(c.text)), Variant(c.expected), Variant::byRef(&array)}).toInt64());
        ASSERT_EQ(count, int32_t(c.found.size())) << QString::fromStdU16String(c.text).toStdString();
        if (count == 0) {
            EXPECT_EQ(array, 0);
            continue;
        }
        // The result is an address carried in an int64_t. The test copies the handles out and
        // frees nothing.
        const auto* handles = reinterpret_cast<const int64_t*>(static_cast<intptr_t>(array));
        EXPECT_EQ(std::vector<int64_t>(handles, handles + count), c.found);
    }
}

TEST_F(SymbolAuxTest, PriceTableInForceAndItsSteps)
{
    // The exchange's AppDate decides which price table applies. With 2024-06-19 the 2023 table is
    // out of range and the 2024 one, with two decimals, is used.
    _EXCINFODATE* e = tables().excInfo.Add();
    e->Exch = 1;
    e->AppDate = local(2024, 6, 19, 0, 0);
    e->Tz = 127;
    _PRCTBL* old = tables().prctbl.Add();
    old->Exch = 1, old->PrcTp = 1, old->Dp = 3, old->Sd = local(2023, 1, 1, 0, 0), old->Ed = local(2023, 12, 31, 0, 0);
    _PRCTBL* now = tables().prctbl.Add();
    now->Exch = 1, now->PrcTp = 1, now->Dp = 2, now->Decp = 5, now->Sd = local(2024, 1, 1, 0, 0);
    now->Ed = local(2024, 12, 31, 0, 0);
    const double steps[] = {0.01, 0.05, 0.1};
    tables().prctbl.SetPart(-1, 1, sizeof steps, steps);

    // The order of these reads matters: Decp does not start the lookup itself and stays 0 until
    // DeciamlPoint has been read, after which it gives 5 from the table found.
    EXPECT_EQ(aux->get(symbolaux::kDecp).toInt64(), 0); // nothing before the table is looked up
    EXPECT_EQ(aux->get(symbolaux::kDeciamlPoint).toInt64(), 2);
    EXPECT_EQ(aux->get(symbolaux::kDecp).toInt64(), 5);
    // The caller passes the address of its own pointer as a handle and gets it filled in. The
    // count is in steps, not bytes: 24 bytes of doubles make 3.
    const double* got = nullptr;
    EXPECT_EQ(aux->call(symbolaux::kGetFmtprc, {Variant(ToHandle(&got))}).toInt64(), 3);
    ASSERT_NE(got, nullptr);
    EXPECT_DOUBLE_EQ(got[1], 0.05);

    // Out of its date range no table is used.
    e->AppDate = local(2025, 6, 19, 0, 0);
    // The handle is put again after AppDate moves to 2025, which neither table covers, and the
    // decimals then read 0 instead of the earlier 2.
    aux->put(symbolaux::kHandle, Variant(ToHandle(stock)));
    EXPECT_EQ(aux->get(symbolaux::kDeciamlPoint).toInt64(), 0);
}

TEST_F(SymbolAuxTest, ExchangeNameAndTime)
{
    EXPECT_EQ(text(aux->get(symbolaux::kExcName)), u"Undefined");
    _EXCNAME* n = tables().excName.Add();
    tables().excName.SetPart(-1, 0, 0, "Stock exchange");
    n->Exch = 2;
    n->SExch = -1;
    aux->put(symbolaux::kHandle, Variant(ToHandle(future)));
    EXPECT_EQ(text(aux->get(symbolaux::kExcName)), u"Stock exchange");

    serverTime(93000, 20261212);
    // The server's clock is already set here, so the 0 comes from the absent exchange record
    // alone.
    EXPECT_EQ(aux->get(symbolaux::kGetExchangeTime64).toInt64(), 0); // no exchange record
    _EXCINFODATE* e = tables().excInfo.Add();
    e->Exch = 2;
    e->Tz = 127;
    // A Tz of 127 means no shift, so exchange time equals server time.
    EXPECT_EQ(aux->get(symbolaux::kGetExchangeTime64).toInt64(), ctrl->GetServerTime64());
    e->Tz = 9; // the server's zone is 8
    // One zone east of the server gives (9 - 8) * 3600 = 3600 seconds more.
    EXPECT_EQ(aux->get(symbolaux::kGetExchangeTime64).toInt64(), ctrl->GetServerTime64() + 3600);
    EXPECT_EQ(aux->get(symbolaux::kGetServerTime64).toInt64(), ctrl->GetServerTime64());
}

TEST_F(SymbolAuxTest, TradingFollowsThePeriodsOverTheDayBoundary)
{
    _EXCINFODATE* e = tables().excInfo.Add();
    e->Exch = 2;
    e->Tz = 127;
    e->AppDate = local(2026, 12, 12, 0, 0);
    _EXCTS* s = tables().excts.Add();
    // The negative entry is no time but the mark where the day changes: 1500 and 2330 before it
    // fall on the day before AppDate, 845 and 1345 after it on AppDate itself. Five entries thus
    // give four boundaries.
    const int16_t times[] = {1500, 2330, -101, 845, 1345};
    tables().excts.SetPart(-1, 2, sizeof times, times);
    s->Exch = 2;
    s->PrcTp = -1;
    EXPECT_EQ(aux->call(symbolaux::kGetLastTradeTimes).type(), platform::VT_NULL);   // the stock's exchange has no session
    aux->put(symbolaux::kHandle, Variant(ToHandle(future)));
    // The boundaries as OLE dates, read back through the dispatch table.
    const Variant times50 = aux->call(symbolaux::kGetLastTradeTimes);
    EXPECT_EQ(times50.type(), platform::VT_ARRAY | platform::VT_DATE);
    ASSERT_NE(times50.arrayElements(), nullptr);
    const std::vector<double> expected{platform::toOleDate(local(2026, 12, 11, 15, 0)),
                                       platform::toOleDate(local(2026, 12, 11, 23, 30)),
                                       platform::toOleDate(local(2026, 12, 12, 8, 45)),
                                       platform::toOleDate(local(2026, 12, 12, 13, 45))};
    EXPECT_EQ(*times50.arrayElements(), expected);
    // 08:45 is 525 of the day's 1440 minutes, so the expected value is about 46368.3646.
    EXPECT_NEAR(expected[2], 46368 + (8 * 60 + 45) / 1440.0, 1e-9);   // 2026-12-12 is OLE day 46368
    struct Case {
        int hhmmss;
        int date;
        bool in;
    } cases[] = {
        {145959, 20261211, false}, {150000, 20261211, true}, {233000, 20261211, false},
        {84500, 20261212, true},   {134459, 20261212, true}, {134500, 20261212, false},
    };
    for (const Case& c : cases) {
        serverTime(c.hhmmss, c.date);
        EXPECT_EQ(aux->call(symbolaux::kIsInTrading).toBool(), c.in) << c.hhmmss << " " << c.date;
    }
}

TEST_F(SymbolAuxTest, RelatedSymbolsAndContract)
{
    _SINFO2* second = tables().sinfo2.Add();
    tables().sinfo2.SetPart(-1, 0, 0, "2330");
    tables().sinfo2.SetPart(-1, 3, 0, "1101:9999:2330:");
    second->Exch = 1, second->sExch = 0xFFFF, second->Issue = 77;
    _STKR* contract = tables().stkr.Add();
    tables().stkr.SetPart(-1, 0, 0, "TX");
    tables().stkr.SetPart(-1, 3, 0, "TWD");
    tables().stkr.SetPart(-1, 4, 0, "1:65535:2330:0.5;1:65535:9999:1;");
    contract->Exch = 1, contract->sExch = 0xFFFF, contract->Tp = 1, contract->Bet = 200;
    int position = -1;
    // The text has to go to the record of 2330, not to the one added last, so its position is
    // looked up instead of passing -1. TX then matches the contract's first part and links the
    // two.
    ASSERT_EQ(tables().FindSymbolInfo("2330", 1, 0xFFFF, &position), stock);
    tables().sinfo.SetPart(position, 2, 0, "TX");
    // The fixture put this handle before the second record and the contract existed, so it is put
    // once more before they are read.
    aux->put(symbolaux::kHandle, Variant(ToHandle(stock)));

    EXPECT_EQ(aux->get(symbolaux::kIssue).toInt64(), 77);
    EXPECT_EQ(aux->get(symbolaux::kTp).toInt64(), 1);
    EXPECT_DOUBLE_EQ(aux->get(symbolaux::kBet).toDouble(), 200);
    EXPECT_EQ(text(aux->get(symbolaux::kCurr)), u"TWD");

    int32_t count = 0;
    const auto* related = quotes::FromHandle<int64_t>(aux->call(symbolaux::kGetRsno, {Variant::byRef(&count)}).toInt64());
    ASSERT_EQ(count, 2); // the unknown code is dropped
    EXPECT_EQ(related[0], ToHandle(cement));
    EXPECT_EQ(related[1], ToHandle(stock));

    const int64_t* handles = nullptr;
    const double* weights = nullptr;
    // Both arrays share one index, so the unknown 9999 cannot be dropped as in GetRsno; otherwise
    // its weight 1 would no longer line up with a handle.
    ASSERT_EQ(aux->call(symbolaux::kGetRsno2, {Variant(ToHandle(&handles)), Variant(ToHandle(&weights))}).toInt64(), 2);
    EXPECT_EQ(handles[0], ToHandle(stock));
    EXPECT_EQ(handles[1], 0); // an unknown symbol keeps its place with handle 0
    EXPECT_DOUBLE_EQ(weights[0], 0.5);
    EXPECT_DOUBLE_EQ(weights[1], 1.0);
}

} // namespace
