#pragma once
// DdeLink: the spreadsheet link's own logic, free of the chart control and of any transport.
// It lays a sheet out (from the quote list panel's page, or from the captions a user typed into
// a sheet), writes each quote update's changed values into the row of that registration, and
// reads an order row back. Everything it asks of the data centre goes through `DdeDataCentre`,
// everything it says to the spreadsheet through a platform conversation, and an order leaves
// through the order callback, so tests drive it with stand-ins.
//
// A sheet is a row of blocks side by side from column 1; a block is the columns of one list of
// symbols (the call and the put side of a T layout are two). Sheet row 1 holds the captions,
// row k of a block is sheet row k + 2. Each block's index is sorted by registration, so a quote
// update finds its row by binary search: O(log n) per update, whatever the sheet's size.

#include "plotrix/common/records.h"
#include "plotrix/ddeaux/dde_tables.h"
#include "plotrix/ddeaux/dde_words.h"
#include "plotrix/drivers/ddeaux_ids.h"
#include "platform/dde_conversation.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace plotrix::dde {

// What the link reads of the data centre.
class DdeDataCentre {
public:
    struct Symbol {
        std::u16string code, name;
        uint16_t exch = 0, sExch = 0;
        uint8_t decimals = 0;
        uint8_t fracDigits = 0, fracDenominator = 0; // denominator 0: decimal prices
    };
    virtual ~DdeDataCentre() = default;
    virtual int64_t RegSymbol(uint16_t exch, uint16_t sExch, std::u16string_view code) = 0;
    virtual void CloseSymbol(int64_t registration) = 0;
    // The symbol record of a code; 0 when the data centre knows none.
    virtual int64_t FindSymbol(std::u16string_view code) = 0;
    virtual Symbol Describe(int64_t hInfo) = 0;
    // Points the quote reader at a registration; the reads below are of it.
    virtual void SetQuote(int64_t registration) = 0;
    virtual double GetData(int32_t field) = 0;
    virtual std::u16string GetDataString(int32_t field) = 0;
    virtual int64_t HandleInfo() = 0;
    virtual uint16_t Exch() = 0;
};

// The quote list panel's current page as the link copies it: the rows shown, the columns and
// the cells of each side (side B and the centre only in the T layout).
struct PanelPage {
    bool tLayout = false;
    std::vector<_SYMLISTA> symbolsA, symbolsB;
    std::vector<_FIELDN> columnsA, columnsB;
    _FIELDN centreColumn{};
    std::vector<std::vector<_QUOTEDATAN_S>> cellsA, cellsB;
    std::vector<_QUOTEDATAN_S> centreCells;
};

using OrderAnswer = ddeaux::OrderAnswer;

// An order row read back: what OnDDETrading carries.
struct SheetOrder {
    int64_t hInfo = 0;
    uint16_t exch = 0;
    std::u16string side, type, price;
    int32_t size = 0;
};

class DdeLink {
public:
    // Hands a row's order to the host, one at a time, and hears what became of it. A row goes
    // until it is taken: its S/B empties only then, so nothing the host did not take is lost.
    using OrderSink = std::function<OrderAnswer(const SheetOrder&)>;
    // The order columns of a block: S/B, ORDER VOL., ORDER PRC, ORDER TYPE; -1 where missing.
    using OrderColumns = std::array<int32_t, 4>;

    DdeLink(DdeDataCentre& data, OrderSink onOrder);
    ~DdeLink();

    // The four calls below talk to the spreadsheet, and a read may let the event loop run: a
    // call that arrives meanwhile (a quote update, a script) is refused, Open and LoadFile with
    // false, so that nothing ends the conversation or walks the layout under the read. Orders
    // go to the sink once the call that found them is done, so the host's order window may
    // run an event loop of its own while the sheet goes on following the quotes.
    //
    // Opens the workbook and lays its first sheet out from the page; false when the
    // spreadsheet program cannot be reached.
    bool Open(const std::u16string& file, const PanelPage& page);
    // Opens the user's workbook and adopts the layout of its first sheet.
    bool LoadFile(const std::u16string& file);
    void ItemChange(int64_t registration);
    // Gives every registration back and empties the layout; the sheet keeps what was written.
    void CloseSym();

    // What tests and the control read.
    size_t BlockCount() const { return blocks_.size(); }
    const std::vector<_FIELDN>& Columns(size_t block) const { return blocks_[block].columns; }
    const std::vector<_SYMLISTA>& Rows(size_t block) const { return blocks_[block].rows; }
    const OrderColumns& OrderColumnsOf(size_t block) const { return blocks_[block].order; }
    bool HasConversation() const { return conversation_ != nullptr; }
    bool Busy() const { return busy_; }

private:
    // The longest answer read from a caption cell and from a data cell, with a terminating zero.
    static constexpr size_t kCaptionBytes = 256, kDataBytes = 30;
    // Palette indexes: red marks what the link cannot use, blue the strikes.
    static constexpr int kRed = 3, kBlue = 5;

    struct IndexEntry {
        int32_t row;
        int64_t registration;
    };
    // What the link knows of a row beside its symbol.
    struct RowInfo {
        bool known = false;    // the data centre knows its code
        bool followed = false; // quote updates reach it: the first row of its registration
        uint8_t decimals = 0;  // the commodity's price decimals
        bool fractions = false; // its prices are fractions
    };
    struct Block {
        std::vector<_SYMLISTA> rows;
        std::vector<_FIELDN> columns;
        std::vector<std::vector<_QUOTEDATAN_S>> cells;
        std::vector<RowInfo> info;
        std::vector<IndexEntry> index;
        OrderColumns order{-1, -1, -1, -1};
        int offset = 0; // columns of the blocks before it
    };

    class BusyScope;
    // Runs one of the public calls, unless one is running, and hands its orders on after it.
    bool guarded(const std::function<void()>& call);

    // Opens the workbook, lays the sheet out (layOut registers the rows) and writes every row.
    bool openSheet(const std::u16string& file, bool afresh, const std::function<void()>& layOut);
    bool begin(const std::u16string& file, bool afresh);
    void endConversation();
    void closeRows();
    // Layout from the panel (dde_open.cpp) and from the sheet (dde_loadfile.cpp).
    void layoutFromPage(const PanelPage& page);
    void mapCaption(_FIELDN& column);
    void insertCodeColumn(Block& block);
    void readCaptions();
    void readRows(Block& block, int offset);
    // Marks the rows under a list's end that hold a code: they are not followed.
    void markRowsAfter(int lastRow, int column, bool blank);
    // The row of a code typed into the sheet: its symbol as the data centre describes it, or
    // nothing (the row keeps the text as its code).
    std::optional<DdeDataCentre::Symbol> findRow(_SYMLISTA& row, const std::u16string& code);
    // Registers every row and indexes the rows it follows: a code that stands in more than one
    // row is followed in the first (the first block that holds it, its first row there); the
    // others are marked and never written. A row followed loses an earlier load's mark.
    void registerRows(bool unmarkFollowed);
    // Has the transport keep the order rows' cells at hand.
    void watchOrderRows();
    void writeCaptions();
    void writeAll();
    // Writes the row's values (all of them when forced) and examines its order row.
    void writeRow(Block& block, size_t row, bool forced);
    std::u16string cellUpdate(_QUOTEDATAN_S& cell, bool forced);
    void checkOrderRow(Block& block, size_t row);
    // Hands the order found to the host and acts on its answer.
    void handOn();
    bool rowStillHolds(const Block& block, size_t row);
    // Red on an order cell that keeps its row from going out, with a note that says why when
    // there is one to say; the mark (and its note) goes when the cell passes.
    void markOrderCell(int row, int column, bool failing, const std::u16string& why = {});
    // A row's code cell turns red with a note that says why the row is not followed; unmarking
    // takes away such a note of the link's (and its red), never the user's own.
    void markRow(int row, int column, const std::u16string& why);
    void unmarkRow(int row, int column);

    // The conversation, each failing quietly: a spreadsheet that went away loses nothing here.
    // A poke of the text a cell already shows (as last read or written) is not sent: the
    // user's own cells stay as typed, and an unchanged cell costs nothing.
    void poke(int row, int column, std::u16string_view text);
    std::u16string request(int row, int column, size_t maxBytes);
    // An order cell's text whole, as typed, a final line break aside.
    std::u16string requestWhole(int row, int column);
    void execute(std::u16string_view macro);
    void bold(int column);
    void colour(int row, int column, int index);

    DdeDataCentre& data_;
    OrderSink onOrder_;
    FieldTable fields_;
    OrderWords words_;
    LinkWords linkWords_;
    // The workbook talked to, for the title left on it.
    std::u16string workbook_;
    std::vector<Block> blocks_;
    std::unique_ptr<platform::dde::Conversation> conversation_;
    // What each cell shows as far as the link knows: the text it last read or wrote there.
    std::map<std::pair<int, int>, std::u16string> shown_;
    // Order cells the link marked red, with the note it put there (empty: none).
    std::map<std::pair<int, int>, std::u16string> marked_;
    // Sheet rows whose S/B is marked for a side the link does not take.
    std::set<int> noSide_;
    bool busy_ = false;
    // The order row found in the current call: its order and its cells.
    struct Found {
        SheetOrder order;
        int row = 0;
        std::array<int, 4> columns{};
        std::array<std::u16string, 4> texts;
        std::u16string side; // the S/B cell's whole text as read
    };
    std::optional<Found> found_;
    bool handing_ = false;
    // Counts the sheets laid out: an answer that comes after another layout acts on nothing.
    uint64_t layout_ = 0;
    // What the host refused, by sheet row: the row's texts and the answer. The same texts are
    // not handed on again (their marks stay); changed ones are.
    std::map<int, std::pair<std::array<std::u16string, 4>, OrderAnswer>> refused_;
};

} // namespace plotrix::dde
