/*
 * Runs an intraday chart view: it builds the charts, follows the commodity picked in its own
 * window, and carries out menu commands and bus events. OnInitialUpdate must come first, since it
 * creates the charts, the drawing tool and the button that later calls use. Commands pass through
 * OnCommand, first to the shared chart switches, then to the view's own cases, then to
 * OnDrawingCommand. Bus events arrive in OnBusEvent, which refreshes whichever of chart, side list
 * and drawn lines is affected. The current commodity ties these together: after it changes, the
 * notes, the tool's record and the overlay reference are renewed from it.
 */
#include "tessel/views/tick_view.h"

#include "quonda/drivers/aux_drivers.h"
#include "quonda/drivers/cdquonda.h"
#include "quonda/drivers/dispids.h"
#include "quonda/drivers/quondactrl_ids.h"
#include "tessel/frame/main_frame.h"
#include "tessel/shell/set_draw_line_dialog.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/views/click_order.h"
#include "tessel/views/tick_side_list.h"

#include "basic/langtext_rows.h"
#include "linora/lineinfo.h"
#include "penlet/drivers/linora_tool_ids.h"
#include "platform/bus_record.h"
#include "platform/classtable.h"
#include "platform/quote_notice_record.h"
#include "quonda/drivers/symbol_row.h"

#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tessel {

namespace {

// SymbolAux members and the data centre's GetHandle.
// The data centre's notice that the second symbol records arrived.
constexpr std::int32_t kNoticeSymbols = 9, kNoticeSecondSymbols = 17;
// Key for both saveState in the destructor and loadSettings in OnInitialUpdate; the two must use
// the same text or saved settings are not found again.
constexpr char16_t kReferenceName[] = u"MaKetChSym";
constexpr char16_t kOpenCaption[] = u">>", kClosedCaption[] = u"<<";

// Decides by main exchange whether a reference commodity is set at all: 1 and 2 qualify, while for
// other exchanges the overlay code leaves the reference alone.
bool hasOverlayExchange(std::uint16_t exch) { return exch == 1 || exch == 2; }

// Handed both to switchCommand, which acts on these ids, and to markSwitches, which prepares their
// menu items, so that the two work from one set.
const TickChartView::SwitchCommands kSwitches{ID_TICK_SYMMETRIC, ID_TICK_ZOOMED, ID_TICK_LIMIT, ID_TICK_BLOCK,
                                              ID_TICK_AVERAGE,   ID_TICK_OHLC,   ID_TICK_LINE};
// Items of the tick menu this program does not offer.
constexpr unsigned kUnavailable[] = {50126};
// The drawing commands.
enum : int {
    ID_LINE_STRAIGHT = 50122, ID_LINE_DELETE_LINES = 50123, ID_LINE_TEXT = 50124, ID_LINE_DELETE_TEXTS = 50125,
    ID_LINE_DELETE_ALL = 50127, ID_LINE_SETTINGS = 50128,
};
// The tools of a text label and of a straight line.
constexpr std::uint32_t kTextTool = 0, kStraightTool = 2;
// The quote notice of a new trading date of an exchange.
constexpr std::int32_t kNoticeTradingDate = 10;
constexpr std::int16_t kTickPeriod = 10;
// "Add to Portfolio": the add-to-watch-list dialog with no commodity proposed.
constexpr int ID_TICK_ADD_USERCOM = 32998;

} // namespace

TickView::TickView(QWidget* parent, const ViewContext& context) : TickChartView(parent, context)
{
    KtFillTexts(texts_, {{u"Trading Info", u"交易资讯", u"交易資訊"},
                         {u"Not for trade", u"此商品不可交易", u"此商品不可交易"}});
}

// Settings and lines are written while the drawing tool still exists, and the view leaves the bus
// before the objects its event handler uses are released.
TickView::~TickView()
{
    saveState(kReferenceName);
    // The line file is written only after a completed OnInitialUpdate. A view that stopped early
    // never loaded the file, and saving then would replace the stored lines with its own empty
    // set.
    if (initialised_)
        drawing_.driver().SaveFile(positionFile(u"TickDraw"));
    unregisterFromBus();
    drawing_.release();
    symbol_.release();
}

void TickView::OnInitialUpdate()
{
    createCharts(QRect(0, std::max(height() - kStrip, 0), width(), kStrip));
    symbol_.bind(dataCentre());
    // Leaving here keeps button_ null and initialised_ false. OnCommand and OnBusEvent make the
    // same check, so neither goes on to use the parts created below.
    if (!tickAux())
        return;
    // The tool's delete request comes back through OnCommand as ID_LINE_DELETE and so takes the
    // same path as the menu command.
    drawing_.create(chart(), this, [this] { OnCommand(ID_LINE_DELETE); });

    // The start commodity wins; a zero handle falls back to the index 999999 on exchange 1. If
    // that is not found either, the view opens with no commodity and the later steps cope with
    // handle 0.
    std::int64_t hInfo = startCommodity();
    if (hInfo == 0)
        hInfo = findSymbol(1, 0, u"999999");
    if (hInfo != 0) {
        setCommodity(hInfo);
        showCommodity();
        titleWithCommodity();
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
    // The stored lines are loaded before the record is renewed and the purge runs, so lines saved
    // on an earlier trading day are dropped as the view opens.
    drawing_.driver().LoadFile(positionFile(u"TickDraw"));
    renewAuxRecord();
    purgeEarlierDays();
    if (app())
        drawing_.applyDefaults(app()->settings().drawing);
    drawing_.applySkin(skinType(), chart()->GetBkColor());
    maximiseFrame(true);
    layoutChildren();
    // Set last: PrepareContextMenu gives no menu and the destructor saves no lines until every
    // step above has run.
    initialised_ = true;
}

// Places the children from the view's size and from whether list_ exists, so it has to run after
// either changes. At width 1000 with the list open, right is 860: the chart is 860 wide, the
// button starts at 820, a shown contest gauge fills 0 to 820, and the list starts at 860.
void TickView::layoutChildren()
{
    // Resize events can arrive before OnInitialUpdate has made the charts and the button;
    // OnInitialUpdate calls this again once they exist.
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
    // The list is one pixel wider than the space reserved for it, so its last pixel column lies
    // beyond the view's edge and is clipped.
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

// list_ itself is the open or closed state: the list is deleted on closing and built afresh on
// opening, with its rows and colours set again. The pointer must go back to null, because
// layoutChildren, fillSideList and the skin event test it.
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

// Callers need not check whether the list is open; without one this does nothing, and opening the
// list fills it from the current commodity.
void TickView::fillSideList()
{
    if (!list_)
        return;
    list_->fill(quonda::ReadSymbolRow(symbol_, commodity()).info);
}

std::int32_t TickView::skinType() const { return mainFrame() ? mainFrame()->skinType() : 0; }

std::int64_t TickView::firstRelated() const
{
    const std::vector<std::int64_t> members = quonda::WeightedMembers(appSymbols(), commodity());
    return members.empty() ? 0 : members.front();
}

std::int64_t TickView::chooseReference() const
{
    const std::int64_t related = firstRelated();
    return related != 0 ? related : findSymbol(1, 0, u"999999");
}

void TickView::order(std::uint32_t side)
{
    // A missing last price reads as NaN, which compares unequal to everything, hence isnan.
    // Without a price or a commodity no order is started.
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

void TickView::renewAuxRecord()
{
    // Starting from a fresh record keeps a shorter code from leaving the tail of a longer one
    // behind. At most 39 characters are copied, so a 45-character code loses its last six.
    auxRecord_ = DrawLineAuxRecord{};
    if (commodity() != 0) {
        const quonda::SymbolRow row = quonda::ReadSymbolRow(appSymbols(), commodity());
        std::copy_n(row.symbol.begin(), std::min<std::size_t>(row.symbol.size(), 39), auxRecord_.code);
        auxRecord_.exch = row.mExch;
        auxRecord_.sExch = row.sExch;
        if (quonda::CDQuonda* centre = dataCentre())
            auxRecord_.appDate = centre->GetAppDate(commodity());
    }
    // Set even when there is no commodity, so the tool still receives a tick-period record, with
    // its code and date left at their defaults.
    auxRecord_.periodKind = kTickPeriod;
    auxRecord_.multiplier = 1;
    drawing_.driver().SetAuxInfo(&auxRecord_, sizeof auxRecord_);
}

void TickView::purgeEarlierDays()
{
    quonda::CDQuonda* centre = dataCentre();
    // Without a commodity or a data centre there is no current trading date to compare with, so
    // the lines are kept.
    if (commodity() != 0 && centre)
        drawing_.purgeOtherDates(centre->GetAppDate(commodity()));
}

bool TickView::OnDrawingCommand(int id)
{
    const penlet::LinoraToolDriver& lines = drawing_.driver();
    switch (id) {
    case ID_LINE_STRAIGHT: lines.CreatLine(kStraightTool); break;
    case ID_LINE_TEXT: lines.CreatLine(kTextTool); break;
    case ID_LINE_DELETE_LINES:
    case ID_LINE_DELETE_TEXTS: {
        const std::uint32_t type = id == ID_LINE_DELETE_LINES ? linora::kStraight : linora::kText;
        // Both delete commands share this path and differ only in the line type the filter
        // accepts: deleting texts leaves straight lines in place, and the reverse.
        drawing_.deleteShownIf([this, type](std::uint32_t i) { return drawing_.type(i) == type; });
        break;
    }
    case ID_LINE_DELETE: drawing_.deleteSelected(); break;
    case ID_LINE_DELETE_ALL: drawing_.deleteAll(); break;
    case ID_LINE_EDIT: lines.EditLine(); break;
    case ID_LINE_SETTINGS:
        if (app())
            ShowSetDrawLineDlg(*app());
        break;
    // False tells OnCommand's caller that no handler knew the id, since this is the last stop in
    // the chain.
    default: return false;
    }
    return true;
}

bool TickView::OnChartRightClick()
{
    return drawing_.popUpLineMenu(mainFrame(), [this](int id) { OnCommand(id); });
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
        // The flag flips first. On exchanges 1 and 2 the reference is then chosen and shown again
        // whether the overlay was turned on or off.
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
    default: return OnDrawingCommand(id);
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
    return bar.menu(ChartFuncBar::TickChartMenu);
}

void TickView::onSymbolChange(const platform::BusEvent& event, platform::WPARAM wParam)
{
    // The main frame makes every commodity sent the application's current one; the view
    // follows only its own window's, and only a new one.
    const auto* change = platform::busRecord<SymbolChangeRecord>(event);
    if (!change || !fromOwnWindow(wParam))
        return;
    const SymbolChangeRecord& r = *change;
    // A zero handle would clear the view, and a repeat of the shown commodity would only reload
    // the same data.
    if (r.firstHandle == 0 || r.firstHandle == commodity())
        return;
    setCommodity(r.firstHandle, r.window);
    showCommodity();
    fillSideList();
    // Here the record is renewed before the purge, the reverse of the trading-date notice: the
    // commodity itself has changed, so the tool must first know the new one. Both steps read
    // commodity(), hence they follow setCommodity.
    renewAuxRecord();
    purgeEarlierDays();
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
        if (const auto* r = platform::busRecord<HisRecord>(event)) {
            // The chart draws its own idle picture unless a line is being placed or edited.
            setDrawDef(r->pData != 0 ? drawing_.driver().PutIsDef() : true);
            tickChange(*r);
        }
        break;
    case platform::BUS_SYMBOLCHANGE:
        onSymbolChange(event, wParam);
        break;
    case platform::BUS_QUOTENOTICE:
        // The second symbol records (the trading notes) may arrive after the list opened.
        if (const auto* n = platform::busRecord<platform::QuoteNoticeRecord>(event);
            n && n->MainType == kNoticeSymbols && n->SubType == kNoticeSecondSymbols)
            fillSideList();
        else if (n && n->MainType == kNoticeTradingDate) {
            // The purge runs against the old record (the tool keeps the shown chart's lines
            // in its full list); the new lines then carry the new date.
            purgeEarlierDays();
            renewAuxRecord();
            // The control is not necessarily a QWidget; the cast gives null then and the repaint
            // is skipped.
            if (auto* window = dynamic_cast<QWidget*>(chart()->control()))
                window->update();
        }
        break;
    case platform::BUS_DRAWLINESET:
        if (app())
            drawing_.applyDefaults(app()->settings().drawing);
        break;
    case platform::BUS_SKIN:
        // Skins load first because applySkin is given the chart's background colour, which is read
        // afterwards.
        loadDefaultSkins();
        if (list_)
            list_->colour(skinType());
        drawing_.applySkin(skinType(), chart()->GetBkColor());
        break;
    default:
        break;
    }
}

} // namespace tessel
