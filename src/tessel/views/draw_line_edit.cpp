/*
 * Builds a dialog of two list pages and carries out the deletions chosen in them. A page's fill
 * reads the lines from the tool and keeps the line index behind each row in lineOfRow_. Marking
 * touches the list cells alone, and an empty Del cell is itself the mark; apply reads those cells
 * back and calls DeleteLine. The tool is therefore left unchanged until the sheet's accept runs
 * apply on both pages, while Cancel goes straight to reject.
 */
#include "tessel/views/draw_line_edit.h"

#include "quonda/drivers/symbol_row.h"
#include "quonda/drivers/aux_drivers.h"
#include "quonda/drivers/cdquonda.h"
#include "tessel/views/drawline_aux_record.h"

#include "basic/controls/draw_helpers.h"
#include "basic/langtext_rows.h"
#include "linora/lineinfo.h"
#include "penlet/drivers/linora_tool_ids.h"
#include "platform/language.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace tessel {

namespace {

// Doubles as the row numbers of texts_: the first five values are both a column and its caption,
// while CLEAR is a caption without a column, which is why kColumns is 5 and not 6.
enum Column { ANNOTATION, CODE, NAME, PERIOD, DEL, CLEAR };
constexpr int kColumns = 5;
constexpr int kRowHeight = 24;

// The sheet's own captions: its title, its two pages, its buttons.
enum SheetText { kSheetTitle, kCurrentPage, kAllPage, kOk, kCancel };
// The rows stand in the order of SheetText, which indexes them; a row moved here must move there
// too.
const KtTextRow kSheetTexts[] = {{u"Edit", u"编辑", u"編輯"},
                                 {u"Current", u"当前", u"當前"},
                                 {u"All", u"全部", u"全部"},
                                 {u"OK", u"确定", u"確定"},
                                 {u"Cancel", u"取消", u"取消"}};

// Picks the text in the user's interface language and takes the English one when GetTextOf returns
// null.
QString uiText(const KtLangText& table, int n)
{
    const char16_t* t = table.GetTextOf(platform::userUiLanguage(), n);
    return QString::fromUtf16(t ? t : table.GetTextOf(platform::kLangEnglish, n));
}

// The period column: the kind's text, after the multiplier when it is 2 or more.
QString periodText(const KtLangText& periods, const DrawLineAuxRecord& r)
{
    // The row in the period table, in the order the page's constructor fills it. A kind outside
    // the list gives an empty cell.
    int n = -1;
    switch (r.periodKind) {
    case 10: n = 0; break;
    case 15: n = 1; break;
    case 16: n = 2; break;
    case 17: n = 3; break;
    case 18: n = 4; break;
    default: return {};
    }
    const QString text = uiText(periods, n);
    // In English, kind 15 with multiplier 5 gives "5Min" and kind 16 with multiplier 1 gives
    // "Daily".
    return r.multiplier >= 2 ? QString::number(r.multiplier) + text : text;
}

} // namespace

// The tool is kept by reference, so it must outlive the page. The call of fill comes last because
// it needs the list, its columns and both text tables.
DrawLinePage::DrawLinePage(Kind kind, const penlet::LinoraToolDriver& tool, LineListNames names, QWidget* parent)
    : QWidget(parent), kind_(kind), tool_(tool), names_(names)
{
    KtFillTexts(texts_, {{u"Annotation", u"画线", u"畫線"},
                         {u"Code", u"代码", u"代碼"},
                         {u"Name", u"名称", u"名稱"},
                         {u"Period", u"周期", u"周期"},
                         {u"Del", u"删除", u"刪除"},
                         {u"Clear", u"全删", u"全刪"}});
    KtFillTexts(periods_, {{u"Tick", u"Tick", u"Tick"},
                           {u"Min", u"分钟", u"分鐘"},
                           {u"Daily", u"日", u"日"},
                           {u"Weekly", u"周", u"周"},
                           {u"Monthly", u"月", u"月"}});
    list_ = new basic::KtListCtrl(this);
    list_->setObjectName(QStringLiteral("list1076"));
    list_->controlId = 1076;
    list_->SetRowHeight(kRowHeight);
    for (int c = 0; c < kColumns; ++c)
        list_->InsertColumn(c, uiText(texts_, c), basic::hdf::Left);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    // The column is dropped because fill puts buttons in the Del column alone.
    connect(list_, &basic::KtListCtrl::cellCommand, this, [this](int row, int) { mark(row); });
    fill();
}

// The tool's name for the line's kind (tool k draws lines of type k + 1), in the interface's
// language: the name a line keeps in the lines' file is the one of the language it was drawn in.
QString DrawLinePage::lineName(const linora::LineHeader* h, std::uint32_t line, std::uint32_t listId) const
{
    std::u16string name;
    // A line of type 3 takes entry 2 of the tool list. A null header, a type out of range or an
    // empty entry leaves the line's own name.
    if (h && h->type >= linora::kText && std::int32_t(h->type) <= tool_.GetLineCount(penlet::kToolList))
        name = tool_.GetLineName(h->type - 1, penlet::kToolList);
    return QString::fromStdU16String(name.empty() ? tool_.GetLineName(line, listId) : name);
}

// Each listed line goes in at row 0 and its index at the front of lineOfRow_, so the two stay in
// step with the highest index on top: indexes 0, 1, 2 end up in rows 2, 1, 0. Skipped lines leave
// gaps in the indexes, so a row's line must be read from lineOfRow_ and not worked out from the
// row number.
void DrawLinePage::fill()
{
    list_->DeleteAllItems();
    lineOfRow_.clear();
    if (!tool_.tool())
        return;
    const std::uint32_t listId = kind_ == Current ? penlet::kShownLines : penlet::kAllLines;
    const std::int32_t count = tool_.GetLineCount(listId);
    quonda::SymbolAuxDriver symbols(names_.symbolAux);
    for (std::uint32_t i = 0; std::int32_t(i) < count; ++i) {
        const auto* h = reinterpret_cast<const linora::LineHeader*>(static_cast<std::intptr_t>(tool_.GetInfo(i, listId)));
        if (kind_ == All && h && h->state == linora::kDeleted)
            continue;
        list_->InsertItem(0, lineName(h, i, listId));
        lineOfRow_.insert(lineOfRow_.begin(), i);
        // Without a record the code, name and period cells stay empty, but the line keeps its row
        // and its Del button.
        if (const auto* aux = reinterpret_cast<const DrawLineAuxRecord*>(static_cast<std::intptr_t>(tool_.GetItemAuxInfo(i, listId)))) {
            // The search ends at the NUL or at the array's end, so a code that fills all 40 places
            // is not read past.
            const std::u16string code(aux->code, std::find(std::begin(aux->code), std::end(aux->code), u'\0'));
            list_->SetItemText(0, CODE, QString::fromStdU16String(code));
            std::int32_t index = 0;
            const std::int64_t hInfo = names_.centre ? names_.centre->GetHInfo(aux->exch, aux->sExch, code, &index) : 0;
            if (hInfo != 0 && names_.symbolAux)
                list_->SetItemText(0, NAME, QString::fromStdU16String(quonda::ReadSymbolRow(symbols, hInfo).name));
            list_->SetItemText(0, PERIOD, periodText(periods_, *aux));
        }
        list_->SetItemText(0, DEL, uiText(texts_, DEL));
        list_->SetCellStyle(0, DEL, basic::cellflag::Button);
    }
    // The "Clear" row comes with two lines or more. It gets no entry in lineOfRow_, which is then
    // one shorter than the list.
    if (list_->GetItemCount() > 1) {
        const int row = list_->InsertItem(list_->GetItemCount(), QStringLiteral(" "));
        list_->SetItemText(row, DEL, uiText(texts_, CLEAR));
        list_->SetCellStyle(row, DEL, basic::cellflag::Button);
    }
    // Each column as wide as its header or its widest text.
    const QFontMetrics metrics(list_->font());
    for (int c = 0; c < kColumns; ++c) {
        int width = metrics.horizontalAdvance(list_->header().GetItemText(c));
        for (int r = 0; r < list_->GetItemCount(); ++r)
            width = std::max(width, metrics.horizontalAdvance(list_->GetItemText(r, c)));
        // The 16 extra pixels are room around the text: a widest text of 40 gives a column of 56.
        list_->header().SetItemWidth(c, width + 16);
    }
}

void DrawLinePage::mark(int row)
{
    const int rows = list_->GetItemCount();
    if (row < 0 || row >= rows)
        return;
    // The "Clear" row is known by its position. Two lines make three rows, so row 2 is "Clear"; a
    // single line makes one row, which must not be taken for it.
    const bool clearRow = rows > 2 && row == rows - 1;
    for (int r = clearRow ? 0 : row; r <= row; ++r) {
        list_->SetCellStyle(r, DEL, 0);
        // The emptied text is what apply looks for, so the Del caption must not be empty on an
        // unmarked row.
        list_->SetItemText(r, DEL, QString());
        for (int c = 0; c < kColumns; ++c)
            list_->SetCellTextColor(r, c, kMarked);
    }
}

void DrawLinePage::apply() const
{
    // The "Clear" row stands for no line.
    std::vector<std::uint32_t> marked;
    for (int r = 0; r < int(lineOfRow_.size()); ++r)
        if (list_->GetItemText(r, DEL).isEmpty())
            marked.push_back(lineOfRow_[std::size_t(r)]);
    // Highest index first, so that a deletion which moves up the lines behind it cannot shift an
    // index still waiting in the list.
    std::sort(marked.begin(), marked.end(), std::greater<>());
    const std::uint32_t listId = kind_ == Current ? penlet::kShownLines : penlet::kAllLines;
    for (std::uint32_t i : marked)
        tool_.DeleteLine(listId, i);
}

DrawLineEditSheet::DrawLineEditSheet(const penlet::LinoraToolDriver& tool, LineListNames names, QWidget* parent)
    : QDialog(parent)
{
    KtLangText texts;
    KtFillTexts(texts, kSheetTexts);
    setObjectName(QStringLiteral("lineListSheet"));
    setWindowTitle(uiText(texts, kSheetTitle));
    auto* tabs = new QTabWidget(this);
    current_ = new DrawLinePage(DrawLinePage::Current, tool, names, tabs);
    all_ = new DrawLinePage(DrawLinePage::All, tool, names, tabs);
    tabs->addTab(current_, uiText(texts, kCurrentPage));
    tabs->addTab(all_, uiText(texts, kAllPage));
    // Buttons of its own words: the box's standard ones read English in every interface.
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(uiText(texts, kOk), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("button1"));
    buttons->addButton(uiText(texts, kCancel), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("button2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &DrawLineEditSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    resize(460, 380);
}

void DrawLineEditSheet::accept()
{
    // Both pages are applied whichever tab is in front, so marks on the hidden page count as well.
    current_->apply();
    all_->apply();
    QDialog::accept();
}

} // namespace tessel
