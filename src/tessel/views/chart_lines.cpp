/*
 * Ties a drawing-line tool to one chart control and works on the lines that tool holds. create
 * makes the tool and attaches the driver to it, and from then on the chart's geometry events flow
 * to the driver; the other methods use the same driver, so create comes first. Lines are addressed
 * by their index in one of two lists, shown or all, and a deletion shifts the indexes behind it.
 */
#include "tessel/views/chart_lines.h"

#include "tessel/frame/main_frame.h"
#include "tessel/views/drawline_aux_record.h"

#include "linora/lineinfo.h"
#include "penlet/drivers/linora_tool_ids.h"
#include "platform/classtable.h"
#include "plotrix/control/plotrixctrl.h"

#include <QCursor>
#include <QMenu>
#include <QShortcut>

namespace tessel {

namespace {

constexpr std::uint32_t kShown = penlet::kShownLines;
constexpr std::uint32_t kAll = penlet::kAllLines;
constexpr int kLineMenu = 10;

} // namespace

ChartLines::~ChartLines() { release(); }

void ChartLines::create(plotrix::CDPlotrix* chart, QWidget* owner, std::function<void()> onDelete)
{
    tool_ = platform::ClassTable::process().create(penlet::linoratool::kClsid);
    lines_.attach(tool_.get());
    if (auto* window = dynamic_cast<QWidget*>(chart->control()))
        lines_.SetHandle(std::int64_t(reinterpret_cast<std::intptr_t>(window)));
    auto* del = new QShortcut(QKeySequence(Qt::Key_Delete), owner);
    del->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(del, &QShortcut::activated, owner, std::move(onDelete));
    // The tool takes the values in another order than the event sends them: a[0], a[4], a[3],
    // a[5], a[6], a[1], a[2]. The count is cut to 32 bits before the test, so 0xCCCCCCCC matches
    // even when it arrives sign-extended to 64 bits; such an event is dropped.
    chart->events().on(plotrix::plotrixctrl::event::kOnDrawLineData, [this](platform::Args a) {
        // (block, maximum, minimum, bar width, first bar, bars, count).
        if (a.size() == 7 && std::uint32_t(a[6].toInt64()) != 0xCCCCCCCCu)
            lines_.SetDrawLineData(a[0].toInt64(), std::uint32_t(a[4].toInt64()), a[3].toDouble(), a[5].toInt64(),
                                   std::uint32_t(a[6].toInt64()), a[1].toDouble(), a[2].toDouble());
    });
}

void ChartLines::release()
{
    // The driver was attached through a plain pointer, so it lets go before the object behind it
    // is destroyed.
    lines_.attach(nullptr);
    tool_.reset();
}

std::uint16_t ChartLines::state(std::uint32_t index) const
{
    const auto* h = reinterpret_cast<const linora::LineHeader*>(static_cast<std::intptr_t>(lines_.GetInfo(index, kShown)));
    return h ? h->state : 0;
}

std::uint32_t ChartLines::type(std::uint32_t index) const
{
    const auto* h = reinterpret_cast<const linora::LineHeader*>(static_cast<std::intptr_t>(lines_.GetInfo(index, kShown)));
    return h ? h->type : 0;
}

void ChartLines::deleteShownIf(const std::function<bool(std::uint32_t)>& pick) const
{
    // With lines A, B, C and B picked at index 1, the deletion brings C to index 1, so i must not
    // advance.
    for (std::uint32_t i = 0; std::int32_t(i) < lines_.GetLineCount(kShown);)
        if (pick(i))
            lines_.DeleteLine(kShown, i);
        else
            ++i;
}

void ChartLines::deleteSelected() const
{
    deleteShownIf([this](std::uint32_t i) { return state(i) == linora::kSelected; });
}

void ChartLines::deleteAll() const
{
    while (lines_.GetLineCount(kShown) > 0)
        lines_.DeleteLine(kShown, 0);
}

void ChartLines::applyDefaults(const DrawingDefaults& d) const
{
    lines_.SetWidthCol(std::uint32_t(d.lineWidth), d.lineColor);
    lines_.SetFontCol(&d.textFont, d.textColor);
}

void ChartLines::applySkin(std::int32_t skinType, std::uint32_t background) const
{
    lines_.SetTypeCol(std::uint8_t(skinType), background);
}

void ChartLines::purgeOtherDates(std::int64_t date) const
{
    // Every line with a date differs from 0, so walking on would delete them all.
    if (date == 0)
        return;
    for (const std::uint32_t list : {kShown, kAll}) {
        for (std::uint32_t i = 0; std::int32_t(i) < lines_.GetLineCount(list);) {
            const auto* aux =
                reinterpret_cast<const DrawLineAuxRecord*>(static_cast<std::intptr_t>(lines_.GetItemAuxInfo(i, list)));
            // A count falling from 3 to 2 means the next line now sits at i. If it is still 3, i
            // must advance, or a declined line would be tried forever.
            const std::int32_t before = lines_.GetLineCount(list);
            if (aux && aux->appDate != date)
                lines_.DeleteLine(list, i);
            if (lines_.GetLineCount(list) == before)
                ++i; // kept, or declined by the tool
        }
    }
}

bool ChartLines::popUpLineMenu(CMainFrame* frame, const std::function<void(int)>& run) const
{
    if (!lines_.PtInLine())
        return false;
    if (QMenu* menu = frame ? frame->contextPopup(kLineMenu) : nullptr; menu && !menu->isEmpty())
        if (QAction* chosen = menu->exec(QCursor::pos()))
            run(chosen->data().toInt());
    // Also true when the menu was empty or dismissed: the answer tells only that the mouse was on
    // a line.
    return true;
}

} // namespace tessel
