#pragma once
// A quote list with a typical column set and a few rows, values fed through a recording
// source, for the panel's tests.

#include "plotrix/common/tests/map_source.h"
#include "plotrix/quotelist/quotelist_engine.h"

#include "platform/tests/gui_test_app.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace quotelisttest {

using namespace plotrix;

using plotrixtest::MapSource;

inline _FIELDN makeColumn(const char16_t* title, int32_t field, uint8_t kind, uint8_t compare = 0, uint8_t arrow = 0)
{
    _FIELDN c;
    copyText(c.title, title);
    c.fieldId = field;
    c.kind = kind;
    SetDefaultColourIndexes(c);
    c.titleFont = 1;
    c.titlePair = 1;
    c.oddPair = 3;
    c.evenPair = 4;
    c.compareClose = compare;
    c.flash = 1;
    c.arrowMode = arrow;
    return c;
}

inline _SYMLISTA makeSymbol(const char16_t* code, int64_t hInfo)
{
    _SYMLISTA s;
    copyText(s.symbol, code);
    copyText(s.name, code);
    s.exch = 1;
    s.hInfo = hInfo;
    return s;
}

inline QString scratchDir()
{
    const QString dir = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath());
    QDir().mkpath(dir);
    return dir;
}

// Columns: code, name, last (against the previous close), bid, volume, change with arrows, time.
class ListFixture : public ::testing::Test {
protected:
    enum Col { kCode, kName, kLast, kBid, kVol, kChg, kTime };

    void SetUp() override
    {
        platform::testing::ensureGuiApp();
        engine.sw.tLayout = false;
        engine.AddColumn(makeColumn(u"Code", 331, kTextCell));
        engine.AddColumn(makeColumn(u"Name", 0, kTextCell));
        engine.AddColumn(makeColumn(u"Last", 4, kPriceCell, 1));
        engine.AddColumn(makeColumn(u"Bid", 6, kPriceCell, 1));
        engine.AddColumn(makeColumn(u"Volume", 8, kIntegerCell));
        engine.AddColumn(makeColumn(u"Chg", 18, kPriceCell, 0, 1));
        engine.AddColumn(makeColumn(u"Time", 15, kTimeCell));
        for (int i = 0; i < rows; ++i) {
            const std::u16string code = u"S" + std::u16string(1, char16_t(u'A' + i));
            const _SYMLISTA s = makeSymbol(code.c_str(), 1000 + i);
            engine.AddRow(&s, nullptr, 0, 0);
        }
    }

    // Feeds a row the values and returns it.
    QuoteListEngine::Cells& feed(int row, MapSource& src)
    {
        QuoteListEngine::Cells* cells = engine.FindRow(1000 + row);
        EXPECT_NE(cells, nullptr);
        engine.UpdateCurrentRow(src);
        return *cells;
    }
    static MapSource quote(double last, double prevClose = 100)
    {
        MapSource s;
        s.values = {{4, last}, {5, prevClose}, {6, last - 0.5}, {8, 1200}, {18, last - prevClose}, {15, 93000},
                    {43, 110}, {44, 90}};
        s.texts = {{0, u"Alpha"}, {331, u"SA"}};
        return s;
    }
    // Row 1 fed `src`, the panel painted (the first pass widens the columns to the values), and
    // the cells drawn to the target from then on recorded in `shown`.
    void paintWithRowOne(MapSource& src)
    {
        feed(1, src);
        engine.Paint(&panel, false);
        engine.Paint(&panel, false);
        engine.show = [this](const QRect& r) { shown.push_back(r); };
    }
    // The rectangle of a data cell as the panel lays it out.
    QRect cellRect(int row, int column)
    {
        int x = engine.panel().left();
        for (int c = 0; c < column; ++c)
            x += engine.columns(1)[size_t(c)].width;
        const int top = engine.panel().top() + (row - engine.firstRow() + 1) * engine.rowHeight();
        return QRect(x, top, engine.columns(1)[size_t(column)].width, engine.rowHeight());
    }

    int rows = 5;
    const QRect panel{0, 0, 640, 260};
    std::vector<QRect> shown;
    struct GuiApp {
        GuiApp() { platform::testing::ensureGuiApp(); }
    } gui;
    QuoteListEngine engine;
};

} // namespace quotelisttest
