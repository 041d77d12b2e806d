// Market states, the order-type and fill-type lists of a market, the quick-symbol file.
#include "ordaxis/core/market_lists.h"

#include "ordaxis/core/quick_info.h"
#include "ordaxis/core/trading_records.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace ordaxis;

namespace {

void addState(ListBase<tagSETEXCHINFOEVENT>& list, std::uint16_t mExch, char kind, const char* extra, int state)
{
    tagSETEXCHINFOEVENT* s = list.Add();
    s->mExch = mExch;
    s->sExch = 0;
    s->TranType = kind;
    s->ExtraType.Assign(extra);
    s->ExchState = state;
}

} // namespace

TEST(ExchState, NewestOfTheCommodityThenNewestAll)
{
    ListBase<tagSETEXCHINFOEVENT> states;
    addState(states, 2, 'T', "ALL", 5);
    addState(states, 2, 'T', "TXF", 1);
    addState(states, 2, 'T', "ALL", 7);     // newest market-wide state
    addState(states, 2, 'O', "ALL", 3);
    addState(states, 3, 'T', "MXF", 9);     // another market
    addState(states, 1, 'E', "", 2);
    addState(states, 1, 'E', "", 1);        // newest securities state
    struct Case {
        std::uint16_t mExch, sExch;
        char kind;
        const char* commodity;
        int state;
    };
    const Case cases[] = {
        {2, 0, 'T', "TXF", 1},   // the commodity's own state beats every "ALL"
        {2, 0, 'T', "MXF", 7},   // only "ALL": the newest one
        {2, 9, 'O', "TXO", 3},   // sub exchange is not compared
        {3, 0, 'T', "MXF", 9},
        {3, 0, 'T', "TXF", 0},   // neither commodity nor "ALL"
        {1, 0, 'E', "", 1},
        {1, 4, 'T', "TXF", 1},   // sub exchange 4 always asks for 'E'
        {2, 0, 'X', "TXF", 0},   // unknown kind
        {9, 0, 'E', "", 0},      // no such market
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetExchState(states, c.mExch, c.sExch, c.kind, c.commodity), c.state)
            << c.mExch << "/" << c.sExch << " " << c.kind << " " << c.commodity;
}

TEST(OrderTypes, KeepEveryCodeButSeparators)
{
    ListBase<char16_t> list;
    FillOTypeList(list, "0|1:2|3");
    ASSERT_EQ(list.GetCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(*list.GetAt(i), u'0' + i);
    FillOTypeList(list, nullptr);   // no text: empty, not the previous market's
    EXPECT_EQ(list.GetCount(), 0);
    const std::string longText(250, '7');
    FillOTypeList(list, longText.c_str());
    EXPECT_EQ(list.GetCount(), 199);
}

TEST(FillTypes, ReadNamesAndPriceKinds)
{
    ListBase<_KT_FORDTSTRUCT> list;
    FillFordtList(list, 7, "ROD:mkt=Y:lmt=Y:stp=N|IOC:mkt=N||FOK:stp=yes:odd:lmt=N:x=y=z:mkt=0123456789AB");
    ASSERT_EQ(list.GetCount(), 3);
    const _KT_FORDTSTRUCT& rod = *list.GetAt(0);
    EXPECT_EQ(rod.Name, u"ROD");
    EXPECT_TRUE(rod.AllowMkt);
    EXPECT_EQ(rod.MktText, u"Y");
    EXPECT_TRUE(rod.AllowLmt);
    EXPECT_FALSE(rod.AllowStp);
    const _KT_FORDTSTRUCT& ioc = *list.GetAt(1);
    EXPECT_EQ(ioc.Name, u"IOC");
    EXPECT_FALSE(ioc.AllowMkt);
    EXPECT_TRUE(ioc.MktText.empty());
    EXPECT_TRUE(ioc.AllowLmt);
    EXPECT_FALSE(ioc.AllowStp);
    const _KT_FORDTSTRUCT& fok = *list.GetAt(2);
    EXPECT_EQ(fok.Name, u"FOK");
    EXPECT_TRUE(fok.AllowStp);
    EXPECT_FALSE(fok.AllowLmt);
    EXPECT_TRUE(fok.AllowMkt);
    EXPECT_EQ(fok.MktText, u"012345678");   // values are cut to nine characters

    FillFordtList(list, 1, "ROD:mkt=Y");   // main exchange 1 has no fill types
    EXPECT_EQ(list.GetCount(), 0);
    FillFordtList(list, 7, nullptr);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(QuickSymbols, LoadWholeResolvedAndNameOnlyRecordsAndSaveThem)
{
    QTemporaryDir dir;
    const std::u16string path = dir.filePath("QuickSym.dat").toStdU16String();
    const auto record = [](const char16_t* group, const char16_t* symbol, int number) {
        _KT_QUICKINFO r;
        std::u16string_view(group).copy(r.GroupName, 199);
        std::u16string_view(symbol).copy(r.Symbol, 199);
        r.mExch = 5;
        r.sExch = 1;
        r.Group = number;
        return r;
    };
    // Symbols the quote side knows resolve to a handle; an empty symbol resolves to nothing.
    const QuickSymbolResolver resolve = [](const _KT_QUICKINFO& r) -> std::int64_t {
        const std::u16string_view symbol(r.Symbol);
        return symbol.empty() || symbol == u"UNKNOWN" ? 0 : 1000 + r.Group;
    };

    ListBase<_KT_QUICKINFO> saved;
    *saved.Add() = record(u"Index", u"YM", 0);
    *saved.Add() = record(u"", u"UNKNOWN", 1);
    *saved.Add() = record(u"Metals", u"GC", 2);
    *saved.Add() = record(u"Energy", u"", 3);   // a group renamed while it was empty
    *saved.Add() = record(u"", u"", 4);
    ASSERT_TRUE(SaveQuickInfoFile(saved, path));
    EXPECT_EQ(QFileInfo(QString::fromStdU16String(path)).size(), 5 * 808);

    ListBase<_KT_QUICKINFO> list;
    ASSERT_TRUE(LoadQuickInfoFile(list, path, resolve));
    ASSERT_EQ(list.GetCount(), 3);   // the unresolved record and the empty one are left out
    EXPECT_EQ(std::u16string_view(list.GetAt(0)->GroupName), u"Index");
    EXPECT_EQ(std::u16string_view(list.GetAt(1)->Symbol), u"GC");
    EXPECT_EQ(list.GetAt(1)->Group, 2);
    EXPECT_EQ(list.GetAt(1)->mExch, 5);
    EXPECT_EQ(std::u16string_view(list.GetAt(2)->GroupName), u"Energy");
    EXPECT_EQ(list.GetAt(2)->Group, 3);

    // 807 bytes hold no record: false, and the list stays; 1620 bytes hold two whole records.
    QFile file(QString::fromStdU16String(path));
    ASSERT_TRUE(file.resize(807));
    EXPECT_FALSE(LoadQuickInfoFile(list, path, resolve));
    EXPECT_EQ(list.GetCount(), 3);
    ASSERT_TRUE(SaveQuickInfoFile(saved, path));
    ASSERT_TRUE(file.resize(1620));
    ASSERT_TRUE(LoadQuickInfoFile(list, path, [](const _KT_QUICKINFO&) -> std::int64_t { return 7; }));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_FALSE(LoadQuickInfoFile(list, dir.filePath("missing.dat").toStdU16String(), resolve));
    EXPECT_EQ(list.GetCount(), 2);
}
