/*
 * Feeds quote frames to the control and reads them back through the script-facing quote object as
 * numbers, formatted texts, last-updated fields and broker rows. A symbol is registered first, its
 * handle is put on the object, and the reads follow. Values sit in the control's registration, so
 * a quote that came before the put is still readable. Broker rows take another path: they are
 * saved as history under a scratch root and show up only after an explicit update call, joined
 * with the quote-id table.
 */
#include "auxfixture.h"

#include "quonda/auxobjects/quoteaux.h"
#include "quonda/history/dailystats.h"
#include "quonda/quotes/fieldvalue.h"
#include "quotefields.h"

#include "platform/codepage.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

using namespace quonda;
using platform::Variant;

namespace {

// Each test starts with 2330 registered for both kinds and its handle already put, and with a
// two-decimal price table for exchange 1. 1101 is known as a symbol but not registered, so a test
// that needs its quotes registers it first.
class QuoteAuxTest : public auxtest::AuxTest {
protected:
    void SetUp() override
    {
        AuxTest::SetUp();
        _PRCTBL* p = ctrl->basicsTables().prctbl.Add();
        p->Exch = 1;
        p->PrcTp = 1;
        p->Dp = 2;
        // The name is stored as code page 950 bytes; the language test reads this one record in
        // both scripts.
        addSymbol("2330", 1, 0xFFFF, platform::toNarrow(u"臺積電", 950).c_str());
        addSymbol("1101", 1, 4, "Cement");
        hSym = ctrl->RegSymbol(1, 0xFFFF, u"2330", quotes::kBothKinds);
        aux = make(CQuoteAux::kClsid);
        ASSERT_NE(aux, nullptr);
        aux->put(quoteaux::kHandle, Variant(hSym));
    }
    // Sends one frame for a symbol of exchange 1, keeping the fields in the order listed. That
    // order matters to the last-update test, where the walk returns fields as the frame had them.
    void quote(const char* code, int mainType, std::initializer_list<std::pair<int, uint32_t>> values)
    {
        QByteArray f;
        for (const auto& [id, value] : values)
            quotesim::appendCompactField(f, id, value);
        hand(quotesim::quoteFrame(1, code, mainType, 2, f));
    }
    std::u16string text(const Variant& v) const { return v.toBstr(); }

    int64_t hSym = 0;
    std::unique_ptr<platform::Dispatch> aux;
};

TEST_F(QuoteAuxTest, ReadsTheControlsFieldsAsNumbersAndTexts)
{
    // Prices travel as whole numbers: 123450 reads back as 1234.5, and as text gains the separator
    // and two decimals, 1,234.50.
    quote("2330", 1, {{4, 123450}, {8, 1000}, {5, 0}});
    const auto* reg = quotes::FromHandle<_REGQUOTE>(hSym);
    EXPECT_DOUBLE_EQ(aux->call(quoteaux::kGetData, {Variant(int16_t{4})}).toDouble(), quotes::GetFieldValue(reg, 4));
    EXPECT_DOUBLE_EQ(aux->call(u"GetData", {Variant(int16_t{4})}).toDouble(), 1234.5);
    EXPECT_EQ(aux->get(quoteaux::kDeciamlPoint).toInt64(), 2);
    struct Case {
        int16_t field;
        const char16_t* text;
    } cases[] = {
        {4, u"1,234.50"}, // a price with the registration's decimals
        {8, u"1,000.00"}, // an integer field is formatted the same way
        {5, u"--"},       // a price of 0 carries no value
        {9, u"--"},       // absent
        {331, u"2330"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(aux->call(quoteaux::kGetDataString, {Variant(c.field)})), c.text) << c.field;
    // Field 0 is the symbol's name, not a quote value, so it must agree with GetName.
    EXPECT_EQ(text(aux->call(quoteaux::kGetDataString, {Variant(int16_t{0})})), text(aux->call(quoteaux::kGetName)));
    EXPECT_EQ(text(aux->call(quoteaux::kGetSymbol)), u"2330");
    EXPECT_EQ(aux->get(quoteaux::kHandleInfo).toInt64(), ctrl->GetHInfo(1, 0xFFFF, u"2330", nullptr));
    EXPECT_EQ(aux->get(quoteaux::kExch).toInt64(), 1);
    EXPECT_EQ(aux->get(quoteaux::kSExch).toInt64(), 0xFFFF);
}

TEST_F(QuoteAuxTest, NamesFollowTheInterfaceLanguage)
{
    EXPECT_EQ(text(aux->call(quoteaux::kGetName)), u"台积电");
    // The variable is set only around make and is gone before the handle is put, so the object has
    // to settle its language when it is created. The fixture's object, made without it, gives the
    // simplified form of the same name.
    setenv("TESSEL_UI_LANGUAGE", "1028", 1);
    auto traditional = make(CQuoteAux::kClsid);
    unsetenv("TESSEL_UI_LANGUAGE");
    traditional->put(quoteaux::kHandle, Variant(hSym));
    EXPECT_EQ(text(traditional->call(quoteaux::kGetName)), u"臺積電");
    EXPECT_EQ(text(traditional->call(quoteaux::kGetSymbol)), u"2330");
}

TEST_F(QuoteAuxTest, LastUpdateWalksKindZeroThenKindOne)
{
    quote("2330", 1, {{4, 100}, {8, 7}});
    quote("2330", 1, {{8, 9}, {4, 101}});
    quote("2330", 5, {{6, 3}});
    // Kind 0 arrives last here yet is walked first. Its ids come as 8 then 4, the order in the
    // frame, with the newest values 10 and 1.02; field 6 of the kind-1 frame follows as 6 + 255 =
    // 261.
    quote("2330", 1, {{8, 10}, {4, 102}}); // the ids of the kind-0 frame before, in its order
    struct Case {
        int32_t index;
        int16_t field;
        double value;
    } cases[] = {{0, 8, 10}, {1, 4, 1.02}, {2, 261, 3}};
    for (const Case& c : cases) {
        int16_t field = 0;
        EXPECT_DOUBLE_EQ(aux->call(quoteaux::kEnumLastData, {Variant(c.index), Variant::byRef(&field)}).toDouble(), c.value);
        EXPECT_EQ(field, c.field);
    }
    // Indexes 0 to 2 are taken, so 3 lies past the end: the value is the empty one and the out
    // field becomes -1, which is how a caller can tell the walk is over.
    int16_t field = 0;
    EXPECT_TRUE(quotes::IsEmptyValue(aux->call(quoteaux::kEnumLastData, {Variant(int32_t{3}), Variant::byRef(&field)}).toDouble()));
    EXPECT_EQ(field, -1);
    EXPECT_EQ(text(aux->call(quoteaux::kEnumLastDataString, {Variant(int32_t{3}), Variant::byRef(&field)})), u"--");
    EXPECT_EQ(text(aux->call(quoteaux::kEnumLastDataString, {Variant(int32_t{1}), Variant::byRef(&field)})), u"1.02");
    EXPECT_EQ(field, 4);
    field = 0;
    // A negative index ends the same way as one past the end.
    aux->call(quoteaux::kEnumLastData, {Variant(int32_t{-1}), Variant::byRef(&field)});
    EXPECT_EQ(field, -1);
}

TEST_F(QuoteAuxTest, ANewHandleAnswersAtOnceAndHandleZeroGivesNoValues)
{
    quote("2330", 1, {{4, 100}});
    const int64_t other = ctrl->RegSymbol(1, 4, u"1101", 0);
    // The object still points at 2330 when this quote arrives, so the 50.0 read after the put
    // (sent as 5000) comes from what the registration already holds.
    quote("1101", 1, {{4, 5000}});
    aux->put(quoteaux::kHandle, Variant(other));
    EXPECT_DOUBLE_EQ(aux->call(quoteaux::kGetData, {Variant(int16_t{4})}).toDouble(), 50.0);
    EXPECT_EQ(aux->get(quoteaux::kSExch).toInt64(), 4);

    aux->put(quoteaux::kHandle, Variant(int64_t{0}));
    EXPECT_TRUE(quotes::IsEmptyValue(aux->call(quoteaux::kGetData, {Variant(int16_t{4})}).toDouble()));
    EXPECT_EQ(text(aux->call(quoteaux::kGetDataString, {Variant(int16_t{4})})), u"--");
    // With handle 0 an ordinary field still formats as two dashes, but the name field gives an
    // empty variant, so callers must check the type.
    EXPECT_EQ(aux->call(quoteaux::kGetDataString, {Variant(int16_t{0})}).type(), platform::VT_EMPTY);
    EXPECT_EQ(aux->get(quoteaux::kHandleInfo).toInt64(), 0);
    int16_t field = 0;
    aux->call(quoteaux::kEnumLastData, {Variant(int32_t{0}), Variant::byRef(&field)});
    EXPECT_EQ(field, -1);
}

TEST_F(QuoteAuxTest, BrokerRowsComeWithTheQuoteIdRecordOfEachRow)
{
    const std::string root = std::string(std::getenv("TESSEL_TEST_SCRATCH")) + "/quoteaux-rows/";
    // Starting from an empty tree keeps rows saved by an earlier run out of the counts below.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root + "Quote/HistData/D_Qqtebs");
    ctrl->historyCentre().Files().SetRoot(root);
    history::BidAskTable rows;
    // SetPart with -1 addresses the record just added, so a row's text has to be set before the
    // next Add.
    const auto row = [&](const char* sid, bool ask, double price, int32_t lots, int64_t time) {
        _D_QQTEBS* r = rows.Add();
        rows.SetPart(-1, 0, 0, sid);
        r->Flags = ask ? history::kRowAsk : 0;
        r->Prc = price;
        r->Vol = lots;
        r->Tt = time;
        r->FrameByte = 2;
    };
    row("B1", false, 12.5, 1234567, auxtest::local(1971, 1, 1, 9, 5, 3));
    row("A1", true, 13.25, 2000, auxtest::local(1971, 1, 1, 10, 0, 0));
    rows.SetChanged();
    ASSERT_TRUE(ctrl->dailyStats().SaveBidAskRows(rows, 1, "1101"));
    // This record belongs to 1101 and broker B1. A1 gets none, which gives the join below one row
    // that matches and one that doesn't.
    basics::BasicsTables& t = ctrl->basicsTables();
    _D_QSID* id = t.qsid.Add();
    const char* parts[] = {"1101", "B1", "North Sec", "Lee", "02-1234"};
    for (int k = 0; k < 5; ++k)
        t.qsid.SetPart(-1, k, 0, parts[k]);
    id->Exch = 1;
    id->sExch = 4;
    id->UDate = auxtest::local(2026, 3, 10);
    t.qsid.SortByCode();

    aux->put(quoteaux::kHandle, Variant(ctrl->RegSymbol(1, 4, u"1101", 0)));
    EXPECT_EQ(aux->get(quoteaux::kDQqtebsCount).toInt64(), 0) << "rows come with UpDateDQqtebs";
    aux->call(quoteaux::kUpDateDQqtebs);
    ASSERT_EQ(aux->get(quoteaux::kDQqtebsCount).toInt64(), 2);
    // Columns 1 to 6 come from the saved row and 7 to 10 from its quote-id record. A row without
    // that record still answers its own columns, as the price 13.25 of A1 shows.
    const auto cell = [&](int32_t index, uint16_t column) { return aux->call(quoteaux::kGetDQqtebsData, {Variant(index), Variant(column)}); };
    EXPECT_FALSE(cell(0, 1).toBool());
    EXPECT_TRUE(cell(1, 1).toBool());
    EXPECT_EQ(text(cell(0, 2)), u"B1");
    EXPECT_EQ(cell(0, 3).toInt64(), auxtest::local(1971, 1, 1, 9, 5, 3));
    EXPECT_DOUBLE_EQ(cell(1, 4).toDouble(), 13.25);
    EXPECT_EQ(cell(0, 5).toInt64(), 1234567);
    EXPECT_EQ(cell(0, 6).toInt64(), 2);
    EXPECT_EQ(text(cell(0, 7)), u"North Sec");
    EXPECT_EQ(text(cell(0, 8)), u"Lee");
    EXPECT_EQ(text(cell(0, 9)), u"02-1234");
    EXPECT_EQ(cell(0, 10).toInt64(), auxtest::local(2026, 3, 10));
    // A row without a quote-id record: null texts and date 0.
    EXPECT_TRUE(text(cell(1, 7)).empty());
    EXPECT_EQ(cell(1, 10).toInt64(), 0);
    // Out of range, an unknown column: nothing.
    EXPECT_EQ(cell(2, 4).type(), platform::VT_EMPTY);
    EXPECT_EQ(cell(0, 11).type(), platform::VT_EMPTY);

    // A new handle empties the rows; without a handle nothing is read.
    aux->put(quoteaux::kHandle, Variant(hSym));
    EXPECT_EQ(aux->get(quoteaux::kDQqtebsCount).toInt64(), 0);
    aux->put(quoteaux::kHandle, Variant(int64_t{0}));
    aux->call(quoteaux::kUpDateDQqtebs);
    EXPECT_EQ(aux->get(quoteaux::kDQqtebsCount).toInt64(), 0);
    EXPECT_EQ(cell(0, 4).type(), platform::VT_EMPTY);
}

} // namespace
