/*
 * Shows two quote lists above three lower charts and keeps them in step with the data centre. The
 * caller stores the groups with setGroups, and UpdateRiskList then turns them into handles and
 * fills the lists. A selection in either list goes through showInLowerCharts, which sets the
 * shown_ that the tick menu and resolveAgain read. Bus events enter at onBus and go on to the
 * drivers, while chart events take the sinks from sinkEvents to ordering or to the menus, whose
 * commands end in OnCommand. A handle of 0 means there is no commodity to act on.
 */
#include "tessel/riskwin/dlg_risk.h"

#include "quonda/drivers/cdquonda.h"
#include "tessel/frame/bus_records.h"
#include "tessel/riskwin/risk_charts.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/views/book_order.h"
#include "tessel/views/click_order.h"

#include "basic/langtext_rows.h"
#include "platform/bus_record.h"
#include "platform/classtable.h"
#include "platform/quote_notice_record.h"
#include "plotrix/drivers/plotrixctrl_ids.h"
#include "plotrix/drivers/quotelistaux_ids.h"
#include "quonda/drivers/dispids.h"
#include "quonda/drivers/quote_event.h"

#include <QCloseEvent>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tessel {

namespace {


constexpr char16_t kPlacement[] = u"DlgRisk";
constexpr std::int32_t kListAppType = 2, kTickAppType = 0xFFC08, kDetailAppType = 4, kContestAppType = 0x8000000;
constexpr std::int64_t kRightButton = 2;
// The data centre's notices about its symbol tables.
constexpr std::int32_t kNoticeSymbols = 9;

// Rows are found by position: the Text enum numbers the first five and kTitle the sixth, so a row
// put in between shifts the texts after it.
const KtTextRow kTexts[] = {
    {u"High Risk Group", u"高风险群", u"高風險群"},   {u"Low Risk Group", u"低风险群", u"低風險群"},
    {u"K chart", u"技术分析", u"技術分析"},           {u"Add to Portfolio", u"加入自选", u"加入自選"},
    {u"Not for trade", u"此商品不可交易", u"此商品不可交易"},
    {u"Risk Expert", u"选股宝", u"選股寶"},   // the title
};
constexpr int kTitle = 5;

// A short argument list gives 0 instead of a read past its end.
std::int64_t argAt(platform::Args a, std::size_t i) { return i < a.size() ? a[i].toInt64() : 0; }

} // namespace

// The lists end where the lower row begins. For 800 x 600, h is (600 - 20) / 2 = 290, so the lists
// cover y 20 to 308, the tick chart starts at 290 + 19 = 309 with height 600 - 15 - 309 = 276, and
// the contest strip takes the last 15 rows from 585.
Dlg_Risk::Layout Dlg_Risk::LayoutFor(QSize client)
{
    const int W = client.width(), H = client.height();
    const int h = (H - kTitleHeight) / 2, w = W / 2;
    Layout l;
    l.title = QRect(0, 0, W, kTitleHeight);
    l.high = QRect(0, kTitleHeight, w, h - 1);
    l.low = QRect(w + 1, kTitleHeight, w, h - 1);
    l.tick = QRect(0, h + 19, w, H - kContestHeight - (h + 19));
    l.contest = QRect(0, H - kContestHeight, w, kContestHeight);
    l.detail = QRect(w + 1, h + 19, w, H - (h + 19));
    return l;
}

// An index other than 1 or 2 falls through to the last colour, so an unknown skin paints like skin
// 0; LowColour does the same.
QColor Dlg_Risk::HighColour(int skin)
{
    return skin == 1 ? QColor(236, 0, 6) : skin == 2 ? QColor(254, 0, 0) : QColor(117, 3, 3);
}

QColor Dlg_Risk::LowColour(int skin)
{
    return skin == 1 ? QColor(54, 124, 52) : skin == 2 ? QColor(35, 149, 9) : QColor(48, 119, 0);
}

// The texts come first because the title and the menus read them, and the charts come before the
// sinks and skins, which work on charts and drivers. The 800 x 600 size is set ahead of
// loadDlgSize so that a stored placement can replace it.
Dlg_Risk::Dlg_Risk(TesselApp& app, const ViewContext& context, quonda::CDQuonda* quonda, std::function<int()> skin)
    : app_(app), context_(context), quonda_(quonda), skin_(std::move(skin)),
      wnd_(this, [this](platform::UINT msg, platform::WPARAM, platform::LPARAM lParam) {
          return OnBusMessage(msg, lParam, [this](const platform::BusEvent& event) { onBus(event); });
      })
{
    KtFillTexts(texts_, kTexts);
    setObjectName(QStringLiteral("Dlg_Risk"));
    setWindowTitle(QString::fromUtf16(texts_.GetText(kTitle)));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setMinimumSize(640, 480);
    resize(800, 600);
    createCharts();
    sinkEvents();
    buildMenus();
    app_.state().loadDlgSize(this, kPlacement);
    loadSkins(true);
    app_.addHWnd(wnd_.handle());
    app_.watchAllQuotes(wnd_.handle());   // its boards hold the registrations
    layoutCharts();
}

// The placement is saved while the window still stands. The bus window is taken off before the
// drivers are released, so that no quote is passed to a released driver.
Dlg_Risk::~Dlg_Risk()
{
    app_.state().saveDlgSize(kPlacement, this, false);
    app_.delHWnd(wnd_.handle());
    high_.release();
    low_.release();
    tick_.release();
    detail_.release();
    contest_.release();

}

void Dlg_Risk::createCharts()
{
    const struct {
        int id;
        const char16_t* name;
        std::int32_t appType;
    } charts[] = {{kHighList, u"A0001", kListAppType},
                  {kLowList, u"A0002", kListAppType},
                  {kTickChart, u"A0003", kTickAppType},
                  {kDetail, u"A0004", kDetailAppType},
                  {kContest, u"A0005", kContestAppType}};
    // The ids run without a gap from kHighList, so the difference is the slot: kDetail gives 61445
    // - 61442 = 3.
    for (const auto& c : charts)
        charts_[std::size_t(c.id - kHighList)] = MakeChart(this, c.name, c.id, c.appType, context_.quondaWindow);
    for (auto [driver, id] : {std::pair{&high_, kHighList}, {&low_, kLowList}}) {
        if (driver->create(plotrix::quotelistaux::kClsid))
            plotrix::AttachToChart(driver->object(), chart(id)->GetHandle());
        driver->put_ToolBarCmd(true);
    }
    MakeChartAux(tick_, plotrix::DrawTickAuxDriver::kClsid, chart(kTickChart));
    MakeChartAux(detail_, plotrix::DetailQuoteAuxDriver::kClsid, chart(kDetail));
    MakeChartAux(contest_, plotrix::ContestAuxDriver::kClsid, chart(kContest));
    tick_.SetLineType(1);
    tick_.put_DrawTickType(1);
}

// Gives null for an id outside the five and also before createCharts has filled the slots, which
// is what layoutCharts tests for.
plotrix::CDPlotrix* Dlg_Risk::chart(int id) const
{
    const int i = id - kHighList;
    return i >= 0 && i < int(charts_.size()) ? charts_[std::size_t(i)] : nullptr;
}

void Dlg_Risk::sinkEvents()
{
    for (auto [id, high] : {std::pair{kHighList, true}, {kLowList, false}}) {
        platform::EventSinkMap& events = chart(id)->events();
        events.on(plotrix::plotrixctrl::event::kSymbolChange, [this](platform::Args a) { showInLowerCharts(argAt(a, 0)); });
        // A missing price is passed on as NaN, since 0 could pass for a real price; onItemDbCheck
        // turns NaN away.
        events.on(plotrix::plotrixctrl::event::kItemDbCheck, [this](platform::Args a) {
            onItemDbCheck(argAt(a, 0), a.size() > 1 ? a[1].toDouble() : std::nan(""), std::uint16_t(argAt(a, 2)));
        });
        // Arguments 2 and 3 are relative to the chart, while the menu opens at a screen position,
        // hence mapToGlobal.
        events.on(plotrix::plotrixctrl::event::kMouseDown, [this, id = id, high = high](platform::Args a) {
            onMouseDown(high ? kClickedHigh : kClickedLow, int(argAt(a, 0)),
                        chart(id)->mapToGlobal(QPoint(int(argAt(a, 2)), int(argAt(a, 3)))));
        });
    }
    chart(kTickChart)->events().on(plotrix::plotrixctrl::event::kMouseDown, [this](platform::Args a) {
        onMouseDown(kClickedTick, int(argAt(a, 0)),
                    chart(kTickChart)->mapToGlobal(QPoint(int(argAt(a, 2)), int(argAt(a, 3)))));
    });
    // The detail quote orders without the fieldBs lookup that the lists go through, and an event
    // with fewer than three arguments is dropped.
    chart(kDetail)->events().on(plotrix::plotrixctrl::event::kItemDbCheck, [this](platform::Args a) {
        if (a.size() >= 3)
            OrderAtBookPrice(this, context_, argAt(a, 0), a[1].toDouble(), std::uint16_t(argAt(a, 2)),
                             texts_.GetText(kNotForTrade));
    });
}

void Dlg_Risk::buildMenus()
{
    const auto item = [this](QMenu* menu, int id, int text) {
        QAction* a = menu->addAction(QString::fromUtf16(texts_.GetText(text)));
        a->setData(id);
        connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
    };
    listMenu_ = new QMenu(this);
    listMenu_->setObjectName(QStringLiteral("riskListMenu"));
    item(listMenu_, ID_RISK_KCHART, kKChart);
    item(listMenu_, ID_RISK_ADD_PORTFOLIO, kAddPortfolio);
    tickMenu_ = new QMenu(this);
    tickMenu_->setObjectName(QStringLiteral("riskTickMenu"));
    // Same text as in the list menu but an id of its own, because this one acts on shown_ and not
    // on a list's selection.
    item(tickMenu_, ID_RISK_TICK_KCHART, kKChart);
}

// The parts are joined without a separator, so dataRoot has to end with one.
std::u16string Dlg_Risk::configFile(const char* name) const
{
    return QString::fromStdString(app_.paths().dataRoot + "Quote/Config/" + name).toStdU16String();
}

// At start the lists take their own skins, else both the default one, and the detail quote
// likewise; a skin change loads the defaults everywhere.
void Dlg_Risk::loadSkins(bool initial)
{
    // The field files are set only here; a later skin change leaves them as they are.
    if (initial) {
        high_.SetFieldFile(configFile("FielRiskGR.dat"), configFile("FielRiskTGR.dat"));
        low_.SetFieldFile(configFile("FielRiskGR.dat"), configFile("FielRiskTGR.dat"));
    }
    // Either failure sends both lists to the default skin. If the high list loads its own and the
    // low list fails, the high one is loaded over, so the pair stays alike.
    const bool listsOwn = initial && high_.LoadColFont(configFile("QLSkinGR.dat")) &&
                          low_.LoadColFont(configFile("QLSkinGR.dat"));
    if (!listsOwn) {
        high_.LoadColFont(configFile("QLSkinDefGR.dat"));
        low_.LoadColFont(configFile("QLSkinDefGR.dat"));
    }
    tick_.LoadColFont(configFile("TkSkinDef.dat"));
    if (!(initial && detail_.LoadColFont(configFile("DQSkinGR.dat"))))
        detail_.LoadColFont(configFile("DQSkinDefGR.dat"));
    contest_.LoadColFont(configFile("CTSkinDef.dat"));
}

void Dlg_Risk::layoutCharts()
{
    if (!chart(kHighList) || !chart(kLowList))
        return;
    const Layout l = LayoutFor(size());
    chart(kHighList)->setGeometry(l.high);
    chart(kLowList)->setGeometry(l.low);
    chart(kTickChart)->setGeometry(l.tick);
    chart(kContest)->setGeometry(l.contest);
    chart(kDetail)->setGeometry(l.detail);
    // The dialog paints the title strip itself, so moving the charts does not refresh it.
    update(l.title);
}

void Dlg_Risk::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layoutCharts();
}

void Dlg_Risk::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int skin = skin_ ? skin_() : 0;
    const int w = width() / 2;
    // The low half takes the remainder, so an odd width leaves no gap: 801 gives 400 and 401.
    const QRect high(0, 0, w, kTitleHeight), low(w, 0, width() - w, kTitleHeight);
    p.fillRect(high, HighColour(skin));
    p.fillRect(low, LowColour(skin));
    p.setPen(Qt::white);
    p.drawText(high, Qt::AlignCenter | Qt::TextSingleLine, QString::fromUtf16(texts_.GetText(kHighTitle)));
    p.drawText(low, Qt::AlignCenter | Qt::TextSingleLine, QString::fromUtf16(texts_.GetText(kLowTitle)));
}

// The hidden window stays registered on the bus, so its drivers go on receiving quotes until it is
// shown again.
void Dlg_Risk::closeEvent(QCloseEvent* event)
{
    hide();
    event->ignore();
}

// Only stores the groups; the lists show the earlier ones until UpdateRiskList runs.
void Dlg_Risk::setGroups(std::vector<quonda::SymBaseW> high, std::vector<quonda::SymBaseW> low)
{
    highGroup_ = std::move(high);
    lowGroup_ = std::move(low);
}

// Unresolved commodities stay in the result as 0, so that entry i still belongs to group[i] and
// resolveAgain can tell that a name is outstanding. Without a data centre all entries are 0.
std::vector<std::int64_t> Dlg_Risk::handlesOf(const std::vector<quonda::SymBaseW>& group) const
{
    std::vector<std::int64_t> out;
    out.reserve(group.size());
    for (const quonda::SymBaseW& s : group)
        out.push_back(quonda_ ? quonda_->GetHInfo(s.mExch, s.sExch, s.symbol(), nullptr) : 0);
    return out;
}

// If either group is empty nothing changes, which also makes front() valid below. Otherwise the
// lower charts jump to the first high-risk commodity, whatever they showed before.
void Dlg_Risk::UpdateRiskList()
{
    if (highGroup_.empty() || lowGroup_.empty())
        return;
    highHandles_ = handlesOf(highGroup_);
    lowHandles_ = handlesOf(lowGroup_);
    high_.SetSymList(highHandles_.data(), std::int32_t(highHandles_.size()), false, false);
    low_.SetSymList(lowHandles_.data(), std::int32_t(lowHandles_.size()), false, false);
    showInLowerCharts(highHandles_.front());
}

// UpdateRiskList moves the lower charts to the first high-risk entry, so the user's choice is
// saved and put back. With handles {0, 7} and 7 shown, a refill to {5, 7} shows 5 for a moment and
// then 7 again; had 0 been shown, 5 would stay. Empty handles mean the lists were never filled.
void Dlg_Risk::resolveAgain()
{
    const auto unresolved = [](const std::vector<std::int64_t>& h) { return std::count(h.begin(), h.end(), 0) > 0; };
    if (highHandles_.empty() || (!unresolved(highHandles_) && !unresolved(lowHandles_)))
        return;
    const std::int64_t shown = shown_;
    UpdateRiskList();
    if (shown != 0)
        showInLowerCharts(shown);
}

// The drivers get the address of the member and not of the parameter, which would be gone after
// the call.
void Dlg_Risk::showInLowerCharts(std::int64_t hInfo)
{
    shown_ = hInfo;
    tick_.SetSymList(&shown_, 1);
    detail_.SetSymList(&shown_, 1);
    contest_.SetSymList(&shown_, 1);
}

void Dlg_Risk::onItemDbCheck(std::int64_t hInfo, double price, std::uint16_t field)
{
    if (!context_.comOrder || std::isnan(price))
        return;
    // The first entry with this field decides the side, and a field without an entry places no
    // order.
    for (const FieldSide& entry : app_.settings().fieldBs)
        if (entry.field == field) {
            OrderAtPoint(this, context_, hInfo, price, static_cast<std::uint32_t>(entry.side),
                         texts_.GetText(kNotForTrade));
            return;
        }
}

// The click is recorded for each button, and before the menu opens, because exec blocks and
// OnCommand reads lastClicked_ while it runs.
void Dlg_Risk::onMouseDown(int clicked, int button, QPoint at)
{
    lastClicked_ = clicked;
    if (button != kRightButton)
        return;
    (clicked == kClickedTick ? tickMenu_ : listMenu_)->exec(at);
}

void Dlg_Risk::openTechWindow(std::int64_t hInfo)
{
    if (hInfo != 0)
        app_.techFrames().OpenOn(hInfo);
    else
        app_.OpenTechFrame(-1);
}

void Dlg_Risk::OnCommand(int id)
{
    // Asks the list clicked last for its selection at the moment of the command. After a click on
    // the tick chart it gives 0, which opens the technical window without a commodity and adds
    // nothing to the portfolio.
    const auto hot = [this]() -> std::int64_t {
        if (lastClicked_ == kClickedTick)
            return 0;
        return (lastClicked_ == kClickedHigh ? high_ : low_).HotSelhInfo();
    };
    switch (id) {
    case ID_RISK_KCHART:
        openTechWindow(hot());
        break;
    case ID_RISK_ADD_PORTFOLIO:
        if (const std::int64_t h = hot(); h != 0 && app_.watchHost)
            app_.watchHost->ShowAddUserComDlg(h);
        break;
    case ID_RISK_TICK_KCHART:
        openTechWindow(shown_);
        break;
    default:
        break;
    }
}

void Dlg_Risk::onBus(const platform::BusEvent& event)
{
    switch (event.Type) {
    case platform::BUS_QUOTE:
        // The quote goes to both lists and the detail quote without a check on whether they hold
        // it. The tick and contest drivers are fed by BUS_TICK instead.
        if (const auto* r = quonda::quoteEvent(event)) {
            high_.ItemChange(std::uint64_t(r->hRegQuote));
            low_.ItemChange(std::uint64_t(r->hRegQuote));
            detail_.ItemChange(r->hRegQuote);
        }
        break;
    case platform::BUS_TICK:
        PassTick(tick_, contest_, event);
        break;
    case platform::BUS_SKIN:
        loadSkins(false);
        // The title strip takes its colours from skin_ at paint time, so it needs a repaint of its
        // own.
        update();
        break;
    case platform::BUS_QUOTENOTICE:
        // Groups that came before the data centre had its symbols (a download right after the
        // quote login) are named again once the symbol tables arrive.
        if (const auto* n = platform::busRecord<platform::QuoteNoticeRecord>(event); n && n->MainType == kNoticeSymbols)
            resolveAgain();
        break;
    default:
        break;
    }
}

} // namespace tessel
