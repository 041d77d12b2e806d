// Pane commands: wiring panes to the master's resources, values set by address, operations
// run by number, and codes that do nothing.

#include "chart_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace panetest;
using namespace plotrix::panecmd;
using plotrix::DrawKLine;

namespace {

// Runs a get command the way callers do: the pane writes its pointer, widened to 64 bits, through
// the address in the third argument. A command that writes nothing leaves the 0 set here.
int64_t get(DrawKLine& pane, uint32_t command)
{
    int64_t p = 0;
    pane.DoCommand(command, 0, addr(&p));
    return p;
}

TEST(PaneCommands, GetsReturnTheMastersPointersAndSharesStoreThemUnchanged)
{
    Chart chart;
    DrawKLine& master = chart.frame;
    DrawKLine other;
    struct Pair {
        uint32_t get, share;
        const void* expected;
    } pairs[] = {
        {GetMemDc, ShareMemDc, master.m_MemDC},     {GetView, ShareView, master.m_View},
        {GetRange, ShareRange, master.m_Range},     {GetColors, ShareColors, master.m_ColList},
        {GetPens, SharePens, master.m_PenList},     {GetBrushes, ShareBrushes, master.m_BrushList},
        {GetFonts, ShareFonts, master.m_FontList},  {GetBarData, ShareBarData, master.m_BarData},
    };
    // Each pair makes a round trip: the master's pointer is read by command and checked against
    // the member, stored in the other pane by the share command, then read back from there and
    // compared again.
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.get);
        EXPECT_EQ(get(master, p.get), addr(p.expected));
        other.DoCommand(p.share, get(master, p.get), 0);
        EXPECT_EQ(get(other, p.get), addr(p.expected));
    }
    // Addresses of members.
    EXPECT_EQ(get(master, GetBarCount), addr(&master.m_BarCount));
    EXPECT_EQ(get(master, GetLineType), addr(&master.m_LineType));
    EXPECT_EQ(get(master, GetSubLineType), addr(&master.m_SubLineType));
    // This is the address of the handle field inside the memory DC, not the handle's value.
    EXPECT_EQ(get(master, GetDcHandle), addr(&master.m_MemDC->handle));
    other.m_BarData = nullptr; // borrowed: the master frees the array
}

TEST(PaneCommands, SetsReadTheirValueFromTheInAddress)
{
    Chart chart;
    DrawKLine& pane = chart.kline;
    // Each set is given an address, so the variable behind it must have the width the command
    // reads: 32 bits for the count, 8 for the two types, 64 for the handle.
    const int32_t count = 77;
    const uint8_t lineType = 3, subType = 200;
    const uint64_t handle = 0x1122334455667788ull;
    pane.DoCommand(SetBarCount, addr(&count), 0);
    pane.DoCommand(SetLineType, addr(&lineType), 0);
    pane.DoCommand(SetSubLineType, addr(&subType), 0);
    pane.DoCommand(SetDcHandle, addr(&handle), 0);
    EXPECT_EQ(pane.m_BarCount, 77);
    EXPECT_EQ(pane.m_LineType, 3);
    // 200 does not fit a signed byte, where it would come back as -56, so this also shows that the
    // type is read as unsigned.
    EXPECT_EQ(pane.m_SubLineType, 200);
    EXPECT_EQ(chart.frame.m_MemDC->handle, handle); // the DC is shared
    // No bars were loaded here, so the count of 77 has no array behind it and is taken back before
    // the panes are destroyed.
    pane.m_BarCount = 0;
}

TEST(PaneCommands, SymbolNameIsCopiedInAndOutAndCutAt259Characters)
{
    DrawKLine pane;
    pane.DoCommand(SetSymbolName, addr(u"台积电"), 0);
    char16_t buffer[260];
    // The command takes the address of a pointer to the buffer, not the buffer itself, so the
    // pointer needs a variable of its own.
    char16_t* target = buffer;
    pane.DoCommand(GetSymbolName, 0, addr(&target));
    EXPECT_EQ(std::u16string(buffer), u"台积电");

    const std::u16string longName(300, u'x');
    pane.DoCommand(SetSymbolName, addr(longName.c_str()), 0);
    // 300 characters go in and 259 stay. With the terminator that makes 260, the size of the
    // buffer above.
    EXPECT_EQ(std::u16string(pane.m_SymbolName).size(), 259u);
}

TEST(PaneCommands, UnknownCodesReturnZeroAndChangeNothing)
{
    Chart chart;
    chart.load(dayBars(20), 0, 20);
    DrawKLine& pane = chart.kline;
    const plotrix::ValueRange range = chart.range();
    // The tuple holds copies of the pointers and values, so the one taken before the loop does not
    // follow later changes to the pane.
    const auto state = [&] {
        return std::tuple(pane.m_BarData, pane.m_BarCount, pane.m_View, pane.m_Range, pane.m_MemDC, pane.m_ColList,
                          pane.m_PenList, pane.m_BrushList, pane.m_FontList, pane.m_LineType, pane.m_SubLineType);
    };
    const auto before = state();
    const uint8_t value = 1;
    for (uint32_t code : {15u, 28u, 29u, 1000u, 0x0FFFFFFFu, 0x10000000u, 0x10000006u, 0x1000000Au, 0x10000010u, 0x10000012u}) {
        SCOPED_TRACE(code);
        // A non-zero start value shows up any write to the out address, even a write of 0.
        int64_t out = 0x55;
        EXPECT_EQ(pane.DoCommand(code, addr(&value), addr(&out)), 0);
        EXPECT_EQ(out, 0x55);
    }
    EXPECT_EQ(state(), before);
    EXPECT_EQ(chart.range().Max, range.Max);
}

TEST(PaneCommands, OperationsRunByNumber)
{
    Chart chart;
    chart.load(dayBars(30), 0, 30);
    const uint8_t yes = 1;
    EXPECT_EQ(chart.kline.DoCommand(DoDrawPane, addr(&yes), 0), 1);
    // load() ended by adding margins to the range, so it is calculated afresh here to give a raw
    // range to compare with.
    EXPECT_EQ(chart.kline.DoCommand(DoCalcRange, addr(&yes), 0), 0);
    const plotrix::ValueRange raw = chart.range();
    // The two margins travel as adjacent 16-bit values behind one address. -1 does not shrink the
    // range: both ends move outwards, as the checks below show.
    const int16_t defaults[2] = {-1, -1};
    chart.frame.DoCommand(DoAdjustRange, addr(defaults), 0);
    EXPECT_GT(chart.range().Max, raw.Max);
    EXPECT_LT(chart.range().Min, raw.Min);

    // Margins of 0 leave the range as it is.
    const plotrix::ValueRange adjusted = chart.range();
    const int16_t none[2] = {0, 0};
    chart.frame.DoCommand(DoAdjustRange, addr(none), 0);
    EXPECT_EQ(chart.range().Max, adjusted.Max);
}

TEST(PaneCommands, AReceiverOfTheSharedViewAndRangeMovesTheMastersRange)
{
    Chart chart;
    chart.load(dayBars(30, 50), 0, 30);
    // This pane gets just the view, the range, the bars and their count. It has no DC, pens or
    // fonts, and calculating the range must work without them.
    DrawKLine receiver;
    receiver.DoCommand(ShareView, get(chart.frame, GetView), 0);
    receiver.DoCommand(ShareRange, get(chart.frame, GetRange), 0);
    receiver.DoCommand(ShareBarData, get(chart.frame, GetBarData), 0);
    const int32_t count = 30;
    receiver.DoCommand(SetBarCount, addr(&count), 0);
    // Clearing the shared range first means that a maximum above 50 can only come from the
    // receiver's own calculation.
    chart.range() = {0, 0};
    receiver.CalcRange(true);
    EXPECT_GT(chart.frame.m_Range->Max, 50);
    EXPECT_LT(chart.frame.m_Range->Min, 50);
    // The array belongs to the chart's frame, and the receiver, declared later, is destroyed
    // first.
    receiver.m_BarData = nullptr;
}

TEST(PaneCommands, ACaptionCanBeDrawnIntoAnyDc)
{
    Chart chart;
    chart.load(dayBars(30), 0, 30);
    chart.kline.DoCommand(SetSymbolName, addr(u"2330"), 0);
    QImage screen(640, 360, QImage::Format_RGB32);
    screen.fill(Qt::black);
    {
        platform::Dc dc(&screen);
        dc.setFont(chart.frame.m_FontList->front().font);
        chart.kline.DoCommand(DoDrawCaption, addr(&dc), 0);
    }
    bool white = false;
    // The image began all black, so a single white pixel in its top left 100 x 20 corner proves
    // that the caption was drawn here and not into the chart's memory DC.
    for (int x = 0; x < 100 && !white; ++x)
        for (int y = 0; y < 20 && !white; ++y)
            white = screen.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_TRUE(white);
}

} // namespace
