// The two ways a sheet gets its layout: copied from the quote list panel's page (Open), or read
// from the captions and codes a user typed into the first sheet (LoadFile).
#include "plotrix/ddeaux/dde_link.h"

#include "plotrix/ddeaux/dde_texts.h"

#include <algorithm>

namespace plotrix::dde {

namespace {

// Columns read from a sheet at most, and rows per block.
constexpr int kMaxColumns = 255, kMaxRows = 100;
// How far down the rows under a list's end are looked at for codes that are not followed.
constexpr int kLastRowLooked = 1000;

// Copies the first `count` entries, or all of them when there are fewer, so a short list is never
// read past its end.
template <class T>
std::vector<T> pageOf(const std::vector<T>& rows, size_t count)
{
    return std::vector<T>(rows.begin(), rows.begin() + std::ptrdiff_t(std::min(count, rows.size())));
}

} // namespace

void DdeLink::mapCaption(_FIELDN& column)
{
    if (const std::optional<int> entry = fields_.Find(fieldText(column.title)))
        copyText(column.title, fields_.Caption(*entry));
}

// Makes the code the block's first column, which the rest of the link relies on to find a row's
// symbol. It compares captions, so mapCaption must have run on the columns before. Each row of
// cells needs a symbol row at the same index.
void DdeLink::insertCodeColumn(Block& block)
{
    const std::u16string code = fields_.Caption(FieldTable::kCode);
    if (block.columns.empty() || fieldText(block.columns[0].title) == code)
        return;
    _FIELDN column;
    copyText(column.title, code);
    column.fieldId = kCodeField;
    column.kind = kTextCell;
    block.columns.insert(block.columns.begin(), column);
    for (size_t k = 0; k < block.cells.size(); ++k) {
        _QUOTEDATAN_S cell;
        cell.nFieldID = kCodeField;
        cell.kind = kTextCell;
        copyText(cell.value.text, fieldText(block.rows[k].symbol));
        block.cells[k].insert(block.cells[k].begin(), cell);
    }
}

void DdeLink::layoutFromPage(const PanelPage& page)
{
    // The page's rows are what the caller copied; each row keeps as many cells as there are
    // columns (the panel's reference cells after them are not the sheet's).
    const size_t rows = page.cellsA.size();
    Block a;
    a.rows = pageOf(page.symbolsA, rows);
    a.columns = page.columnsA;
    for (_FIELDN& c : a.columns)
        mapCaption(c);
    for (size_t k = 0; k < a.rows.size(); ++k)
        a.cells.push_back(pageOf(page.cellsA[k], a.columns.size()));
    insertCodeColumn(a);
    // Rows from the panel count as known, so registerRows follows them; an unknown row would be
    // skipped there.
    a.info.assign(a.rows.size(), RowInfo{.known = true});
    if (!page.tLayout) {
        blocks_.push_back(std::move(a));
        return;
    }
    Block b;
    b.rows = pageOf(page.symbolsB, page.cellsB.size());
    _FIELDN centre = page.centreColumn;
    mapCaption(centre);
    // The strike closes the left block, so the sheet reads: left columns, strike, then the right
    // columns mirrored.
    a.columns.push_back(centre);
    b.columns.assign(page.columnsB.rbegin(), page.columnsB.rend());
    for (_FIELDN& c : b.columns)
        mapCaption(c);
    for (size_t k = 0; k < a.cells.size(); ++k) {
        // A row without a centre cell gets an empty one, which keeps cells and columns the same
        // length.
        _QUOTEDATAN_S strike = k < page.centreCells.size() ? page.centreCells[k] : _QUOTEDATAN_S{};
        strike.nFieldID = kStrikeField;
        a.cells[k].push_back(strike);
    }
    for (size_t k = 0; k < b.rows.size(); ++k) {
        // Cut before it is reversed; otherwise the reference cells at the end would come first.
        // Cells {a, b, ref} under two columns become {b, a}.
        std::vector<_QUOTEDATAN_S> cells = pageOf(page.cellsB[k], page.columnsB.size());
        b.cells.emplace_back(cells.rbegin(), cells.rend());
    }
    // Runs after the reversal, so that the code ends up in front.
    insertCodeColumn(b);
    b.info.assign(b.rows.size(), RowInfo{.known = true});
    blocks_.push_back(std::move(a));
    blocks_.push_back(std::move(b));
}

void DdeLink::readCaptions()
{
    for (int c = 1; c <= kMaxColumns; ++c) {
        const std::u16string text = request(1, c, kCaptionBytes);
        if (text.empty() || text[0] == u'\r')
            return;
        const std::u16string caption = text.substr(0, text.find(u'\r'));
        _FIELDN column;
        copyText(column.title, caption);
        const std::optional<int> entry = fields_.Find(caption);
        if (!entry) {
            // An unknown caption still takes a column, though an unwritten one, so the columns
            // after it keep their places on the sheet.
            colour(1, c, kRed);
            column.fieldId = kNotWritten;
        } else {
            column.fieldId = fields_.FieldCode(*entry);
            poke(1, c, fields_.Caption(*entry));
            bold(c);
            // A code caption beyond column 1 starts a new block, before the column is added, so
            // that it becomes that block's first. Captions code, price, code, price give two
            // blocks of two columns. The caller supplies the first block.
            if (column.fieldId == kCodeField && c != 1)
                blocks_.emplace_back();
        }
        column.kind = CellKindOf(column.fieldId);
        blocks_.back().columns.push_back(column);
    }
}

// Reads sheet rows 2 to 101 and stops at the first whose leading cell is empty. `offset` is the
// number of sheet columns taken by the blocks to the left.
void DdeLink::readRows(Block& block, int offset)
{
    const bool codes = !block.columns.empty() && block.columns[0].fieldId == kCodeField;
    for (int k = 0; k < kMaxRows; ++k) {
        // Starts empty for each row, so a row never inherits the symbol of the one above.
        std::optional<DdeDataCentre::Symbol> symbol;
        for (size_t j = 0; j < block.columns.size(); ++j) {
            const int32_t code = block.columns[j].fieldId;
            // Order columns are kept as positions within the block, counted from 0; one look, on
            // the first row, is enough.
            if (k == 0 && code >= kSideColumn && code <= kTypeColumn)
                block.order[size_t(code - kSideColumn)] = int32_t(j);
            const std::u16string text(CutCellText(request(k + 2, offset + int(j) + 1, kDataBytes)));
            if (j == 0) {
                if (text.empty()) {
                    if (codes)
                        markRowsAfter(k + 2, offset + 1, true);
                    return;
                }
                // Added only once the leading cell has text, so rows, cells and info stay the same
                // length.
                block.rows.emplace_back();
                block.cells.emplace_back();
                block.info.emplace_back();
            }
            _QUOTEDATAN_S cell;
            cell.nFieldID = code;
            cell.kind = CellKindOf(code);
            if (code == kCodeField) {
                symbol = findRow(block.rows.back(), text);
                if (!symbol)
                    markRow(k + 2, offset + int(j) + 1, linkWords_.Text(LinkWords::kUnknownCode));
                else
                    block.info.back() = {.known = true, .decimals = symbol->decimals, .fractions = symbol->fracDenominator != 0};
            } else if (symbol) {
                cell.decimals = symbol->decimals;
                cell.fracDenominator = symbol->fracDenominator;
                cell.fracDigits = symbol->fracDigits;
            }
            // Without a known symbol no cell of the row is written, and what the user typed stays.
            if (!symbol)
                cell.nFieldID = kNotWritten;
            block.cells.back().push_back(cell);
        }
    }
    if (codes)
        markRowsAfter(kMaxRows + 1, offset + 1, false);
}

// Marks codes the link will not follow. If row 5 is blank, rows 6 to 101 are all looked at, gaps
// included; from row 102 on the first empty cell ends the search.
void DdeLink::markRowsAfter(int lastRow, int column, bool blank)
{
    // Down to the last row a list may have, and past it as long as codes follow one another.
    const std::u16string why = blank ? linkWords_.Text(LinkWords::kAfterListEnd, CellName(lastRow, column))
                                     : linkWords_.Text(LinkWords::kBeyondLastRow);
    for (int row = lastRow + 1; row <= kLastRowLooked; ++row) {
        if (!CutCellText(request(row, column, kDataBytes)).empty())
            markRow(row, column, why);
        else if (row > kMaxRows + 1)
            return;
    }
}

std::optional<DdeDataCentre::Symbol> DdeLink::findRow(_SYMLISTA& row, const std::u16string& code)
{
    row = _SYMLISTA{};
    const int64_t hInfo = data_.FindSymbol(code);
    // 0 means no such commodity: the typed code is kept in the row, and the caller marks it.
    if (hInfo == 0) {
        copyText(row.symbol, code);
        return std::nullopt;
    }
    DdeDataCentre::Symbol s = data_.Describe(hInfo);
    row.hInfo = hInfo;
    copyText(row.symbol, s.code);
    copyText(row.name, s.name);
    row.exch = s.exch;
    row.sExch = s.sExch;
    // Fraction digits have no meaning without a denominator, and readRows copies both into the
    // row's cells.
    if (s.fracDenominator == 0)
        s.fracDigits = 0;
    return s;
}

} // namespace plotrix::dde
