#include "auxfixture.h"

#include "quonda/auxobjects/quoteaux.h"
#include "quonda/quotes/fieldvalue.h"
#include "quotefields.h"

#include "platform/codepage.h"

#include <cmath>
#include <cstdlib>

using namespace quonda;
using platform::Variant;

namespace {

class QuoteAuxTest : public auxtest::AuxTest {
protected:
    void SetUp() override
    {
        AuxTest::SetUp();
        _PRCTBL* p = ctrl->basicsTables().prctbl.Add();
        p->Exch = 1;
        p->PrcTp = 1;
        p->Dp = 2;
        addSymbol("2330", 1, 0xFFFF, platform::toNarrow(u"臺積電", 950).c_str());
        addSymbol("1101", 1, 4, "Cement");
        hSym = ctrl->RegSymbol(1, 0xFFFF, u"2330", quotes::kBothKinds);
        aux = make(CQuoteAux::kClsid);
        ASSERT_NE(aux, nullptr);
        aux->put(1, Variant(hSym));
    }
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
    quote("2330", 1, {{4, 123450}, {8, 1000}, {5, 0}});
    const auto* reg = quotes::FromHandle<_REGQUOTE>(hSym);
    EXPECT_DOUBLE_EQ(aux->call(3, {Variant(int16_t{4})}).toDouble(), quotes::GetFieldValue(reg, 4));
    EXPECT_DOUBLE_EQ(aux->call(u"GetData", {Variant(int16_t{4})}).toDouble(), 1234.5);
    EXPECT_EQ(aux->get(7).toInt64(), 2);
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
        EXPECT_EQ(text(aux->call(4, {Variant(c.field)})), c.text) << c.field;
    EXPECT_EQ(text(aux->call(4, {Variant(int16_t{0})})), text(aux->call(6)));
    EXPECT_EQ(text(aux->call(5)), u"2330");
    EXPECT_EQ(aux->get(10).toInt64(), ctrl->GetHInfo(1, 0xFFFF, u"2330", nullptr));
    EXPECT_EQ(aux->get(11).toInt64(), 1);
    EXPECT_EQ(aux->get(12).toInt64(), 0xFFFF);
}

TEST_F(QuoteAuxTest, NamesFollowTheInterfaceLanguage)
{
    EXPECT_EQ(text(aux->call(6)), u"台积电");
    setenv("TESSEL_UI_LANGUAGE", "1028", 1);
    auto traditional = make(CQuoteAux::kClsid);
    unsetenv("TESSEL_UI_LANGUAGE");
    traditional->put(1, Variant(hSym));
    EXPECT_EQ(text(traditional->call(6)), u"臺積電");
    EXPECT_EQ(text(traditional->call(5)), u"2330");
}

TEST_F(QuoteAuxTest, LastUpdateWalksKindZeroThenKindOne)
{
    quote("2330", 1, {{4, 100}, {8, 7}});
    quote("2330", 1, {{8, 9}, {4, 101}});
    quote("2330", 5, {{6, 3}});
    struct Case {
        int32_t index;
        int16_t field;
        double value;
    } cases[] = {{0, 8, 9}, {1, 4, 1.01}, {2, 261, 3}};
    for (const Case& c : cases) {
        int16_t field = 0;
        EXPECT_DOUBLE_EQ(aux->call(8, {Variant(c.index), Variant::byRef(&field)}).toDouble(), c.value);
        EXPECT_EQ(field, c.field);
    }
    int16_t field = 0;
    EXPECT_TRUE(quotes::IsEmptyValue(aux->call(8, {Variant(int32_t{3}), Variant::byRef(&field)}).toDouble()));
    EXPECT_EQ(field, -1);
    EXPECT_EQ(text(aux->call(9, {Variant(int32_t{3}), Variant::byRef(&field)})), u"--");
    EXPECT_EQ(text(aux->call(9, {Variant(int32_t{1}), Variant::byRef(&field)})), u"1.01");
    EXPECT_EQ(field, 4);
    field = 0;
    aux->call(8, {Variant(int32_t{-1}), Variant::byRef(&field)});
    EXPECT_EQ(field, -1);
}

TEST_F(QuoteAuxTest, ANewHandleAnswersAtOnceAndHandleZeroGivesNoValues)
{
    quote("2330", 1, {{4, 100}});
    const int64_t other = ctrl->RegSymbol(1, 4, u"1101", 0);
    quote("1101", 1, {{4, 5000}});
    aux->put(1, Variant(other));
    EXPECT_DOUBLE_EQ(aux->call(3, {Variant(int16_t{4})}).toDouble(), 50.0);
    EXPECT_EQ(aux->get(12).toInt64(), 4);

    aux->put(1, Variant(int64_t{0}));
    EXPECT_TRUE(quotes::IsEmptyValue(aux->call(3, {Variant(int16_t{4})}).toDouble()));
    EXPECT_EQ(text(aux->call(4, {Variant(int16_t{4})})), u"--");
    EXPECT_EQ(aux->call(4, {Variant(int16_t{0})}).type(), platform::VT_EMPTY);
    EXPECT_EQ(aux->get(10).toInt64(), 0);
    int16_t field = 0;
    aux->call(8, {Variant(int32_t{0}), Variant::byRef(&field)});
    EXPECT_EQ(field, -1);
}

} // namespace
