#include "plotrix/ddeaux/dde_link.h"

#include "plotrix/ddeaux/dde_texts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plotrix::dde {

namespace {

constexpr std::u16string_view kService = u"EXCEL";
constexpr std::u16string_view kTopic = u"Sheet1";
// A text cell keeps 29 characters and a terminating zero.
constexpr size_t kTextChars = 29;
// The order row's cells, in the order of OrderColumns.
enum { kSide, kVolume, kPrice, kType };
// The palette's black: an order cell that passes again.
constexpr int kBlack = 1;

std::u16string macroCell(const char16_t* format, int row, int column)
{
    std::u16string s(format);
    s.replace(s.find(u"%s"), 2, platform::dde::itemName(row, column));
    return s;
}

} // namespace

DdeLink::DdeLink(DdeDataCentre& data, OrderSink onOrder) : data_(data), onOrder_(std::move(onOrder)) {}

DdeLink::~DdeLink()
{
    endConversation();
}

class DdeLink::BusyScope {
public:
    explicit BusyScope(bool& busy) : busy_(busy) { busy_ = true; }
    ~BusyScope() { busy_ = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& busy_;
};

bool DdeLink::guarded(const std::function<void()>& call)
{
    if (busy_)
        return false;
    {
        const BusyScope busy(busy_);
        call();
    }
    handOn();
    return true;
}

void DdeLink::handOn()
{
    if (!found_)
        return;
    const Found found = std::move(*found_);
    found_.reset();
    OrderAnswer answer = OrderAnswer::Wait;
    const uint64_t layout = layout_;
    {
        const BusyScope handing(handing_);
        if (onOrder_)
            answer = onOrder_(found.order);
    }
    // The host may have run an event loop: a sheet laid out meanwhile is not this row's.
    if (layout != layout_ || !conversation_)
        return;
    const auto column = [&](int which) { return found.columns[size_t(which)]; };
    // A row that waits or is refused says why on the cell that keeps it: the S/B of a row that
    // waits, the cell at fault of one refused. It takes nothing from the trader meanwhile.
    const auto mark = [&](int which, LinkWords::Word why) {
        markOrderCell(found.row, column(which), true, linkWords_.Text(why));
        if (which != kSide)
            markOrderCell(found.row, column(kSide), false);
    };
    switch (answer) {
    case OrderAnswer::Taken:
        refused_.erase(found.row);
        markOrderCell(found.row, column(kSide), false);
        // Emptied only as it was read: an S/B typed over it before the write lands is another
        // order, and stays.
        if (conversation_->clearIf(platform::dde::itemName(found.row, column(kSide)), found.side) ==
            platform::dde::Error::None)
            shown_[{found.row, column(kSide)}].clear();
        conversation_->flush();
        return;
    case OrderAnswer::Wait:
        return;
    case OrderAnswer::WaitLogin:
        mark(kSide, LinkWords::kWaitLogin);
        return;
    case OrderAnswer::WaitConfirmation:
        mark(kSide, LinkWords::kWaitConfirmation);
        return;
    case OrderAnswer::BadPrice:
        mark(kPrice, LinkWords::kRefusedPrice);
        break;
    case OrderAnswer::BadVolume:
        mark(kVolume, LinkWords::kRefusedVolume);
        break;
    case OrderAnswer::BadType:
        mark(kType, LinkWords::kRefusedType);
        break;
    case OrderAnswer::Refused:
        mark(kSide, LinkWords::kRefused);
        break;
    case OrderAnswer::NotForTrade:
        mark(kSide, LinkWords::kNotForTrade);
        break;
    }
    refused_[found.row] = {found.texts, answer};
}

bool DdeLink::begin(const std::u16string& file, bool afresh)
{
    // An earlier conversation ends first. Its writes are flushed in order before it closes, so
    // nothing waits here for them to land.
    endConversation();
    shown_.clear();
    marked_.clear();
    noSide_.clear();
    refused_.clear();
    ++layout_;
    conversation_ = platform::dde::create();
    if (!conversation_)
        return false;
    if (conversation_->open(file, afresh) != platform::dde::Error::None) {
        conversation_.reset();
        return false;
    }
    workbook_ = file;
    // A program that does not answer yet leaves the conversation unconnected: the layout's
    // writes then fail quietly, as every later transaction does.
    conversation_->connect(kService, kTopic);
    return true;
}

void DdeLink::endConversation()
{
    if (!conversation_)
        return;
    // The workbook may stay open with the prices last written: its window says they stand still.
    const std::u16string name = workbook_.substr(workbook_.find_last_of(u"/\\") + 1);
    std::u16string title = linkWords_.Text(LinkWords::kLeft, name);
    std::erase(title, u'"');
    execute(u"[WINDOW.TITLE(\"" + title + u"\")]");
    conversation_->flush();
    conversation_->disconnect();
    conversation_.reset();
}

bool DdeLink::Open(const std::u16string& file, const PanelPage& page)
{
    // The file is a fresh copy of the template: a window still showing an older one shows it anew.
    return openSheet(file, true, [&] {
        layoutFromPage(page);
        registerRows(false);
        execute(u"[WORKBOOK.ACTIVATE(\"Sheet1\")]");
        writeCaptions();
    });
}

bool DdeLink::LoadFile(const std::u16string& file)
{
    return openSheet(file, false, [&] {
        blocks_.emplace_back();
        readCaptions();
        int offset = 0;
        for (Block& block : blocks_) {
            readRows(block, offset);
            offset += int(block.columns.size());
        }
        registerRows(true);
        watchOrderRows();
    });
}

void DdeLink::watchOrderRows()
{
    // What an order row's check reads: its code, its order cells and their captions. Read from
    // what the spreadsheet last told of them, the check never waits for it.
    std::vector<platform::dde::Cell> cells;
    for (const Block& block : blocks_) {
        if (std::any_of(block.order.begin(), block.order.end(), [](int32_t c) { return c < 0; }))
            continue;
        for (int32_t j : block.order)
            cells.push_back({1, block.offset + j + 1});
        for (size_t k = 0; k < block.rows.size(); ++k) {
            const int row = int(k) + 2;
            cells.push_back({row, block.offset + 1});
            for (int32_t j : block.order)
                cells.push_back({row, block.offset + j + 1});
        }
    }
    if (conversation_ && !cells.empty())
        conversation_->watch(cells);
}

bool DdeLink::openSheet(const std::u16string& file, bool afresh, const std::function<void()>& layOut)
{
    bool opened = false;
    guarded([&] {
        if (!begin(file, afresh))
            return;
        opened = true;
        closeRows();
        layOut();
        writeAll();
        execute(u"[SELECT(\"R1C1\")]");
    });
    return opened;
}

void DdeLink::CloseSym()
{
    guarded([this] { closeRows(); });
}

void DdeLink::closeRows()
{
    ++layout_;
    refused_.clear();
    for (const Block& block : blocks_)
        for (const _SYMLISTA& row : block.rows)
            data_.CloseSymbol(row.hInfo);
    blocks_.clear();
}

void DdeLink::registerRows(bool unmarkFollowed)
{
    // Registration -> the code cell of the row that follows it.
    std::map<int64_t, std::pair<int, int>> followedAt;
    int offset = 0;
    for (Block& block : blocks_) {
        block.offset = offset;
        offset += int(block.columns.size());
        block.index.clear();
        for (size_t k = 0; k < block.rows.size(); ++k) {
            _SYMLISTA& row = block.rows[k];
            row.hInfo = data_.RegSymbol(row.exch, row.sExch, fieldText(row.symbol));
            RowInfo& info = block.info[k];
            // A row of no known commodity is never written and takes no order: it is marked.
            if (!info.known)
                continue;
            const int sheetRow = int(k) + 2, codeColumn = block.offset + 1;
            const auto [first, fresh] = followedAt.try_emplace(row.hInfo, sheetRow, codeColumn);
            info.followed = fresh;
            if (!fresh) {
                for (_QUOTEDATAN_S& cell : block.cells[k])
                    if (cell.nFieldID != kCodeField)
                        cell.nFieldID = kNotWritten;
                markRow(sheetRow, codeColumn,
                        linkWords_.Text(LinkWords::kFollowedElsewhere, CellName(first->second.first, first->second.second)));
                continue;
            }
            if (unmarkFollowed)
                unmarkRow(sheetRow, codeColumn);
            block.index.push_back({int32_t(k), row.hInfo});
        }
        std::stable_sort(block.index.begin(), block.index.end(),
                         [](const IndexEntry& a, const IndexEntry& b) { return a.registration < b.registration; });
    }
}

void DdeLink::writeCaptions()
{
    int column = 1;
    for (const Block& block : blocks_)
        for (const _FIELDN& c : block.columns) {
            poke(1, column, fieldText(c.title));
            bold(column++);
        }
}

void DdeLink::writeAll()
{
    for (Block& block : blocks_)
        for (size_t k = 0; k < block.rows.size(); ++k)
            writeRow(block, k, true);
}

void DdeLink::ItemChange(int64_t registration)
{
    guarded([&] {
        for (Block& block : blocks_) {
            const auto at = std::lower_bound(block.index.begin(), block.index.end(), registration,
                                             [](const IndexEntry& e, int64_t h) { return e.registration < h; });
            if (at != block.index.end() && at->registration == registration) {
                writeRow(block, size_t(at->row), false);
                return;
            }
        }
    });
}

void DdeLink::writeRow(Block& block, size_t row, bool forced)
{
    if (row >= block.cells.size())
        return;
    data_.SetQuote(block.rows[row].hInfo);
    std::vector<_QUOTEDATAN_S>& cells = block.cells[row];
    for (size_t j = 0; j < cells.size() && j < block.columns.size(); ++j) {
        _QUOTEDATAN_S& cell = cells[j];
        if (cell.nFieldID == kNotWritten || cell.nFieldID >= kOrderColumns)
            continue;
        const std::u16string text = cellUpdate(cell, forced);
        if (text.empty())
            continue;
        const int sheetRow = int(row) + 2, sheetColumn = block.offset + int(j) + 1;
        poke(sheetRow, sheetColumn, text);
        if (cell.nFieldID == kStrikeField)
            colour(sheetRow, sheetColumn, kBlue);
    }
    if (block.info[row].followed && std::none_of(block.order.begin(), block.order.end(), [](int32_t c) { return c < 0; }))
        checkOrderRow(block, row);
}

std::u16string DdeLink::cellUpdate(_QUOTEDATAN_S& cell, bool forced)
{
    if (cell.kind == kTextCell) {
        std::u16string s = data_.GetDataString(cell.nFieldID);
        s.resize(std::min(s.size(), kTextChars));
        if (!forced && s == fieldText(cell.value.text))
            return {};
        copyText(cell.value.text, s);
        return s + u"'";
    }
    const double v = data_.GetData(cell.nFieldID);
    if (cell.kind == kPriceCell) {
        if (!forced && v == cell.value.price) // a NaN always differs
            return {};
        cell.value.price = v;
        return PriceText(v, cell.nFieldID, cell.decimals, cell.fracDigits, cell.fracDenominator);
    }
    const int64_t n = WholeValue(v).value_or(0);
    if (!forced && n == cell.value.integer)
        return {};
    cell.value.integer = n;
    return cell.kind == kTimeCell ? TimeText(v) : IntegerText(v);
}

void DdeLink::checkOrderRow(Block& block, size_t row)
{
    // One order row at a time: the others keep their S/B until a later quote of theirs.
    if (handing_ || found_)
        return;
    const int sheetRow = int(row) + 2;
    const auto column = [&](int which) { return block.offset + block.order[size_t(which)] + 1; };
    const auto read = [&](int which) {
        return std::u16string(CutCellText(request(sheetRow, column(which), kDataBytes)));
    };
    const std::u16string sideText = read(kSide);
    const std::optional<int> side = words_.Find(UpperLatin(sideText));
    const bool sideOk = side == OrderWords::kBuy || side == OrderWords::kSell;
    // A side the link does not take (a lone S that Calc's AutoInput completed to the column's
    // caption) keeps the row from going: it says so, naming the words it takes. Emptied, the
    // row is the trader's again and carries no mark.
    if (sideText.empty() || !sideOk) {
        if (sideText.empty()) {
            noSide_.erase(sheetRow);
            markOrderCell(sheetRow, column(kSide), false);
        } else {
            noSide_.insert(sheetRow);
            markOrderCell(sheetRow, column(kSide), true, linkWords_.Text(LinkWords::kNoSide, sideText));
        }
        return;
    }
    if (noSide_.erase(sheetRow) != 0)
        markOrderCell(sheetRow, column(kSide), false);
    // The price and the volume as typed, whole: a number cut short, or cut at a mark, would go
    // out as another number.
    std::u16string price = requestWhole(sheetRow, column(kPrice));
    const std::u16string volume = requestWhole(sheetRow, column(kVolume));
    const std::u16string type = UpperLatin(read(kType));
    // A row the user moved or a caption the user changed since the sheet was read would send
    // another commodity's order, or a price as a volume: such a row is left as it is.
    if (!rowStillHolds(block, row))
        return;
    // The host refused these very texts: their marks stay, and the row waits for a change.
    const std::array<std::u16string, 4> texts{sideText, volume, price, type};
    if (const auto refused = refused_.find(sheetRow); refused != refused_.end()) {
        if (refused->second.first == texts)
            return;
        if (refused->second.second == OrderAnswer::Refused || refused->second.second == OrderAnswer::NotForTrade)
            markOrderCell(sheetRow, column(kSide), false);
        refused_.erase(refused);
    }
    // A cell that keeps the row from going out (an empty one too) turns red and the row keeps
    // its S/B, so the trader sees why and the next quote of the symbol tries it again once it
    // is mended.
    const std::optional<int> typeWord = words_.Find(type);
    const bool typeOk = typeWord && *typeWord != OrderWords::kBuy && *typeWord != OrderWords::kSell;
    // A price finer than the commodity's prices would be cut to another price on its way out.
    const RowInfo& info = block.info[row];
    const bool priceOk = CheckOrderNumber(price, true) && (info.fractions || WithinDecimals(price, info.decimals));
    const std::optional<int32_t> size = OrderVolume(volume);
    markOrderCell(sheetRow, column(kType), !typeOk);
    markOrderCell(sheetRow, column(kPrice), !priceOk);
    markOrderCell(sheetRow, column(kVolume), !size);
    if (!typeOk || !priceOk || !size)
        return;
    data_.SetQuote(block.rows[row].hInfo);
    Found found;
    found.order.hInfo = data_.HandleInfo();
    found.order.exch = data_.Exch();
    found.order.side = std::u16string(OrderWords::PassedAs(*side));
    found.order.type = std::u16string(OrderWords::PassedAs(*typeWord));
    found.order.price = price;
    found.order.size = *size;
    found.row = sheetRow;
    for (int which : {kSide, kVolume, kPrice, kType})
        found.columns[size_t(which)] = column(which);
    found.texts = texts;
    found.side = shown_[{sheetRow, column(kSide)}];
    found_ = std::move(found);
}

void DdeLink::markOrderCell(int row, int column, bool failing, const std::u16string& why)
{
    const std::pair<int, int> cell{row, column};
    const auto at = marked_.find(cell);
    if (!failing) {
        if (at == marked_.end())
            return;
        if (!at->second.empty())
            unmarkRow(row, column);
        marked_.erase(at);
        colour(row, column, kBlack);
        return;
    }
    // Marked already: a new reason replaces the note; none keeps the one there.
    if (at != marked_.end() && (why.empty() || at->second == why))
        return;
    marked_[cell] = why;
    if (why.empty())
        colour(row, column, kRed);
    else
        markRow(row, column, why);
}

bool DdeLink::rowStillHolds(const Block& block, size_t row)
{
    if (block.columns.empty() || block.columns[0].fieldId != kCodeField || block.rows[row].hInfo == 0)
        return false;
    const int sheetRow = int(row) + 2;
    if (CutCellText(request(sheetRow, block.offset + 1, kDataBytes)) != fieldText(block.rows[row].symbol))
        return false;
    for (int32_t j : block.order) {
        const std::optional<int> entry = fields_.Find(CutCellText(request(1, block.offset + j + 1, kCaptionBytes)));
        if (!entry || fields_.FieldCode(*entry) != block.columns[size_t(j)].fieldId)
            return false;
    }
    return true;
}

void DdeLink::markRow(int row, int column, const std::u16string& why)
{
    std::u16string note = why;
    std::erase(note, u'"');
    colour(row, column, kRed);
    execute(macroCell(u"[SELECT(\"%s\")][NOTE(\"", row, column) + note + u"\")]");
}

void DdeLink::unmarkRow(int row, int column)
{
    execute(macroCell(u"[SELECT(\"%s\")][NOTE()]", row, column));
}

void DdeLink::poke(int row, int column, std::u16string_view text)
{
    if (!conversation_)
        return;
    // A text cell's trailing mark is not part of what the cell shows.
    const auto known = shown_.find({row, column});
    if (known != shown_.end() &&
        (known->second == text || (text.ends_with(u'\'') && known->second == text.substr(0, text.size() - 1))))
        return;
    if (conversation_->poke(platform::dde::itemName(row, column), text) == platform::dde::Error::None)
        shown_[{row, column}] = std::u16string(text);
}

std::u16string DdeLink::request(int row, int column, size_t maxBytes)
{
    std::u16string text = requestWhole(row, column);
    // The answer is cut so that it and its terminating zero fit the buffer.
    if (text.size() >= maxBytes)
        text.resize(maxBytes - 1);
    return text;
}

std::u16string DdeLink::requestWhole(int row, int column)
{
    std::u16string text;
    if (!conversation_ ||
        conversation_->request(platform::dde::itemName(row, column), text) != platform::dde::Error::None)
        return {};
    while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r'))
        text.pop_back();
    shown_[{row, column}] = text;
    return text;
}

void DdeLink::execute(std::u16string_view macro)
{
    if (conversation_)
        conversation_->execute(macro);
}

void DdeLink::bold(int column)
{
    execute(macroCell(u"[SELECT(\"%s\")][FONT.PROPERTIES(,\"Bold\")]", 1, column));
}

void DdeLink::colour(int row, int column, int index)
{
    execute(macroCell(u"[SELECT(\"%s\")][FONT.PROPERTIES(,,,,,,,,,\"", row, column) + std::u16string(1, char16_t(u'0' + index)) +
            u"\")]");
}

} // namespace plotrix::dde
