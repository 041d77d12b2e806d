/*
 * Drives the main K-line chart and leads the charts linked to it: period choices, cursor clicks
 * and hand-overs are sent on to them as bus records. OnInitialUpdate restores the stored state in
 * a fixed order and sets initialised_ last; the destructor saves only after that. Menu commands
 * enter at OnCommand, which leaves the ids it does not know to OnDrawingCommand. A change of
 * symbol or period must also renew the record that the drawing lines are given, so both paths end
 * in renewAuxRecord.
 */
#include "tessel/views/kline_view.h"

#include "quonda/drivers/symbol_row.h"
#include "quonda/drivers/cdquonda.h"
#include "tessel/frame/bus_records.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/views/chart_link_records.h"

#include "basic/langtext_rows.h"
#include "platform/bus_record.h"
#include "platform/messagebox.h"
#include "platform/wnd.h"
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/drivers/drawklineaux_ids.h"

#include <QPoint>
#include <QWidget>

namespace tessel {

namespace {

constexpr char16_t kDefaultIndicators[] = u"MIndDataDef.dat";
constexpr std::uint16_t kHistoryReload = 3;
// The values are row numbers of the text table filled in the constructor, so the two must stay in
// step; startDrawing reads row 0 by its number.
enum Text { kTooManyLines = 0, kNoKChart = 1 };

// The bar style of the style commands 50011 to 50016.
constexpr std::uint8_t kStyleOfCommand[] = {1, 0, 2, 3, 4, 5};

} // namespace

KLineView::KLineView(QWidget* parent, const ViewContext& context) : BarChartView(parent, context, kline_)
{
    KtFillTexts(texts_, {{u"Limit up, Please delete some saved line", u"当前画线过多，请删除一些再画!",
                          u"當前畫線過多，請刪除一些再畫!"},
                         {u"This commodity without K chart", u"此商品无K线资料", u"此商品無K線資料"}});
}

KLineView::~KLineView()
{
    if (initialised_ && aux_) {
        saveSkin(u"KL");
        saveIndicatorFile();
        saveSymbol();
        savePeriod();
        saveSetting(u"KLineType", kline_.GetKLineType());
        saveSetting(u"IndLineType", kline_.GetIndLineType());
        saveSetting(u"IsShowDown", std::int32_t(kline_.get_IsShowDown() ? 1 : 0));
        lines_.SaveFile(positionFile(u"KLineDraw"));
        // If the risk light was never created in this session, the value loaded at start-up is
        // written back unchanged.
        saveSetting(u"IsShowDlg", riskLight_ ? std::int32_t(riskLight_->shown() ? 1 : 0) : riskLightShown_);
    }
    // The request goes before the light because its answer paints the light. Deleting a null
    // pointer is harmless when no light was made.
    riskRequest_.reset();
    delete riskLight_.data();
    release();
    drawing_.release();
}

void KLineView::OnInitialUpdate()
{
    createBarChart(kAppType, plotrix::drawklineaux::kClsid);
    if (!aux_)
        return;
    sinkEvents();
    createDrawingTool();
    chooseStartSymbol(true);
    // The ex-rights button is the technical-analysis window's (a quote window has no such bar).
    if (windowNumber() != -1)
        ChartFuncBar::UpdateDrdButton(window(), context_.symbolAux, symbol_.hInfo);
    registerOnBus();
    loadSkin(u"KL");
    lines_.LoadFile(positionFile(u"KLineDraw"));
    counts_.Read();

    bool periodRead = false;
    const ChartPeriod stored = loadPeriod(&periodRead);
    kline_.SetCycleType(stored.cycle, stored.sub);
    std::uint8_t style = 1, indicator = 1;
    const bool typesRead = loadSetting(u"KLineType", style) && loadSetting(u"IndLineType", indicator);
    // The two types are used as a pair: if the style reads as 3 but the indicator is missing, both
    // go back to 1.
    if (!typesRead)
        style = indicator = 1;
    kline_.SetLineType(style, indicator);
    loadIndicatorFile(kDefaultIndicators);

    // The full period command: the bar count, the files, the window's period button and the
    // linked charts. A stored pair that is none of the eight periods stays as it is.
    const int index = periodRead ? PeriodIndex(stored.cycle, stored.sub) : kDayPeriodIndex;
    if (!periodRead)
        funcBar_.CheckMenuRadioItem(ChartFuncBar::PeriodMenu, kPeriodCommandFirst, kPeriodCommandLast,
                                    kPeriodCommandFirst + kDayPeriodIndex);
    // initialised_ is still false here, so runPeriodCommand does not renew the chart record; that
    // is done once, further down. A period that was not stored ends up as the day period.
    if (index >= 0)
        runPeriodCommand(kPeriodCommandFirst + index);

    std::uint8_t storedIndicator = 0;
    // The indicator is read again to pick the menu item. A stored value beyond the last item runs
    // no command; a missing one marks the second item, which matches the default of 1 above.
    if (loadSetting(u"IndLineType", storedIndicator)) {
        if (storedIndicator <= ID_CHART_MAIN_IND_LAST - ID_CHART_MAIN_IND_FIRST)
            OnCommand(ID_CHART_MAIN_IND_FIRST + storedIndicator);
    } else
        funcBar_.CheckMenuRadioItem(ChartFuncBar::MainIndicatorMenu, ID_CHART_MAIN_IND_FIRST, ID_CHART_MAIN_IND_LAST,
                                    ID_CHART_MAIN_IND_FIRST + 1);

    std::int32_t down = 0;
    const bool downRead = loadSetting(u"IsShowDown", down);
    // A missing setting counts as off. The value is read as 32 bits, the width the destructor
    // writes.
    showDown_ = downRead && down != 0;
    kline_.put_IsShowDown(showDown_);
    funcBar_.CheckMenuItem(ChartFuncBar::KLineChartMenu, ID_CHART_SHOW_DOWN, showDown_);
    loadSetting(u"IsShowDlg", riskLightShown_);

    // The record is built once the symbol and period are settled.
    renewAuxRecord();
    applyDrawingDefaults();
    maximiseFrame();
    // Set last: from here on period commands renew the chart record and the destructor saves the
    // settings.
    initialised_ = true;
}

void KLineView::sinkEvents()
{
    sinkLinkEvents();
    platform::EventSinkMap& events = chart()->events();
    events.on(plotrix::plotrixctrl::event::kMouseDown, [this](platform::Args a) {
        // (button, shift, x, y): the right button opens the chart menu where it was pressed.
        if (a.size() >= 4 && a[0].toInt64() == 2)
            OnChartRightButton(QPoint(int(a[2].toInt64()), int(a[3].toInt64())));
    });
    events.on(plotrix::plotrixctrl::event::kOnLButtonDownData, [this](platform::Args a) {
        // The event's argument is the address of a byte, passed as a number. A missing or null
        // address is ignored, and the byte is copied to a local before it is sent to the linked
        // charts.
        const auto* p = a.empty() ? nullptr : reinterpret_cast<const std::uint8_t*>(static_cast<std::intptr_t>(a[0].toInt64()));
        if (!p)
            return;
        std::uint8_t crossLine = *p;
        sendLinked(platform::BUS_CHARTCLICK, &crossLine, sizeof crossLine);
    });
}

void KLineView::OnContextMenu(const QPoint& globalPos)
{
    if (const unsigned id = funcBar_.TrackPopupMenu(ChartFuncBar::KLineChartMenu, globalPos))
        OnCommand(int(id));
}

bool KLineView::OnCommand(int id)
{
    if (!aux_)
        return false;
    if (id >= kPeriodCommandFirst && id <= kPeriodCommandLast) {
        runPeriodCommand(id);
    } else if (id >= ID_CHART_STYLE_FIRST && id <= ID_CHART_STYLE_LAST) {
        // The style needs the table, since command 50011 means style 1 and 50012 style 0. The main
        // indicators below are simply the offset from their first command.
        setStyle(kStyleOfCommand[id - ID_CHART_STYLE_FIRST]);
    } else if (id >= ID_CHART_MAIN_IND_FIRST && id <= ID_CHART_MAIN_IND_LAST) {
        setMainIndicator(std::uint8_t(id - ID_CHART_MAIN_IND_FIRST));
    } else {
        switch (id) {
        case ID_CHART_ZOOM_IN:
        case ID_CHART_ZOOM_OUT: zoom(id); break;
        case ID_CHART_CROSSHAIR: kline_.CheckPrLine(); break;
        case ID_CHART_SHOW_DOWN: toggleShowDown(); break;
        case ID_CHART_RELOAD:
            // The update mode is set before the symbol is given to the chart again, so it is in
            // place when the chart loads. Without a symbol only the mode is set.
            if (auto* dataCentre = dynamic_cast<quonda::CDQuonda*>(
                    reinterpret_cast<platform::Dispatch*>(static_cast<std::intptr_t>(context_.quondaWindow))))
                dataCentre->SetHisUpDateMode(kHistoryReload);
            if (symbol_.hInfo != 0)
                kline_.SetSymList(symbolAddress(), 1);
            break;
        case ID_CHART_HAND_OVER: handOver(); break;
        case ID_CHART_IND_PARAMS: kline_.SetInd(true); break;
        case ID_RISK_LIGHT: toggleRiskLight(); break;
        // Ids unknown here may be drawing commands, and the answer of that method says whether the
        // id was handled at all.
        default: return OnDrawingCommand(id);
        }
    }
    return true;
}

// The id must be a period command, as the table is indexed without a check: OnCommand tests the
// range and OnInitialUpdate passes only an index of 0 or more. The first command takes entry 0,
// the one after it entry 1.
void KLineView::runPeriodCommand(int id)
{
    // Remembered for indicator charts opened later, which start in this period.
    lastPeriodCommand = id;
    const ChartPeriod to = kChartPeriods[std::size_t(id - kPeriodCommandFirst)];
    switchPeriod(to, kDefaultIndicators);
    funcBar_.CheckMenuRadioItem(ChartFuncBar::PeriodMenu, kPeriodCommandFirst, kPeriodCommandLast, unsigned(id));
    // The technical-analysis window checks the period's button.
    if (windowNumber() != -1 && topWindow())
        platform::sendMessage(topWindow(), WM_PERIODBUTTON, platform::WPARAM(id));
    ChartPeriodRecord r{to.cycle, to.sub};
    sendLinked(platform::BUS_CHARTDATA2, &r, sizeof r);
    // The drawing lines' record holds the period, so it must follow every change once start-up is
    // over.
    if (initialised_)
        renewAuxRecord();
}

// Used when the period came from a linked chart: it only moves the menu mark and sends nothing, so
// the change is not echoed. A period outside the table passes 0 in place of a command.
void KLineView::markPeriod()
{
    const ChartPeriod p = period();
    const int index = PeriodIndex(p.cycle, p.sub);
    funcBar_.CheckMenuRadioItem(ChartFuncBar::PeriodMenu, kPeriodCommandFirst, kPeriodCommandLast,
                                index < 0 ? 0u : unsigned(kPeriodCommandFirst + index));
}

void KLineView::setStyle(std::uint8_t style)
{
    // SetLineType takes the bar style and the indicator together, so the one that is not changing
    // is read back from the driver.
    kline_.SetLineType(style, kline_.GetIndLineType());
}

void KLineView::setMainIndicator(std::uint8_t indicator)
{
    kline_.SetLineType(kline_.GetKLineType(), indicator);
    funcBar_.CheckMenuRadioItem(ChartFuncBar::MainIndicatorMenu, ID_CHART_MAIN_IND_FIRST, ID_CHART_MAIN_IND_LAST,
                                unsigned(ID_CHART_MAIN_IND_FIRST + indicator));
}

void KLineView::toggleShowDown()
{
    showDown_ = !showDown_;
    funcBar_.CheckMenuItem(ChartFuncBar::KLineChartMenu, ID_CHART_SHOW_DOWN, showDown_);
    kline_.put_IsShowDown(showDown_);
}

void KLineView::handOver()
{
    // The parameters are saved before the files are copied, so the copies are current. The record
    // that announces the hand-over is sent after all four entries have been written.
    saveIndicatorFile();
    CopyIndicatorFilesForHandOver(configFile(u""), windowNumber(), segmentNumber(), u"IndDataEK");
    const std::u16string file = configFile(HandOver::kFile);
    const ChartPeriod p = period();
    HandOver::Write(file, u"KLineType", kline_.GetKLineType());
    HandOver::Write(file, u"IndLineType", kline_.GetIndLineType());
    HandOver::Write(file, u"CycelType", p.cycle);
    HandOver::Write(file, u"sCycelType", p.sub);
    sendLinked(platform::BUS_CMD50074, nullptr, 0);
}

void KLineView::onSymbolChange(platform::WPARAM wParam, const platform::BusEvent& event)
{
    if (!takeSymbolRecord(wParam, event))
        return;
    // The view keeps the symbol as its own even when it cannot show it.
    const std::uint16_t sub = subExchangeOf(symbol_.hInfo);
    // Sub-exchanges 5 and 7 have no K-line data. The return leaves the chart, the drawing record
    // and the risk light on what they showed before.
    if (sub == 5 || sub == 7) {
        platform::messageBox(this, texts_.GetText(kNoKChart), {}, platform::MB_OK);
        return;
    }
    kline_.SetSymList(symbolAddress(), 1);
    renewAuxRecord();
    // A new symbol needs a new risk level, but it is asked for only while the light is switched
    // on.
    if (riskLight_ && riskLight_->shown())
        requestRiskLevel();
}

void KLineView::toggleRiskLight()
{
    // The light is created the first time it is switched on and is kept for later toggles.
    if (!riskLight_)
        riskLight_ = new Dlg_RiskLight(app(), this);
    // The shown flag is turned first because both the code below and the request's answer go by
    // it. Switching off hides the window and asks for nothing.
    riskLight_->setShown(!riskLight_->shown());
    if (!riskLight_->shown()) {
        riskLight_->hide();
        return;
    }
    requestRiskLevel();
    riskLight_->show();
}

// The answer paints the light; an answer that comes after the light was switched off is dropped.
void KLineView::requestRiskLevel()
{
    // The request object is made once and reused. The file name is joined straight to dataRoot,
    // which therefore has to end in a separator; without an application the path is empty.
    if (!riskRequest_)
        riskRequest_ = std::make_unique<RiskLightRequest>(
            app() ? QString::fromStdString(app()->paths().dataRoot) + QStringLiteral("RiskLight.txt") : QString());
    const quonda::SymbolRow row = quonda::ReadSymbolRow(quonda::SymbolAuxDriver(context_.symbolAux), symbol_.hInfo);
    riskRequest_->ask(row.mExch, row.sExch, row.symbol, [this](int level) {
        if (!riskLight_ || !riskLight_->shown())
            return;
        riskLight_->Paint(level);
        riskLight_->show();
    });
}

void KLineView::OnBusEvent(platform::WPARAM wParam, const platform::BusEvent& event)
{
    if (!aux_)
        return;
    // A record taken by the shared link handling is finished and does not reach the switch.
    if (applyLinked(wParam, event))
        return;
    switch (event.Type) {
    case platform::BUS_TICK:
        if (const auto* r = platform::busRecord<HisRecord>(event)) {
            // The flag is fetched and given to the chart before the data change, so the chart
            // already has it when it takes the tick.
            drawDef_ = lines_.PutIsDef();
            kline_.SetDrawDef(drawDef_);
            kline_.DataChange(r->hRegHis, r->pData);
        }
        break;
    case platform::BUS_SYMBOLCHANGE:
        onSymbolChange(wParam, event);
        break;
    case platform::BUS_HISTORY: {
        const auto* r = platform::busRecord<HisRecord>(event);
        // Only a history record that carries data asks the lines for the flag; a missing record or
        // a pData of 0 sets it to true. It has to reach the driver before applyHistory hands over
        // the data.
        drawDef_ = r && r->pData != 0 ? lines_.PutIsDef() : true;
        kline_.SetDrawDef(drawDef_);
        applyHistory(event);
        break;
    }
    case platform::BUS_CHARTDATA2:
        // Menu mark and drawing record are renewed only when the linked period was really applied.
        if (applyLinkedPeriod(wParam, event, kDefaultIndicators)) {
            markPeriod();
            renewAuxRecord();
        }
        break;
    case platform::BUS_DRAWLINESET:
        applyDrawingDefaults();
        break;
    case platform::BUS_SKIN:
        kline_.LoadColFont(configFile(u"KLSkinDef.dat"));
        // Comes after the colours are loaded, because applyLineSkin reads the chart's background
        // colour.
        applyLineSkin();
        break;
    default:
        break;
    }
}

} // namespace tessel
