// Symbol lookup, quote registration and quote frames through the control's dispatch interface.
#include "quondafixture.h"

#include "quonda/quotes/fieldvalue.h"
#include "quonda/quotes/lastupdate.h"
#include "quotefields.h"
#include "wardex/wardex.h"

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <string>

using namespace quonda;
using namespace quondatest;
using platform::Variant;

namespace {

class ControlQuotes : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        basics::BasicsTables& t = ctrl->basicsTables();
        _SINFO* s = t.sinfo.Add();
        t.sinfo.SetPart(-1, 0, 0, "2330");
        t.sinfo.SetPart(-1, 1, 0, "TSMC");
        s->Exch = 1;
        s->sExch = 0xFFFF;
        sink.on(quondactrl::kOnQuote, [this](platform::Args a) {
            quotes.push_back({a[0].toInt64(), a[1].toInt64(), a[2].toInt64()});
        });
    }
    std::vector<std::array<int64_t, 3>> quotes;
};

TEST_F(ControlQuotes, RegisterReceiveAndCloseByDispatchNumber)
{
    int32_t index = -1;
    const int64_t hInfo = ctrl->call(quondactrl::kGetHInfo, {Variant(uint16_t{1}), Variant(uint16_t{0xFFFF}), Variant(u"2330"),
                                          Variant::byRef(&index)})
                              .toInt64();
    EXPECT_EQ(hInfo, ctrl->GetBasicsData(5, 0));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(ctrl->call(u"GetBasicsData", {Variant(int32_t{5}), Variant(int32_t{-1})}).toInt64(), 1);

    const int64_t hSym = ctrl->call(quondactrl::kRegSymbol2, {Variant(hInfo), Variant(uint16_t{0})}).toInt64();
    ASSERT_NE(hSym, 0);
    EXPECT_EQ(ctrl->call(quondactrl::kRegSymbol, {Variant(uint16_t{1}), Variant(uint16_t{0xFFFF}), Variant(u"2330"), Variant(uint16_t{0})})
                  .toInt64(),
              hSym);
    EXPECT_EQ(ctrl->sendQueueCount(), 1); // only the first holder's frame is queued

    QByteArray fields;
    quotesim::appendCompactField(fields, 4, 5025);
    const QByteArray frame = quotesim::quoteFrame(1, "2330", 1, 1, fields);
    ctrl->ResolveSerCmdUser(reinterpret_cast<const uint8_t*>(frame.constData()), static_cast<int16_t>(frame.size()));
    ctrl->ResolveSerCmdUser(reinterpret_cast<const uint8_t*>(frame.constData()), static_cast<int16_t>(frame.size()));
    EXPECT_EQ(quotes, (std::vector<std::array<int64_t, 3>>{{hSym, 1, 0}, {hSym, 1, 1}}));
    EXPECT_DOUBLE_EQ(quotes::GetFieldValue(quotes::FromHandle<_REGQUOTE>(hSym), 4), 502.5);

    EXPECT_FALSE(ctrl->call(quondactrl::kCloseSymbol, {Variant(hSym), Variant(uint16_t{0})}).toBool());
    EXPECT_TRUE(ctrl->call(quondactrl::kCloseSymbol, {Variant(hSym), Variant(uint16_t{0})}).toBool());
    // The closing frame cancels the registration that still waits: nothing is left to send.
    EXPECT_EQ(ctrl->sendQueueCount(), 0);
    EXPECT_EQ(ctrl->call(quondactrl::kCloseSymbolAll).toInt64(), 0);
    EXPECT_EQ(ctrl->call(quondactrl::kRegSymbol2, {Variant(int64_t{0}), Variant(uint16_t{0})}).toInt64(), 0);
}

TEST_F(ControlQuotes, ArrayRegistrationWritesOneHandlePerSymbol)
{
    const int64_t hInfo = ctrl->GetHInfo(1, 0xFFFF, u"2330", nullptr);
    int64_t infos[2] = {hInfo, 0};
    int64_t out[2] = {-1, -1};
    EXPECT_EQ(ctrl->call(quondactrl::kRegSymbolS, {Variant(quotes::ToHandle(infos)), Variant(int32_t{2}), Variant(uint16_t{0xFFFF}),
                              Variant(quotes::ToHandle(out))})
                  .toInt64(),
              1);
    EXPECT_NE(out[0], 0);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(ctrl->sendQueueCount(), 2);
}

// Quote frames for many symbols, received in the link's pieces through the look-ahead, with
// registrations added, closed and taken again between them and field tables that outgrow the
// room their registration's block keeps: every frame reaches its registration and no other,
// each table and last update holds what a plain model of the merge gives, and OnQuote comes
// once per frame held, in the frames' order.
TEST_F(ControlQuotes, FramesOfManySymbolsReachTheirRegistrationsAsAPlainModelSays)
{
    constexpr int kSymbols = 150, kPiece = 260;
    basics::BasicsTables& t = ctrl->basicsTables();
    std::vector<std::string> codes;
    for (int i = 0; i < kSymbols; ++i) {
        codes.push_back(std::to_string(5000 - 7 * i) + std::string(static_cast<size_t>(i % 3), 'X'));
        _SINFO* s = t.sinfo.Add();
        t.sinfo.SetPart(-1, 0, 0, codes.back().c_str());
        s->Exch = 1;
        s->sExch = 0xFFFF;
    }
    t.sinfo.SortByCode();
    std::map<std::string, int64_t> held; // code -> handle, while registered
    std::map<std::string, int64_t> handles;
    auto reg = [&](const std::string& code) {
        if (held.contains(code))
            return; // one holder each: one close ends it
        const int64_t h = ctrl->RegSymbol(1, 0xFFFF, std::u16string(code.begin(), code.end()), quotes::kBothKinds);
        ASSERT_NE(h, 0) << code;
        if (handles.contains(code)) {
            EXPECT_EQ(h, handles[code]) << "a registration taken again is the same record";
        }
        held[code] = handles[code] = h;
    };
    for (int i = 0; i < kSymbols / 2; ++i)
        reg(codes[static_cast<size_t>(i)]);

    struct Model {
        std::vector<_QTEFIELD> table, last;
    };
    std::map<std::pair<std::string, int>, Model> models;
    std::vector<std::array<int64_t, 3>> expected;
    auto bytes = [](const _QTEFIELD* f, size_t n) { return std::string(reinterpret_cast<const char*>(f), n * sizeof(_QTEFIELD)); };
    auto checkAll = [&](int round) {
        for (const auto& [key, m] : models) {
            SCOPED_TRACE("round " + std::to_string(round) + " " + key.first + " kind " + std::to_string(key.second));
            _REGQUOTE* r = quotes::FromHandle<_REGQUOTE>(handles.at(key.first));
            const int kind = key.second;
            ASSERT_EQ(r->FieldCount[kind], static_cast<int32_t>(m.table.size()));
            EXPECT_EQ(bytes(r->Fields(kind), m.table.size()), bytes(m.table.data(), m.table.size()));
            ASSERT_EQ(r->LastCount[kind], static_cast<int32_t>(m.last.size()));
            EXPECT_EQ(bytes(quotes::LastUpdate(*r, kind), m.last.size()), bytes(m.last.data(), m.last.size()));
        }
    };

    quonda::FrameReassembler reassembler([this](const uint8_t* f, int n) { ctrl->HandleFrame(f, n); },
                                         [this](const quonda::FrameSpan* f, int n) { ctrl->LookAhead(f, n); });
    std::mt19937 random(104);
    const std::vector<int> usual[2] = {{4, 6, 7, 8, 10, 15}, {6, 7}};
    for (int round = 0; round < 40; ++round) {
        std::vector<uint8_t> stream;
        for (int n = 0; n < 150; ++n) {
            const size_t symbol = random() % codes.size();
            const std::string& code = codes[symbol];
            const int kind = random() % 5 == 0 ? 1 : 0;
            std::vector<int> ids = usual[kind];
            // Now and then a new id; every eighth symbol brings several, so that its tables
            // outgrow their room.
            const int added = symbol % 8 == 0 ? 4 : random() % 4 == 0 ? 1 : 0;
            for (int k = 0; k < added; ++k)
                if (const int id = static_cast<int>(random() % 64); std::find(ids.begin(), ids.end(), id) == ids.end())
                    ids.push_back(id);
            QByteArray f;
            for (int id : ids)
                quotesim::appendCompactField(f, id, static_cast<uint32_t>(random() % 1000000));
            const QByteArray frame = quotesim::quoteFrame(1, QByteArray::fromStdString(code), kind == 0 ? 1 : 5, 2, f);
            ASSERT_FALSE(frame.isEmpty());
            stream.insert(stream.end(), frame.begin(), frame.end());
            if (!held.contains(code))
                continue; // nobody holds it: dropped
            _QTEFIELD* decoded = nullptr;
            int32_t count = 0;
            ASSERT_EQ(QuoteDecode(kind, 2, reinterpret_cast<const uint8_t*>(f.constData()), static_cast<uint32_t>(f.size()),
                                  &decoded, &count), 0);
            Model& m = models[{code, kind}];
            bool known = true;
            for (const _QTEFIELD& x : std::vector<_QTEFIELD>(decoded, decoded + count)) {
                auto at = std::find_if(m.table.begin(), m.table.end(), [&x](const _QTEFIELD& y) { return y.Id == x.Id; });
                if (at != m.table.end()) {
                    *at = x;
                } else {
                    m.table.push_back(x);
                    known = false;
                }
            }
            std::sort(m.table.begin(), m.table.end(), [](const _QTEFIELD& a, const _QTEFIELD& b) { return a.Id < b.Id; });
            m.last.assign(decoded, decoded + count);
            expected.push_back({held[code], kind == 0 ? 1 : 5, known ? 1 : 0});
        }
        for (size_t at = 0; at < stream.size(); at += kPiece)
            reassembler.pumpPiece(stream.data() + at, static_cast<int>(std::min<size_t>(kPiece, stream.size() - at)));
        ASSERT_EQ(quotes, expected) << "round " << round;
        checkAll(round);
        if (::testing::Test::HasFatalFailure())
            return;
        // Between rounds: two symbols registered (a new one changes the table's order, one
        // closed before is taken again with its tables as they were) and one closed.
        for (int k = 0; k < 2; ++k)
            reg(codes[random() % codes.size()]);
        if (!held.empty()) {
            auto it = std::next(held.begin(), static_cast<std::ptrdiff_t>(random() % held.size()));
            ctrl->CloseSymbol(it->second, quotes::kBothKinds);
            held.erase(it);
        }
    }

    // Tables that fit lie in their registration's block, behind the record; larger ones moved
    // to blocks of their own. Both happened.
    int inRoom = 0, moved = 0;
    for (const auto& [key, m] : models) {
        const _REGQUOTE* r = quotes::FromHandle<_REGQUOTE>(handles.at(key.first));
        const auto* room = reinterpret_cast<const uint8_t*>(r) + _REGQUOTE::RoomOffset(key.second);
        const bool fits = m.table.size() * sizeof(_QTEFIELD) < _REGQUOTE::kRoomBytes;
        EXPECT_EQ(reinterpret_cast<const uint8_t*>(r->Fields(key.second)) == room, fits) << key.first;
        (fits ? inRoom : moved) += 1;
    }
    EXPECT_GT(inRoom, 50);
    EXPECT_GT(moved, 5);
}

} // namespace
