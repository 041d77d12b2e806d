// The profit estimate as an Excel 97 workbook: the page's three-row header, one row per
// position of the chosen account, the subtotals and the grand total.
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/trade_kernel.h"
#include "ordaxis/order-report/position_list_page.h"

#include "platform/filedialog.h"
#include "platform/language.h"
#include "platform/messagebox.h"

#include <algorithm>

namespace ordaxis {

namespace {

using namespace platform::xls;

// A text in the interface language: traditional, simplified or English.
QString inLanguage(const char16_t* english, const char16_t* simplified, const char16_t* traditional)
{
    const std::uint16_t language = platform::userUiLanguage();
    if (language == 2052)
        return QString::fromUtf16(simplified);
    return QString::fromUtf16(platform::isTraditionalChinese(language) ? traditional : english);
}

void centred(Sheet::Cell& cell)
{
    cell.hAlign = kCentre;
    cell.vAlign = kVCentre;
}

} // namespace

bool PositionListPage::WriteWorkbook(Workbook& book, const QString& subtotal, const QString& grandTotal)
{
    Sheet& sheet = book.AddSheet(QStringLiteral("sheet1"));
    // The header: group captions over their columns, the titles of the lower two rows.
    struct Group {
        int firstRow, firstColumn, lastRow, lastColumn, text;
    };
    const Group groups[] = {
        {0, 1, 0, 3, 3},    {0, 4, 0, 7, 12},   {0, 8, 0, 10, 13}, {0, 11, 0, 13, 14}, {0, 0, 2, 0, 0},
        {0, 14, 2, 14, 23}, {1, 1, 2, 1, 10},   {1, 2, 2, 2, 20},  {1, 3, 2, 3, 22},   {1, 6, 2, 6, 20},
        {1, 7, 2, 7, 22},   {1, 8, 2, 8, 10},   {1, 9, 2, 9, 20},  {1, 10, 2, 10, 22}, {1, 11, 2, 11, 10},
        {1, 12, 2, 12, 20}, {1, 13, 2, 13, 22}, {1, 4, 1, 5, 10},
    };
    for (const Group& g : groups) {
        sheet.Merge(g.firstRow, g.firstColumn, g.lastRow, g.lastColumn);
        centred(sheet.Label(g.firstRow, g.firstColumn, headerText(g.text)));
    }
    centred(sheet.Label(2, 4, headerText(7)));
    centred(sheet.Label(2, 5, headerText(8)));
    for (int c = 0; c <= 13; ++c) {
        sheet.Box(0, c, 2, c + 1, kThin, 1, Black, Turquoise);
        sheet.Box(0, c, 1, c + 1, kThin, 1, Black, Turquoise);
        sheet.Box(0, c, 0, c + 1, kThin, 1, Black, Turquoise);
    }

    if (!hasAccount_)
        return false;
    int n = 0;
    ListBase<tagSETOPENINTERESTEVENTSTOCK>& positions = control_.kernel().StockPositions;
    for (int i = 0; i < positions.GetCount(); ++i) {
        tagSETOPENINTERESTEVENTSTOCK& r = *positions.GetAt(i);
        if (!matches(r.BranchNo, r.Account))
            continue;
        writeExportRow(r, sheet);
        ++n;
    }

    computeTotals();
    const int r = n + 3;
    auto total = [&](int row, int column, double value) {
        Sheet::Cell& cell = sheet.Label(row, column, positioncell::Total(value));
        cell.hAlign = kRight;
        cell.vAlign = kVCentre;
    };
    auto caption = [&](int row, int first, int last, const QString& text) {
        sheet.Merge(row, first, row, last);
        Sheet::Cell& cell = sheet.Label(row, first, text);
        cell.hAlign = kLeft;
        cell.vAlign = kVCentre;
    };
    caption(r, 1, 2, subtotal);
    total(r, 3, totals_[0]);
    caption(r, 4, 6, subtotal);
    total(r, 7, totals_[1]);
    caption(r, 8, 9, subtotal);
    total(r, 10, totals_[2]);
    caption(r, 11, 12, subtotal);
    total(r, 13, totals_[3]);
    caption(r + 1, 1, 7, grandTotal);
    sheet.Merge(r + 1, 8, r + 1, 13);
    total(r + 1, 8, totals_[4]);
    for (int c = 0; c <= 13; ++c) {
        sheet.Box(r, c, r, c + 1, kThin, 1, Black, White);
        sheet.Box(r + 1, c, r + 1, c + 1, kThin, 1, Black, White);
    }
    // The table's double outline goes last, over every thin line of its edge, and keeps the
    // fills of the header and the rows.
    sheet.Outline(0, 0, n + 4, 14, kDouble, Black);
    return true;
}

void PositionListPage::writeExportRow(tagSETOPENINTERESTEVENTSTOCK& r, Sheet& sheet)
{
    // The record's place in the page's rows; a record the page does not show goes to the first.
    const auto it = std::find(rows_.begin(), rows_.end(), &r);
    const int row = 3 + (it == rows_.end() ? 0 : static_cast<int>(it - rows_.begin()));
    if (!prepareRegistration(r.hQuote, r.hInfo, r.mExch, r.Symbol) || r.hInfo == 0)
        return;
    const double price = readPrice(r.hQuote, false);
    positioncell::SymbolInfo symbol;
    if (!readSymbol(r.hInfo, symbol))
        return;
    const std::uint32_t unit = positioncell::LotUnit(symbol);
    if (unit == 0)
        return;
    positioncell::ProfitRow cells;
    positioncell::Profit(r, symbol, unit, price, cells);
    for (int c = 0; c < 15; ++c) {
        if (const auto& t = cells.text[static_cast<std::size_t>(c)]) {
            Sheet::Cell& cell = sheet.Label(row, c, *t);
            cell.hAlign = c == 0 ? kLeft : kRight;
            cell.vAlign = kVCentre;
        }
        sheet.Box(row, c, row, c, kThin, 1, Black, shade_ ? LightYellow : White);
    }
    shade_ = !shade_;
}

bool PositionListPage::SaveWorkbook(QWidget* owner, const Workbook& book, const QString& path)
{
    QString error;
    if (book.Save(path, &error))
        return true;
    platform::messageBox(owner, inLanguage(u"The workbook could not be saved as %1 (%2). A file already there is "
                                           u"left as it was.",
                                           u"无法存档为 %1（%2），原有档案未变动。", u"無法存檔為 %1（%2），原有檔案未變動。")
                                    .arg(path, error)
                                    .toStdU16String());
    return false;
}

std::optional<std::string> PositionListPage::ChooseWorkbookFile(QWidget* owner, const QString& name)
{
    // The description names the kind of file in the interface's language; the pattern and the
    // extension stay what the workbook is.
    const QString filter = inLanguage(u"Excel files (*.xls)", u"Excel 文件(*.xls)", u"Excel 檔案(*.xls)") +
                           QStringLiteral("|*.xls||");
    return platform::getSaveFileName(owner, filter.toStdU16String(), u"xls", name.toStdU16String());
}

void PositionListPage::TellNoAccount(QWidget* owner)
{
    platform::messageBox(owner, inLanguage(u"No account is chosen: nothing was saved.", u"未选择交易账号，未存档。",
                                           u"未選擇交易帳號，未存檔。")
                                    .toStdU16String());
}

} // namespace ordaxis
