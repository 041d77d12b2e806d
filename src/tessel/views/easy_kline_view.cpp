/*
 * Runs two charts, one above the other, through a driver each, and keeps them on the same symbol,
 * period and bar count. OnInitialUpdate creates the charts and drivers, links their events,
 * restores the stored symbol and then applies the hand-over file. Later changes come through
 * OnBusEvent or through the period menu, which ends in OnCommand. The K-line driver holds the
 * current period: the bar counts and indicator files are chosen by asking it, so a new period must
 * be set there first.
 */
#include "tessel/views/easy_kline_view.h"
#include "tessel/views/skin_files.h"

#include "quonda/drivers/symbol_row.h"
#include "tessel/frame/bus_records.h"
#include "tessel/frame/main_frame.h"
#include "tessel/views/chart_func_texts.h"
#include "tessel/views/chart_link_records.h"

#include "plotrix/control/plotrixctrl.h"
#include "plotrix/drivers/drawindaux_ids.h"
#include "plotrix/drivers/drawklineaux_ids.h"
#include "platform/bus_record.h"

#include <QAction>
#include <QMenu>
#include <QResizeEvent>

#include <cstring>

namespace tessel {

namespace {

// Popup 16 of the application's menu 141.
constexpr int kKLineTimePopup = 16;
// The period texts of the chart menu ("M1" ... "Monthly").
constexpr int kFirstPeriodText = 20;

// The drivers' SetSymList takes a pointer as a 64-bit integer.
std::int64_t addressOf(const void* p) { return std::int64_t(reinterpret_cast<std::intptr_t>(p)); }

} // namespace

// No chart or driver exists until OnInitialUpdate; before that, OnCommand returns false and bus
// events are ignored.
EasyKLineView::EasyKLineView(QWidget* parent, const ViewContext& context) : ChartView(parent, context) {}

EasyKLineView::~EasyKLineView()
{
    // A view whose start was cut short has no settings of its own, so it must not overwrite the
    // stored ones. The saving comes first because it reads the period, colours and fonts through
    // drivers that are still attached.
    if (initialised_ && klineAux_) {
        const auto [cycle, sub] = kline_.GetCycleType();
        const std::u16string file = configFile(HandOver::kFile);
        HandOver::Write(file, u"CycelType", cycle);
        HandOver::Write(file, u"sCycelType", sub);
        kline_.SaveColFont(positionFile(u"KLSkin"));
        ind_.SaveColFont(positionFile(u"IndSkin"));
        if (app())
            app()->state().saveHInfo(windowNumber(), segmentNumber(), u"", symbol_.hInfo);
    }
    // Off the bus first, so that no event reaches a driver being taken down; then the drivers let
    // go of the objects before these are destroyed.
    unregisterFromBus();
    kline_.attach(nullptr);
    ind_.attach(nullptr);
    klineAux_.reset();
    indAux_.reset();
}

void EasyKLineView::OnInitialUpdate()
{
    createChart(kKLineAppType);
    klineAux_ = createAux(plotrix::drawklineaux::kClsid);
    kline_.attach(klineAux_.get());
    createIndicatorChart();
    // With either driver object missing the start ends here: no events are linked, the view is not
    // put on the bus, and initialised_ stays false.
    if (!klineAux_ || !indAux_)
        return;
    sinkEvents();
    kline_.SetLineType(1, 0);
    // A first period, so that applyBarCounts has a cycle to ask for; ApplyHandOver sets the period
    // again below.
    kline_.SetCycleType(kCycleDay, 1);
    counts_.Read();
    applyBarCounts();
    if (app())
        if (const std::int64_t stored = startCommodity(); stored != 0) {
            // The member is set before its address goes to the drivers, which receive a list of
            // one handle.
            symbol_.hInfo = stored;
            kline_.SetSymList(addressOf(&symbol_.hInfo), 1);
            ind_.SetSymList(addressOf(&symbol_.hInfo), 1);
            if (context_.symbolAux)
                ShowSymbolTitle(this, windowNumber() != -1,
                                quonda::ReadSymbolRow(quonda::SymbolAuxDriver(context_.symbolAux), stored).name);
        }
    LoadSkinOrDefault(kline_, positionFile(u"KLSkin"), configFile(u"KLSkinDef.dat"));
    LoadSkinOrDefault(ind_, positionFile(u"IndSkin"), configFile(u"IndSkinDef.dat"));
    registerOnBus();
    ind_.put_IsShowInd(false);
    maximiseFrame();
    ApplyHandOver();
    layOut();
    // Set last, as it tells the destructor that there is a complete state to save.
    initialised_ = true;
}

void EasyKLineView::createIndicatorChart()
{
    // The full rectangle is a starting size; layOut gives the chart its share at the end of
    // OnInitialUpdate.
    lower_ = createSecondChart(kIndicatorAppType, rect());
    indAux_ = createAux(plotrix::drawindaux::kClsid, lower_);
    ind_.attach(indAux_.get());
}

// Needs both charts to exist. The size checks guard the argument indexes, so an event with too few
// arguments is ignored. The cross line goes one way, from the upper chart to the lower, and button
// value 2 on the upper chart opens the period menu.
void EasyKLineView::sinkEvents()
{
    // Each chart's cursor and keys move the other one.
    platform::EventSinkMap& upper = chart()->events();
    platform::EventSinkMap& lower = lower_->events();
    upper.on(plotrix::plotrixctrl::event::kOnData, [this](platform::Args a) {
        if (a.size() >= 3)
            ind_.SetData(a[0].toInt64(), std::int32_t(a[1].toInt64()), std::int32_t(a[2].toInt64()));
    });
    lower.on(plotrix::plotrixctrl::event::kOnData, [this](platform::Args a) {
        if (a.size() >= 3)
            kline_.SetData(a[0].toInt64(), std::int32_t(a[1].toInt64()), std::int32_t(a[2].toInt64()));
    });
    upper.on(plotrix::plotrixctrl::event::kOnKeyDownData, [this](platform::Args a) {
        if (!a.empty())
            ind_.KeyDown(a[0].toInt64());
    });
    lower.on(plotrix::plotrixctrl::event::kOnKeyDownData, [this](platform::Args a) {
        if (!a.empty())
            kline_.KeyDown(a[0].toInt64());
    });
    upper.on(plotrix::plotrixctrl::event::kOnLButtonDownData, [this](platform::Args a) {
        if (!a.empty())
            ind_.SetCrossLine(a[0].toInt64());
    });
    upper.on(plotrix::plotrixctrl::event::kMouseDown, [this](platform::Args a) {
        if (a.size() >= 4 && a[0].toInt64() == 2)
            OnContextMenu(chart()->mapToGlobal(QPoint(int(a[2].toInt64()), int(a[3].toInt64()))));
    });
}

QMenu* EasyKLineView::periodMenu()
{
    auto* frame = app() ? dynamic_cast<CMainFrame*>(app()->mainWindow()) : nullptr;
    QMenu* menu = frame ? frame->contextPopup(kKLineTimePopup) : nullptr;
    if (!menu) {
        // The fallback menu is made once, as a child of the view, and reused at later openings.
        if (!ownMenu_)
            ownMenu_ = new QMenu(this);
        menu = ownMenu_;
    }
    // The first view fills the application's menu.
    if (menu->actions().isEmpty()) {
        KtLangText texts;
        FillChartFuncTexts(texts, ChartFuncTable::ChartMenu);
        for (int i = 0; i <= ID_EASY_PERIOD_LAST - ID_EASY_PERIOD_FIRST; ++i) {
            const char16_t* text = texts.GetText(kFirstPeriodText + i);
            QAction* a = menu->addAction(text ? QString::fromUtf16(text) : QString());
            a->setData(ID_EASY_PERIOD_FIRST + i);
            a->setCheckable(true);
        }
    }
    return menu;
}

void EasyKLineView::OnContextMenu(const QPoint& globalPos)
{
    QMenu* menu = periodMenu();
    const auto [cycle, sub] = kline_.GetCycleType();
    const int index = PeriodIndex(cycle, sub);
    // The ticks are set anew at each opening, since the frame's menu does not belong to this view.
    // With a negative index no entry is ticked.
    for (QAction* a : menu->actions())
        a->setChecked(index >= 0 && a->data().toInt() == ID_EASY_PERIOD_FIRST + index);
    // A menu closed without a choice returns null, and the period stays as it is.
    if (QAction* chosen = menu->exec(globalPos))
        OnCommand(chosen->data().toInt());
}

bool EasyKLineView::OnCommand(int id)
{
    if (id < ID_EASY_PERIOD_FIRST || id > ID_EASY_PERIOD_LAST || !klineAux_)
        return false;
    // The first command takes entry 0, so kChartPeriods must follow the order of the command ids.
    const ChartPeriod p = kChartPeriods[std::size_t(id - ID_EASY_PERIOD_FIRST)];
    kline_.SetCycleType(p.cycle, p.sub);
    ind_.SetCycleType(p.cycle, p.sub);
    // Both calls read the period back from kline_, so they must come after SetCycleType.
    applyBarCounts();
    loadHandOverIndicators();
    return true;
}

void EasyKLineView::applyBarCounts()
{
    // The count depends on the cycle alone; the second half of the period plays no part.
    const std::int32_t bars = counts_.forCycle(kline_.GetCycleType().first);
    kline_.put_HistLong(bars);
    ind_.put_HistLong(bars);
}

void EasyKLineView::loadHandOverIndicators()
{
    const auto [cycle, sub] = kline_.GetCycleType();
    const std::u16string config = configFile(u"");
    // The file for the current period is tried first; if it does not load, the default set takes
    // its place. The two charts fall back separately.
    if (!kline_.LoadInd(HandOverIndicatorFile(config, u"IndDataEK", {cycle, sub})))
        kline_.LoadInd(config + u"MIndDataDef.dat");
    if (!ind_.LoadInd(HandOverIndicatorFile(config, u"IndDataEI", {cycle, sub})))
        ind_.LoadInd(config + u"IndDataDef.dat");
}

void EasyKLineView::ApplyHandOver()
{
    const HandOver h = HandOver::Read(configFile(HandOver::kFile));
    // The period goes in before the bar counts and indicators, which are looked up by it.
    kline_.SetCycleType(h.cycle, h.sub);
    ind_.SetCycleType(h.cycle, h.sub);
    kline_.SetLineType(h.klineType, h.indLineType);
    ind_.SetLineType(h.indType);
    applyBarCounts();
    loadHandOverIndicators();
}

void EasyKLineView::OnBusEvent(platform::WPARAM wParam, const platform::BusEvent& event)
{
    if (!klineAux_ || !indAux_)
        return;
    switch (event.Type) {
    case platform::BUS_TICK:
        if (const auto* r = platform::busRecord<HisRecord>(event)) {
            kline_.DataChange(r->hRegHis, r->pData);
            ind_.DataChange(r->hRegHis, r->pData);
        }
        break;
    case platform::BUS_SYMBOLCHANGE:
        // Unlike ticks and history, a symbol change counts only when it comes from the view's own
        // window.
        if (const auto* symbol = platform::busRecord<BarChartView::Symbol>(event); symbol && fromOwnWindow(wParam)) {
            const BarChartView::Symbol received = *symbol;
            if (received.hInfo == symbol_.hInfo)
                break;
            // Copied into the member before its address is passed on, because the local copy ends
            // with this block.
            symbol_ = received;
            kline_.SetSymList(addressOf(&symbol_.hInfo), 1);
            ind_.SetSymList(addressOf(&symbol_.hInfo), 1);
        }
        break;
    case platform::BUS_HISTORY:
        if (const auto* r = platform::busRecord<HisRecord>(event)) {
            // The bar counts are set before the drivers are given the history.
            applyBarCounts();
            kline_.HistoryData(r->hRegHis, r->pData);
            ind_.HistoryData(r->hRegHis, r->pData);
        }
        break;
    case platform::BUS_SKIN:
        kline_.LoadColFont(configFile(u"KLSkinDef.dat"));
        ind_.LoadColFont(configFile(u"IndSkinDef.dat"));
        break;
    case platform::BUS_CMD50074:
        ApplyHandOver();
        break;
    default:
        break;
    }
}

void EasyKLineView::layOut()
{
    // Two thirds for the K-line chart, cut to whole pixels; the rest for the indicator chart.
    const int h = int(height() / 3.0 * 2);
    if (chart())
        chart()->setGeometry(0, 0, width(), h);
    if (lower_)
        lower_->setGeometry(0, h, width(), height() - h);
}

void EasyKLineView::resizeEvent(QResizeEvent* event)
{
    ChartView::resizeEvent(event);
    layOut();
}

} // namespace tessel
