// Symbol lookup, quote registration and quote frames through the control's dispatch interface.
#include "quondafixture.h"

#include "quonda/quotes/fieldvalue.h"
#include "quotefields.h"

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
    // The closing frame cancels the registration that still waits: nothing more is queued.
    EXPECT_EQ(ctrl->sendQueueCount(), 1);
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

} // namespace
