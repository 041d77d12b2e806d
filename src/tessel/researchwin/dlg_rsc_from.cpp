/*
 * Builds the research window and keeps its five charts, analysis list and browser on one
 * commodity. A start code, a page command or a symbol change on the bus sets commodity_, and
 * LoadCommodity passes it to the chart drivers and asks the feed for its analysis. The answer
 * comes back through OnFeedAnswer into feed_, which supplies both the K chart's markers and the
 * list under the cursor. Live quotes, ticks and history arrive through wnd_ and go from onBus to
 * the drivers. The constructor's order matters: tabs, charts, drivers, layout, then the first
 * commodity.
 */
#include "tessel/researchwin/dlg_rsc_from.h"

#include "quonda/drivers/cdquonda.h"
#include "tessel/child/quote_documents.h"
#include "tessel/frame/bus_records.h"
#include "tessel/frame/main_frame.h"
#include "tessel/frame/service_address.h"
#include "tessel/frame/web_dlg.h"
#include "tessel/researchwin/research_images.h"
#include "tessel/shell/app_command.h"
#include "tessel/shell/tessel_app.h"

#include "basic/controls/explorer.h"
#include "basic/controls/site_control_site.h"
#include "basic/ktregistry.h"
#include "basic/langtext_rows.h"
#include "basic/qtext.h"
#include "ordaxis/drivers/order_drivers.h"
#include "platform/bus_record.h"
#include "platform/classtable.h"
#include "platform/messagebox.h"
#include "plotrix/drivers/panel_drivers.h"
#include "quonda/drivers/symbol_row.h"
#include "quonda/drivers/quote_event.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShowEvent>
#include <QLoggingCategory>
#include <QTreeWidget>
#include <QUrl>

#include <cmath>
#include <cstdlib>

Q_LOGGING_CATEGORY(lcResearch, "tessel.research")

namespace tessel {

namespace {

// The charts: window name, application type, tab control, shown at creation.
struct ChartSpec {
    // The charts_ slot is id - IDC_BEST_FIVE, so the ids must stay consecutive: IDC_KLINE is 61445
    // - 61442 = slot 3.
    int id;
    const char16_t* name;
    std::int32_t appType;
    int tab;
    bool shown;
};
// The shown flags must agree with page 0 of each tab, which createTabs selects: the best five and
// the tick details are visible, the tick chart and the K pair are hidden.
constexpr ChartSpec kCharts[] = {
    {Dlg_RscFrom::IDC_BEST_FIVE, u"A0001", 4, Dlg_RscFrom::IDC_TICK_TAB, true},
    {Dlg_RscFrom::IDC_TICK_DETAILS, u"A0002", 4, Dlg_RscFrom::IDC_DETAIL_TAB, true},
    {Dlg_RscFrom::IDC_TICK_CHART, u"A0003", 0xFFC08, Dlg_RscFrom::IDC_TICK_TAB, false},
    {Dlg_RscFrom::IDC_KLINE, u"A0004", 0x3D0, Dlg_RscFrom::IDC_KLINE_TAB, false},
    {Dlg_RscFrom::IDC_INDICATOR, u"A0005", 0x160, Dlg_RscFrom::IDC_KLINE_TAB, false},
};
// DetailQuoteAux's kinds.
constexpr std::uint16_t kBestFiveType = 131, kTickDetailsType = 8;

// These values index kTexts, so a new text needs its enumerator and its row at the same position.
enum Text : int { T_TICK_DETAILS, T_ANALYSIS, T_BEST_FIVE, T_TICK_CHART, T_SELECTION, T_DAILY_K, T_TIME, T_CONTENT, T_CELEBRITY };
constexpr KtTextRow kTexts[] = {
    {u"Ticks", u"成交明细", u"成交明細"},   {u"Pemtro Analysis", u"Pemtro分析", u"Pemtro分析"},
    {u"Best 5", u"五档报价", u"最佳五檔"},   {u"Tick Chart", u"分时图", u"TICK圖"},
    {u"Pemtro Selection", u"Pemtro选股宝", u"Pemtro選股寶"}, {u"Pemtro Daily K", u"Pemtro日K", u"Pemtro日K"},
    {u"Time", u"时间", u"時間"},           {u"Content", u"内容", u"內容"},
    {u"Web Celebrity", u"网红", u"網紅"},
};

// The research window's page-command keys, in their order.
constexpr std::array<std::u16string_view, 5> kCommandKeys = {u"time", u"run", u"mexc", u"sno", u"price"};
// Positions in kCommandKeys; the two lists must change together, or has() and value() would look
// up the wrong key.
enum CommandKey : std::size_t { K_TIME, K_RUN, K_MEXC, K_SNO, K_PRICE };

constexpr char16_t kSystemError[] = u"Tessel System Error(Dlg_RscFrom::BeforeNavigate2ExplorerRsc)";
constexpr char16_t kWebInfoError[] = u"Tessel System Error(Dlg_RscFrom::BeforeNavigate2ExplorerRsc-WebInfo)";

using basic::q;

// The value of the leading decimal digits (0 when there are none).
std::uint16_t leadingNumber(const QString& text)
{
    // Stops at the first character that is not a digit, so "12ab" gives 12 and "x1" gives 0.
    unsigned value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        // The cap is applied at every digit, so a long number can neither overflow value nor wrap
        // in the 16-bit result: "70000" reaches 7000, then 70000, and is held at 65535.
        value = std::min(value * 10 + unsigned(c.unicode() - u'0'), 0xFFFFu);
    }
    return static_cast<std::uint16_t>(value);
}

// The decimal value the text begins with (0 when it begins with none).
double leadingDecimal(const QString& text)
{
    // The bytes need a named variable because strtod reads through a pointer into them. Text after
    // the number is ignored ("12.5abc" gives 12.5), and an infinite or NaN result becomes 0.
    const QByteArray bytes = text.toLatin1();
    const double value = std::strtod(bytes.constData(), nullptr);
    return std::isfinite(value) ? value : 0.0;
}

} // namespace

QString SelectionServiceBase()
{
    for (const char16_t* name : {u"SelectionHost", u"NewsHost"}) {
        if (const QString base = LinkSetting(name); !base.isEmpty())
            return base.trimmed();
    }
    return QString();
}

// An empty result means that no service is configured; showEvent then leaves the browser where it
// is.
QString SelectionStartPage()
{
    const QString base = InfoBase(SelectionServiceBase());
    return base.isEmpty() ? QString() : base + QStringLiteral("/selection/a1.phtml");
}

Dlg_RscFrom::Dlg_RscFrom(const ViewContext& context, QWidget* parent)
    : QDialog(parent, Qt::Window), context_(context),
      wnd_(this, [this](platform::UINT msg, platform::WPARAM, platform::LPARAM lParam) -> platform::LRESULT {
          // Bus events arrive as window messages with the BusEvent's address in lParam. Other
          // messages return 0; a bus message returns 1 even when it carries no event.
          if (msg != platform::WM_BUSEVENT)
              return 0;
          if (const auto* event = reinterpret_cast<const platform::BusEvent*>(static_cast<std::intptr_t>(lParam)))
              onBus(*event);
          return 1;
      })
{
    setObjectName(QStringLiteral("Dlg_RscFrom"));
    KtFillTexts(texts_, kTexts);
    font_ = QFont(QStringLiteral("arial"));
    font_.setPixelSize(16);
    font_.setWeight(QFont::Normal);
    setMinimumSize(kMinWidth, kMinHeight);
    resize(kMinWidth, kMinHeight);

    // The window also works without an application object; it then has no entry in the window
    // list, no saved placement and an empty data root.
    if (context_.app) {
        context_.app->addHWnd(wnd_.handle());
        context_.app->watchAllQuotes(wnd_.handle());   // its best-price control holds the registration
    }
    if (!QApplication::windowIcon().isNull())
        setWindowIcon(QApplication::windowIcon());
    // A commodity chosen in the data centre's symbol search comes back as this window's own
    // symbol change.
    if (auto* quonda = dynamic_cast<quonda::CDQuonda*>(reinterpret_cast<platform::Dispatch*>(static_cast<std::intptr_t>(context_.quondaWindow))))
        quonda->AddFindSymbolDlg(u"Dlg_RscFrom", platform::handleToInt(wnd_.handle()));

    setWindowTitle(q(texts_.GetText(T_SELECTION)));
    // A missing, zero or negative CountDay leaves dayCount_ at its default of 100.
    std::int32_t days = 0;
    if (KtRegistry(u"Tessel\\Config").ReadInt(u"CountDay", days) && days > 0)
        dayCount_ = days;
    // Must exist before OpenCommodity below, since LoadCommodity starts a request through it.
    // Failed and empty downloads are dropped here, so feed_ keeps what it already holds.
    requests_ = std::make_unique<research::ResearchRequests>(
        this,
        [this](bool ok, const QByteArray& answer) {
            if (ok && !answer.isEmpty())
                OnFeedAnswer(std::string_view(answer.constData(), std::size_t(answer.size())));
        },
        QString::fromStdString(userRoot()));
    // Each step uses the one before: charts are children of the tabs, the drivers attach to chart
    // handles, and layOut places them all.
    createTabs();
    createCharts();
    createAuxObjects();
    layOut();
    // The window starts with this commodity. If the lookup yields 0, the charts stay without one
    // until a page command or a symbol change brings another.
    OpenCommodity(QStringLiteral("2330"), 1);
    dictionary_.LoadDictionary(userRoot() + research::ResearchDictionary::kFileName);
    loadSkins();
    // The placement last: it may show the window, whose parts must exist by then.
    if (context_.app)
        context_.app->state().loadDlgSize(this, u"Dlg_RscFrom");
    // Keys for the window or any of its children go to the K chart while it shows.
    qApp->installEventFilter(this);
}

Dlg_RscFrom::~Dlg_RscFrom()
{
    // Removed first, so that no key event reaches eventFilter while the charts it looks up are
    // being deleted.
    qApp->removeEventFilter(this);
    if (context_.app) {
        context_.app->state().saveDlgSize(u"Dlg_RscFrom", this, true);
        context_.app->delHWnd(wnd_.handle());
    }
    // The drivers are attached to the charts' handles, so they let go before the charts are
    // deleted.
    bestAux_.release();
    detailsAux_.release();
    tickAux_.release();
    klineAux_.release();
    indAux_.release();
    // The charts go in reverse order: the indicator pane first, the best quotes last.
    for (auto it = charts_.rbegin(); it != charts_.rend(); ++it) {
        // Deleting a child widget takes it out of its parent's list, so Qt does not delete the
        // charts again with the tabs.
        delete *it;
        *it = nullptr;
    }
}

void Dlg_RscFrom::createTabs()
{
    detailTab_ = new ResearchTabCtrl(this, IDC_DETAIL_TAB);
    tickTab_ = new KtTickTab(*this, this, IDC_TICK_TAB);
    klineTab_ = new KtKLineTab(*this, this, IDC_KLINE_TAB);
    detailTab_->InsertItem(0, q(texts_.GetText(T_TICK_DETAILS)), ResearchIcon(kImageTickDetails));
    detailTab_->InsertItem(1, q(texts_.GetText(T_ANALYSIS)), ResearchIcon(kImageAnalysis));
    tickTab_->InsertItem(0, q(texts_.GetText(T_BEST_FIVE)), ResearchIcon(kImageBestFive));
    tickTab_->InsertItem(1, q(texts_.GetText(T_TICK_CHART)), ResearchIcon(kImageTickChart));
    klineTab_->InsertItem(0, q(texts_.GetText(T_SELECTION)), ResearchIcon(kImagePages));
    klineTab_->InsertItem(1, q(texts_.GetText(T_DAILY_K)), ResearchIcon(kImageKLine));
    for (ResearchTabCtrl* tab : {detailTab_, static_cast<ResearchTabCtrl*>(tickTab_), static_cast<ResearchTabCtrl*>(klineTab_)})
        tab->SetCurSel(0);
    // The handlers are set after the initial selection; the switch methods use chart() without a
    // null check and must not run before createCharts.
    detailTab_->onUserSelect = [this] { SwitchDetailPage(true); };
    tickTab_->onUserSelect = [this] { SwitchTickPage(); };
    klineTab_->onUserSelect = [this] { SwitchKLinePage(true); };

    list_ = new QTreeWidget(detailTab_);
    list_->setObjectName(QString::number(IDC_ANALYSIS));
    list_->setRootIsDecorated(false);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setUniformRowHeights(true);
    list_->setFont(font_);
    list_->setIconSize(QSize(16, 16));
    list_->setHeaderLabels({q(texts_.GetText(T_TIME)), q(texts_.GetText(T_CONTENT))});
    list_->header()->resizeSections(QHeaderView::ResizeToContents);
    // Hidden to match page 0 of the detail tab; SwitchDetailPage shows it on page 1.
    list_->hide();

    browser_ = new basic::CExplorer1(klineTab_);
    browser_->setObjectName(QString::number(IDC_BROWSER));
    // The selection pages run scripts; they read no local files, open no pop-ups, download
    // nothing, and their command addresses come to this window only.
    browser_->setPageMode(platform::PageMode::Service);
    // A page's script error shows nothing and its later scripts go on.
    basic::CSiteControlSite::Host(*browser_);
    // The arguments used are the address, the top-frame flag and a pointer to the cancel value. An
    // event with fewer than three is ignored.
    browser_->events().on(platform::DISPID_WB_BEFORENAVIGATE2, [this](platform::Args a) {
        if (a.size() >= 3)
            OnBeforeNavigate2(QString::fromStdU16String(a[0].toBstr()), a[1].toBool(),
                              static_cast<platform::Variant*>(a[2].toPointer()));
    });
}

void Dlg_RscFrom::createCharts()
{
    for (const ChartSpec& spec : kCharts) {
        QWidget* parent = tab(spec.tab);
        auto* chart = new plotrix::CDPlotrix(parent);
        chart->Create(spec.name, true, rect(), parent, spec.id);
        chart->SetAppType(spec.appType);
        chart->SetQuoteOcxHandle(context_.quondaWindow);
        chart->setVisible(spec.shown);
        charts_[std::size_t(spec.id - IDC_BEST_FIVE)] = chart;
    }
    // The tabs receive the chart events and hand them to this window, so they are connected once
    // all the charts exist.
    tickTab_->sinkBestQuotes(*chart(IDC_BEST_FIVE));
    klineTab_->sinkCharts(*chart(IDC_KLINE), *chart(IDC_INDICATOR));
}

void Dlg_RscFrom::createAuxObjects()
{
    bestAux_.bind(plotrix::DetailQuoteAuxDriver::kClsid, chart(IDC_BEST_FIVE)->GetHandle());
    detailsAux_.bind(plotrix::DetailQuoteAuxDriver::kClsid, chart(IDC_TICK_DETAILS)->GetHandle());
    tickAux_.bind(plotrix::DrawTickAuxDriver::kClsid, chart(IDC_TICK_CHART)->GetHandle());
    bestAux_.put_IType(kBestFiveType);
    detailsAux_.put_IType(kTickDetailsType);
    tickAux_.put_DrawTickType(1);
    tickAux_.SetLineType(1);
    // These two drivers are created first and attached separately; if creation fails, the
    // attachment and its settings are skipped. Both get the same dayCount_.
    if (klineAux_.create(plotrix::DrawKLineAuxDriver::kClsid)) {
        plotrix::AttachToChart(klineAux_.object(), chart(IDC_KLINE)->GetHandle());
        klineAux_.SetLineType(1, 0);
        klineAux_.put_HistLong(dayCount_);
    }
    if (indAux_.create(plotrix::DrawIndAuxDriver::kClsid)) {
        plotrix::AttachToChart(indAux_.object(), chart(IDC_INDICATOR)->GetHandle());
        indAux_.put_HistLong(dayCount_);
    }
}

std::string Dlg_RscFrom::userRoot() const
{
    return context_.app ? context_.app->paths().dataRoot : std::string();
}

std::u16string Dlg_RscFrom::userFile(const char16_t* name) const
{
    // No separator is added after the root, so dataRoot must end with one: "/data/" gives
    // "/data/Quote/Config/TkSkinDef.dat".
    return QString::fromStdString(userRoot()).toStdU16String() + u"Quote/Config/" + name;
}

// Runs at construction and again on every BUS_SKIN event, so it may only do what can be repeated
// on live drivers.
void Dlg_RscFrom::loadSkins()
{
    bestAux_.LoadColFont(userFile(u"DQSkinDef1.dat"));
    detailsAux_.LoadColFont(userFile(u"DQSkinDef5.dat"));
    tickAux_.LoadColFont(userFile(u"TkSkinDef.dat"));
    klineAux_.LoadColFont(userFile(u"KLSkinDef.dat"));
    indAux_.LoadColFont(userFile(u"IndSkinDef.dat"));
}

ResearchTabCtrl* Dlg_RscFrom::tab(int id) const
{
    switch (id) {
    case IDC_DETAIL_TAB: return detailTab_;
    case IDC_TICK_TAB: return tickTab_;
    case IDC_KLINE_TAB: return klineTab_;
    default: return nullptr;
    }
}

plotrix::CDPlotrix* Dlg_RscFrom::chart(int id) const
{
    // An id outside the five gives null, and so does a valid id before createCharts has filled its
    // slot.
    const int n = id - IDC_BEST_FIVE;
    return n >= 0 && n < int(charts_.size()) ? charts_[std::size_t(n)] : nullptr;
}

// A right column 400 pixels wide beside the left tab; the upper right tab 320 pixels high.
void Dlg_RscFrom::layOut()
{
    // A resize may call this before createTabs has run, when there is nothing to place.
    if (!klineTab_)
        return;
    const int right = chart(IDC_BEST_FIVE) ? kRightWidth : 0;
    // At the minimum size of 1024 x 600 the left tab is 624 wide, and the right tabs start at x =
    // 624 with heights of 320 and 280.
    const int w = width(), h = height();
    klineTab_->setGeometry(0, 0, w - right, h);
    const QRect area = klineTab_->displayRect();
    browser_->setGeometry(area);
    if (plotrix::CDPlotrix* kline = chart(IDC_KLINE)) {
        // The K chart takes two thirds and any rounding remainder: for a height of 540 it gets
        // 360, and the indicator starts at 361 with 179, leaving a one-pixel gap.
        const int top = area.height() - area.height() / 3;
        kline->setGeometry(area.x(), area.y(), area.width(), top);
        chart(IDC_INDICATOR)->setGeometry(area.x(), area.y() + top + 1, area.width(), area.height() - top - 1);
    }
    tickTab_->setGeometry(w - right, 0, right, kRightTabHeight);
    // Both charts share one rectangle; SwitchTickPage decides which of them is visible.
    for (int id : {IDC_BEST_FIVE, IDC_TICK_CHART})
        if (plotrix::CDPlotrix* c = chart(id))
            c->setGeometry(tickTab_->displayRect());
    detailTab_->setGeometry(w - right, kRightTabHeight, right, h - kRightTabHeight);
    if (plotrix::CDPlotrix* details = chart(IDC_TICK_DETAILS))
        details->setGeometry(detailTab_->displayRect());
    list_->setGeometry(detailTab_->displayRect());
}

void Dlg_RscFrom::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layOut();
}

void Dlg_RscFrom::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shown by the program, not restored from the task bar: the user's page stays then.
    if (event->spontaneous())
        return;
    const QString start = SelectionStartPage();
    if (!start.isEmpty())
        browser_->Navigate(start);
}

void Dlg_RscFrom::closeEvent(QCloseEvent* event)
{
    // The dialog's own close handling is bypassed, so the commodity, the feed and the bus
    // registration live on behind the hidden window.
    event->ignore();
    hide();
}

// Works as a pair with SwitchKLinePage: the analysis list belongs with the K chart, the selection
// pages with the tick details. Each method moves the other strip, and only a user's click also
// calls the other method, with false, so the two cannot call each other endlessly.
void Dlg_RscFrom::SwitchDetailPage(bool fromUser)
{
    chart(IDC_TICK_DETAILS)->hide();
    list_->hide();
    // Going back to the tick details leaves the left side alone; the K chart may stay beside them.
    if (detailTab_->GetCurSel() == 0) {
        chart(IDC_TICK_DETAILS)->show();
        return;
    }
    list_->show();
    klineTab_->SetCurSel(1);
    if (fromUser)
        SwitchKLinePage(false);
}

void Dlg_RscFrom::SwitchTickPage()
{
    chart(IDC_BEST_FIVE)->hide();
    chart(IDC_TICK_CHART)->hide();
    chart(tickTab_->GetCurSel() == 0 ? IDC_BEST_FIVE : IDC_TICK_CHART)->show();
}

// Hides both pages first and then shows the selected one. A click on the daily K page shows the
// charts, sets the detail strip to page 1 and has SwitchDetailPage(false) bring up the list.
void Dlg_RscFrom::SwitchKLinePage(bool fromUser)
{
    browser_->hide();
    // Disabled as well as hidden, so the browser takes no input while the K chart is up; page 0
    // enables it again.
    browser_->setEnabled(false);
    chart(IDC_KLINE)->hide();
    chart(IDC_INDICATOR)->hide();
    if (klineTab_->GetCurSel() == 0) {
        browser_->setEnabled(true);
        browser_->show();
        detailTab_->SetCurSel(0);
    } else {
        chart(IDC_KLINE)->show();
        chart(IDC_INDICATOR)->show();
        detailTab_->SetCurSel(1);
    }
    if (fromUser)
        SwitchDetailPage(false);
}

void Dlg_RscFrom::OpenCommodity(const QString& code, std::uint16_t mainExchange)
{
    // The lookup requires this output; its value is not used here.
    std::int32_t index = 0;
    commodity_ = quonda::QuoteCtrlGetHInfo(
        reinterpret_cast<platform::Dispatch*>(static_cast<std::intptr_t>(context_.quondaWindow)), mainExchange, 0xFFFF,
        code.toStdU16String(), &index);
    LoadCommodity();
}

void Dlg_RscFrom::LoadCommodity()
{
    // After a failed lookup the charts, title and list keep their earlier contents, although
    // commodity_ is already 0.
    if (commodity_ == 0)
        return;
    // Every Aux object copies the list of one.
    bestAux_.SetSymList(&commodity_, 1);
    detailsAux_.SetSymList(&commodity_, 1);
    tickAux_.SetSymList(&commodity_, 1);
    // The two bar-chart drivers take the list's address as a 64-bit integer instead of a pointer.
    const std::int64_t address = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&commodity_));
    klineAux_.SetSymList(address, 1);
    indAux_.SetSymList(address, 1);
    const quonda::SymbolRow symbol = quonda::ReadSymbolRow(quonda::SymbolAuxDriver(context_.symbolAux), commodity_);
    setWindowTitle(q(texts_.GetText(T_SELECTION)) + QStringLiteral("-[") + QString::fromStdU16String(symbol.name).trimmed() +
                   QStringLiteral("]"));
    // The list empties; its last day stays, so it fills again at the cursor's next other day.
    list_->clear();
    // The feed is asked by symbol code, not by handle, which is why the symbol row is read first.
    requests_->StartRequest(feed_, symbol.symbol);
}

void Dlg_RscFrom::OnFeedAnswer(std::string_view answer)
{
    feed_.ParseAnswer(answer);
    // New items become visible only on a redraw, in which OnKLineDrawItem passes feed_ to the
    // markers.
    chart(IDC_KLINE)->Refresh();
}

void Dlg_RscFrom::ShowDayItems(const plotrix::_KLINEDATA& bar)
{
    // The cursor reports a bar at each move; comparing days keeps the list from being rebuilt, and
    // its scroll position lost, while the day is the same.
    const int key = research::DayKey(bar.Time);
    if (key == lastDayKey_)
        return;
    list_->clear();
    // Stored even if the day has no items, so an empty day is not looked up again at each move.
    lastDayKey_ = key;
    for (const research::DayItem& item : feed_.DayItems(key, dictionary_)) {
        auto* row = new QTreeWidgetItem({QString::fromStdU16String(item.time), QString::fromStdU16String(item.text)});
        row->setIcon(0, ResearchIcon(item.image == 1 ? kImageBuy : kImageSell));
        list_->addTopLevelItem(row);
    }
    for (int column = 0; column < 2; ++column)
        list_->resizeColumnToContents(column);
}

void Dlg_RscFrom::OnBeforeNavigate2(const QString& url, bool topFrame, platform::Variant* cancel)
{
    // An ordinary address returns here with cancel untouched, so the page loads normally.
    const AppCommand command = parseAppCommand(url, kCommandKeys);
    if (!command.isCommand)
        return;
    // A page command is never sent to the network, whoever wrote it.
    if (cancel)
        *cancel = platform::Variant(true);
    // The check uses the page the browser is showing now, not the command's own address, which
    // says nothing about its sender.
    const QString page = browser_->get_LocationURL();
    if (!IsServicePage(page, topFrame, SelectionServiceBase())) {
        qCWarning(lcResearch) << "page command refused: not from the selection service's top frame:" << page;
        return;
    }
    // A command without run is cancelled like the others but changes nothing.
    if (!command.has(K_RUN))
        return;
    if (!context_.app || context_.quondaWindow == 0 || !context_.tradingControl) {
        platform::messageBox(this, kSystemError, u"Error", platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    // time must be present although its value is not read; price is not required.
    if (!command.has(K_MEXC) || !command.has(K_SNO) || !command.has(K_TIME)) {
        platform::messageBox(this, kWebInfoError, u"Error", platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    // LoadCommodity empties the list but keeps the last day. Resetting it lets the list fill again
    // even if the cursor returns to the same day.
    lastDayKey_ = 0;
    OpenCommodity(command.value(K_SNO), leadingNumber(command.value(K_MEXC)));
    const QString& run = command.value(K_RUN);
    // Without a known commodity or an order object no ticket opens, though the switch of commodity
    // above has already taken place. Any other run value also ends with that switch.
    if (run == u"order" && commodity_ != 0 && context_.comOrder) {
        ordaxis::ComOrderDriver(context_.comOrder).PointValue(commodity_, leadingDecimal(command.value(K_PRICE)), kOrderBuy);
    } else if (run == u"kchart") {
        // The strips are set before each switch method because those read the current selection;
        // false keeps them from calling each other.
        detailTab_->SetCurSel(1);
        SwitchDetailPage(false);
        klineTab_->SetCurSel(1);
        SwitchKLinePage(false);
    }
}

void Dlg_RscFrom::OnItemDbCheck(std::int64_t hInfo, double price, std::uint16_t field)
{
    if (!context_.comOrder || std::isnan(price))
        return;
    // Only these fields open a ticket: 258 gives a buy, 268 a sell, and 261 does nothing.
    const bool buy = (field >= 256 && field <= 260) || field == 306;
    const bool sell = (field >= 266 && field <= 270) || field == 308;
    // The symbol row is read only once the field has qualified; a unit of 0 opens no ticket.
    if ((!buy && !sell) || quonda::ReadSymbolRow(quonda::SymbolAuxDriver(context_.symbolAux), hInfo).unit == 0)
        return;
    ordaxis::ComOrderDriver(context_.comOrder).PointValue(hInfo, price, buy ? kOrderBuy : kOrderSell);
}

// Data from one chart goes to the other one's driver, K chart to indicator and back, which keeps
// the two panes in step. OnChartKey crosses over in the same way.
void Dlg_RscFrom::OnChartData(bool fromKLine, std::int64_t data, std::int32_t type, std::int32_t size)
{
    constexpr std::int32_t kCursorBar = 4;
    // For this type data is the address of the bar under the cursor; it feeds the analysis list
    // and is not passed to the other pane.
    if (type == kCursorBar) {
        if (const auto* bar = reinterpret_cast<const plotrix::_KLINEDATA*>(static_cast<std::intptr_t>(data)))
            ShowDayItems(*bar);
        return;
    }
    (fromKLine ? static_cast<plotrix::BarChartAuxDriver&>(indAux_) : klineAux_).SetData(data, type, size);
}

void Dlg_RscFrom::OnChartKey(bool fromKLine, std::int64_t keyRecord)
{
    (fromKLine ? static_cast<plotrix::BarChartAuxDriver&>(indAux_) : klineAux_).KeyDown(keyRecord);
}

void Dlg_RscFrom::OnKLineClick(std::int64_t data)
{
    // Runs one way only, from the K chart to the indicator.
    indAux_.SetCrossLine(data);
}

void Dlg_RscFrom::OnKLineDrawItem(std::int64_t info, std::int32_t classType)
{
    if (auto* record = reinterpret_cast<plotrix::DrawItemInfo*>(static_cast<std::intptr_t>(info)))
        klineTab_->markers().OnDrawItem(*record, classType, feed_);
}

bool Dlg_RscFrom::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sits on the application object and sees the events of every window, so anything
    // but a key press leaves at once.
    if (event->type() != QEvent::KeyPress)
        return false;
    plotrix::CDPlotrix* kline = chart(IDC_KLINE);
    auto* target = kline ? dynamic_cast<QWidget*>(kline->control()) : nullptr;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys already bound for the chart must pass: the copy sent below comes through this filter
    // too and would otherwise be redirected without end. Keys of other windows, and keys pressed
    // while the K chart is hidden, take their normal way.
    if (!target || !widget || widget == target || !kline->isVisible() || (widget != this && !isAncestorOf(widget)))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // The chart gets a copy, and returning true stops the original, so the focused widget does not
    // act on the key as well.
    QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
    QApplication::sendEvent(target, &copy);
    return true;
}

void Dlg_RscFrom::onBus(const platform::BusEvent& event)
{
    // A skin change is the one event accepted without data, since its handler reads only files.
    if (!event.Data && event.Type != platform::BUS_SKIN)
        return;
    switch (event.Type) {
    case platform::BUS_QUOTE:
        if (const auto* r = quonda::quoteEvent(event); r && (r->mType == 1 || r->mType == 5))
            bestAux_.ItemChange(r->hRegQuote);
        break;
    case platform::BUS_TICK: {
        const auto* record = platform::busRecord<HisRecord>(event);
        if (!record)
            break;
        const auto& r = *record;
        // With a tick record the details gain one row; without one the driver is told to set its
        // whole list for that handle.
        if (r.pData != 0)
            detailsAux_.AddTick(r.hRegHis, r.pData);
        else
            detailsAux_.SetTickList(r.hRegHis);
        // Without a history handle only the tick details are updated; the three charts below are
        // skipped.
        if (r.hRegHis == 0)
            break;
        tickAux_.TickChange(r.hRegHis, r.pData);
        klineAux_.DataChange(r.hRegHis, r.pData);
        indAux_.DataChange(r.hRegHis, r.pData);
        break;
    }
    case platform::BUS_SYMBOLCHANGE: {
        const auto* record = platform::busRecord<SymbolChangeRecord>(event);
        if (!record)
            break;
        const auto& r = *record;
        // The bus carries symbol changes for other windows too; only those addressed to this
        // window's handle count.
        if (r.window != static_cast<std::int32_t>(platform::handleToInt(wnd_.handle())))
            break;
        // The record already holds a handle, so the lookup by code in OpenCommodity is not needed.
        commodity_ = r.firstHandle;
        LoadCommodity();
        break;
    }
    case platform::BUS_HISTORY: {
        const auto* record = platform::busRecord<HisRecord>(event);
        if (!record)
            break;
        const auto& r = *record;
        // History concerns only the two daily charts; the tick drivers take their data from
        // BUS_TICK.
        klineAux_.HistoryData(r.hRegHis, r.pData);
        indAux_.HistoryData(r.hRegHis, r.pData);
        break;
    }
    case platform::BUS_SKIN:
        loadSkins();
        break;
    default:
        break;
    }
}

} // namespace tessel
