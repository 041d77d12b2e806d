/*
 * Runs one bar chart through a borrowed driver and keeps it in step with the other charts of its
 * window. Chart events are packed into bus records and sent with the window's handle; received
 * records pass through applyLinked, which checks that handle before calling the driver. The
 * current period lives in the driver, not in a field, so the steps that save, set and load by
 * period depend on their order. createBarChart must run before the calls that use the driver or
 * the chart, and release ends their use.
 */
#include "tessel/views/bar_chart_view.h"
#include "tessel/views/skin_files.h"

#include "quonda/drivers/symbol_row.h"
#include "quonda/drivers/dispids.h"
#include "tessel/frame/bus_records.h"
#include "tessel/views/chart_link_records.h"

#include "platform/bus_record.h"
#include "platform/classtable.h"
#include "plotrix/control/plotrixctrl.h"

#include <QMdiSubWindow>

#include <cstring>

namespace tessel {

namespace {

constexpr char16_t kDefaultSymbol[] = u"999999";
constexpr std::uint16_t kDefaultMainExchange = 1, kDefaultSubExchange = 0;

} // namespace

// Climbs the parent chain and titles the nearest QMdiSubWindow. The top-level window is titled
// only when no such frame exists and `inTechWindow` is true; otherwise no title changes.
void ShowSymbolTitle(const QWidget* view, bool inTechWindow, const platform::Bstr& name)
{
    const QString title = QString::fromStdU16String(name);
    for (QWidget* p = view->parentWidget(); p; p = p->parentWidget())
        if (auto* frame = qobject_cast<QMdiSubWindow*>(p)) {
            frame->setWindowTitle(title);
            return;
        }
    if (inTechWindow)
        view->window()->setWindowTitle(title);
}

BarChartView::BarChartView(QWidget* parent, const ViewContext& context, plotrix::BarChartAuxDriver& driver)
    : ChartView(parent, context), driver_(driver)
{
}

ChartPeriod BarChartView::period() const
{
    const auto [cycle, sub] = driver_.GetCycleType();
    return {cycle, sub};
}

void BarChartView::createBarChart(std::int32_t appType, std::u16string_view clsid)
{
    createChart(appType);
    aux_ = createAux(clsid);
    // The driver gets a bare pointer while aux_ keeps ownership, so release must detach the driver
    // before aux_ goes.
    driver_.attach(aux_.get());
}

void BarChartView::chooseStartSymbol(bool title)
{
    // A handle of 0 means no symbol at each stage, so each source is asked only when the one
    // before gave none. If all three give 0, nothing is shown and symbol_ stays as it was.
    std::int64_t hInfo = app() ? app()->pendingTechSymbol : 0;
    if (hInfo == 0 && app())
        hInfo = app()->state().loadHInfo(windowNumber(), segmentNumber(), u"");
    if (hInfo == 0) {
        std::int32_t index = 0;
        hInfo = quonda::QuoteCtrlGetHInfo(reinterpret_cast<platform::Dispatch*>(static_cast<std::intptr_t>(context_.quondaWindow)),
                                          kDefaultMainExchange, kDefaultSubExchange, kDefaultSymbol, &index);
    }
    if (hInfo != 0)
        showSymbol(hInfo, title);
}

void BarChartView::showSymbol(std::int64_t hInfo, bool title)
{
    // symbol_ is filled first because SetSymList is handed the address of its hInfo, with a count
    // of 1. The two words become 0, since no symbol-change record supplied them.
    symbol_ = Symbol{hInfo, 0, 0};
    driver_.SetSymList(symbolAddress(), 1);
    if (title && context_.symbolAux)
        ShowSymbolTitle(this, windowNumber() != -1, quonda::ReadSymbolRow(quonda::SymbolAuxDriver(context_.symbolAux), hInfo).name);
}

std::uint16_t BarChartView::subExchangeOf(std::int64_t hInfo) const
{
    return quonda::ReadSymbolRow(quonda::SymbolAuxDriver(context_.symbolAux), hInfo).sExch;
}

void BarChartView::loadSkin(std::u16string_view kind)
{
    // The default's name is built from the position's: a `kind` of "X" gives "XSkin" for the
    // position and "XSkinDef.dat" in the config folder.
    const std::u16string name = std::u16string(kind) + u"Skin";
    LoadSkinOrDefault(driver_, positionFile(name), configFile(name + u"Def.dat"));
}

void BarChartView::saveSkin(std::u16string_view kind) const
{
    driver_.SaveColFont(positionFile(std::u16string(kind) + u"Skin"));
}

void BarChartView::saveSymbol() const
{
    if (app())
        app()->state().saveHInfo(windowNumber(), segmentNumber(), u"", symbol_.hInfo);
}

ChartPeriod BarChartView::loadPeriod(bool* read) const
{
    ChartPeriod p{kCycleDay, 1};
    const bool ok = loadSetting(u"CycelType", p.cycle) && loadSetting(u"sCycelType", p.sub);
    if (read)
        *read = ok;
    // If the first value reads and the second does not, p is half filled, so the whole default is
    // returned instead of a mixed pair.
    return ok ? p : ChartPeriod{kCycleDay, 1};
}

void BarChartView::savePeriod() const
{
    const ChartPeriod p = period();
    saveSetting(u"CycelType", p.cycle);
    saveSetting(u"sCycelType", p.sub);
}

void BarChartView::release()
{
    // Leaving the bus comes first so that no record is applied through a driver that has lost its
    // Aux object. The driver then drops its pointer before the object is destroyed.
    unregisterFromBus();
    driver_.attach(nullptr);
    aux_.reset();
}

void BarChartView::sendLinked(platform::BusType type, void* data, std::int32_t size)
{
    if (!app())
        return;
    // The event only points at `data`, and callers here pass records on their own stack, so a
    // receiver must copy what it wants to keep.
    platform::BusEvent event{type, size, data};
    app()->sendBusEvent(&event, ownWindowParam(), handle());
}

bool BarChartView::takeSymbolRecord(platform::WPARAM wParam, const platform::BusEvent& event)
{
    const auto* symbol = platform::busRecord<Symbol>(event);
    if (!symbol || !fromOwnWindow(wParam))
        return false;
    const Symbol received = *symbol;
    // Only the handle is compared: a record with the same handle but other words is refused and
    // the stored words stay. On true the symbol is only stored; showing it is left to the caller.
    if (received.hInfo == symbol_.hInfo)
        return false;
    symbol_ = received;
    return true;
}

bool BarChartView::applyLinked(platform::WPARAM wParam, const platform::BusEvent& event)
{
    // This first switch only sorts out the types handled here. The split record acts before the
    // window check, so it reaches charts of every window.
    switch (event.Type) {
    case platform::BUS_CHARTDATA:
    case platform::BUS_CHARTKEY:
    case platform::BUS_BARTOGGLE1:
    case platform::BUS_BARTOGGLE2:
    case platform::BUS_BARTOGGLE3:
    case platform::BUS_INTERVAL:
        break;
    case platform::BUS_TECHSPLIT:
        // A technical-analysis window's rows were resized: every chart shows its whole range.
        driver_.InterValBig(0, 0);
        return true;
    default:
        return false;
    }
    // True means the type was recognised, not that it was applied: another window's record ends
    // here without touching the chart.
    if (!fromOwnWindow(wParam))
        return true;
    // A toggle record that cannot be read counts as 0, the same as a button that is up.
    const auto byte = [&event] {
        const auto* first = platform::busRecord<std::uint8_t>(event);
        return first ? *first : std::uint8_t(0);
    };
    switch (event.Type) {
    case platform::BUS_CHARTDATA:
        if (const auto* r = platform::busRecord<ChartDataRecord>(event)) {
            echo_ = true;
            driver_.SetData(r->DataPtr, r->iType, r->iSize);
            echo_ = false;
        }
        break;
    case platform::BUS_CHARTKEY:
        // A record that carries a zoom command instead of a key code is not a key.
        if (const auto* r = platform::busRecord<ChartKeyRecord>(event);
            r && r->key != ID_CHART_ZOOM_IN && r->key != ID_CHART_ZOOM_OUT)
            driver_.KeyDown(std::int64_t(reinterpret_cast<std::intptr_t>(r)));
        break;
    case platform::BUS_BARTOGGLE1:
        // The seconds of a minute chart's last bar, shown while the button is up.
        if (period().cycle == kCycleMinute)
            driver_.put_MinInfo(byte() == 0 ? 1 : 0);
        break;
    case platform::BUS_BARTOGGLE2:
        driver_.SetBtnMove(byte() != 0);
        break;
    case platform::BUS_BARTOGGLE3:
        // Inverted like the first toggle: a byte of 0 passes 1, any other value passes 0. The
        // second toggle is passed on uninverted.
        driver_.put_DrdType(byte() == 0 ? 1 : 0);
        break;
    case platform::BUS_INTERVAL:
        if (const auto* r = platform::busRecord<ChartIntervalRecord>(event))
            driver_.InterValBig(r->iStartIndex, r->iLength);
        break;
    default:
        break;
    }
    return true;
}

void BarChartView::applyHistory(const platform::BusEvent& event)
{
    if (const auto* r = platform::busRecord<HisRecord>(event)) {
        // The bar count for the current cycle is set before the history is handed over.
        driver_.put_HistLong(counts_.forCycle(period().cycle));
        driver_.HistoryData(r->hRegHis, r->pData);
    }
}

bool BarChartView::applyLinkedPeriod(platform::WPARAM wParam, const platform::BusEvent& event,
                                     std::u16string_view defaultName)
{
    const auto* r = platform::busRecord<ChartPeriodRecord>(event);
    if (!r || !fromOwnWindow(wParam))
        return false;
    switchPeriod({std::uint8_t(r->CycleType), std::uint8_t(r->sCycleType)}, defaultName);
    return true;
}

void BarChartView::sinkLinkEvents()
{
    platform::EventSinkMap& events = chart()->events();
    events.on(plotrix::plotrixctrl::event::kOnData, [this](platform::Args a) {
        // echo_ is true only while applyLinked runs SetData, so a cursor event raised during that
        // call stops here instead of going back to the bus.
        if (echo_ || a.size() < 3)
            return;
        ChartDataRecord r{a[0].toInt64(), std::int32_t(a[1].toInt64()), std::int32_t(a[2].toInt64())};
        sendLinked(platform::BUS_CHARTDATA, &r, sizeof r);
    });
    events.on(plotrix::plotrixctrl::event::kOnKeyDownData, [this](platform::Args a) {
        // The argument is already the address of a key record, so it is forwarded as the event's
        // data and not packed into a new one.
        if (!a.empty())
            sendLinked(platform::BUS_CHARTKEY, reinterpret_cast<void*>(static_cast<std::intptr_t>(a[0].toInt64())));
    });
    events.on(plotrix::plotrixctrl::event::kOnInterValBig, [this](platform::Args a) {
        if (a.size() < 2)
            return;
        ChartIntervalRecord r{std::int32_t(a[0].toInt64()), std::int32_t(a[1].toInt64())};
        sendLinked(platform::BUS_INTERVAL, &r, sizeof r);
    });
}

void BarChartView::zoom(int command)
{
    constexpr std::int32_t kVkUp = 38, kVkDown = 40;
    // Any command other than zoom in counts as zoom out. The record carries key code 38 or 40
    // instead of the command, because applyLinked drops records whose key is a zoom command.
    ChartKeyRecord key{command == ID_CHART_ZOOM_IN ? kVkUp : kVkDown, 1, 1};
    driver_.KeyDown(std::int64_t(reinterpret_cast<std::intptr_t>(&key)));
    sendLinked(platform::BUS_CHARTKEY, &key, sizeof key);
}

std::u16string BarChartView::indicatorFile() const
{
    // The name follows the period the driver reports at this moment, so the same call gives
    // another file after SetCycleType.
    return IndicatorFile(configFile(u""), windowNumber(), segmentNumber(), period());
}

void BarChartView::saveIndicatorFile() const
{
    driver_.SaveInd(indicatorFile());
}

void BarChartView::loadIndicatorFile(std::u16string_view defaultName) const
{
    if (!driver_.LoadInd(indicatorFile()))
        driver_.LoadInd(configFile(defaultName));
}

void BarChartView::switchPeriod(ChartPeriod to, std::u16string_view defaultName)
{
    // Saving must precede SetCycleType: going from day to minute, the parameters are written under
    // the day's name, and the load afterwards looks for the minute's. Saved later, they would
    // overwrite the minute's file. The bar count takes `to.cycle` because period() still returns
    // the old one.
    saveIndicatorFile();
    driver_.put_HistLong(counts_.forCycle(to.cycle));
    driver_.SetCycleType(to.cycle, to.sub);
    loadIndicatorFile(defaultName);
}

} // namespace tessel
