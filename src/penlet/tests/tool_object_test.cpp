// The tool object's lists, chart records and forwarding, and the binding of its library.
#include "penlet/tests/tool_on_chart.h"

#include "penlet/drivers/linora_tool_driver.h"

#include "platform/classtable.h"
#include "platform/logfont.h"
#include "platform/programdir.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace penlettest;
using penlet::LinoraTool;

namespace {

TEST(LinoraToolObject, ItOffersTheNineToolsOfTheLibraryInTheUiLanguage)
{
    // The variable is set only around the constructor, so the language must be settled while the
    // tool is built: the Chinese names below are read after it has been cleared.
    setenv("TESSEL_UI_LANGUAGE", "2052", 1);
    LinoraTool tool;
    unsetenv("TESSEL_UI_LANGUAGE");
    ASSERT_TRUE(tool.bound()) << LinoraTool::defaultLibraryPath();
    EXPECT_EQ(tool.GetLineCount(1), 9);
    EXPECT_EQ(tool.GetLineName(7, 1).toBstr(), u"江恩线");
    EXPECT_EQ(tool.GetLineName(0, 1).toBstr(), u"文字工具");
    // Indices run from 0 to 8, so 9 is the first one past the end; an unknown list number, such as
    // 4 below, gives -1 rather than 0.
    EXPECT_TRUE(tool.GetLineName(9, 1).isNullOrEmpty());
    EXPECT_EQ(tool.GetLineCount(4), -1);
    EXPECT_TRUE(tool.PutIsDef()) << "no shown lines";
}

TEST(LinoraToolObject, ALibraryMissingAnExportOrAbsentBindsNoTools)
{
    const std::string folder = platform::programFolder();
    for (const std::string& path : {folder + "libpenlet_partial_linora.so", folder + "no-such-library.so"}) {
        LinoraTool tool(path);
        EXPECT_FALSE(tool.bound()) << path;
        EXPECT_EQ(tool.GetLineCount(1), 0);
        tool.CreatLine(0);
        EXPECT_EQ(tool.GetLineCount(2), 0);
        std::int32_t width = -5;
        tool.GetWidthCol(addr(&width), 0);
        EXPECT_EQ(width, -5) << "forwarding does nothing without a library";
    }
}

TEST(LinoraToolObject, ChartRecordsDecideWhichLinesShow)
{
    LinoraTool tool;
    AuxRecords aux;
    tool.SetAuxInfo(addr(aux.a.data()), 96);
    // The new line belongs to the chart record set just before, A. Tool index 2 becomes line type
    // 3, as the stored type is the index plus one.
    tool.CreatLine(2);
    EXPECT_EQ(tool.GetLineCount(3), 1);
    EXPECT_FALSE(tool.PutIsDef()) << "a line being placed";
    tool.SetAuxInfo(addr(aux.b.data()), 96);
    EXPECT_EQ(tool.GetLineCount(3), 0);
    EXPECT_EQ(tool.GetLineCount(2), 1);
    // Record B is current here. Had the size 0 been accepted with A's address, the line would show
    // again and the count would be 1.
    tool.SetAuxInfo(addr(aux.a.data()), 0);
    EXPECT_EQ(tool.GetLineCount(3), 0) << "size 0 keeps the record";
    tool.SetAuxInfo(addr(aux.a.data()), 96);
    EXPECT_EQ(tool.GetLineCount(3), 1);

    // The record and its chart record travel as whole addresses.
    const std::int64_t record = tool.GetInfo(0, 3).toInt64();
    EXPECT_EQ(record, tool.GetInfo(0, 2).toInt64());
    EXPECT_EQ(reinterpret_cast<const linora::LineHeader*>(record)->type, 3u);
    const auto* lineAux = reinterpret_cast<const std::uint8_t*>(tool.GetItemAuxInfo(0, 3).toInt64());
    ASSERT_NE(lineAux, nullptr);
    EXPECT_EQ(lineAux[0], 'A');
    EXPECT_TRUE(tool.GetInfo(5, 3).isNullOrEmpty()) << "no such line: left untouched";

    // A line of the current chart is not removed from the full list; hidden, it stays hidden.
    tool.DeleteLine(2, 0);
    EXPECT_EQ(tool.GetLineCount(2), 1);
    // Deleting through list 3 marks the line with state 3 but keeps it in list 2, which is why the
    // address in record can still be read below.
    tool.DeleteLine(3, 0);
    EXPECT_EQ(tool.GetLineCount(3), 0);
    EXPECT_EQ(tool.GetLineCount(2), 1);
    EXPECT_EQ(reinterpret_cast<const linora::LineHeader*>(record)->state, 3u);
    tool.SetAuxInfo(addr(aux.b.data()), 96);
    tool.SetAuxInfo(addr(aux.a.data()), 96);
    EXPECT_EQ(tool.GetLineCount(3), 0) << "a deleted line never shows again";
    tool.SetAuxInfo(addr(aux.b.data()), 96);
    // With B current the line belongs to another chart, so the same call that was refused above
    // now removes it.
    tool.DeleteLine(2, 0);
    EXPECT_EQ(tool.GetLineCount(2), 0) << "a line of another chart goes for good";
}

TEST(LinoraToolObject, DefaultsGoToTheLibraryThroughTheDriver)
{
    auto object = std::make_unique<LinoraTool>();
    penlet::LinoraToolDriver driver(object.get());
    driver.SetWidthCol(4, 0x00FF00);
    std::int32_t width = 0;
    platform::COLORREF color = 0;
    object->GetWidthCol(addr(&width), addr(&color));
    EXPECT_EQ(width, 4);
    EXPECT_EQ(color, 0x00FF00u);

    // Both fonts start zeroed because memcmp also compares the characters after the face name's
    // terminator, where leftover bytes would fail the test.
    platform::LOGFONTW font{};
    font.lfHeight = -20;
    font.lfWeight = 700;
    platform::setFaceName(font, QStringLiteral("Noto Sans"));
    driver.SetFontCol(&font, 0x123456);
    platform::LOGFONTW back{};
    object->GetFontCol(addr(&back), addr(&color));
    EXPECT_EQ(std::memcmp(&back, &font, sizeof font), 0);
    EXPECT_EQ(color, 0x123456u);

    // Index 8, the last tool, gives type 9; the new line takes the width of 4 set as the default
    // above.
    driver.CreatLine(8);
    EXPECT_EQ(driver.GetLineCount(2), 1);
    const auto* f = reinterpret_cast<const linora::Line*>(driver.GetInfo(0, 2));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->h.type, 9u);
    EXPECT_EQ(f->width, 4);

    // The program's class table makes the object by its class id.
    platform::ClassTable table;
    penlet::RegisterPenletClasses(table);
    EXPECT_NE(table.create(penlet::linoratool::kClsid), nullptr);
    EXPECT_NE(table.create(u"Penlet.LinoraTool"), nullptr);
}

TEST(LinoraToolObject, GeometryWithoutBarsOrWithANegativePitchSendsNoRepaint)
{
    ToolOnChart t;
    t.place(1, {QPoint(400, 200), QPoint(500, 150)}); // a shown line: the window is known
    const int passes = t.tool->subclass()->passes();
    // A copy, not a reference: geometry() returns the tool's live context, and a reference would
    // compare it with itself below.
    const linora::DrawContext before = t.geometry();
    const std::int32_t rect[8] = {0, 0, 10, 10, 0, 0, 10, 10};
    linora::BarRecord bar{1, 1, 1, 1, 5};
    // These three calls each differ from the valid one further down in one argument: a bar width
    // of -1.0, a null bar address, a count of 0xCCCCCCCC. They go straight to the tool because
    // GeometryForwarder drops that count itself.
    t.tool->SetDrawLineData(addr(rect), 0, -1.0, addr(&bar), 1, 2, 0);
    t.tool->SetDrawLineData(addr(rect), 0, 5.0, 0, 1, 2, 0);
    t.tool->SetDrawLineData(addr(rect), 0, 5.0, addr(&bar), 0xCCCCCCCCu, 2, 0);
    EXPECT_EQ(t.tool->subclass()->passes(), passes);
    EXPECT_EQ(t.geometry().plot.right, before.plot.right);
    EXPECT_EQ(t.geometry().count, 2000);
    t.tool->SetDrawLineData(addr(rect), 0, 5.0, addr(&bar), 1, 2, 0);
    EXPECT_EQ(t.tool->subclass()->passes(), passes + 1) << "valid geometry: one repaint request";
    EXPECT_EQ(t.geometry().count, 1);
}

} // namespace
