// The K-line view's drawing lines: the tool bound to the chart window, the chart record it is
// given on every symbol and period change, the drawing commands and the line menu.
#include "tessel/views/kline_view.h"

#include "tessel/frame/main_frame.h"
#include "tessel/shell/controls/aux_drivers.h"
#include "tessel/shell/controls/cdquonda.h"

#include "linora/lineinfo.h"
#include "penlet/linora_tool_ids.h"
#include "platform/classtable.h"
#include "platform/messagebox.h"
#include "plotrix/control/plotrixctrl.h"

#include <QCursor>
#include <QMenu>
#include <QShortcut>

#include <algorithm>

namespace tessel {

namespace {

constexpr std::uint32_t kShown = penlet::kShownLines;
constexpr int kMaxLines = 50;
constexpr int kEditLinePopup = 10;
// The tools of commands 50045 to 50052.
constexpr std::uint32_t kToolOfCommand[] = {1, 2, 3, 4, 5, 6, 8, 7};
constexpr int kTextTool = 0;

} // namespace

void KLineView::createDrawingTool()
{
    tool_ = platform::ClassTable::process().create(penlet::kLinoraToolClsid);
    lines_.attach(tool_.get());
    if (auto* window = dynamic_cast<QWidget*>(chart()->control()))
        lines_.SetHandle(std::int64_t(reinterpret_cast<std::intptr_t>(window)));
    // The Delete key deletes the selected lines.
    auto* del = new QShortcut(QKeySequence(Qt::Key_Delete), this);
    del->setContext(Qt::WidgetWithChildrenShortcut);
    connect(del, &QShortcut::activated, this, [this] { OnCommand(ID_LINE_DELETE); });
    chart()->events().on(plotrix::CPlotrixCtrl::kOnDrawLineData, [this](platform::Args a) {
        // (block, maximum, minimum, bar width, first bar, bars, count).
        if (a.size() == 7 && std::uint32_t(a[6].toInt64()) != 0xCCCCCCCCu)
            lines_.SetDrawLineData(a[0].toInt64(), std::uint32_t(a[4].toInt64()), a[3].toDouble(), a[5].toInt64(),
                                   std::uint32_t(a[6].toInt64()), a[1].toDouble(), a[2].toDouble());
    });
}

void KLineView::applyDrawingDefaults()
{
    if (app()) {
        const DrawingDefaults& d = app()->settings().drawing;
        lines_.SetWidthCol(std::uint32_t(d.lineWidth), d.lineColor);
        lines_.SetFontCol(&d.textFont, d.textColor);
    }
    applyLineSkin();
}

void KLineView::applyLineSkin()
{
    const auto* frame = app() ? dynamic_cast<CMainFrame*>(app()->mainWindow()) : nullptr;
    lines_.SetTypeCol(std::uint8_t(frame ? frame->skinType() : 0), chart()->GetBkColor());
}

void KLineView::renewAuxRecord()
{
    auxRecord_ = DrawLineAuxRecord{};
    if (symbol_.hInfo != 0) {
        SymbolAuxDriver symbols(context_.symbolAux);
        symbols.put_Handle(symbol_.hInfo);
        const std::u16string code = symbols.get_Symbol();
        std::copy_n(code.begin(), std::min<std::size_t>(code.size(), 39), auxRecord_.code);
        auxRecord_.exch = symbols.get_Exch();
        auxRecord_.sExch = symbols.get_sExch();
        if (auto* dataCentre = dynamic_cast<CDQuonda*>(
                reinterpret_cast<platform::Dispatch*>(static_cast<std::intptr_t>(context_.quondaWindow))))
            auxRecord_.appDate = dataCentre->GetAppDate(symbol_.hInfo);
    }
    const ChartPeriod p = period();
    auxRecord_.periodKind = p.cycle;
    auxRecord_.multiplier = p.sub;
    lines_.SetAuxInfo(&auxRecord_, sizeof auxRecord_);
    drawDef_ = true;
}

std::uint16_t KLineView::lineState(std::uint32_t index) const
{
    const auto* h = reinterpret_cast<const linora::LineHeader*>(static_cast<std::intptr_t>(lines_.GetInfo(index, kShown)));
    return h ? h->state : 0;
}

std::uint32_t KLineView::lineType(std::uint32_t index) const
{
    const auto* h = reinterpret_cast<const linora::LineHeader*>(static_cast<std::intptr_t>(lines_.GetInfo(index, kShown)));
    return h ? h->type : 0;
}

void KLineView::startDrawing(int id)
{
    if (lines_.GetLineCount(kShown) >= kMaxLines) {
        platform::messageBox(this, texts_.GetText(0), {}, platform::MB_OK);
        if (lineEditDialog)
            lineEditDialog(*this);
        return;
    }
    // A line still being placed gives way to the new one.
    for (std::uint32_t i = 0; std::int32_t(i) < lines_.GetLineCount(kShown);)
        if (lineState(i) == linora::kPlacing)
            lines_.DeleteLine(kShown, i);
        else
            ++i;
    if (id == ID_LINE_TEXT) {
        lines_.CreatLine(kTextTool);
    } else if (id >= ID_LINE_TOOL_FIRST && id <= ID_LINE_TOOL_LAST) {
        lines_.CreatLine(kToolOfCommand[id - ID_LINE_TOOL_FIRST]);
    } else if (id == ID_LINE_DELETE_LINES || id == ID_LINE_DELETE_TEXTS) {
        const bool texts = id == ID_LINE_DELETE_TEXTS;
        for (std::uint32_t i = 0; std::int32_t(i) < lines_.GetLineCount(kShown);)
            if ((lineType(i) == linora::kText) == texts)
                lines_.DeleteLine(kShown, i);
            else
                ++i;
    }
}

void KLineView::deleteSelectedLines()
{
    // A removed line's successor moves into its index, which is looked at again.
    for (std::uint32_t i = 0; std::int32_t(i) < lines_.GetLineCount(kShown);)
        if (lineState(i) == linora::kSelected)
            lines_.DeleteLine(kShown, i);
        else
            ++i;
}

void KLineView::deleteAllLines()
{
    while (lines_.GetLineCount(kShown) > 0)
        lines_.DeleteLine(kShown, 0);
}

bool KLineView::OnDrawingCommand(int id)
{
    if (id == ID_LINE_TEXT || (id >= ID_LINE_TOOL_FIRST && id <= ID_LINE_TOOL_LAST) || id == ID_LINE_DELETE_LINES ||
        id == ID_LINE_DELETE_TEXTS || id == ID_LINE_CLEAN_UP) {
        startDrawing(id);
    } else if (id == ID_LINE_DELETE_ALL || id == ID_LINE_DELETE_ALL2) {
        deleteAllLines();
    } else if (id == ID_LINE_DELETE) {
        deleteSelectedLines();
    } else if (id == ID_LINE_EDIT) {
        lines_.EditLine();
    } else {
        return false;
    }
    return true;
}

QMenu* KLineView::lineMenu()
{
    auto* frame = app() ? dynamic_cast<CMainFrame*>(app()->mainWindow()) : nullptr;
    return frame ? frame->popup141(kEditLinePopup) : nullptr;
}

void KLineView::OnChartRightButton(QPoint at)
{
    if (lines_.PtInLine()) {
        if (QMenu* menu = lineMenu(); menu && !menu->isEmpty())
            if (QAction* chosen = menu->exec(QCursor::pos()))
                OnCommand(chosen->data().toInt());
        return;
    }
    OnContextMenu(chart()->mapToGlobal(at));
}

} // namespace tessel
