#include "tessel/views/tick_chart_view.h"
#include "tessel/views/skin_files.h"

#include "quonda/drivers/cdquonda.h"
#include "quonda/drivers/dispids.h"
#include "quonda/drivers/symbol_row.h"
#include "tessel/views/bar_chart_view.h"
#include "tessel/frame/main_frame.h"
#include "tessel/shell/tessel_app.h"

#include "basic/ktregistry.h"
#include "platform/gdi.h"
#include "platform/profile.h"
#include "plotrix/drivers/plotrixctrl_ids.h"

#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>

#include <cmath>
#include <limits>

namespace tessel {

namespace {

constexpr std::int16_t kFieldLast = 4;
// The chart control's right button in its mouse events (button, shift, x, y).
constexpr std::int64_t kRightButton = 2;
constexpr std::size_t kEditionChars = 261;
// The history update mode that makes the data centre load a registration anew.
constexpr std::uint16_t kReloadHistory = 3;

} // namespace

TickChartView::TickChartView(QWidget* parent, const ViewContext& context) : ChartView(parent, context)
{
    edition_ = platform::profile::readString(KtRegistry::ConfigIniPath(), u"MenuInfo", u"Type", u"", kEditionChars);
    // The top band and the bottom strip are painted where no control covers them.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

TickChartView::~TickChartView()
{
    unregisterFromBus();
    tick_.release();
    contest_.release();
}

void TickChartView::createCharts(const QRect& contestArea)
{
    createChart(kTickAppType);
    contestChart_ = createSecondChart(kContestAppType, contestArea);
    bindAux(tick_, plotrix::DrawTickAuxDriver::kClsid);
    bindAux(contest_, plotrix::ContestAuxDriver::kClsid, contestChart_);
}

void TickChartView::setCommodity(std::int64_t hInfo, std::int32_t rest)
{
    commodity_[0] = hInfo;
    commodity_[1] = rest;
}

void TickChartView::showCommodity()
{
    if (commodity_[0] == 0)
        return;
    tick_.SetSymList(commodity_, 1);
    contest_.SetSymList(commodity_, 1);
}

void TickChartView::reloadCommodity()
{
    if (quonda::CDQuonda* centre = dataCentre())
        centre->SetHisUpDateMode(kReloadHistory);
    showCommodity();
}

void TickChartView::showReference()
{
    if (reference_ != 0)
        tick_.SetMaketSymList(&reference_, 1);
}

void TickChartView::loadSkins()
{
    const auto load = [this](const plotrix::PanelAuxDriver& aux, std::u16string_view name) {
        // A per-position file missing or damaged: the default skin, and the application applies
        // its skin set once more.
        if (aux.object() && !LoadSkinOrDefault(aux, positionFile(name), configFile(std::u16string(name) + u"Def.dat")) && app())
            app()->skinFallback = true;
    };
    load(tick_, u"TkSkin");
    load(contest_, u"CTSkin");
}

void TickChartView::loadDefaultSkins()
{
    tick_.LoadColFont(configFile(u"TkSkinDef.dat"));
    contest_.LoadColFont(configFile(u"CTSkinDef.dat"));
}

void TickChartView::loadSettings(std::u16string_view referenceName, bool takeReference)
{
    if (!app() || !tick_.object())
        return;
    WindowState& state = app()->state();
    const std::int32_t w = windowNumber(), s = segmentNumber();
    std::uint8_t lineType = kZoomed;
    if (!state.loadAuxData(sizeof lineType, u"TickType", w, s, &lineType))
        lineType = kZoomed;
    setLineType(lineType);
    std::int32_t value = 0;
    if (state.loadAuxData(sizeof value, u"DrawTickType", w, s, &value))
        putDrawTickType(static_cast<std::uint8_t>(value));
    if (state.loadAuxData(sizeof value, u"IsShowAve", w, s, &value))
        tick_.put_IsShowAve(value != 0);
    std::int32_t overlay = 0;
    if (state.loadAuxData(sizeof overlay, u"IsShowLay", w, s, &overlay)) {
        reference_ = state.loadHInfo(w, s, referenceName);
        if (overlay != 0 && reference_ != 0 && commodity_[0] != 0 && takeReference)
            showReference();
        putOverlay(overlay != 0);
    }
    if (state.loadAuxData(sizeof value, u"IsShowExp", w, s, &value))
        tick_.put_AutoExp(value != 0);
}

void TickChartView::saveState(std::u16string_view referenceName)
{
    // Without the application there is no data folder to keep anything in.
    if (!initialised_ || !tick_.object() || !app())
        return;
    tick_.SaveColFont(positionFile(u"TkSkin"));
    contest_.SaveColFont(positionFile(u"CTSkin"));
    WindowState& state = app()->state();
    const std::int32_t w = windowNumber(), s = segmentNumber();
    state.saveHInfo(w, s, u"", commodity_[0]);
    state.saveHInfo(w, s, referenceName, reference_);
    const std::uint8_t type = lineType();
    state.saveAuxData(sizeof type, u"TickType", w, s, &type);
    const auto save = [&](std::u16string_view name, std::int32_t value) {
        state.saveAuxData(sizeof value, name, w, s, &value);
    };
    save(u"IsShowAve", showAverage());
    save(u"IsShowLay", showOverlay());
    save(u"DrawTickType", drawTickType());
    save(u"IsShowExp", autoExp());
}

void TickChartView::tickChange(const HisRecord& r) const
{
    if (r.hRegHis == 0)
        return;
    tick_.TickChange(r.hRegHis, r.pData);
    contest_.TickChange(r.hRegHis, r.pData);
}

std::uint8_t TickChartView::lineType() const
{
    return tick_.object() ? tick_.GetLineType() : std::uint8_t(kZoomed);
}

std::uint8_t TickChartView::drawTickType() const
{
    return tick_.get_DrawTickType();
}

bool TickChartView::showAverage() const { return tick_.get_IsShowAve(); }
bool TickChartView::showOverlay() const { return tick_.get_IsShowLay(); }
bool TickChartView::autoExp() const { return tick_.get_AutoExp(); }

bool TickChartView::switchCommand(int id, const SwitchCommands& ids) const
{
    if (id == ids.symmetric)
        setLineType(kSymmetric);
    else if (id == ids.zoomed)
        setLineType(kZoomed);
    else if (id == ids.limit)
        setLineType(kLimit);
    else if (id == ids.block)
        toggleAutoExp();
    else if (id == ids.average)
        toggleAverage();
    else if (id == ids.ohlc)
        putDrawTickType(0);
    else if (id == ids.line)
        putDrawTickType(1);
    else
        return false;
    return true;
}

void TickChartView::setLineType(std::uint8_t type) const
{
    tick_.SetLineType(type);
}

void TickChartView::putDrawTickType(std::uint8_t type) const
{
    tick_.put_DrawTickType(type);
}

void TickChartView::toggleAutoExp() const
{
    tick_.put_AutoExp(!autoExp());
}

void TickChartView::toggleAverage() const
{
    tick_.AveLine();
}

void TickChartView::putOverlay(bool on) const
{
    tick_.put_IsShowLay(on);
}

double TickChartView::lastPrice() const
{
    return tick_.object() ? tick_.GetData(kFieldLast) : std::numeric_limits<double>::quiet_NaN();
}

void TickChartView::setDrawDef(bool on) const
{
    tick_.SetDrawDef(on);
}

quonda::CDQuonda* TickChartView::dataCentre() const
{
    return dynamic_cast<quonda::CDQuonda*>(reinterpret_cast<platform::Dispatch*>(static_cast<std::intptr_t>(context_.quondaWindow)));
}

CMainFrame* TickChartView::mainFrame() const
{
    return app() ? dynamic_cast<CMainFrame*>(app()->mainWindow()) : nullptr;
}

std::int64_t TickChartView::findSymbol(std::uint16_t mainExch, std::uint16_t subExch, const std::u16string& code) const
{
    quonda::CDQuonda* centre = dataCentre();
    std::int32_t index = 0;
    return centre ? centre->GetHInfo(mainExch, subExch, code, &index) : 0;
}

std::uint16_t TickChartView::mainExchangeOf(std::int64_t hInfo) const
{
    return quonda::ReadSymbolRow(appSymbols(), hInfo).mExch;
}

void TickChartView::titleWithCommodity() const
{
    if (const quonda::SymbolRow row = quonda::ReadSymbolRow(appSymbols(), commodity_[0]); row.hInfo != 0)
        ShowSymbolTitle(this, false, row.name);
}

void TickChartView::popUpMenuOnRightClick()
{
    chart()->events().on(plotrix::plotrixctrl::event::kMouseDown, [this](platform::Args a) {
        if (a.size() < 4 || a[0].toInt64() != kRightButton || OnChartRightClick())
            return;
        QMenu* menu = PrepareContextMenu();
        const QPoint at = chart()->mapToGlobal(QPoint(int(a[2].toInt64()), int(a[3].toInt64())));
        if (const unsigned id = menu ? ChartFuncBar::commandOf(menu->exec(at)) : 0)
            OnCommand(int(id));
    });
}

void TickChartView::markSwitches(ChartFuncBar::Menu menu, const SwitchCommands& ids, int overlay)
{
    const int modes[] = {ids.zoomed, ids.symmetric, ids.limit}; // by the line type 0, 1, 2
    const std::uint8_t type = lineType();
    funcBar_.CheckMenuRadioItem(menu, unsigned(ids.symmetric), unsigned(ids.limit),
                                unsigned(type < std::size(modes) ? modes[type] : ids.zoomed));
    funcBar_.CheckMenuItem(menu, unsigned(ids.block), autoExp());
    funcBar_.CheckMenuItem(menu, unsigned(ids.average), showAverage());
    funcBar_.CheckMenuItem(menu, unsigned(overlay), showOverlay());
    funcBar_.CheckMenuRadioItem(menu, unsigned(ids.ohlc), unsigned(ids.line),
                                unsigned(drawTickType() == 0 ? ids.ohlc : ids.line));
}

void TickChartView::fillMenuColour(const QRect& area)
{
    QPainter p(this);
    p.fillRect(area, platform::toQColor(platform::sysColor(platform::SysColor::Menu, palette())));
}

} // namespace tessel
