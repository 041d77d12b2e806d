// The chart control's two floating data windows: the values of the bar (K-line chart) or the
// minute (intraday chart) under the cursor. A double click on the chart shows or hides the
// window; the arrow keys of a K-line chart open it. The windows are made on first use, live
// until the control goes, follow the control when it is shown or hidden, and are refilled
// after each paint of the chart and as the pointer moves.

#include "plotrix/control/plotrixctrl.h"

#include "plotrix/common/quotetext.h"
#include "plotrix/crosshair/drawquerybar.h"
#include "plotrix/datawin/drawdatadlg.h"
#include "plotrix/intraday/drawtick.h"
#include "plotrix/intraday/drawtickwall.h"
#include "plotrix/panes/drawdatebar.h"
#include "plotrix/panes/drawind.h"

#include "basic/ktregistry.h"

#include <QShowEvent>

#include <algorithm>
#include <cmath>

namespace plotrix {

using platform::Variant;

namespace {

// The index symbols have no volume of their own and a taller first window.
bool isIndex(const char16_t* code) { return GetIndexSymbolType(code) == 2; }

// How much the K-line window shrinks from its dialog size on its first showing.
constexpr int kFirstShrinkWidth = 35, kFirstShrinkHeight = 90, kFirstShrinkHeightIndex = 100;

// Minutes the reference symbol opens before the main one when it has more minutes.
constexpr int kReferenceLead = 15;

QString titleOf(const std::u16string& code, const std::u16string& name)
{
    return QString::fromStdU16String(code + u" " + name);
}

} // namespace

DrawDataDlg& CPlotrixCtrl::dataDlg(std::unique_ptr<DrawDataDlg>& slot, const char16_t* key, const DrawKLine& pane)
{
    if (!slot) {
        slot = std::make_unique<DrawDataDlg>(this, KtRegistry(u"DrawDataDlgOCX\\Config").KeyPath());
        slot->m_KeyName = key;
        if (pane.m_ColList)
            for (const auto& group : *pane.m_ColList)
                slot->m_Colors.insert(slot->m_Colors.end(), group.begin(), group.end());
        slot->OnInitDialog();
    }
    return *slot;
}

void CPlotrixCtrl::OnLButtonDblClk(int x, int y)
{
    if ((appType_ & ChartPanes::TickWall) && charts_.tickWall() && charts_.tick())
        toggleTickDataDlg();
    if ((appType_ & ChartPanes::KLine) && charts_.kline())
        toggleKLineDataDlg();
    const QPoint before = lastMouse_;
    if (x != 0 || y != 0)
        lastMouse_ = QPoint(x, y);
    repaintOverlay(before);
}

void CPlotrixCtrl::toggleTickDataDlg()
{
    DrawTick& tick = *charts_.tick();
    DrawDataDlg& dlg = dataDlg(tickDataDlg_, DrawDataDlg::kIntradayKey, tick);
    dlg.m_Shown = !dlg.m_Shown;
    dlg.m_TickAux = &tick.m_MainTick;
    tickFollow_ = dlg.m_Shown != 0;
    if (dlg.m_Shown) {
        dlg.setWindowTitle(titleOf(tick.m_MainTick.Symbol(), tick.m_MainTick.Name()));
        dlg.show();
        RefreshDataDlg();
    } else {
        dlg.hide();
        Invalidate();
    }
}

void CPlotrixCtrl::toggleKLineDataDlg()
{
    DrawDataDlg& dlg = dataDlg(klineDataDlg_, DrawDataDlg::kKLineKey, *charts_.kline());
    auto* overlay = static_cast<DrawInd*>(charts_.pane(ChartPanes::Overlay));
    DrawQuerybar* query = charts_.querybar();
    dlg.m_Shown = !dlg.m_Shown;
    // The cross-hair and the overlay's cursor marks show while the window follows the cursor.
    if (query)
        query->m_CrossLine = dlg.m_Shown;
    if (overlay)
        overlay->m_CursorShown = dlg.m_Shown;
    if (dlg.m_Shown) {
        if (overlay)
            dlg.setWindowTitle(titleOf(overlay->m_SymbolCode, overlay->m_SymbolName));
        if (firstShow_) {
            firstShow_ = false;
            const bool index = overlay && isIndex(overlay->m_SymbolCode);
            // Its top left corner stays where it was placed.
            dlg.resize(dlg.width() - kFirstShrinkWidth,
                       dlg.height() - (index ? kFirstShrinkHeightIndex : kFirstShrinkHeight));
        }
        dlg.show();
        setFocus();
        RefreshDataDlg();
    } else {
        dlg.hide();
    }
    update(); // the cross-hair appears or goes
    fireEvent(plotrixctrl::event::kOnLButtonDownData, {Variant(int64_t(query ? reinterpret_cast<intptr_t>(&query->m_CrossLine) : 0))});
}

void CPlotrixCtrl::ShowKLineDataDlg()
{
    if ((appType_ & ChartPanes::KLine) && charts_.kline() && !(klineDataDlg_ && klineDataDlg_->m_Shown))
        toggleKLineDataDlg();
}

void CPlotrixCtrl::RefreshDataDlg() { refreshDataDlgs(false); }

void CPlotrixCtrl::RefreshKLineDataDlg() { refreshKLine(true); }

void CPlotrixCtrl::refreshDataDlgs(bool moving)
{
    refreshTick(moving);
    refreshKLine(moving);
}

void CPlotrixCtrl::refreshKLine(bool moving)
{
    const DrawKLine* k = charts_.kline();
    DrawDataDlg* dlg = klineDataDlg_.get();
    if (k == nullptr || dlg == nullptr || !dlg->m_Shown || k->m_View == nullptr || k->m_BarData == nullptr ||
        k->m_BarCount <= 0)
        return;
    const int cursor = std::clamp(k->m_View->CursorIndex, 0, k->m_BarCount - 1);
    const auto* overlay = static_cast<const DrawInd*>(charts_.pane(ChartPanes::Overlay));
    if (overlay)
        dlg->setWindowTitle(titleOf(overlay->m_SymbolCode, overlay->m_SymbolName));
    dlg->m_BarIndex = cursor;
    dlg->m_CycleMode = charts_.dateBar() ? charts_.dateBar()->m_LineType : 0;
    dlg->m_Unit = m_SymbolUnit;
    // The change is worked out on every refresh (not only on a move), so a keyed cursor never
    // shows the change of the bar it left.
    const double close = k->m_BarData[cursor].Close;
    const double before = cursor > 0 ? k->m_BarData[cursor - 1].Close : close;
    dlg->m_Change = cursor > 0 ? close - before : 0;
    dlg->m_ChangePct = cursor > 0 ? dlg->m_Change / before * 100 : 0;
    if (moving && overlay && isIndex(overlay->m_SymbolCode))
        dlg->m_NotIndex = 0;
    dlg->ShowBarData(&k->m_BarData[cursor], &k->m_View->PriceFormat);
}

void CPlotrixCtrl::refreshTick(bool moving)
{
    DrawTick* tick = charts_.tick();
    DrawTickWall* wall = charts_.tickWall();
    DrawDataDlg* dlg = tickDataDlg_.get();
    if (tick == nullptr || wall == nullptr || dlg == nullptr || !dlg->m_Shown || tick->m_View == nullptr ||
        tick->m_MinData == nullptr || tick->m_BarCount <= 0)
        return;
    const int withData = std::clamp(tick->m_CurMinute, 0, tick->m_BarCount - 1);
    int minute = std::min(std::clamp(tick->m_View->CursorIndex, 0, tick->m_BarCount - 1), withData);
    // A reference symbol that opens earlier shifts the main symbol's minutes to the right.
    const DrawTick* ref = charts_.reference();
    if (moving && ref && ref->m_RefMinData && tick->m_RefMinData && ref->m_BarCount > tick->m_BarCount)
        minute = std::clamp(tick->m_View->CursorIndex - kReferenceLead, 0, withData);
    dlg->setWindowTitle(titleOf(wall->m_MainTick.Symbol(), wall->m_MainTick.Name()));
    dlg->m_TickAux = &wall->m_MainTick;
    dlg->m_Average = tick->m_AvgData ? tick->m_AvgData[minute] : std::nan("");
    double total = 0;
    for (int i = 0; i <= minute; ++i)
        if (tick->m_MinData[i].Volume != kMissingVolume)
            total += double(tick->m_MinData[i].Volume);
    // In the units the window shows the minute's own volume in.
    dlg->m_TotalVol = dlg->m_NotIndex ? total : total * 1000;
    dlg->m_DayStart = tick->m_MinData[0].Time;
    dlg->ShowTickData(&tick->m_MinData[minute], &tick->m_View->PriceFormat);
}

void CPlotrixCtrl::showEvent(QShowEvent* e)
{
    for (DrawDataDlg* dlg : {tickDataDlg_.get(), klineDataDlg_.get()})
        if (dlg && dlg->m_Shown)
            dlg->show();
    QWidget::showEvent(e);
}

void CPlotrixCtrl::hideEvent(QHideEvent* e)
{
    for (DrawDataDlg* dlg : {tickDataDlg_.get(), klineDataDlg_.get()})
        if (dlg)
            dlg->hide();
    QWidget::hideEvent(e);
}

} // namespace plotrix
