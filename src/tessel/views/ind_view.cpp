/*
 * Start-up restores the stored symbol, period, skin, parameter file and indicator, and the
 * destructor writes them back. Menu choices, and the indicator picked at start-up, pass through
 * OnCommand, which hands them to the period, indicator, zoom, hand-over or parameter step. Bus
 * records go first to the shared link handling, and just those it does not take reach the switch
 * in OnBusEvent. Settings are saved only when start-up has run to its end, so a half-built view
 * leaves the stored ones as they were.
 */
#include "tessel/views/ind_view.h"

#include "tessel/frame/bus_records.h"
#include "tessel/views/chart_link_records.h"
#include "tessel/views/kline_view.h"

#include "plotrix/control/plotrixctrl.h"
#include "plotrix/drivers/drawindaux_ids.h"
#include "platform/bus_record.h"

#include <QPoint>

namespace tessel {

namespace {

constexpr char16_t kDefaultIndicators[] = u"IndDataDef.dat";

} // namespace

// ind_ is a member of this class and is constructed after the base, so the base constructor must
// not use the driver yet.
IndView::IndView(QWidget* parent, const ViewContext& context) : BarChartView(parent, context, ind_) {}

IndView::~IndView()
{
    if (initialised_ && aux_) {
        saveSkin(u"Ind");
        saveIndicatorFile();
        saveSetting(u"IndType", ind_.GetLineType());
        savePeriod();
        saveSymbol();
    }
    // Comes after the saves, which still read the indicator from the driver.
    release();
}

void IndView::OnInitialUpdate()
{
    createBarChart(kAppType, plotrix::drawindaux::kClsid);
    if (!aux_)
        return;
    sinkEvents();
    counts_.Read();
    chooseStartSymbol(false);
    // The period is set before the indicator file is loaded, because the parameters are kept per
    // period.
    const ChartPeriod stored = loadPeriod();
    ind_.SetCycleType(stored.cycle, stored.sub);
    registerOnBus();
    loadSkin(u"Ind");
    loadIndicatorFile(kDefaultIndicators);

    // Without a stored indicator, the default of the segment (none outside the window's rows).
    int indicator = -1;
    // This one-byte stored hides the period above. Without a stored value the table is used:
    // segment 5 takes entry 3, while segments 0 and 1 give a negative entry and leave indicator at
    // -1.
    if (std::uint8_t stored = 0; loadSetting(u"IndType", stored))
        indicator = stored;
    else if (const int entry = segmentNumber() - 2; entry >= 0 && entry < int(TesselApp::kDefaultIndicators.size()))
        indicator = TesselApp::kDefaultIndicators[std::size_t(entry)];
    // A stored byte can be as high as 255, so it must lie in 0 to 29 before it is turned into a
    // command; -1 is dropped here too.
    if (indicator >= 0 && indicator < kIndicatorCount)
        OnCommand(ID_CHART_SUB_IND_FIRST + indicator);
    maximiseFrame();
    // Start in the period the K-line charts last chose.
    runPeriodCommand(KLineView::lastPeriodCommand);
    initialised_ = true;
}

void IndView::sinkEvents()
{
    sinkLinkEvents();
    chart()->events().on(plotrix::plotrixctrl::event::kMouseDown, [this](platform::Args a) {
        if (a.size() >= 4 && a[0].toInt64() == 2)
            OnContextMenu(chart()->mapToGlobal(QPoint(int(a[2].toInt64()), int(a[3].toInt64()))));
    });
}

void IndView::OnContextMenu(const QPoint& globalPos)
{
    const int current = ind_.GetLineType();
    // A line type of 30 or more has no menu item, so 0 is passed instead of a command.
    funcBar_.CheckMenuRadioItem(ChartFuncBar::SubIndicatorMenu, ID_CHART_SUB_IND_FIRST, ID_CHART_SUB_IND_LAST,
                                current < kIndicatorCount ? unsigned(ID_CHART_SUB_IND_FIRST + current) : 0u);
    if (const unsigned id = funcBar_.TrackPopupMenu(ChartFuncBar::SubIndicatorMenu, globalPos))
        OnCommand(int(id));
}

bool IndView::OnCommand(int id)
{
    if (!aux_)
        return false;
    if (id >= kPeriodCommandFirst && id <= kPeriodCommandLast)
        runPeriodCommand(id);
    else if (id >= ID_CHART_SUB_IND_FIRST && id <= ID_CHART_SUB_IND_LAST)
        setIndicator(std::uint8_t(id - ID_CHART_SUB_IND_FIRST));
    else if (id == ID_CHART_ZOOM_IN || id == ID_CHART_ZOOM_OUT)
        zoom(id);
    else if (id == ID_CHART_HAND_OVER)
        handOver();
    else if (id == ID_CHART_IND_PARAMS)
        ind_.SetInd(true);
    else
        return false;
    return true;
}

void IndView::runPeriodCommand(int id)
{
    // The id can be out of range at start-up, when lastPeriodCommand holds no period command yet.
    // The check also keeps the table index below within bounds.
    if (id < kPeriodCommandFirst || id > kPeriodCommandLast) {
        // No period chosen yet: the current period's file is saved and read back, nothing sent.
        saveIndicatorFile();
        loadIndicatorFile(kDefaultIndicators);
        return;
    }
    const ChartPeriod to = kChartPeriods[std::size_t(id - kPeriodCommandFirst)];
    switchPeriod(to, kDefaultIndicators);
    ChartPeriodRecord r{to.cycle, to.sub};
    sendLinked(platform::BUS_CHARTDATA2, &r, sizeof r);
}

void IndView::setIndicator(std::uint8_t indicator)
{
    ind_.SetLineType(indicator);
    funcBar_.CheckMenuRadioItem(ChartFuncBar::SubIndicatorMenu, ID_CHART_SUB_IND_FIRST, ID_CHART_SUB_IND_LAST,
                                unsigned(ID_CHART_SUB_IND_FIRST + indicator));
}

void IndView::handOver()
{
    // Saving first puts the current parameters into the files that are copied next. The bus record
    // goes out last, once the files and the indicator entry are written.
    saveIndicatorFile();
    CopyIndicatorFilesForHandOver(configFile(u""), windowNumber(), segmentNumber(), u"IndDataEI");
    HandOver::Write(configFile(HandOver::kFile), u"IndType", ind_.GetLineType());
    sendLinked(platform::BUS_CMD50074, nullptr, 0);
}

void IndView::OnBusEvent(platform::WPARAM wParam, const platform::BusEvent& event)
{
    if (!aux_)
        return;
    if (applyLinked(wParam, event))
        return;
    switch (event.Type) {
    case platform::BUS_TICK:
        if (const auto* r = platform::busRecord<HisRecord>(event))
            ind_.DataChange(r->hRegHis, r->pData);
        break;
    case platform::BUS_SYMBOLCHANGE:
        // A symbol without K-line data is kept but not shown; the chart keeps its data.
        if (takeSymbolRecord(wParam, event))
            if (const std::uint16_t sub = subExchangeOf(symbol_.hInfo); sub != 5 && sub != 7)
                ind_.SetSymList(symbolAddress(), 1);
        break;
    case platform::BUS_HISTORY:
        applyHistory(event);
        break;
    case platform::BUS_CHARTDATA2:
        applyLinkedPeriod(wParam, event, kDefaultIndicators);
        break;
    case platform::BUS_CHARTCLICK:
        if (const auto* cross = platform::busRecord<std::uint8_t>(event); cross && fromOwnWindow(wParam)) {
            // The driver is given the address of this local byte as a 64-bit number, so the
            // address is good only for the length of the call.
            std::uint8_t crossLine = *cross;
            ind_.SetCrossLine(std::int64_t(reinterpret_cast<std::intptr_t>(&crossLine)));
        }
        break;
    case platform::BUS_SKIN:
        ind_.LoadColFont(configFile(u"IndSkinDef.dat"));
        break;
    default:
        break;
    }
}

} // namespace tessel
