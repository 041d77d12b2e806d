// The K-line view's drawing lines: the tool bound to the chart window, the chart record it is
// given on every symbol and period change, the drawing commands and the line menu.
#include "tessel/views/kline_view.h"

#include "quonda/drivers/symbol_row.h"
#include "quonda/drivers/cdquonda.h"
#include "tessel/frame/main_frame.h"
#include "tessel/shell/set_draw_line_dialog.h"
#include "tessel/views/draw_line_edit.h"

#include "linora/lineinfo.h"
#include "penlet/drivers/linora_tool_ids.h"
#include "platform/messagebox.h"

#include <algorithm>

namespace tessel {

namespace {

constexpr std::uint32_t kShown = penlet::kShownLines;
// The limit applies to the shown lines: with 49 a new line may still be started, with 50
// startDrawing opens the line editor instead.
constexpr int kMaxLines = 50;
// The tools of commands 50045 to 50052.
constexpr std::uint32_t kToolOfCommand[] = {1, 2, 3, 4, 5, 6, 8, 7};
constexpr int kTextTool = 0;

} // namespace

void KLineView::createDrawingTool()
{
    // A deletion that the tool asks for goes through OnCommand and so takes the same path as the
    // menu's delete command.
    drawing_.create(chart(), this, [this] { OnCommand(ID_LINE_DELETE); });
}

void KLineView::applyDrawingDefaults()
{
    if (app())
        drawing_.applyDefaults(app()->settings().drawing);
    applyLineSkin();
}

void KLineView::applyLineSkin()
{
    // Without an application, or with another kind of main window, frame is null and skin type 0
    // is used.
    const auto* frame = app() ? dynamic_cast<CMainFrame*>(app()->mainWindow()) : nullptr;
    drawing_.applySkin(frame ? frame->skinType() : 0, chart()->GetBkColor());
}

void KLineView::renewAuxRecord()
{
    // The record is reset first, so nothing of the previous symbol stays in it. With no symbol,
    // only the period fields are filled in.
    auxRecord_ = DrawLineAuxRecord{};
    if (symbol_.hInfo != 0) {
        const quonda::SymbolRow row = quonda::ReadSymbolRow(quonda::SymbolAuxDriver(context_.symbolAux), symbol_.hInfo);
        // At most 39 characters are copied: a 6-character symbol is taken whole, a longer one than
        // 39 is cut.
        std::copy_n(row.symbol.begin(), std::min<std::size_t>(row.symbol.size(), 39), auxRecord_.code);
        auxRecord_.exch = row.mExch;
        auxRecord_.sExch = row.sExch;
        // The cast gives null when the dispatch object is not a CDQuonda, and appDate then keeps
        // its initial value.
        if (auto* dataCentre = dynamic_cast<quonda::CDQuonda*>(
                reinterpret_cast<platform::Dispatch*>(static_cast<std::intptr_t>(context_.quondaWindow))))
            auxRecord_.appDate = dataCentre->GetAppDate(symbol_.hInfo);
    }
    const ChartPeriod p = period();
    auxRecord_.periodKind = p.cycle;
    auxRecord_.multiplier = p.sub;
    lines_.SetAuxInfo(&auxRecord_, sizeof auxRecord_);
    drawDef_ = true;
}

void KLineView::startDrawing(int id)
{
    if (lines_.GetLineCount(kShown) >= kMaxLines) {
        platform::messageBox(this, texts_.GetText(0), {}, platform::MB_OK);
        // When lineEditDialog is set it takes the place of the modal sheet. Either way the command
        // ends here and no line is created.
        if (lineEditDialog) {
            lineEditDialog(*this);
        } else {
            auto* centre = dynamic_cast<quonda::CDQuonda*>(
                reinterpret_cast<platform::Dispatch*>(static_cast<std::intptr_t>(context_.quondaWindow)));
            DrawLineEditSheet sheet(lines_, {centre, context_.symbolAux}, this);
            sheet.exec();
        }
        return;
    }
    // A line still being placed gives way to the new one.
    drawing_.deleteShownIf([this](std::uint32_t i) { return drawing_.state(i) == linora::kPlacing; });
    if (id == ID_LINE_TEXT) {
        lines_.CreatLine(kTextTool);
    } else if (id >= ID_LINE_TOOL_FIRST && id <= ID_LINE_TOOL_LAST) {
        // The table is needed because the last two tools are swapped: command 50051 gives index 6
        // and tool 8, command 50052 index 7 and tool 7.
        lines_.CreatLine(kToolOfCommand[id - ID_LINE_TOOL_FIRST]);
    } else if (id == ID_LINE_DELETE_LINES || id == ID_LINE_DELETE_TEXTS) {
        // One comparison serves both commands: with texts true it picks the text lines, with texts
        // false all the others.
        const bool texts = id == ID_LINE_DELETE_TEXTS;
        drawing_.deleteShownIf([this, texts](std::uint32_t i) { return (drawing_.type(i) == linora::kText) == texts; });
    }
}

bool KLineView::OnDrawingCommand(int id)
{
    // The clean-up command has no branch of its own in startDrawing: its work is the removal of
    // lines still being placed.
    if (id == ID_LINE_TEXT || (id >= ID_LINE_TOOL_FIRST && id <= ID_LINE_TOOL_LAST) || id == ID_LINE_DELETE_LINES ||
        id == ID_LINE_DELETE_TEXTS || id == ID_LINE_CLEAN_UP) {
        startDrawing(id);
    } else if (id == ID_LINE_DELETE_ALL || id == ID_LINE_DELETE_ALL2) {
        drawing_.deleteAll();
    } else if (id == ID_LINE_DELETE) {
        drawing_.deleteSelected();
    } else if (id == ID_LINE_EDIT) {
        lines_.EditLine();
    } else if (id == ID_LINE_SETTINGS) {
        if (app())
            ShowSetDrawLineDlg(*app());
    } else {
        // Tells OnCommand, which ends with this method, that nobody handled the id.
        return false;
    }
    return true;
}

void KLineView::OnChartRightButton(QPoint at)
{
    auto* frame = app() ? dynamic_cast<CMainFrame*>(app()->mainWindow()) : nullptr;
    // The line menu has the first say; the chart's own menu opens only when popUpLineMenu returns
    // false. The point is in chart coordinates and is mapped to the screen for it.
    if (!drawing_.popUpLineMenu(frame, [this](int id) { OnCommand(id); }))
        OnContextMenu(chart()->mapToGlobal(at));
}

} // namespace tessel
