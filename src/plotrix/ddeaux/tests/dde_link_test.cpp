// The spreadsheet link against the recording sheet: layouts from the quote list's page and from
// a user's sheet, quote updates, and order rows read back.
#include "plotrix/ddeaux/tests/dde_fixture.h"

#include <algorithm>

namespace {

using namespace plotrix;
using namespace plotrix::dde;
using namespace plotrix::dde::testing;

// A list page: CODE-less columns (price, volume, time, name) of two stocks.
PanelPage listPage(bool codeFirst)
{
    PanelPage page;
    if (codeFirst)
        page.columnsA.push_back(column(u"代碼", kCodeField, kTextCell));
    page.columnsA.push_back(column(u"PRICE", 4, kPriceCell));
    page.columnsA.push_back(column(u"Vol", 8, kIntegerCell));
    page.columnsA.push_back(column(u"時間", 15, kTimeCell));
    page.columnsA.push_back(column(u"NAME", kNameField, kTextCell));
    for (std::u16string_view code : {u"2330", u"2317"}) {
        page.symbolsA.push_back(symbolRow(code));
        page.cellsA.push_back(cellsFor(page.columnsA));
        // The panel's reference cells after the columns are not the sheet's.
        page.cellsA.back().push_back(_QUOTEDATAN_S{});
    }
    return page;
}

class DdeOpen : public DdeLinkTest {
protected:
    void SetUp() override
    {
        FakeDataCentre::Entry& a = data.add(1, u"2330");
        a.values = {{4, 612.5}, {8, 12345}, {15, 93005}};
        FakeDataCentre::Entry& b = data.add(2, u"2317");
        b.values = {{4, 101.0}, {8, 0}, {15, 0}};
    }
};

TEST_F(DdeOpen, LaysTheListOutWithACodeColumnInFrontAndWritesEveryCell)
{
    ASSERT_TRUE(link->Open(u"/data/DDeFile.xls", listPage(false)));
    EXPECT_EQ(sheet->opened, u"/data/DDeFile.xls");
    EXPECT_EQ(sheet->activeSheet, u"Sheet1");
    // Captions: a known caption in any form becomes the current language's; others stay.
    const std::u16string captions[] = {u"CODE[101]", u"PRICE[103]", u"Vol", u"TIME[113]", u"NAME[102]"};
    for (int c = 1; c <= 5; ++c) {
        EXPECT_EQ(cell(1, c), captions[c - 1]);
        EXPECT_TRUE(sheet->bold.contains({1, c})) << c;
    }
    const std::u16string row2[] = {u"2330'", u"612.50", u"12,345", u"09:30:05", u"Name 2330'"};
    const std::u16string row3[] = {u"2317'", u"101.00", u"--", u"--", u"Name 2317'"};
    for (int c = 1; c <= 5; ++c) {
        EXPECT_EQ(cell(2, c), row2[c - 1]) << c;
        EXPECT_EQ(cell(3, c), row3[c - 1]) << c;
    }
    EXPECT_EQ(cell(2, 6), u"");
    EXPECT_EQ(sheet->log.back(), u"execute [SELECT(\"R1C1\")]");
    EXPECT_EQ(data.registered, (std::vector<int64_t>{1001, 1002}));
    // The copy is new: a window still showing an older one shows it anew.
    EXPECT_TRUE(sheet->openedAfresh);
    // A sheet laid out by Open takes no orders: it never reads a cell.
    EXPECT_EQ(sheet->count(u"request"), 0);
}

TEST_F(DdeOpen, AListWhoseFirstColumnIsCodeGetsNoSecondOne)
{
    ASSERT_TRUE(link->Open(u"f.xls", listPage(true)));
    EXPECT_EQ(link->Columns(0).size(), 5u);
    EXPECT_EQ(cell(1, 1), u"CODE[101]");
    EXPECT_EQ(cell(1, 2), u"PRICE[103]");
}

TEST_F(DdeOpen, AnUpdateWritesOnlyTheChangedCellsOfItsRow)
{
    ASSERT_TRUE(link->Open(u"f.xls", listPage(false)));
    sheet->log.clear();
    data.byCode[u"2330"].values[4] = 613.0;
    link->ItemChange(1001);
    EXPECT_EQ(sheet->log, (std::vector<std::u16string>{u"poke R2C2 613.00"}));
    sheet->log.clear();
    link->ItemChange(1001); // nothing changed
    link->ItemChange(4242); // a registration the sheet does not hold
    EXPECT_TRUE(sheet->log.empty());
    // A price without a value shows "--", written once: a cell already showing the text is not
    // written again.
    data.byCode[u"2317"].values.erase(4);
    link->ItemChange(1002);
    link->ItemChange(1002);
    EXPECT_EQ(sheet->count(u"poke R3C2 --"), 1);
}

TEST_F(DdeOpen, ASymbolListedTwiceIsWrittenInOneRow)
{
    PanelPage page = listPage(false);
    page.symbolsA[1] = symbolRow(u"2330");
    ASSERT_TRUE(link->Open(u"f.xls", page));
    sheet->log.clear();
    data.byCode[u"2330"].values[4] = 600.0;
    link->ItemChange(1001);
    EXPECT_EQ(sheet->count(u"poke"), 1);
    // The other row says which row follows it.
    EXPECT_EQ((sheet->notes[{3, 1}]), u"Tessel: this row is not followed; the same code is followed in A2.");
}

TEST_F(DdeOpen, TheTLayoutPutsCallsStrikeAndMirroredPutsSideBySide)
{
    data.add(3, u"C17500").values = {{4, 120.0}, {kStrikeField, 17500}};
    data.add(4, u"P17500").values = {{4, 85.0}, {8, 12}, {kStrikeField, 17500}};
    PanelPage page;
    page.tLayout = true;
    page.columnsA = {column(u"PRICE", 4, kPriceCell)};
    page.columnsB = {column(u"PRICE", 4, kPriceCell), column(u"VOL", 8, kIntegerCell)};
    page.centreColumn = column(u"履約價", kStrikeField, kIntegerCell);
    page.symbolsA = {symbolRow(u"C17500", 2)};
    page.symbolsB = {symbolRow(u"P17500", 2)};
    page.cellsA = {cellsFor(page.columnsA)};
    page.cellsB = {cellsFor(page.columnsB)};
    _QUOTEDATAN_S centre;
    centre.kind = kIntegerCell;
    page.centreCells = {centre};
    ASSERT_TRUE(link->Open(u"f.xls", page));

    ASSERT_EQ(link->BlockCount(), 2u);
    const std::u16string captions[] = {u"CODE[101]", u"PRICE[103]", u"STRIKE[131]", u"CODE[101]", u"VOL[106]",
                                       u"PRICE[103]"};
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(cell(1, c), captions[c - 1]) << c;
    const std::u16string row2[] = {u"C17500'", u"120.00", u"17,500", u"P17500'", u"12", u"85.00"};
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(cell(2, c), row2[c - 1]) << c;
    EXPECT_EQ(sheet->colours.at({2, 3}), 5); // strikes in blue
    // The put side's update lands in its own block.
    sheet->log.clear();
    data.byCode[u"P17500"].values[4] = 86.0;
    link->ItemChange(1004);
    EXPECT_EQ(sheet->log, (std::vector<std::u16string>{u"poke R2C6 86.00"}));
}

TEST_F(DdeOpen, ClosingGivesEveryRegistrationBackOnceAndStopsTheUpdates)
{
    ASSERT_TRUE(link->Open(u"f.xls", listPage(false)));
    link->CloseSym();
    link->CloseSym();
    EXPECT_EQ(data.closed, (std::vector<int64_t>{1001, 1002}));
    sheet->log.clear();
    data.byCode[u"2330"].values[4] = 1.0;
    link->ItemChange(1001);
    EXPECT_TRUE(sheet->log.empty());
    // The sheet keeps what was written.
    EXPECT_EQ(cell(2, 1), u"2330'");
}

TEST_F(DdeOpen, NoProgramFailsAndAProgramThatDoesNotAnswerWritesNothing)
{
    sheet->openError = platform::dde::Error::NoProgram;
    EXPECT_FALSE(link->Open(u"f.xls", listPage(false)));
    EXPECT_FALSE(link->HasConversation());

    sheet->openError = platform::dde::Error::None;
    sheet->answers = false;
    EXPECT_TRUE(link->Open(u"f.xls", listPage(false)));
    EXPECT_TRUE(sheet->cells.empty());
    // Opening again once it answers starts a new conversation.
    sheet->answers = true;
    EXPECT_TRUE(link->Open(u"f.xls", listPage(false)));
    EXPECT_EQ(cell(2, 1), u"2330'");
}

TEST(DdeOpenWithoutTransport, FailsWhenNoConversationCanBeMade)
{
    const platform::dde::Factory previous = platform::dde::setFactory([] { return nullptr; });
    FakeDataCentre data;
    DdeLink link(data, nullptr);
    EXPECT_FALSE(link.Open(u"f.xls", PanelPage{}));
    platform::dde::setFactory(previous);
}

// A user's sheet: captions in several forms, an unknown caption, a second block, order columns.
class DdeLoadFile : public DdeLinkTest {
protected:
    void SetUp() override
    {
        data.add(1, u"2330").values = {{4, 612.5}, {8, 100}};
        data.add(2, u"TXFA4", 2, 0).values = {{4, 17500}};
        data.byCode[u"TXFA4"].symbol.sExch = 3;
        const std::u16string captions[] = {u"代碼", u"103", u"MY NOTE", u"S/B", u"ORDER VOL.",
                                           u"ORDER PRC",  u"ORDER TYPE", u"CODE[101]", u"成交量"};
        for (int c = 1; c <= 9; ++c)
            sheet->cells[{1, c}] = captions[c - 1];
        sheet->cells[{2, 1}] = u"2330";
        sheet->cells[{3, 1}] = u"9999'"; // a code the data centre does not know
        sheet->cells[{2, 8}] = u"TXFA4\r\n";
    }
    // Types an order into row 2's order columns.
    void typeOrder(std::u16string side, std::u16string volume, std::u16string price, std::u16string type)
    {
        sheet->cells[{2, 4}] = side;
        sheet->cells[{2, 5}] = volume;
        sheet->cells[{2, 6}] = price;
        sheet->cells[{2, 7}] = type;
    }
};

TEST_F(DdeLoadFile, AdoptsTheSheetsCaptionsBlocksAndCodes)
{
    ASSERT_TRUE(link->LoadFile(u"/home/u/mine.xls"));
    ASSERT_EQ(link->BlockCount(), 2u);
    EXPECT_EQ(link->Columns(0).size(), 7u);
    EXPECT_EQ(link->Columns(1).size(), 2u);
    EXPECT_EQ(link->OrderColumnsOf(0), (DdeLink::OrderColumns{3, 4, 5, 6}));
    EXPECT_EQ(link->OrderColumnsOf(1), (DdeLink::OrderColumns{-1, -1, -1, -1}));
    // Known captions are rewritten in the interface language and made bold; the unknown one
    // turns red and its column is never written.
    EXPECT_EQ(cell(1, 1), u"CODE[101]");
    EXPECT_EQ(cell(1, 2), u"PRICE[103]");
    EXPECT_EQ(cell(1, 3), u"MY NOTE");
    EXPECT_EQ(sheet->colours.at({1, 3}), 3);
    EXPECT_TRUE(sheet->bold.contains({1, 9}));
    EXPECT_EQ(cell(2, 2), u"612.50");
    EXPECT_EQ(cell(2, 3), u"");
    EXPECT_EQ(cell(2, 9), u"--");
    // The user's own code and a caption already in the interface language are left as typed.
    EXPECT_EQ(cell(2, 1), u"2330");
    EXPECT_EQ(cell(2, 8), u"TXFA4\r\n");
    EXPECT_EQ(sheet->count(u"poke R2C1 "), 0);
    EXPECT_EQ(sheet->count(u"poke R1C8 "), 0);
    // The unknown code turns red and its row stays as typed.
    EXPECT_EQ(sheet->colours.at({3, 1}), 3);
    EXPECT_EQ(cell(3, 2), u"");
    EXPECT_EQ(link->Rows(0).size(), 2u);
    EXPECT_EQ(link->Rows(1).size(), 1u);
    // The user's workbook is talked to as it stands in the spreadsheet program.
    EXPECT_FALSE(sheet->openedAfresh);
}

// Every row with a code is followed, or its code cell is red with a note that says why: a code
// that stands higher up already, a row under the empty cell that ends the list, a code no
// commodity has. Such a row is never written and sends no order.
TEST_F(DdeLoadFile, RowsTheLinkDoesNotFollowAreMarkedInWordsAndSendNoOrder)
{
    sheet->cells[{3, 1}] = u"2330";
    sheet->cells[{5, 1}] = u"2330";
    sheet->cells[{6, 1}] = u"9999";
    // An earlier load's mark on a row that now follows, and a note of the user's own.
    sheet->notes[{2, 1}] = u"Tessel: this row is not followed; no commodity has this code.";
    sheet->colours[{2, 1}] = 3;
    sheet->notes[{2, 8}] = u"my futures";
    for (int row : {3, 5}) {
        sheet->cells[{row, 4}] = u"B";
        sheet->cells[{row, 5}] = u"1";
        sheet->cells[{row, 6}] = u"612.5";
        sheet->cells[{row, 7}] = u"ROD";
    }
    ASSERT_TRUE(link->LoadFile(u"f.xls"));
    link->ItemChange(1001);
    EXPECT_TRUE(orders.empty());
    EXPECT_EQ(cell(3, 4), u"B");
    EXPECT_EQ(cell(5, 4), u"B");
    EXPECT_EQ(cell(2, 2), u"612.50");
    EXPECT_EQ(cell(3, 2), u"") << "the second 2330 is not written";
    EXPECT_EQ(link->Rows(0).size(), 2u) << "the list ends at the empty row";
    const struct {
        int row;
        std::u16string_view note;
    } marked[] = {
        {3, u"Tessel: this row is not followed; the same code is followed in A2."},
        {5, u"Tessel: this row is not followed; the list ends at the empty cell A4 above."},
        {6, u"Tessel: this row is not followed; the list ends at the empty cell A4 above."},
    };
    for (const auto& m : marked) {
        EXPECT_EQ((sheet->notes[{m.row, 1}]), m.note) << m.row;
        EXPECT_EQ((sheet->colours[{m.row, 1}]), 3) << m.row;
    }
    EXPECT_FALSE(sheet->notes.contains({2, 1})) << "the followed row's old mark goes";
    EXPECT_FALSE(sheet->colours.contains({2, 1}));
    EXPECT_EQ((sheet->notes[{2, 8}]), u"my futures") << "the user's own note stays";
    // An unknown code above the list's end says so too.
    sheet->cells[{3, 1}] = u"9999";
    ASSERT_TRUE(link->LoadFile(u"f.xls"));
    EXPECT_EQ((sheet->notes[{3, 1}]), u"Tessel: this row is not followed; no commodity has this code.");
}

TEST_F(DdeLoadFile, RowsPastTheHundredthAreMarked)
{
    data.add(3, u"2317");
    for (int row = 3; row <= 103; ++row)
        sheet->cells[{row, 1}] = row <= 101 ? u"9999" : u"2317";
    ASSERT_TRUE(link->LoadFile(u"f.xls"));
    EXPECT_EQ(link->Rows(0).size(), 100u);
    for (int row : {102, 103})
        EXPECT_EQ((sheet->notes[{row, 1}]), u"Tessel: this row is not followed; a list follows 100 rows at most.") << row;
    EXPECT_FALSE(sheet->notes.contains({104, 1}));
}

// A workbook the link leaves for another stays open with the prices last written: its window's
// title says they stand still.
TEST_F(DdeLoadFile, AWorkbookTheLinkLeavesSaysItsPricesStandStill)
{
    ASSERT_TRUE(link->LoadFile(u"/home/u/mine.xls"));
    EXPECT_EQ(sheet->windowTitle, u"");
    ASSERT_TRUE(link->LoadFile(u"/home/u/other.xls"));
    EXPECT_EQ(sheet->windowTitle, u"mine.xls - no longer followed by Tessel, its prices stand still");
    link.reset();
    EXPECT_EQ(sheet->windowTitle, u"other.xls - no longer followed by Tessel, its prices stand still");
}

TEST_F(DdeLoadFile, ASheetWithoutCodeFirstHasABlockThatIsNeverWritten)
{
    sheet->cells.clear();
    sheet->cells[{1, 1}] = u"PRICE";
    sheet->cells[{1, 2}] = u"CODE";
    sheet->cells[{1, 3}] = u"PRICE";
    sheet->cells[{2, 1}] = u"x";
    sheet->cells[{2, 2}] = u"2330";
    ASSERT_TRUE(link->LoadFile(u"f.xls"));
    ASSERT_EQ(link->BlockCount(), 2u);
    EXPECT_EQ(cell(2, 1), u"x");
    EXPECT_EQ(cell(2, 3), u"612.50");
}

TEST_F(DdeLoadFile, OrderRowsInAnyOfTheWordsFireOnceAndConsumeTheSide)
{
    for (std::u16string side : {u"b", u"BUY", u"買入", u"501"}) {
        orders.clear();
        sheet->cells.erase({2, 4});
        ASSERT_TRUE(link->LoadFile(u"f.xls"));
        typeOrder(side, u"1,000", u"123.5", u"rod");
        link->ItemChange(1001);
        ASSERT_EQ(orders.size(), 1u) << std::string(side.begin(), side.end());
        EXPECT_EQ(orders[0].hInfo, 1);
        EXPECT_EQ(orders[0].exch, 1);
        EXPECT_EQ(orders[0].side, u"B");
        EXPECT_EQ(orders[0].type, u"ROD");
        EXPECT_EQ(orders[0].price, u"123.5");
        EXPECT_EQ(orders[0].size, 1000);
        EXPECT_EQ(cell(2, 4), u"");
        link->ItemChange(1001);
        EXPECT_EQ(orders.size(), 1u);
    }
}

TEST_F(DdeLoadFile, AnOrderRowThatFailsKeepsItsSideAndTurnsTheFailingCellsRed)
{
    ASSERT_TRUE(link->LoadFile(u"f.xls"));
    // Row 2's order cells in their font colour: 1 (black) unless marked.
    const auto colour = [&](int column) {
        const auto it = sheet->colours.find({2, column});
        return it == sheet->colours.end() ? 1 : it->second;
    };
    // Columns of row 2: 5 volume, 6 price, 7 type.
    const struct {
        std::u16string side, volume, price, type;
        std::vector<int> red;
    } cases[] = {
        {u"B", u"1,00", u"123.5", u"ROD", {5}},               // a volume that fails the number check
        {u"B", u"0", u"123.5", u"ROD", {5}},                  // no volume
        {u"B", u"-1", u"123.5", u"ROD", {5}},
        {u"B", u"2147483648", u"123.5", u"ROD", {5}},         // past the largest volume
        {u"B", u"123456789012345678901234567890", u"1", u"ROD", {5}},
        {u"B", u"5'000", u"123.5", u"ROD", {5}},              // a mark inside is not the end of it
        {u"S", u"1.5", u"10", u"I", {5}},                     // a volume with a point
        {u"B", u"10", u"abc", u"ROD", {6}},                   // a word typed as the price
        {u"B", u"10", u"612.555", u"ROD", {6}},               // finer than the commodity's prices
        {u"B", u"10", u"123.50000000000000000000000000abc", u"ROD", {6}}, // long, bad at its end
        {u"B", u"10", u"10", u"SELL", {7}},                   // a side word as the type
        {u"B", u"10", u"10", u"LIMIT", {7}},                  // a type the words lack
        {u"B", u"x", u"y", u"LIMIT", {5, 6, 7}},
        {u"B", u"10", u"", u"ROD", {6}},                      // a row with its side but no price
        {u"S", u"", u"", u"", {5, 6, 7}},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(c.volume.begin(), c.volume.end()) + " " +
                                 std::string(c.price.begin(), c.price.end());
        typeOrder(c.side, c.volume, c.price, c.type);
        link->ItemChange(1001);
        EXPECT_TRUE(orders.empty()) << name;
        EXPECT_EQ(cell(2, 4), c.side) << name;
        for (int column : {5, 6, 7}) {
            const bool red = std::find(c.red.begin(), c.red.end(), column) != c.red.end();
            EXPECT_EQ(colour(column), red ? 3 : 1) << name << " column " << column;
        }
    }
    // Mended, the row goes out at the next quote, and the marks go.
    typeOrder(u"B", u"10", u"10.500", u"ROD");
    sheet->log.clear();
    link->ItemChange(1001);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].size, 10);
    EXPECT_EQ(orders[0].price, u"10.500") << "a price on the commodity's decimals, written longer";
    EXPECT_EQ(cell(2, 4), u"");
    for (int column : {5, 6, 7})
        EXPECT_EQ(colour(column), 1) << column;
    // A mark is sent once, not at every quote.
    sheet->log.clear();
    typeOrder(u"B", u"0", u"10", u"ROD");
    link->ItemChange(1001);
    link->ItemChange(1001);
    EXPECT_EQ(sheet->count(u"execute"), 1);
}

TEST_F(DdeLoadFile, ARowTheHostDoesNotTakeKeepsItsSideAndShowsWhy)
{
    ASSERT_TRUE(link->LoadFile(u"f.xls"));
    const auto colour = [&](int column) {
        const auto it = sheet->colours.find({2, column});
        return it == sheet->colours.end() ? 1 : it->second;
    };
    const auto note = [&](int column) {
        const auto it = sheet->notes.find({2, column});
        return it == sheet->notes.end() ? std::u16string() : it->second;
    };
    // Columns of row 2: 4 S/B, 5 volume, 6 price, 7 type. `again`: the same row is handed on at
    // its next quote; `why`: the red cell's note.
    const struct {
        OrderAnswer answer;
        int red; // 0: none
        bool again;
        std::u16string_view why;
    } cases[] = {
        {OrderAnswer::Wait, 0, true, u""}, // a detached link: no host to ask
        {OrderAnswer::WaitLogin, 4, true, u"Tessel: this order waits for the trading login; it goes once trading is logged in."},
        {OrderAnswer::WaitConfirmation, 4, true, u"Tessel: this order waits until the confirmation of another order is answered."},
        {OrderAnswer::BadPrice, 6, false, u"Tessel: the order was refused for its price; mend the price to send it."},
        {OrderAnswer::BadVolume, 5, false, u"Tessel: the order was refused for its volume; mend the volume to send it."},
        {OrderAnswer::BadType, 7, false, u"Tessel: the order was refused for its order type; this commodity takes another."},
        {OrderAnswer::Refused, 4, false,
         u"Tessel: the order was refused: no trading account of its market, or a commodity the account cannot trade."},
        {OrderAnswer::NotForTrade, 4, false, u"Tessel: no order goes: this commodity's market takes no orders from a sheet."},
    };
    for (const auto& c : cases) {
        const std::string name = std::to_string(int(c.answer));
        ASSERT_TRUE(link->LoadFile(u"f.xls"));
        sheet->colours.clear();
        sheet->notes.clear();
        orders.clear();
        answers = {c.answer};
        if (c.again)
            answers.push_back(c.answer);
        typeOrder(u"B", u"10", u"0.00", u"ROD");
        link->ItemChange(1001);
        ASSERT_EQ(orders.size(), 1u) << name;
        EXPECT_EQ(cell(2, 4), u"B") << name << ": the row keeps its side";
        for (int column : {4, 5, 6, 7}) {
            EXPECT_EQ(colour(column), column == c.red ? 3 : 1) << name << " column " << column;
            EXPECT_EQ(note(column), column == c.red ? c.why : u"") << name << " column " << column;
        }
        const int marks = sheet->count(u"execute");
        link->ItemChange(1001);
        EXPECT_EQ(orders.size(), c.again ? 2u : 1u) << name;
        EXPECT_EQ(sheet->count(u"execute"), marks) << name << ": the same answer again marks nothing anew";
        if (!c.again)   // mended, the row goes again at its next quote
            typeOrder(u"B", u"10", u"12.5", u"ROD");
        // Taken at last: the side empties and the mark and its note go.
        link->ItemChange(1001);
        ASSERT_EQ(orders.size(), c.again ? 3u : 2u) << name;
        EXPECT_EQ(cell(2, 4), u"") << name;
        if (c.red != 0) {
            EXPECT_EQ(colour(c.red), 1) << name;
            EXPECT_EQ(note(c.red), u"") << name;
        }
    }
}

// The link empties a taken row's S/B only as it read it: an S/B the trader typed over it while
// the row's confirmation came up is another order, and goes in its turn.
TEST_F(DdeLoadFile, AnOrderTypedOverATakenRowsSideBeforeItEmptiesStays)
{
    link = std::make_unique<DdeLink>(data, [&](const SheetOrder& o) {
        orders.push_back(o);
        if (orders.size() == 1)
            sheet->cells[{2, 4}] = u"S";
        return OrderAnswer::Taken;
    });
    ASSERT_TRUE(link->LoadFile(u"f.xls"));
    typeOrder(u"B", u"10", u"12.5", u"ROD");
    link->ItemChange(1001);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(cell(2, 4), u"S") << "the side typed over was emptied";
    link->ItemChange(1001);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[1].side, u"S");
    EXPECT_EQ(cell(2, 4), u"");
}

TEST_F(DdeLoadFile, RowsTypedTogetherGoOneAtATimeEachOnce)
{
    data.add(3, u"2317").values = {{4, 101.0}};
    sheet->cells[{4, 1}] = u"2317";
    for (int row : {2, 4}) {
        sheet->cells[{row, 4}] = u"S";
        sheet->cells[{row, 5}] = u"1";
        sheet->cells[{row, 6}] = u"100";
        sheet->cells[{row, 7}] = u"ROD";
    }
    // While the host has 2330's row (its confirmation is being opened), 2317's quotes come: its
    // row is not handed on then, and keeps its side.
    link = std::make_unique<DdeLink>(data, [&](const SheetOrder& o) {
        orders.push_back(o);
        if (orders.size() == 1) {
            link->ItemChange(1003);
            EXPECT_EQ(orders.size(), 1u);
        }
        // The second row comes while the first's confirmation waits: not now.
        return orders.size() == 2 ? OrderAnswer::Wait : OrderAnswer::Taken;
    });
    ASSERT_TRUE(link->LoadFile(u"f.xls"));
    ASSERT_EQ(orders.size(), 1u) << "one order row is handed on at a time";
    EXPECT_EQ(orders[0].hInfo, 1);
    EXPECT_EQ(cell(2, 4), u"");
    EXPECT_EQ(cell(4, 4), u"S");
    link->ItemChange(1003);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(cell(4, 4), u"S") << "waits for its turn";
    link->ItemChange(1003);
    ASSERT_EQ(orders.size(), 3u);
    EXPECT_EQ(orders[2].hInfo, 3);
    EXPECT_EQ(cell(4, 4), u"");
    link->ItemChange(1001);
    link->ItemChange(1003);
    EXPECT_EQ(orders.size(), 3u) << "each row once";
}

// A side the link does not take keeps the row from going, and says so on the S/B, naming the
// words the link takes: a lone S that Calc's AutoInput completed to the column's caption, too.
TEST_F(DdeLoadFile, ASideTheLinkDoesNotTakeIsMarkedNamingTheWordsItTakes)
{
    ASSERT_TRUE(link->LoadFile(u"f.xls"));
    for (const std::u16string side : {u"HOLD", u"ROD", u"S/B[201]"}) {
        const std::string name(side.begin(), side.end());
        typeOrder(side, u"10", u"12.5", u"ROD");
        link->ItemChange(1001);
        EXPECT_TRUE(orders.empty()) << name;
        EXPECT_EQ(cell(2, 4), side) << name;
        EXPECT_EQ((sheet->colours[{2, 4}]), 3) << name;
        EXPECT_EQ((sheet->notes[{2, 4}]), u"Tessel: “" + side +
                                              u"” is no side. Type B or BUY to buy, S or SELL to sell (if Calc "
                                              u"completes an S, turn off Tools > AutoInput).")
            << name;
        for (int column : {5, 6, 7})
            EXPECT_FALSE(sheet->colours.contains({2, column})) << name << " column " << column;
    }
    // Emptied, the row carries no mark; typed as a side, it goes.
    typeOrder(u"", u"10", u"12.5", u"ROD");
    link->ItemChange(1001);
    EXPECT_FALSE(sheet->notes.contains({2, 4}));
    typeOrder(u"HOLD", u"10", u"12.5", u"ROD");
    link->ItemChange(1001);
    typeOrder(u"s", u"10", u"12.5", u"ROD");
    link->ItemChange(1001);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].side, u"S");
    EXPECT_FALSE(sheet->notes.contains({2, 4}));
    EXPECT_EQ(cell(2, 4), u"");
}

TEST_F(DdeLoadFile, CallsArrivingWhileTheLinkReadsAreRefusedAndOrdersGoOutAfterIt)
{
    bool busyAtOrder = true;
    link = std::make_unique<DdeLink>(data, [&](const SheetOrder& o) {
        busyAtOrder = link->Busy();
        orders.push_back(o);
        // The host's order window may run an event loop: the sheet goes on following quotes,
        // and the row with the host is not handed on a second time.
        data.byCode[u"2330"].values[4] = 700;
        link->ItemChange(1001);
        return OrderAnswer::Taken;
    });
    ASSERT_TRUE(link->LoadFile(u"f.xls"));
    typeOrder(u"B", u"10", u"50", u"ROD");
    // A read lets the event loop run: a second sheet, a close or a quote update that arrives
    // then must not end the conversation or walk the layout under the read.
    int reads = 0;
    sheet->onRequest = [&] {
        if (reads++ > 0)
            return;
        EXPECT_FALSE(link->LoadFile(u"other.xls"));
        EXPECT_FALSE(link->Open(u"other.xls", PanelPage{}));
        link->CloseSym();
        link->ItemChange(1001);
    };
    link->ItemChange(1001);
    sheet->onRequest = nullptr;
    EXPECT_EQ(sheet->opened, u"f.xls");
    EXPECT_EQ(link->Rows(0).size(), 2u) << "the layout stays";
    EXPECT_TRUE(data.closed.empty());
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_FALSE(busyAtOrder);
    EXPECT_EQ(cell(2, 2), u"700.00");
}

TEST_F(DdeLoadFile, ARowTheUserMovedOrACaptionTheUserChangedSendsNoOrder)
{
    ASSERT_TRUE(link->LoadFile(u"f.xls"));
    // The user deleted row 2: the next commodity's row moved up under 2330's registration.
    typeOrder(u"B", u"10", u"50", u"ROD");
    sheet->cells[{2, 1}] = u"9999'";
    link->ItemChange(1001);
    EXPECT_TRUE(orders.empty());
    EXPECT_EQ(cell(2, 4), u"B");
    // The code is back, but the volume and price captions were swapped.
    sheet->cells[{2, 1}] = u"2330'";
    sheet->cells[{1, 5}] = u"ORDER PRC";
    sheet->cells[{1, 6}] = u"ORDER VOL.";
    link->ItemChange(1001);
    EXPECT_TRUE(orders.empty());
    sheet->cells[{1, 5}] = u"下單量[202]";
    sheet->cells[{1, 6}] = u"203";
    link->ItemChange(1001);
    EXPECT_EQ(orders.size(), 1u);
}

} // namespace
