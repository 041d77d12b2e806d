#include "quotesfixture.h"

#include "quonda/quotes/fieldvalue.h"
#include "quonda/quotes/quoteresolver.h"
#include "quotefields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

using quotes::GetFieldValue;
using quotes::IsEmptyValue;

namespace {

struct Event {
    _REGQUOTE* reg;
    int16_t mType;
    int16_t sType;
    bool operator==(const Event&) const = default;
};

QByteArray fields(std::initializer_list<std::pair<int, uint32_t>> values)
{
    QByteArray out;
    for (const auto& [id, value] : values)
        quotesim::appendCompactField(out, id, value);
    return out;
}

class Resolver : public ::testing::Test, protected quotestest::RegistryFixture {
protected:
    void SetUp() override
    {
        info = quotestest::AddSymbol(tables, "2330", 1, 0xFFFF, "TSMC");
        resolver.OnQuote([this](_REGQUOTE* r, int16_t m, int16_t s) { events.push_back({r, m, s}); });
        resolver.OnError([this](std::u16string_view text) { errors.emplace_back(text); });
        resolver.OnFeed([this](_REGQUOTE*) { ++feeds; });
        reg = registry.RegSymbol2(info, quotes::kBothKinds);
    }

    void deliver(const QByteArray& frame, int codeLength = 4)
    {
        ASSERT_FALSE(frame.isEmpty());
        const auto* bytes = reinterpret_cast<const uint8_t*>(frame.constData());
        const int type = 3 + codeLength;
        const bool foreign = static_cast<uint8_t>(bytes[type]) == 19;
        const int kind = foreign ? (bytes[type + 1] == 1 ? 0 : 1) : (bytes[type] == 1 ? 0 : 1);
        resolver.ResolveQuote(bytes, bytes + type, static_cast<int>(frame.size()), kind, foreign);
    }
    void quote(int mainType, int decimals, const QByteArray& f, const QByteArray& code = "2330")
    {
        deliver(quotesim::quoteFrame(1, code, mainType, decimals, f), static_cast<int>(code.size()));
    }

    _SINFO* info = nullptr;
    _REGQUOTE* reg = nullptr;
    quotes::QuoteResolver resolver{registry, QuoteDecode};
    std::vector<Event> events;
    std::vector<std::u16string> errors;
    int feeds = 0;
};

TEST_F(Resolver, SubTypeTellsWhetherTheFieldSetChanged)
{
    quote(1, 2, fields({{4, 10050}, {5, 10000}, {8, 1200}}));
    quote(1, 2, fields({{4, 10100}, {8, 1300}}));
    quote(1, 2, fields({{4, 10150}, {6, 10140}}));
    EXPECT_EQ(events, (std::vector<Event>{{reg, 1, 0}, {reg, 1, 1}, {reg, 1, 0}}));

    uint8_t isInteger = 9;
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 4, &isInteger), 101.5);
    EXPECT_EQ(isInteger, 0);
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 8, &isInteger), 1300);
    EXPECT_EQ(isInteger, 1);
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 6), 101.4);
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 5), 100.0);
    // The table stays sorted by id with one record per id; the last update is the last frame.
    ASSERT_EQ(reg->FieldCount[0], 4);
    for (int i = 1; i < reg->FieldCount[0]; ++i)
        EXPECT_LT(reg->Fields(0)[i - 1].Id, reg->Fields(0)[i].Id);
    ASSERT_EQ(reg->LastCount[0], 2);
    EXPECT_EQ(reg->LastFields(0)[0].Id, 4);
    EXPECT_EQ(reg->LastFields(0)[1].Id, 6);
    EXPECT_EQ(feeds, 2); // the two frames that rebuilt the table
}

TEST_F(Resolver, KindOneFillsItsOwnTableAndCodesAbove255)
{
    quote(5, 0, fields({{1, 77}, {6, 5}}));
    EXPECT_EQ(events, (std::vector<Event>{{reg, 5, 0}}));
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 256), 77);
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 261), 5);
    EXPECT_TRUE(IsEmptyValue(GetFieldValue(reg, 1)));
    EXPECT_TRUE(IsEmptyValue(GetFieldValue(reg, 255)));
    EXPECT_EQ(reg->LastCount[1], 2);
    EXPECT_EQ(feeds, 0);
}

TEST_F(Resolver, ForeignLongFormFrames)
{
    // id 4, sign 0, decimal index 3, two value bytes: 12.345
    const QByteArray longFields = QByteArray::fromHex("04" "19" "3039");
    QByteArray frame;
    frame.append(char(0xFF)).append(char(8 + 4 + longFields.size())).append(char(1)).append("2330");
    frame.append(char(19)).append(char(1)).append(char(0)).append(longFields).append(char(0xEF)).append(char(0xFE));
    deliver(frame);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NEAR(GetFieldValue(reg, 4), 12.345, 1e-9);
}

TEST_F(Resolver, FramesNobodyHoldsOrThatFailToDecodeAreDropped)
{
    quote(1, 2, fields({{4, 100}}));
    quote(1, 2, fields({{4, 100}}), "9999");
    // A field that announces four value bytes but carries one.
    QByteArray broken = fields({{4, 200}});
    broken.append(char((5 << 2) | 3)).append(char(1));
    quote(1, 2, broken);
    EXPECT_EQ(errors, (std::vector<std::u16string>{u"ResolveRT Err"}));
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 4), 1.0);

    registry.CloseSymbol(reg, quotes::kBothKinds);
    quote(1, 2, fields({{4, 300}}));
    EXPECT_EQ(events.size(), 1u);
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 4), 1.0);
}

TEST_F(Resolver, DerivedAndSymbolCodes)
{
    EXPECT_TRUE(IsEmptyValue(GetFieldValue(reg, 4)));
    EXPECT_TRUE(IsEmptyValue(GetFieldValue(nullptr, 4)));
    quote(1, 0, fields({{4, 105}, {5, 100}, {8, 10}, {48, 4}, {40, 9}, {41, 0}}));
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 18), 5);
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 19), 5);
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 335), 2.5);
    EXPECT_TRUE(IsEmptyValue(GetFieldValue(reg, 336))); // divisor 0
    EXPECT_TRUE(IsEmptyValue(GetFieldValue(reg, 28)));  // no last date
    EXPECT_TRUE(IsEmptyValue(GetFieldValue(reg, 3000)));

    info->Unit = 1000;
    info->Eprc = 17.5;
    info->Wght = 0.25;
    const _KTSETM months[] = {{202406, 0, {}}, {202409, 0, {}}};
    info->Setm.Set(sizeof months, months);
    std::tm day{};
    day.tm_year = 124, day.tm_mon = 5, day.tm_mday = 19, day.tm_hour = 12, day.tm_isdst = -1;
    info->Ldate = std::mktime(&day);
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 2001), 17.5);
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 2002), 1000);
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 2003), 20240619);
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 28), 20240619);
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 2004), 202406);
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 2005), 0.25);

    // Fields 18 and 19 of the table win over the derived values; a zero reference gives none.
    quote(1, 0, fields({{18, 7}, {5, 0}}));
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 18), 7);
    EXPECT_TRUE(IsEmptyValue(GetFieldValue(reg, 19)));
}

TEST_F(Resolver, SavedTablesCarryTheMergedFields)
{
    quote(1, 2, fields({{4, 10050}, {8, 1200}}));
    quote(1, 2, fields({{4, 10100}}));
    quote(5, 0, fields({{1, 3}}));
    const std::string path = std::string(std::getenv("TESSEL_TEST_SCRATCH")) + "/RegFields.dat";
    std::filesystem::create_directories(std::getenv("TESSEL_TEST_SCRATCH"));
    ASSERT_TRUE(registry.Save(path));
    quotestest::RegistryFixture next;
    quotestest::AddSymbol(next.tables, "2330", 1, 0xFFFF, "TSMC");
    ASSERT_TRUE(next.registry.Load(path));
    const _REGQUOTE* loaded = next.registry.Table().GetAt(0);
    EXPECT_DOUBLE_EQ(GetFieldValue(loaded, 4), 101.0);
    EXPECT_DOUBLE_EQ(GetFieldValue(loaded, 8), 1200);
    EXPECT_DOUBLE_EQ(GetFieldValue(loaded, 256), 3);
    EXPECT_EQ(loaded->LastCount[0], 1);
}

} // namespace

TEST_F(Resolver, AtMostOneErrorBoxIsOpenAndFailuresMeanwhileAreLoggedAndCounted)
{
    QByteArray broken = fields({{4, 200}});
    broken.append(char((5 << 2) | 3)).append(char(1));
    std::vector<std::string> logged;
    resolver.OnLog([&](std::string_view line) { logged.emplace_back(line); });
    // The box's modal loop keeps receiving: two more bad frames and a good one arrive in it.
    int depth = 0, deepest = 0;
    resolver.OnError([&](std::u16string_view text) {
        errors.emplace_back(text);
        deepest = std::max(deepest, ++depth);
        quote(1, 2, broken);
        quote(1, 2, broken);
        quote(1, 2, fields({{4, 250}}));
        --depth;
    });
    quote(1, 2, broken);
    EXPECT_EQ(deepest, 1) << "no box opened inside another";
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(resolver.ErrorsWhileBoxOpen(), 2u);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[1].find("2330"), std::string::npos);
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 4), 2.5) << "good frames go on while the box is open";

    // Once the box is closed the next failure shows a box again.
    resolver.OnError([&](std::u16string_view text) { errors.emplace_back(text); });
    quote(1, 2, broken);
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(resolver.ErrorsWhileBoxOpen(), 2u);
}
