/*
 * Shows the tick chart of one market out of a fixed table, with a row of market buttons above it
 * and a contest chart in a strip below. Buttons and menu entries both end in OnCommand, which
 * changes the market, flips a switch, toggles the overlay or reloads. The overlay's reference is
 * the table's future, looked up afresh when needed. The symbol handles are resolved at the start
 * and again when a notice reports a reloaded symbol table.
 */
#include "tessel/views/exp_tick_view.h"

#include "basic/controls/control_messages.h"
#include "tessel/shell/tessel_app.h"

#include "basic/langtext_rows.h"
#include "platform/bus_record.h"
#include "platform/messagebox.h"
#include "platform/quote_notice_record.h"

#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>

namespace tessel {

namespace {

constexpr char16_t kReferenceName[] = u"MaKetChSymEx";
// kWideButton is a button's number, not a width: button 4 is drawn 60 wide, the others 35.
constexpr int kButtonWidth = 35, kWideButton = 4, kWideButtonWidth = 60, kButtonGap = 2;
// The row of kMarketTable that serves as the reference; it must follow that row if the table is
// reordered.
constexpr int kFuture = 5;

const TickChartView::SwitchCommands kSwitches{ID_EXPTICK_SYMMETRIC, ID_EXPTICK_ZOOMED, ID_EXPTICK_LIMIT,
                                              ID_EXPTICK_BLOCK,     ID_EXPTICK_AVERAGE, ID_EXPTICK_OHLC,
                                              ID_EXPTICK_LINE};

} // namespace

// The row number links several things: the caption in texts_, the button, the command
// ID_TICK_SIDE_LIST + n, and the constants kWideButton and kFuture. Reordering the rows means
// changing these together.
const std::array<ExpTickView::Market, ExpTickView::kMarkets> ExpTickView::kMarketTable = {{
    {u"999999", 1, 0},
    {u"999998", 1, 1},
    {u"2300", 1, 0},
    {u"2800", 1, 0},
    {u"TWINFE", 1, 0},
    {u"FITX", 2, 2},
}};

ExpTickView::ExpTickView(QWidget* parent, const ViewContext& context) : TickChartView(parent, context)
{
    // Rows 0 to 5 are the button captions in market order; row 6 is the message chooseMarket shows
    // when a symbol is not found.
    KtFillTexts(texts_, {{u"TWSE", u"加权", u"加權"},
                         {u"OTC", u"柜台", u"櫃檯"},
                         {u"2300", u"电子", u"電子"},
                         {u"2800", u"金融", u"金融"},
                         {u"TWINFE", u"不含金电", u"不含金電"},
                         {u"FITX", u"台指连续", u"臺指連"},
                         {u"Sorry, please try again later.", u"对不起，请稍后重试！", u"對不起，請稍後重試！"}});
}

ExpTickView::~ExpTickView()
{
    saveState(kReferenceName);
    unregisterFromBus();
}

void ExpTickView::OnInitialUpdate()
{
    // The height is held at 0 or above because the view may still be lower than the strip.
    createCharts(QRect(0, std::max(height() - kStrip, 0), width(), kStrip));
    layoutCharts();
    // Without the driver the start ends here, with no buttons and no bus, and PrepareContextMenu
    // keeps returning null.
    if (!tickAux())
        return;
    resolveMarkets();
    const std::int64_t saved = app() ? app()->state().loadHInfo(windowNumber(), segmentNumber(), u"") : 0;
    // The saved handle is taken only if it is one of the markets just resolved. Zero is ruled out
    // separately, as a market that was not found is also 0 in markets_ and would match.
    const bool known = saved != 0 && std::find(markets_.begin(), markets_.end(), saved) != markets_.end();
    setCommodity(known ? saved : markets_[0]);
    showCommodity();

    int left = 0;
    for (int n = 0; n < kMarkets; ++n) {
        auto* button = new QPushButton(QString::fromStdU16String(texts_.GetText(n)), this);
        // The template's width, unless the caption needs more (a four-character market in
        // Chinese): then the caption's with a margin.
        const int drawn = n == kWideButton ? kWideButtonWidth : kButtonWidth;
        const int text = button->fontMetrics().horizontalAdvance(button->text());
        // On a 35-pixel button a 41-pixel caption gives a width of 49, and the next button starts
        // 51 pixels further on; a 30-pixel caption keeps the 35.
        const int w = text > drawn ? text + 8 : drawn;
        button->setGeometry(left, 0, w, kBand);
        // A click on a button leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        button->setProperty(basic::kCommandProperty, ID_TICK_SIDE_LIST + n);
        connect(button, &QPushButton::clicked, this, [this, n] { OnCommand(ID_TICK_SIDE_LIST + n); });
        button->show();
        buttons_[std::size_t(n)] = button;
        left += w + kButtonGap;
    }

    popUpMenuOnRightClick();
    registerOnBus();
    loadSkins();
    loadSettings(kReferenceName, true);
    maximiseFrame(true);
    initialised_ = true;
}

// A market that is not found leaves 0 in its place, so the positions still match the table.
void ExpTickView::resolveMarkets()
{
    for (std::size_t n = 0; n < kMarketTable.size(); ++n)
        markets_[n] = findSymbol(kMarketTable[n].mainExch, kMarketTable[n].subExch, kMarketTable[n].symbol);
}

std::int64_t ExpTickView::futureReference() const
{
    const Market& future = kMarketTable[kFuture];
    return findSymbol(future.mainExch, future.subExch, future.symbol);
}

// The caller must pass a row of the table, as OnCommand does. The symbol is looked up anew, not
// taken from markets_. When it is not found, the commodity is already 0 as the message appears,
// and the next symbol table notice then puts the first market in.
void ExpTickView::chooseMarket(int n)
{
    const Market& m = kMarketTable[std::size_t(n)];
    setCommodity(findSymbol(m.mainExch, m.subExch, m.symbol));
    if (commodity() == 0) {
        platform::messageBox(this, texts_.GetText(6), {}, platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    showCommodity();
    setReference(futureReference());
    // The reference is set in either case but shown only while the overlay is on.
    if (showOverlay())
        showReference();
}

bool ExpTickView::OnCommand(int id)
{
    if (!tickAux())
        return false;
    if (id >= ID_TICK_SIDE_LIST && id < ID_TICK_SIDE_LIST + kMarkets) {
        chooseMarket(id - ID_TICK_SIDE_LIST);
        return true;
    }
    if (switchCommand(id, kSwitches))
        return true;
    switch (id) {
    case ID_EXPTICK_OVERLAY:
        // The reference is set and shown before the switch is flipped, so it is in place when the
        // overlay comes on.
        setReference(futureReference());
        showReference();
        putOverlay(!showOverlay());
        break;
    case ID_TICK_REFRESH:
        reloadCommodity();
        if (showOverlay())
            showReference();
        break;
    default: return false;
    }
    return true;
}

QMenu* ExpTickView::PrepareContextMenu()
{
    if (!initialised_)
        return nullptr;
    markSwitches(ChartFuncBar::SecondTickChartMenu, kSwitches, ID_EXPTICK_OVERLAY);
    return funcBar().menu(ChartFuncBar::SecondTickChartMenu);
}

void ExpTickView::OnBusEvent(platform::WPARAM wParam, const platform::BusEvent& event)
{
    if (!tickAux())
        return;
    switch (event.Type) {
    case platform::BUS_QUOTENOTICE:
        // The symbol table was loaded again: the markets are found anew.
        if (const auto* r = platform::busRecord<platform::QuoteNoticeRecord>(event);
            r && r->MainType == 9 && r->SubType == 16) {
            resolveMarkets();
            // A commodity already chosen is kept; the first market steps in only where there was
            // none.
            if (commodity() == 0) {
                setCommodity(markets_[0]);
                showCommodity();
            }
        }
        break;
    case platform::BUS_TICK:
        if (const auto* r = platform::busRecord<HisRecord>(event); r && fromOwnWindow(wParam))
            tickChange(*r);
        break;
    case platform::BUS_SKIN:
        loadDefaultSkins();
        break;
    default:
        break;
    }
}

void ExpTickView::layoutCharts()
{
    // A resize can come before the charts exist. In a view too low for band and strip, the main
    // chart shrinks to height 0 instead of a negative one.
    if (!chart() || !contestChart())
        return;
    const int w = width(), h = height();
    chart()->setGeometry(0, kBand, w, std::max(h - kBand - kStrip, 0));
    contestChart()->setGeometry(0, std::max(h - kStrip, 0), w, kStrip);
}

void ExpTickView::resizeEvent(QResizeEvent* event)
{
    ChartView::resizeEvent(event);
    layoutCharts();
}

void ExpTickView::paintEvent(QPaintEvent*)
{
    // Paints the button band alone, as the charts cover the area below it.
    fillMenuColour(QRect(0, 0, width(), kBand));
}

} // namespace tessel
