/*
 * Shows one commodity's detail quotes in a plotrix panel and turns clicks on its prices into
 * orders. OnInitialUpdate builds the chart, the order bar and the panel, then picks a display mode
 * from the segment type; commands switch modes later through setMode, which changes the type, the
 * extra controls and the trading flag together. Clicks and page changes come back through
 * sinkEvents, while quotes, ticks and commodity changes arrive over the bus. These paths share
 * aux_ and commodity_, and the destructor saves the state before it releases the panel.
 */
#include "tessel/views/detail_quote.h"
#include "tessel/views/skin_files.h"

#include "quonda/drivers/symbol_row.h"
#include "ordaxis/drivers/market_rules.h"
#include "plotrix/drivers/plotrixctrl_ids.h"

#include "ordaxis/drivers/order_drivers.h"
#include "platform/bus_record.h"
#include "platform/messagebox.h"
#include "quonda/drivers/aux_drivers.h"
#include "tessel/child/view_types.h"
#include "tessel/frame/bus_records.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/views/bar_chart_view.h"
#include "tessel/views/book_order.h"
#include "tessel/watchwin/dlg_det.h"
#include "tessel/watchwin/dlg_dqqtebs.h"
#include "tessel/watchwin/dlg_find_time.h"

#include "basic/langtext_rows.h"
#include "quonda/drivers/quote_event.h"

#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace tessel {

namespace {

// The panel's market-price marker: an order at the market.
constexpr double kMarketPrice = 2.2250738585072014e-308;
// These numbers and the ones in the last constant line below are positions in the text table that
// the constructor fills, counted from 0, so a row inserted there shifts them.
constexpr int kNoPrice = 1, kWrongType = 2;
constexpr std::int32_t kBusDefaultLayout = 15;
// Among the types in kModes only 8 has this bit; layOut and paintEvent use it to tell a tick list
// from the other modes.
constexpr std::uint16_t kTickListBit = 0x8;
constexpr int kNotForTrade = 0, kTicksTitle = 3, kTrialTitle = 4;

// A segment type's display mode: its word, the tick list's sub type (-1: none), the controls
// it adds, the trading flag and the number of its skin files (0: none).
struct Mode {
    std::int32_t segType;
    std::uint16_t type;
    int subType;
    bool tickControls;
    bool scrollBar;
    bool trading;
    int skin;
};
// The tick list and the trial match share type 8 and skin number 4; the sub type, 0 or 1, is what
// separates them.
constexpr Mode kModes[] = {
    {VT_DETAIL_TRADES, 263, -1, false, false, false, 1},    {VT_DETAIL_DERIVATIVE, 5, -1, false, false, false, 2},
    {VT_DETAIL_BOTH, 7, -1, false, false, false, 3},        {VT_TICKLIST, 8, 0, true, true, false, 4},
    {VT_PRICE_VOLUME, 16, -1, false, true, false, 5},       {VT_QUICK_ORDER, 295, -1, false, false, true, 6},
    {VT_TRIAL_MATCH, 8, 1, true, true, false, 4},
};

} // namespace

DetailQuote::DetailQuote(QWidget* parent, const ViewContext& context) : ChartView(parent, context)
{
    KtFillTexts(texts_, {
        {u"Not for trade", u"此商品不可交易", u"此商品不可交易"},
        {u"Without a price it can’t be ordered", u"没有价格，无法下单!", u"沒有價格，無法下單!"},
        {u"You didn’t pick the right commodity type; it is picked for you now: click the price again to send the order!",
         u"刚才您没有正确选择商品类型，目前已经帮您选好，再次点击价格即可下单!",
         u"剛才您沒有正確選擇商品類型，目前已經幫您選好，再次點擊價格即可下單!"},
        {u"Trade Details", u"成交明细", u"成交明細"},
        {u"Trial Match Details", u"试撮明细", u"試撮明細"},
    });
}

DetailQuote::~DetailQuote()
{
    // The flag is set as the last step of OnInitialUpdate, so a view that never got there does not
    // overwrite the saved state with its defaults.
    if (initialised_ && aux_.object()) {
        if (!skinFile_.empty())
            aux_.SaveColFont(skinFile_);
        if (app()) {
            WindowState& state = app()->state();
            const std::uint16_t type = iType();
            const std::uint8_t trading = tradingMode_ ? 1 : 0;
            state.saveAuxData(2, u"DetailQuoteType", windowNumber(), segmentNumber(), &type);
            state.saveHInfo(windowNumber(), segmentNumber(), u"", commodity_);
            state.saveAuxData(1, u"TradingModel", windowNumber(), segmentNumber(), &trading);
        }
    }
    // The broker list goes with the view that made it, whoever owns it on screen.
    delete brokerList_.data();
    unregisterFromBus();
    aux_.release();
}

std::uint16_t DetailQuote::iType() const
{
    return aux_.get_IType();
}

std::int32_t DetailQuote::subType() const
{
    return aux_.get_SubType();
}

void DetailQuote::OnInitialUpdate()
{
    createChart(kAppType);
    // Must come before applySegmentMode: the bar is created hidden, and setMode can show it only
    // once it exists.
    createOrderBar();
    bindAux(aux_, plotrix::DetailQuoteAuxDriver::kClsid);
    // Relies on createChart above, since the events belong to the chart.
    sinkEvents();
    registerOnBus(BusQuotes::all);
    const std::int32_t w = windowNumber(), s = segmentNumber();
    std::uint16_t type = 3;
    std::uint8_t trading = 0;
    if (app()) {
        app()->state().loadAuxData(2, u"DetailQuoteType", w, s, &type);
        app()->state().loadAuxData(1, u"TradingModel", w, s, &trading);
        segType_ = app()->GetWndSegType(w, this);
    }
    if (aux_.object())
        aux_.put_IType(type);
    tradingMode_ = trading != 0;
    // With a panel, a segment type listed in kModes replaces the type and trading flag just
    // restored. For an unlisted type the restored values stay and no skin file is set.
    applySegmentMode(segType_);
    if (app())
        if (const std::int64_t saved = startCommodity(); saved != 0) {
            setCommodity(saved);
            // The quote window is titled with the commodity's name.
            if (context_.symbolAux) {
                ShowSymbolTitle(this, false, quonda::ReadSymbolRow(quonda::SymbolAuxDriver(context_.symbolAux), saved).name);
                followBrokerList(app()->mainWindow());
            }
        }
    maximiseFrame();
    // Has to follow applySegmentMode, which sets both skin paths; an empty skinFile_ means that no
    // mode matched.
    if (!skinFile_.empty() && aux_.object() && !LoadSkinOrDefault(aux_, skinFile_, defaultSkinFile_) && app())
        app()->skinFallback = true;
    initialised_ = true;
}

bool DetailQuote::applySegmentMode(std::int32_t segType)
{
    for (const Mode& m : kModes) {
        if (m.segType != segType)
            continue;
        // Skin number 4 gives the default file DQSkinDef4.dat. A single character is built, so the
        // number must stay between 0 and 9.
        const std::u16string n = std::u16string(1, char16_t(u'0' + m.skin));
        skinFile_ = PositionFile(app() ? app()->paths().dataRoot : std::string(), u"DQSkin", windowNumber(),
                                 segmentNumber(), n + u".dat");
        defaultSkinFile_ = configFile(u"DQSkinDef" + n + u".dat");
        setMode(m.type, m.subType, m.tickControls, m.scrollBar, m.trading);
        return true;
    }
    return false;
}

void DetailQuote::setMode(std::uint16_t type, int sub, bool tickControls, bool withScrollBar, bool trading)
{
    if (!aux_.object())
        return;
    aux_.put_IType(type);
    // A sub type of -1 leaves the panel's present one alone.
    if (sub >= 0)
        aux_.put_SubType(std::int32_t(sub));
    // The scroll bar and the find button are made when a mode first needs them and then kept.
    // Later calls just show or hide them, so their signals are connected once.
    if (withScrollBar && !scrollBar_) {
        scrollBar_ = new QScrollBar(Qt::Vertical, this);
        scrollBar_->setObjectName(QStringLiteral("61443"));
        // A single page until the panel reports its page count through onPageCommand.
        scrollBar_->setRange(1, 1);
        scrollBar_->setSingleStep(1);
        scrollBar_->setPageStep(5);
        connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int page) {
            if (aux_.object())
                aux_.put_Page(std::int32_t(page));
        });
    }
    if (tickControls && !findButton_) {
        findButton_ = new QPushButton(QStringLiteral("T"), this);
        findButton_->setObjectName(QStringLiteral("61444"));
        connect(findButton_, &QPushButton::clicked, this, [this] { OnCommand(ID_DQ_FIND_TIME); });
    }
    if (scrollBar_)
        scrollBar_->setVisible(withScrollBar);
    if (findButton_)
        findButton_->setVisible(tickControls);
    tradingMode_ = trading;
    if (bar_)
        bar_->setVisible(trading);
    // commodity_ is still 0 during the first call from OnInitialUpdate, so no list is passed then;
    // setCommodity does it afterwards.
    if (commodity_ != 0)
        aux_.SetSymList(&commodity_, 1);
    // Comes after the type and visibility changes, because layOut reads both to decide how much
    // room the chart gets.
    layOut();
    update();
    if (chart()) {
        chart()->update();
        chart()->repaint();
    }
}

void DetailQuote::setCommodity(std::int64_t hInfo)
{
    // Kept in the member so that setMode can hand the same commodity to the panel again after a
    // change of type.
    commodity_ = hInfo;
    if (aux_.object())
        aux_.SetSymList(&commodity_, 1);
}

void DetailQuote::createOrderBar()
{
    bar_ = new Dlg_Det(this);
    bar_->hide();
    bar_->setOwner(handle());
    // Window 2, segment 1 gives the suffix \Detail:2:1, a different one for each position.
    const std::u16string suffix = QString::asprintf("\\Detail:%d:%d", windowNumber(), segmentNumber()).toStdU16String();
    bar_->setSuffix(suffix);
    bar_->setDataCentre(reinterpret_cast<platform::Dispatch*>(static_cast<std::intptr_t>(context_.quondaWindow)));
    bar_->setFitToWidth(true);
    bar_->create();
}

Dlg_DQqtebs* DetailQuote::brokerList() const { return brokerList_.data(); }

void DetailQuote::followBrokerList(QWidget* owner)
{
    if (!app() || commodity_ == 0)
        return;
    // app()->brokerList lets one list exist for the whole application: a view that finds it set
    // makes none. The type also needs bit 0x1, which 263, 5, 7 and 295 have and 8 and 16 lack.
    if (!brokerList_ && !app()->brokerList && (iType() & 0x1)) {
        auto* dataCentre = reinterpret_cast<platform::Dispatch*>(static_cast<std::intptr_t>(context_.quondaWindow));
        brokerList_ = new Dlg_DQqtebs(*app(), dataCentre, owner ? owner : this);
        app()->brokerList = brokerList_.data();
    }
    // Just the view that made the list moves it to a new commodity; in the others brokerList_ is
    // empty.
    if (brokerList_)
        brokerList_->SetSymbol(commodity_);
}

// The checks run in order: a bar in trading mode, a price, a bar layout that fits the market, a
// tradable unit. A click that passes them sends the order at once, with no question asked here.
void DetailQuote::onItemCheck(std::int64_t hInfo, double price)
{
    if (!bar_ || !tradingMode_)
        return;
    const ClickOrderBar::Defaults d = bar_->GetOrderDefaults();
    if (std::isnan(price)) {
        platform::messageBox(this, texts_.GetText(kNoPrice), {}, platform::MB_OK);
        return;
    }
    const quonda::SymbolRow symbol = quonda::ReadSymbolRow(quonda::SymbolAuxDriver(context_.symbolAux), hInfo);
    const std::uint16_t exch = symbol.mExch;
    const bool futures = ordaxis::IsFuturesExchange(exch);
    // The two flags must be opposites, so equal values mean a bar laid out for the other market.
    // With a futures symbol and the stock layout both are true: the bar is switched to futures and
    // this click is dropped, leaving the order to the next one.
    if (futures == bar_->stockLayout()) {
        platform::messageBox(this, texts_.GetText(kWrongType), {}, platform::MB_OK);
        bar_->SaveSettings(!futures, futures && symbol.sExch == 3, 0);
        return;
    }
    if (symbol.unit == 0) {
        platform::messageBox(this, texts_.GetText(kNotForTrade), {}, platform::MB_OK);
        return;
    }
    const char side = d.buy ? 'B' : 'S';
    const std::string text = QString::asprintf("%0.8f", price).toStdString();
    // Read in two ways: the securities order takes just the first character, or 0 when it is
    // empty, while the futures order passes the whole text where the other orders say ROD.
    const std::string type = bar_->orderTypeData(d.typeIndex);
    ordaxis::PointOrderDriver orders(context_.orderControl);
    // A symbol on neither exchange 1 nor a futures exchange is ordered with size 1, ROD and LMT,
    // whatever the bar's size and type are.
    if (exch != 1 && !futures)
        orders.PointValueOrder(hInfo, 'S', '9', side, text.c_str(), 1, "ROD", "LMT", 'N');
    else if (bar_->stockLayout()) {
        // The marker is the smallest normal double and would print as 0.00000000, so the order
        // carries S0 and MKT instead of the text and LMT.
        const bool market = price == kMarketPrice;
        orders.PointValueOrder(hInfo, 'C', type.empty() ? 0 : std::int8_t(type[0]), side, market ? "S0" : text.c_str(),
                               d.size, "ROD", market ? "MKT" : "LMT", 0);
    } else
        orders.PointValueOrder(hInfo, symbol.optionSide.empty() ? 'T' : 'O', '9', side, text.c_str(), d.size, type.c_str(),
                               "LMT", 'N');
}

// Each handler tests the argument count before it indexes, so an event with too few arguments is
// ignored.
void DetailQuote::sinkEvents()
{
    platform::EventSinkMap& events = chart()->events();
    events.on(plotrix::plotrixctrl::event::kItemCheck, [this](platform::Args a) {
        if (a.size() >= 2)
            onItemCheck(a[0].toInt64(), a[1].toDouble());
    });
    // Unlike kItemCheck, this one goes on to OrderAtBookPrice without a test of the trading mode
    // here.
    events.on(plotrix::plotrixctrl::event::kItemDbCheck, [this](platform::Args a) {
        if (a.size() >= 3)
            OrderAtBookPrice(this, context_, a[0].toInt64(), a[1].toDouble(), std::uint16_t(a[2].toInt64()),
                             texts_.GetText(kNotForTrade));
    });
    events.on(plotrix::plotrixctrl::event::kOnCommand, [this](platform::Args a) {
        if (a.size() >= 3 && a[0].toInt64() == 0)
            onPageCommand(std::uint32_t(a[1].toInt64()), a[2].toUInt64());
    });
}

void DetailQuote::onPageCommand(std::uint32_t sType, std::uint64_t data)
{
    if (!scrollBar_)
        return;
    // Without the blocker, valueChanged would send the page straight back through put_Page.
    const QSignalBlocker quiet(scrollBar_); // the panel is already on that page
    // sType 0 carries the current page and 1 the page count; a count of 0 still gives the range 1
    // to 1.
    if (sType == 0)
        scrollBar_->setValue(int(std::uint32_t(data)));
    else if (sType == 1)
        scrollBar_->setRange(1, std::max(1, int(data)));
}

void DetailQuote::OnCommand(int id)
{
    // The mode commands repeat the values of the matching kModes rows but leave the skin paths
    // alone, so the colours are still saved to the file of the segment type the view started with.
    switch (id) {
    case ID_DQ_BOOK_TICKS: setMode(263, -1, false, false, false); break;
    case ID_DQ_BOOK_DERIVED: setMode(5, -1, false, false, false); break;
    case ID_DQ_BOOK_BOTH: setMode(7, -1, false, false, false); break;
    case ID_DQ_PRICE_VOLUME: setMode(16, -1, false, true, false); break;
    case ID_DQ_TRADING: setMode(295, -1, false, false, true); break;
    case ID_DQ_FIND_TIME: {
        Dlg_FindTimeInPage dialog(aux_.object(), this);
        dialog.exec();
        break;
    }
    case ID_DQ_PAGE_UP:
        if (aux_.object())
            aux_.MovePageUp();
        break;
    case ID_DQ_PAGE_DOWN:
        if (aux_.object())
            aux_.MovePageDown();
        break;
    default: break;
    }
}

void DetailQuote::OnBusEvent(platform::WPARAM wParam, const platform::BusEvent& event)
{
    if (!aux_.object())
        return;
    switch (event.Type) {
    case platform::BUS_QUOTE:
        if (const auto* r = quonda::quoteEvent(event); r && (r->mType == 1 || r->mType == 5))
            aux_.ItemChange(r->hRegQuote);
        break;
    case platform::BUS_TICK:
        if (const auto* r = platform::busRecord<HisRecord>(event)) {
            // A record with data brings one tick to add; without data the list is set from its
            // handle.
            if (r->pData != 0)
                aux_.AddTick(r->hRegHis, r->pData);
            else
                aux_.SetTickList(r->hRegHis);
        }
        break;
    case platform::BUS_SYMBOLCHANGE:
        if (const auto* r = platform::busRecord<SymbolChangeRecord>(event)) {
            // Whoever chose it, it is now the application's current commodity.
            if (app())
                app()->currentCommodity = r->firstHandle;
            // A change that fails fromOwnWindow, a zero handle or the commodity already shown goes
            // no further than currentCommodity above.
            if (fromOwnWindow(wParam) && r->firstHandle != 0 && r->firstHandle != commodity_) {
                setCommodity(r->firstHandle);
                const quonda::SymbolRow symbol = quonda::ReadSymbolRow(quonda::SymbolAuxDriver(context_.symbolAux), r->firstHandle);
                // The bar follows the commodity's market: futures (options on sub exchange 3),
                // or securities with the order type locked on sub exchange 4.
                const std::uint16_t exch = symbol.mExch, sExch = symbol.sExch;
                if (bar_ && ordaxis::IsFuturesExchange(exch))
                    bar_->SaveSettings(false, sExch == 3, 0);
                else if (bar_)
                    bar_->SaveSettings(true, false, exch == 1 && sExch == 4 ? 1 : 0);
                // Reads commodity_, so it must follow setCommodity. A list first made here is
                // given this view as its owner; at the start it is the main window.
                followBrokerList(this);
            }
        }
        break;
    default:
        PanelRecord(aux_, event.Type, defaultSkinFile_);
        // Other event types stop after PanelRecord; zoom and default layout must reach the bar
        // too, or its font and rows would no longer follow the panel.
        if (!bar_ || (event.Type != platform::BUS_ZOOMIN && event.Type != platform::BUS_ZOOMOUT && event.Type != kBusDefaultLayout))
            break;
        if (event.Type == platform::BUS_ZOOMIN)
            bar_->FontLarger();
        else if (event.Type == platform::BUS_ZOOMOUT)
            bar_->FontSmaller();
        else
            bar_->ApplyLayout();
        layOut();   // the bar's band follows its font
        break;
    }
}

void DetailQuote::layOut()
{
    plotrix::CDPlotrix* c = chart();
    if (!c)
        return;
    const int w = width(), h = height();
    // The bar covers the band from 7/11 of the height down, or as much more as its rows need at
    // a larger font step (a short pane would cut them).
    if (bar_) {
        // At h = 1100 the chart's share is 1100 * 7 / 11 = 700 and the band 400. A fullHeight of
        // 450 raises the band to 450, and the outer min keeps it within the pane.
        const int band = std::min(h, std::max(h - h * 7 / 11, bar_->fullHeight()));
        bar_->setGeometry(0, h - band, w, band);
    }
    // isHidden reports an explicit hide, whereas isVisible would also be false while a parent is
    // not shown yet; the first layout already has to leave room for the scroll bar.
    if (!scrollBar_ || scrollBar_->isHidden()) {
        c->setGeometry(rect());
        return;
    }
    // A tick list keeps the top strip free for the title that paintEvent draws. The find button
    // stands below it at the right edge, with the scroll bar under the button.
    if (iType() & kTickListBit) {
        if (findButton_)
            findButton_->setGeometry(w - kBarWidth, kHeaderHeight, kBarWidth, kBarWidth);
        scrollBar_->setGeometry(w - kBarWidth, kHeaderHeight + kBarWidth, kBarWidth,
                                std::max(h - kHeaderHeight - kBarWidth, 0));
        c->setGeometry(0, kHeaderHeight, std::max(w - kBarWidth, 0), std::max(h - kHeaderHeight, 0));
    } else {
        scrollBar_->setGeometry(w - kBarWidth, 0, kBarWidth, h);
        c->setGeometry(0, 0, std::max(w - kBarWidth, 0), h);
    }
}

void DetailQuote::resizeEvent(QResizeEvent* event)
{
    ChartView::resizeEvent(event);
    layOut();
}

void DetailQuote::paintEvent(QPaintEvent*)
{
    // The strip above a tick list names it: the day's ticks, or the trial-match ticks.
    if (!aux_.object() || !(iType() & kTickListBit))
        return;
    QPainter p(this);
    // Matches kModes, where the tick list has sub type 0 and the trial match 1.
    const bool trial = subType() != 0;
    const QRect strip(0, 0, width(), kHeaderHeight);
    p.fillRect(strip, trial ? QColor(255, 255, 170) : QColor(170, 255, 170));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(22);
    font.setWeight(QFont::Normal);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(strip, Qt::AlignCenter, QString::fromStdU16String(texts_.GetText(trial ? kTrialTitle : kTicksTitle)));
}

} // namespace tessel
