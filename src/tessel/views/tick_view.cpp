#include "tessel/views/tick_view.h"

#include "tessel/frame/main_frame.h"
#include "tessel/shell/controls/cdquonda.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/views/click_order.h"
#include "tessel/views/tick_side_list.h"

#include "basic/langtext_rows.h"
#include "platform/classtable.h"
#include "platform/quote_notice_record.h"
#include "plotrix/common/datacentre.h"

#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tessel {

namespace {

constexpr char16_t kSymbolAux[] = u"{EB00441B-1A52-4E66-818C-4EB33D2F5697}";
// SymbolAux members and the data centre's GetHandle.
constexpr platform::DISPID kSymbolOcxHandle = 1, kSymbolHandle = 2, kSymbolSinf = 18, kGetRsno2 = 39;
constexpr platform::DISPID kCentreGetHandle = 24;
// The data centre's notice that the second symbol records arrived.
constexpr std::int32_t kNoticeSymbols = 9, kNoticeSecondSymbols = 17;
constexpr char16_t kReferenceName[] = u"MaKetChSym";
constexpr char16_t kOpenCaption[] = u">>", kClosedCaption[] = u"<<";

bool hasOverlayExchange(std::uint16_t exch) { return exch == 1 || exch == 2; }

const TickChartView::SwitchCommands kSwitches{ID_TICK_SYMMETRIC, ID_TICK_ZOOMED, ID_TICK_LIMIT, ID_TICK_BLOCK,
                                              ID_TICK_AVERAGE,   ID_TICK_OHLC,   ID_TICK_LINE};
// Items of the tick menu this program does not offer: the drawing lines.
constexpr unsigned kUnavailable[] = {33017, 50122, 50123, 50124, 50125, 50126, 50127, 50128};
// "Add to Portfolio": the add-to-watch-list dialog with no commodity proposed.
constexpr int ID_TICK_ADD_USERCOM = 32998;

} // namespace

TickView::TickView(QWidget* parent, const ViewContext& context) : TickChartView(parent, context)
{
    KtFillTexts(texts_, {{u"Trading Info", u"交易资讯", u"交易資訊"},
                         {u"Not for trade", u"此商品不可交易", u"此商品不可交易"}});
}

TickView::~TickView()
{
    saveState(kReferenceName);
    unregisterFromBus();
    symbol_.reset();
}

void TickView::OnInitialUpdate()
{
    createCharts(QRect(0, std::max(height() - kStrip, 0), width(), kStrip));
    symbol_ = platform::ClassTable::process().create(kSymbolAux);
    if (CDQuonda* centre = dataCentre(); symbol_ && centre)
        symbol_->put(kSymbolOcxHandle, centre->call(kCentreGetHandle));
    if (!tickAux())
        return;

    std::int64_t hInfo = app() ? app()->state().loadHInfo(windowNumber(), segmentNumber(), u"") : 0;
    if (hInfo == 0 && mainFrame())
        hInfo = mainFrame()->currentCommodity();
    if (hInfo == 0)
        hInfo = findSymbol(1, 0, u"999999");
    if (hInfo != 0) {
        setCommodity(hInfo);
        showCommodity();
        titleWithCommodity();
        if (symbol_)
            symbol_->put(kSymbolHandle, platform::Variant(hInfo));
    }

    button_ = new QPushButton(QString::fromUtf16(kOpenCaption), this);
    button_->setGeometry(std::max(width() - 50, 0), std::max(height() - kStrip, 0), 50, kStrip);
    button_->setFocusPolicy(Qt::NoFocus);
    connect(button_, &QPushButton::clicked, this, [this] { OnCommand(ID_TICK_SIDE_LIST); });
    button_->show();

    popUpMenuOnRightClick();
    registerOnBus();
    loadSkins();
    loadSettings(kReferenceName, hasOverlayExchange(mainExchangeOf(commodity())));
    maximiseFrame(true);
    layoutChildren();
    initialised_ = true;
}

void TickView::layoutChildren()
{
    if (!chart() || !contestChart() || !button_)
        return;
    const int w = width(), h = height(), s = std::max(h - kStrip, 0);
    const int right = list_ ? w - TickSideList::kWidth : w;
    chart()->setGeometry(0, 0, std::max(right, 0), s);
    if (contestShown())
        contestChart()->setGeometry(0, s, std::max(right - kButtonWidth, 0), kStrip);
    else
        contestChart()->setGeometry(0, s, 0, 0);
    button_->setGeometry(right - kButtonWidth, s, kButtonWidth, kStrip);
    if (list_)
        list_->setGeometry(right, 0, TickSideList::kWidth + 1, h);
    update(QRect(0, s, w, kStrip));
}

void TickView::resizeEvent(QResizeEvent* event)
{
    ChartView::resizeEvent(event);
    layoutChildren();
}

void TickView::paintEvent(QPaintEvent*)
{
    // The strip left of the button shows the menu colour where the contest gauge is hidden.
    fillMenuColour(QRect(0, std::max(height() - kStrip, 0), width(), kStrip));
}

void TickView::toggleSideList()
{
    if (list_) {
        delete list_;
        list_ = nullptr;
        button_->setText(QString::fromUtf16(kClosedCaption));
    } else {
        list_ = new TickSideList(this, QString::fromStdU16String(texts_.GetText(0)));
        fillSideList();
        list_->colour(skinType());
        list_->show();
        button_->setText(QString::fromUtf16(kOpenCaption));
    }
    layoutChildren();
}

void TickView::fillSideList()
{
    if (!list_)
        return;
    std::u16string info;
    if (symbol_ && commodity() != 0) {
        symbol_->put(kSymbolHandle, platform::Variant(commodity()));
        info = symbol_->get(kSymbolSinf).toBstr();
    }
    list_->fill(info);
}

std::int32_t TickView::skinType() const { return mainFrame() ? mainFrame()->skinType() : 0; }

std::int64_t TickView::firstRelated() const
{
    platform::Dispatch* symbol = appSymbol(commodity());
    if (!symbol)
        return 0;
    const std::int64_t* related = nullptr;
    const double* weights = nullptr;
    const std::int64_t count = symbol->call(kGetRsno2, {platform::Variant(plotrix::addressOf(&related)),
                                                        platform::Variant(plotrix::addressOf(&weights))})
                                   .toInt64();
    return count > 0 && related ? related[0] : 0;
}

std::int64_t TickView::chooseReference() const
{
    const std::int64_t related = firstRelated();
    return related != 0 ? related : findSymbol(1, 0, u"999999");
}

void TickView::order(std::uint32_t side)
{
    const double price = lastPrice();
    if (commodity() == 0 || std::isnan(price))
        return;
    OrderAtPoint(this, context_, commodity(), price, side, texts_.GetText(1));
}

void TickView::refresh()
{
    reloadCommodity();
    if (showOverlay() && hasOverlayExchange(mainExchangeOf(commodity()))) {
        // Only a related commodity replaces the reference here; the index fallback does not.
        if (const std::int64_t related = firstRelated())
            setReference(related);
    }
    showReference();
}

bool TickView::OnCommand(int id)
{
    if (!tickAux())
        return false;
    if (switchCommand(id, kSwitches))
        return true;
    switch (id) {
    case ID_TICK_BUY: order(1); break;
    case ID_TICK_SELL: order(2); break;
    case ID_TICK_OVERLAY:
        putOverlay(!showOverlay());
        if (hasOverlayExchange(mainExchangeOf(commodity()))) {
            setReference(chooseReference());
            showReference();
        }
        break;
    case ID_TICK_REFRESH: refresh(); break;
    case ID_TICK_KCHART:
        // The current technical-analysis window opens (or comes forward) on this commodity.
        if (app())
            app()->techFrames().OpenOn(commodity());
        break;
    case ID_TICK_SIDE_LIST: toggleSideList(); break;
    case ID_TICK_ADD_USERCOM:
        if (app() && app()->watchHost)
            app()->watchHost->ShowAddUserComDlg(0);
        break;
    default: return false;
    }
    return true;
}

QMenu* TickView::PrepareContextMenu()
{
    if (!initialised_)
        return nullptr;
    ChartFuncBar& bar = funcBar();
    markSwitches(ChartFuncBar::TickChartMenu, kSwitches, ID_TICK_OVERLAY);
    for (unsigned id : kUnavailable)
        if (QAction* item = bar.menuItem(ChartFuncBar::TickChartMenu, id))
            item->setEnabled(false);
    if (QMenu* drawing = bar.menu(ChartFuncBar::TickDrawingMenu))
        drawing->menuAction()->setEnabled(false);
    return bar.menu(ChartFuncBar::TickChartMenu);
}

void TickView::onSymbolChange(const platform::BusEvent& event, platform::WPARAM wParam)
{
    // The main frame makes every commodity sent the application's current one; the view
    // follows only its own window's, and only a new one.
    if (!event.Data || !fromOwnWindow(wParam))
        return;
    SymbolChangeRecord r{};
    std::memcpy(&r, event.Data, std::min(sizeof r, static_cast<std::size_t>(std::max(event.Size, 0))));
    if (r.firstHandle == 0 || r.firstHandle == commodity())
        return;
    setCommodity(r.firstHandle, r.window);
    showCommodity();
    if (symbol_)
        symbol_->put(kSymbolHandle, platform::Variant(r.firstHandle));
    fillSideList();
    if (showOverlay() && hasOverlayExchange(mainExchangeOf(commodity()))) {
        setReference(chooseReference());
        showReference();
    }
}

void TickView::OnBusEvent(platform::WPARAM wParam, const platform::BusEvent& event)
{
    if (!tickAux())
        return;
    switch (event.Type) {
    case platform::BUS_TICK:
        if (const auto* r = static_cast<const HisRecord*>(event.Data)) {
            // Without drawing lines the chart always draws its own default.
            setDrawDef(true);
            tickChange(*r);
        }
        break;
    case platform::BUS_SYMBOLCHANGE:
        onSymbolChange(event, wParam);
        break;
    case platform::BUS_QUOTENOTICE:
        // The second symbol records (the trading notes) may arrive after the list opened.
        if (const auto* n = static_cast<const platform::QuoteNoticeRecord*>(event.Data);
            n && n->MainType == kNoticeSymbols && n->SubType == kNoticeSecondSymbols)
            fillSideList();
        break;
    case platform::BUS_SKIN:
        loadDefaultSkins();
        if (list_)
            list_->colour(skinType());
        break;
    default:
        break;
    }
}

} // namespace tessel
