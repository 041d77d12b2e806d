/*
 * Tests how quote frames become field values. A frame is built as bytes, passed through
 * ResolveQuote, which decodes it, merges it into the field table of its registration and kind and
 * reports it through callbacks, and the values are then read back with GetFieldValue,
 * PlainFieldValues or LastUpdate. The Resolver fixture holds one registration with both kinds and
 * records the events, errors and feeds. A long random run compares the stored tables with a simple
 * model, and the last test covers errors that arrive while an error is being shown.
 */
#include "quotesfixture.h"

#include "quonda/quotes/fieldvalue.h"
#include "quonda/quotes/lastupdate.h"
#include "quonda/quotes/quoteresolver.h"
#include "quotefields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>

using quotes::GetFieldValue;
using quotes::IsEmptyValue;

namespace {

// One call of the quote callback. The defaulted comparison lets a test check a whole list of
// events, their order included.
struct Event {
    _REGQUOTE* reg;
    int16_t mType;
    int16_t sType;
    bool operator==(const Event&) const = default;
};

// Packs the pairs in the order given and keeps repeated ids. The values are plain integers and the
// frame's decimals are applied on decoding, so 10050 in a frame with 2 decimals reads as 100.5.
QByteArray fields(std::initializer_list<std::pair<int, uint32_t>> values)
{
    QByteArray out;
    for (const auto& [id, value] : values)
        quotesim::appendCompactField(out, id, value);
    return out;
}

// The registry is a member of a base class and is therefore built before the resolver that refers
// to it.
class Resolver : public ::testing::Test, protected quotestest::RegistryFixture {
protected:
    void SetUp() override
    {
        info = quotestest::AddSymbol(tables, "2330", 1, 0xFFFF, "TSMC");
        resolver.OnQuote([this](_REGQUOTE* r, int16_t m, int16_t s) { events.push_back({r, m, s}); });
        resolver.OnError([this](std::u16string_view text) { errors.emplace_back(text); });
        resolver.OnFeed([this](_REGQUOTE*) { ++feeds; });
        // Both kinds get a holder, because a frame for a registration without holders is dropped.
        reg = registry.RegSymbol2(info, quotes::kBothKinds);
    }

    // Works out what ResolveQuote expects from its caller. Three bytes precede the code, so for
    // "2330" the type byte is at 3 + 4 = 7. A 19 there marks a foreign frame, whose main type is
    // in the byte after it. Main type 1 gives kind 0 and any other gives kind 1.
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
        // The code's length goes along because it decides where deliver looks for the type byte.
        deliver(quotesim::quoteFrame(1, code, mainType, decimals, f), static_cast<int>(code.size()));
    }

    _SINFO* info = nullptr;
    _REGQUOTE* reg = nullptr;
    quotes::QuoteResolver resolver{registry, QuoteDecode};
    std::vector<Event> events;
    std::vector<std::u16string> errors;
    int feeds = 0;
};

// The third member of an event is 0 when a frame brings an id the table lacks and 1 when it knows
// them all. The first frame brings 4, 5 and 8 and gives 0, the second repeats 4 and 8 and gives 1,
// and the third adds 6 and gives 0 again.
TEST_F(Resolver, SubTypeTellsWhetherTheFieldSetChanged)
{
    quote(1, 2, fields({{4, 10050}, {5, 10000}, {8, 1200}}));
    quote(1, 2, fields({{4, 10100}, {8, 1300}}));
    quote(1, 2, fields({{4, 10150}, {6, 10140}}));
    EXPECT_EQ(events, (std::vector<Event>{{reg, 1, 0}, {reg, 1, 1}, {reg, 1, 0}}));

    // It starts at 9, a value neither result has, so a call that did not write the flag would
    // show.
    uint8_t isInteger = 9;
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 4, &isInteger), 101.5);
    EXPECT_EQ(isInteger, 0);
    // The frame's two decimals do not apply to field 8: 1300 stays 1300 and is flagged as an
    // integer, while field 4 turns 10150 into 101.5.
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 8, &isInteger), 1300);
    EXPECT_EQ(isInteger, 1);
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 6), 101.4);
    // Field 5 was in the first frame alone. A merge keeps the fields a later frame leaves out.
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 5), 100.0);
    // The table stays sorted by id with one record per id; the last update is the last frame.
    ASSERT_EQ(reg->FieldCount[0], 4);
    for (int i = 1; i < reg->FieldCount[0]; ++i)
        EXPECT_LT(reg->Fields(0)[i - 1].Id, reg->Fields(0)[i].Id);
    ASSERT_EQ(reg->LastCount[0], 2);
    EXPECT_EQ(quotes::LastUpdate(*reg, 0)[0].Id, 4);
    EXPECT_EQ(quotes::LastUpdate(*reg, 0)[1].Id, 6);
    EXPECT_EQ(feeds, 2); // the two frames that rebuilt the table
}

// A frame that carries an id twice keeps both values in its last update (the table keeps the
// second), also when the frame before had the same ids.
TEST_F(Resolver, ARepeatedIdKeepsBothValuesInTheLastUpdate)
{
    // The ids in the first frame are already repeated, so the second one matches the layout before
    // it and could take a shorter path. That path must not fold the two values of id 4 into one.
    quote(1, 0, fields({{4, 1}, {8, 2}, {4, 3}}));
    quote(1, 0, fields({{4, 5}, {8, 6}, {4, 7}}));
    const _QTEFIELD* last = quotes::LastUpdate(*reg, 0);
    // An Integer of -1 means that the value is in Double.
    auto value = [](const _QTEFIELD& f) { return f.Integer != -1 ? static_cast<double>(f.Integer) : f.Double; };
    ASSERT_EQ(reg->LastCount[0], 3);
    EXPECT_DOUBLE_EQ(value(last[0]), 5);
    EXPECT_DOUBLE_EQ(value(last[1]), 6);
    EXPECT_DOUBLE_EQ(value(last[2]), 7);
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 4), 7);
}

// A list of ids gets a small number that stands for the ids and their order, so that two layouts
// can be compared without going through the records. 0 means that the list has no number.
TEST(IdLists, OneNumberPerOrderOfIdsAndNoneForRepeatedOrTooManyIds)
{
    auto records = [](std::initializer_list<int16_t> ids) {
        std::vector<_QTEFIELD> out;
        for (int16_t id : ids)
            out.push_back(_QTEFIELD{id, {0, 0}, 1, 1.0});
        return out;
    };
    const auto a = records({4, 6, 8}), again = records({4, 6, 8}), swapped = records({6, 4, 8});
    const uint8_t number = quotes::IdListOf(a.data(), 3);
    ASSERT_NE(number, 0);
    EXPECT_EQ(quotes::IdListOf(again.data(), 3), number);
    EXPECT_NE(quotes::IdListOf(swapped.data(), 3), number);
    EXPECT_TRUE(quotes::SameIds(number, again.data(), 3));
    EXPECT_FALSE(quotes::SameIds(number, swapped.data(), 3));
    // The number belongs to three ids, so the first two of them do not match it.
    EXPECT_FALSE(quotes::SameIds(number, a.data(), 2));

    const auto twice = records({4, 6, 4});
    // A repeated id must give 0, since one place per id could not hold both of its values.
    EXPECT_EQ(quotes::IdListOf(twice.data(), 3), 0);
    std::vector<_QTEFIELD> many;
    // The loop includes its limit and makes kLongestIdList + 1 records: one too many for a number,
    // and just right without the last one.
    for (int16_t id = 0; id <= quotes::kLongestIdList; ++id)
        many.push_back(_QTEFIELD{id, {0, 0}, 1, 1.0});
    EXPECT_EQ(quotes::IdListOf(many.data(), quotes::kLongestIdList + 1), 0);
    EXPECT_NE(quotes::IdListOf(many.data(), quotes::kLongestIdList), 0);
}

// Main type 5 goes to kind 1, whose fields are read through codes of 255 plus the id: id 1 is code
// 256 and id 6 is code 261. Codes up to 255 read kind 0's table, which is still empty here.
TEST_F(Resolver, KindOneFillsItsOwnTableAndCodesAbove255)
{
    quote(5, 0, fields({{1, 77}, {6, 5}}));
    EXPECT_EQ(events, (std::vector<Event>{{reg, 5, 0}}));
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 256), 77);
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 261), 5);
    EXPECT_TRUE(IsEmptyValue(GetFieldValue(reg, 1)));
    EXPECT_TRUE(IsEmptyValue(GetFieldValue(reg, 255)));
    EXPECT_EQ(reg->LastCount[1], 2);
    // The frame built kind 1's table, but the feed callback is not called for it.
    EXPECT_EQ(feeds, 0);
}

TEST_F(Resolver, ForeignLongFormFrames)
{
    // id 4, sign 0, decimal index 3, two value bytes: 12.345
    const QByteArray longFields = QByteArray::fromHex("04" "19" "3039");
    QByteArray frame;
    // The length byte counts the whole frame: 8 fixed bytes, 4 of the code and 4 of the fields
    // make 16. The fixed ones are the two at each end, the exchange and the three from the type
    // byte on.
    frame.append(char(0xFF)).append(char(8 + 4 + longFields.size())).append(char(1)).append("2330");
    frame.append(char(19)).append(char(1)).append(char(0)).append(longFields).append(char(0xEF)).append(char(0xFE));
    deliver(frame);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NEAR(GetFieldValue(reg, 4), 12.345, 1e-9);
}

TEST_F(Resolver, FramesNobodyHoldsOrThatFailToDecodeAreDropped)
{
    quote(1, 2, fields({{4, 100}}));
    // A code without a registration is passed over in silence. The single error expected below
    // comes from the broken frame.
    quote(1, 2, fields({{4, 100}}), "9999");
    // A field that announces four value bytes but carries one.
    QByteArray broken = fields({{4, 200}});
    // The low two bits, 3, announce four value bytes and the rest is id 5. One byte follows, so
    // decoding runs out of data.
    broken.append(char((5 << 2) | 3)).append(char(1));
    quote(1, 2, broken);
    EXPECT_EQ(errors, (std::vector<std::u16string>{u"ResolveRT Err"}));
    // The broken frame starts with a good field 4 of 200, which would read as 2.0. The value is
    // still 1.0 from the first frame, so a frame that fails in part is not merged in part.
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 4), 1.0);

    registry.CloseSymbol(reg, quotes::kBothKinds);
    // The registration still exists after the close but has no holder, so this frame changes no
    // value and raises no event.
    quote(1, 2, fields({{4, 300}}));
    EXPECT_EQ(events.size(), 1u);
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 4), 1.0);
}

// Some codes are computed from other fields and some come from the symbol record. Each must give
// the empty value, not 0, while something it needs is absent.
TEST_F(Resolver, DerivedAndSymbolCodes)
{
    EXPECT_TRUE(IsEmptyValue(GetFieldValue(reg, 4)));
    EXPECT_TRUE(IsEmptyValue(GetFieldValue(nullptr, 4)));
    quote(1, 0, fields({{4, 105}, {5, 100}, {8, 10}, {48, 4}, {40, 9}, {41, 0}}));
    // Code 18 is the difference 105 - 100 = 5, and code 19 is that difference in percent of 100,
    // also 5. Code 335 is 10 / 4 = 2.5.
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 18), 5);
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 19), 5);
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 335), 2.5);
    EXPECT_TRUE(IsEmptyValue(GetFieldValue(reg, 336))); // divisor 0
    EXPECT_TRUE(IsEmptyValue(GetFieldValue(reg, 28)));  // no last date
    EXPECT_TRUE(IsEmptyValue(GetFieldValue(reg, 3000)));

    info->Unit = 1000;
    info->Eprc = 17.5;
    info->Wght = 0.25;
    // Two months are stored and code 2004 gives the first, 202406. Set takes the size in bytes,
    // not the number of months.
    const _KTSETM months[] = {{202406, 0, {}}, {202409, 0, {}}};
    info->Setm.Set(sizeof months, months);
    std::tm day{};
    // tm counts years from 1900 and months from 0, so this is 19 June 2024. Noon keeps the date
    // clear of a day's edge, and -1 leaves daylight saving for mktime to settle.
    day.tm_year = 124, day.tm_mon = 5, day.tm_mday = 19, day.tm_hour = 12, day.tm_isdst = -1;
    info->Ldate = std::mktime(&day);
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 2001), 17.5);
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 2002), 1000);
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 2003), 20240619);
    // The same code was empty above, before the symbol had a last date.
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 28), 20240619);
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 2004), 202406);
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 2005), 0.25);

    // Fields 18 and 19 of the table win over the derived values; a zero reference gives none.
    quote(1, 0, fields({{18, 7}, {5, 0}}));
    EXPECT_DOUBLE_EQ(GetFieldValue(reg, 18), 7);
    EXPECT_TRUE(IsEmptyValue(GetFieldValue(reg, 19)));
}

// A reader's values of all fields at once are GetFieldValue's, code by code, within the span;
// codes the tables do not answer straight (derived, empty, an index entry that names another
// field's record) are left as they were.
TEST_F(Resolver, PlainFieldValuesAreGetFieldValuesOfTheTablesAndLeaveTheRest)
{
    quote(1, 2, fields({{4, 10050}, {5, 10000}, {8, 1200}, {48, 4}}));
    quote(5, 0, fields({{1, 77}, {6, 5}}));
    // Field 48's index entry names field 5's record: GetFieldValue(48) reads that record.
    std::vector<uint16_t> index(reg->Index[0].Size() / sizeof(uint16_t));
    std::memcpy(index.data(), reg->Index[0].data, index.size() * sizeof(uint16_t));
    // Makes an index entry lead to a record with another id. GetFieldValue follows the index
    // without comparing ids and gives field 5's 100.0, whereas PlainFieldValues must leave code 48
    // alone.
    index[48] = index[5];
    reg->Index[0].Set(index.size() * sizeof(uint16_t), index.data());
    ASSERT_DOUBLE_EQ(GetFieldValue(reg, 48), 100.0);

    // None of the fields sent has this value, so an entry that still holds it was not written.
    constexpr double kUntouched = -7.25;
    const struct {
        std::size_t size;
        std::vector<int> written;
    } cases[] = {{512, {4, 5, 8, 256, 261}}, {6, {4, 5}}};
    for (const auto& c : cases) {
        // The buffer is longer than the largest span, so a write past the span's end would turn up
        // among the written codes.
        std::vector<double> byCode(520, kUntouched);
        quotes::PlainFieldValues(reg, std::span<double>(byCode).first(c.size));
        std::vector<int> written;
        for (int code = 0; code < static_cast<int>(byCode.size()); ++code) {
            if (byCode[static_cast<std::size_t>(code)] == kUntouched)
                continue;
            written.push_back(code);
            // The bits are compared, because == would treat 0 and -0 as equal.
            EXPECT_EQ(std::bit_cast<uint64_t>(byCode[static_cast<std::size_t>(code)]),
                      std::bit_cast<uint64_t>(GetFieldValue(reg, static_cast<uint16_t>(code))))
                << code;
        }
        EXPECT_EQ(written, c.written) << c.size;
    }
    std::vector<double> none(512, kUntouched);
    quotes::PlainFieldValues(nullptr, none);
    EXPECT_EQ(std::count(none.begin(), none.end(), kUntouched), 512);
}

// Field 8 was in the first frame alone and must still be in the file, while the saved last update
// holds the one field of the second frame. Field 1 of the other kind comes back under its own
// code, 256.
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

// A stream of frames over several registrations and both kinds, with layouts that grow and
// shrink, ids in any order and repeated within a frame: after every frame the registration's
// field table, index and last update and the table's stored sizes are what a plain model of
// the merge rules gives, and the events come in the frames' order. Registrations of one
// layout share one index; a saved table loads back the same and shares again.
TEST_F(Resolver, EveryFrameLeavesWhatAPlainModelOfTheMergeGives)
{
    std::vector<std::pair<QByteArray, _REGQUOTE*>> regs{{"2330", reg}};
    for (const char* code : {"2317", "1101", "2454"})
        regs.emplace_back(code, registry.RegSymbol2(quotestest::AddSymbol(tables, code, 1, 0xFFFF, "x"), quotes::kBothKinds));
    // The model keeps what one registration should hold for one kind: table has one record per id
    // in ascending order, and last has the records of the latest frame in the order they came,
    // repeats included.
    struct Model {
        std::vector<_QTEFIELD> table, last;
        bool knows(int16_t id) const
        {
            return std::any_of(table.begin(), table.end(), [id](const _QTEFIELD& f) { return f.Id == id; });
        }
    };
    std::map<std::pair<_REGQUOTE*, int>, Model> models;
    const std::vector<int> usual[2] = {{4, 6, 7, 8, 10, 15}, {6, 7}};
    // Records are compared byte by byte, padding too. This works because the model takes its
    // records from the same decoder.
    auto bytes = [](const _QTEFIELD* f, size_t n) {
        return std::string(reinterpret_cast<const char*>(f), n * sizeof(_QTEFIELD));
    };
    // The last update is read now and then only: between reads it may stay in the field table.
    auto check = [&](_REGQUOTE* r, int kind, const Model& m, int frame, bool readLast) {
        SCOPED_TRACE("frame " + std::to_string(frame) + " kind " + std::to_string(kind));
        ASSERT_EQ(r->FieldCount[kind], static_cast<int32_t>(m.table.size()));
        EXPECT_EQ(bytes(r->Fields(kind), m.table.size()), bytes(m.table.data(), m.table.size()));
        ASSERT_EQ(r->LastCount[kind], static_cast<int32_t>(m.last.size()));
        if (readLast) {
            // LastUpdate may move the records out of the field table, so reading them each time
            // would hide how the table behaves while they stay there.
            EXPECT_EQ(bytes(quotes::LastUpdate(*r, kind), m.last.size()), bytes(m.last.data(), m.last.size()));
        }
        // The index reaches up to the highest id, and ids without a record hold kNoField. A table
        // with ids 4 and 6 has 7 entries, with 0 at position 4 and 1 at position 6. The model must
        // have at least one record by then.
        const int32_t length = m.table.back().Id + 1;
        ASSERT_EQ(r->IndexLength[kind], length);
        std::vector<uint16_t> entries(static_cast<size_t>(length), kNoField);
        for (size_t i = 0; i < m.table.size(); ++i)
            entries[static_cast<size_t>(m.table[i].Id)] = static_cast<uint16_t>(i);
        EXPECT_EQ(std::vector<uint16_t>(reinterpret_cast<const uint16_t*>(r->Index[kind].data),
                                        reinterpret_cast<const uint16_t*>(r->Index[kind].data) + length),
                  entries);
    };

    // An emptied field keeps its id and loses its value, so the order of the table and its index
    // stay as they are.
    auto empty = [](std::vector<_QTEFIELD>& records) {
        for (_QTEFIELD& f : records) {
            f.Integer = -1;
            f.Double = quotes::kEmptyValue;
        }
    };

    // The fixed seed repeats the same numbers on each run, so a failing frame number can be looked
    // at again.
    std::mt19937 random(84);
    std::vector<Event> expected;
    int lastInTable = 0; // frames whose last update stayed in the field table
    for (int n = 0; n < 3000; ++n) {
        if (n == 1500) { // a new trading day empties every value, the last updates' too
            registry.ClearValues(1, -1, "");
            for (auto& [key, m] : models) {
                empty(m.table);
                empty(m.last);
            }
        }
        auto& [code, r] = regs[random() % regs.size()];
        const int kind = random() % 4 == 0 ? 1 : 0;
        Model& m = models[{r, kind}];
        // Short, shuffled or repeated lists are sent only after the usual ids are all known. This
        // keeps two new records with one id out of a frame, as their order in the table is not
        // defined.
        const bool settled = std::all_of(usual[kind].begin(), usual[kind].end(),
                                         [&m](int id) { return m.knows(static_cast<int16_t>(id)); });
        std::vector<int> ids = usual[kind];
        // Seven of ten frames fall to the default and carry the usual ids in their usual order,
        // the case that is meant to be quick.
        switch (random() % 10) {
        case 0: ids.push_back(static_cast<int>(random() % 40)); break; // perhaps a new id
        case 1:                                                        // a few known ids in any order
            if (settled) {
                std::shuffle(ids.begin(), ids.end(), random);
                ids.resize(1 + random() % ids.size());
            }
            break;
        case 2: // an id twice (known ids only: how the table orders two new equal ids is open)
            if (settled) {
                const int again = ids[random() % ids.size()];
                ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(random() % ids.size()), again);
            }
            break;
        default: break;
        }
        QByteArray f;
        for (int id : ids)
            quotesim::appendCompactField(f, id, static_cast<uint32_t>(random() % 1000000));
        _QTEFIELD* decoded = nullptr;
        int32_t count = 0;
        // The field bytes are decoded here a first time for the model, with the same 2 decimals
        // the frame gets below. The records are copied out before quote() runs the decoder again.
        ASSERT_EQ(QuoteDecode(kind, 2, reinterpret_cast<const uint8_t*>(f.constData()), static_cast<uint32_t>(f.size()),
                              &decoded, &count), 0);
        const std::vector<_QTEFIELD> records(decoded, decoded + count);
        // This has to be worked out before the merge, since afterwards the table would know every
        // id of the frame.
        const bool known = std::all_of(records.begin(), records.end(), [&m](const _QTEFIELD& x) { return m.knows(x.Id); });
        for (const _QTEFIELD& x : records) {
            auto at = std::find_if(m.table.begin(), m.table.end(), [&x](const _QTEFIELD& t) { return t.Id == x.Id; });
            // The records are taken in frame order, so for a repeated id the last value stays in
            // the table.
            if (at != m.table.end())
                *at = x;
            else
                m.table.push_back(x);
        }
        std::sort(m.table.begin(), m.table.end(), [](const _QTEFIELD& a, const _QTEFIELD& b) { return a.Id < b.Id; });
        m.last = records;
        expected.push_back({r, static_cast<int16_t>(kind == 0 ? 1 : 5), static_cast<int16_t>(known ? 1 : 0)});

        quote(kind == 0 ? 1 : 5, 2, f, code);
        // LastInTable has one bit per kind, set while the last update is still read from the field
        // table.
        lastInTable += (r->LastInTable >> kind) & 1;
        check(r, kind, m, n, random() % 5 == 0);
        if (::testing::Test::HasFatalFailure())
            return;
        const int32_t total = registry.Table().Header().TotalSize;
        // RebuildMirrors counts the sizes again from the parts. The total must not change by it,
        // or the sizes kept up during the merges would have drifted from the real ones.
        registry.Table().RebuildMirrors();
        ASSERT_EQ(registry.Table().Header().TotalSize, total) << "frame " << n << ": the stored sizes are the parts'";
    }
    EXPECT_EQ(events, expected);
    // More than a third of the 3000 frames must have left their last update in the table;
    // otherwise the results would be right but each frame would pay for a copy.
    EXPECT_GT(lastInTable, 1000) << "the usual frame is not copied";

    // Registrations whose tables hold the same ids share one index.
    for (int kind = 0; kind < 2; ++kind)
        for (size_t i = 1; i < regs.size(); ++i) {
            const Model& a = models[{regs[0].second, kind}];
            const Model& b = models[{regs[i].second, kind}];
            // With both ends given, std::equal is false for tables of different lengths and does
            // not read past the shorter one.
            const bool sameIds = std::equal(a.table.begin(), a.table.end(), b.table.begin(), b.table.end(),
                                            [](const _QTEFIELD& x, const _QTEFIELD& y) { return x.Id == y.Id; });
            // This is checked both ways: tables with the same ids share one index block, and
            // tables with different ids must not.
            EXPECT_EQ(sameIds, regs[0].second->Index[kind].data == regs[i].second->Index[kind].data) << i << " " << kind;
        }

    const std::string path = std::string(std::getenv("TESSEL_TEST_SCRATCH")) + "/RegModel.dat";
    std::filesystem::create_directories(std::getenv("TESSEL_TEST_SCRATCH"));
    ASSERT_TRUE(registry.Save(path)); // with last updates still in their tables
    // Saving has to write the last updates without disturbing the live tables, so each model is
    // checked again. The frame numbers -1 and -2 mark the checks after the save and after the
    // load.
    for (const auto& [key, m] : models)
        check(key.first, key.second, m, -1, true);
    quotestest::RegistryFixture next;
    for (const auto& [code, r] : regs)
        quotestest::AddSymbol(next.tables, code.constData(), 1, 0xFFFF, "x");
    ASSERT_TRUE(next.registry.Load(path));
    for (const auto& [code, r] : regs) {
        _REGQUOTE* loaded = next.registry.FindQuoteReg(1, 0, code.constData());
        ASSERT_NE(loaded, nullptr);
        for (int kind = 0; kind < 2; ++kind) {
            check(loaded, kind, models[{r, kind}], -2, true);
            // The two registrations belong to different registries, so equal pointers show that an
            // index is shared beyond a single registry.
            EXPECT_EQ(loaded->Index[kind].data, r->Index[kind].data) << "the loaded index is shared again";
        }
    }
}

} // namespace

// Showing an error can run a message loop in which more frames arrive, so ResolveQuote may be
// entered again from inside the error callback. The test plays this through by sending frames from
// within the callback.
TEST_F(Resolver, AtMostOneErrorBoxIsOpenAndFailuresMeanwhileAreLoggedAndCounted)
{
    QByteArray broken = fields({{4, 200}});
    // The same broken field as before: it announces four value bytes and carries one.
    broken.append(char((5 << 2) | 3)).append(char(1));
    std::vector<std::string> logged;
    resolver.OnLog([&](std::string_view line) { logged.emplace_back(line); });
    // The box's modal loop keeps receiving: two more bad frames and a good one arrive in it.
    int depth = 0, deepest = 0;
    // If the two broken frames sent here opened boxes of their own, this callback would call
    // itself without end. depth would rise above 1 and deepest would keep the highest value seen.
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
    // The two failures inside the callback are counted and logged instead, and the log line names
    // the code of the frame. The failure that opened the box is not part of the count.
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
