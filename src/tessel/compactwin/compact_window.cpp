/*
 * Runs a small quote board inside a dialog and turns clicks on its prices into orders. Showing the
 * window resolves the picked watch lists to commodity handles and passes them to the board through
 * easy_; hiding it empties the board. In between, wnd_ receives the page timer and the bus events,
 * while the chart control reports clicks through its own events. SetMode and ApplySettings carry
 * settings_ to the board, the timer and the window, and the destructor stores it. The order bar is
 * lent from outside and becomes part of the window when that is first activated.
 */
#include "tessel/compactwin/compact_window.h"

#include "plotrix/drivers/easyquoteaux_ids.h"
#include "plotrix/drivers/plotrixctrl_ids.h"

#include "basic/langtext_rows.h"
#include "platform/bus_record.h"
#include "platform/classtable.h"
#include "platform/dispatch.h"
#include "platform/message_bus.h"
#include "platform/messagebox.h"
#include "plotrix/drivers/cdplotrix.h"
#include "ordaxis/drivers/cdordaxis.h"
#include "quonda/drivers/aux_drivers.h"
#include "quonda/drivers/cdquonda.h"
#include "quonda/drivers/quonda_lookup.h"
#include "quonda/drivers/symbase.h"
#include "tessel/classtree/class_node.h"
#include "tessel/frame/bus_records.h"
#include "tessel/compactwin/compact_setup.h"
#include "tessel/frame/feature.h"
#include "tessel/shell/watch_list_host.h"
#include "tessel/watchlist/user_com.h"
#include "tessel/shell/tessel_app.h"
#include "quonda/drivers/quote_event.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QShortcut>

#include <algorithm>

namespace tessel {

namespace {


// The values of both enums number the rows of the tables below, so enumerators and rows must keep
// the same order.
enum MenuText { M_QUOTE_MODE, M_TRADE_MODE, M_SETTINGS, M_RECOVERY, M_TITLE };
enum MessageText { T_NOT_TRADABLE, T_NO_PRICE, T_WRONG_TYPE };

constexpr KtTextRow kMenuTexts[] = {
    {u"Quote Mode", u"报价模式", u"報價模式"},
    {u"Trade Mode", u"交易模式", u"交易模式"},
    {u"Setting", u"设置", u"設定"},
    {u"Recovery", u"恢复窗口\tAlt+X", u"恢復視窗\tAlt+X"},
    {u"Table Viewer", u"缩小精灵", u"縮小精靈"},
};

constexpr KtTextRow kMessageTexts[] = {
    {u"This commodity can’t be traded", u"此商品不可交易", u"此商品不可交易"},
    {u"This commodity can’t be traded without price", u"没有价格，无法下单!", u"沒有價格，無法下單!"},
    {u"You didn’t pick the right commodity type; it is picked for you now: click the price again to send the "
     u"order!",
     u"刚才您没有正确选择商品类型，目前已经帮您选好，再次点击价格即可下单!",
     u"剛才您沒有正確選擇商品類型，目前已經幫您選好，再次點擊價格即可下單!"},
};

// The two commodities shown when no watch list is picked.
quonda::SymBaseW fixedCommodity(std::u16string_view code, std::uint16_t sub)
{
    quonda::SymBaseW s;
    s.setSymbol(code);
    s.mExch = 1;
    s.sExch = sub;
    return s;
}

} // namespace

Dlg_ZoomOut::Dlg_ZoomOut(FeatureHost& host, std::function<void()> hidden)
    : QDialog(host.parentWidget()), host_(host), hidden_(std::move(hidden)),
      wnd_(this, [this](platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) {
          return onMessage(msg, wParam, lParam);
      })
{
    KtFillTexts(menuText_, kMenuTexts);
    KtFillTexts(msgText_, kMessageTexts);
    setObjectName(QStringLiteral("Dlg_ZoomOut"));
    setWindowTitle(QString::fromUtf16(menuText_.GetText(M_TITLE)));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(270, 450);   // 180 x 277 dialog units until the board gives its size

    const struct {
        QKeyCombination key;
        int command;
    } accelerators[] = {{Qt::CTRL | Qt::Key_Left, ID_LESS_OPAQUE},
                        {Qt::CTRL | Qt::Key_Right, ID_MORE_OPAQUE},
                        {Qt::ALT | Qt::Key_X, ID_RECOVERY}};
    for (const auto& a : accelerators)
        connect(new QShortcut(QKeySequence(a.key), this), &QShortcut::activated, this,
                [this, id = a.command] { OnCommand(id); });

    chart_ = new plotrix::CDPlotrix(this);
    chart_->Create(u"A0001", true, rect(), this, plotrix::CDPlotrix::kFirstControlId);
    chart_->show();
    chart_->SetAppType(kAppType);
    if (quonda::CDQuonda* quote = host_.quote())
        chart_->SetQuoteOcxHandle(quote->address());
    chart_->events().on(plotrix::plotrixctrl::event::kItemCheck, [this](platform::Args a) {
        if (a.size() >= 2)
            OnItemCheck(a[0].toInt64(), a[1].toDouble());
    });
    chart_->events().on(plotrix::plotrixctrl::event::kMouseDown, [this](platform::Args a) {
        if (!a.empty())
            OnMouseDown(static_cast<int>(a[0].toInt64()));
    });

    // The object is owned by easyAux_, while easy_ is handed just its address. It works on the
    // chart's handle, so the chart has to be created before this point.
    easyAux_ = platform::ClassTable::process().create(plotrix::easyquoteaux::kClsid);
    easy_.attach(easyAux_.get());
    easy_.put_OcxHandle(chart_->GetHandle());
    if (ordaxis::CDOrdaxis* order = host_.order())
        orders_.attach(order->control());

    // The menu has to exist before the first SetMode, which walks its actions to set the check
    // marks.
    buildMenu();
    TesselApp& app = host_.app();
    app.state().loadDlgSize(this, u"ZoomOut");
    // The group count may still be 0 here, which leaves the selection empty until
    // fitGroupSelection sizes it.
    settings_.Load(app.state(), groupCount());
    SetMode(settings_.quoteMode != 0);
    ApplySettings();
    app.addHWnd(wnd_.handle());
    app.watchAllQuotes(wnd_.handle());   // the board control holds the registrations
    created_ = true;
}

Dlg_ZoomOut::~Dlg_ZoomOut()
{
    TesselApp& app = host_.app();
    app.state().saveDlgSize(u"ZoomOut", this, isVisible());
    settings_.Save(app.state());
    wnd_.killTimer(kPageTimer);
    app.delHWnd(wnd_.handle());
    // The driver gives up the address before the object behind it is destroyed.
    easy_.attach(nullptr);
    easyAux_.reset();
}

void Dlg_ZoomOut::buildMenu()
{
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("compactMenu"));
    const auto item = [this](int id, int text) {
        QAction* a = menu_->addAction(QString::fromUtf16(menuText_.GetText(text)));
        a->setData(id);
        connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
        return a;
    };
    // The group is exclusive, so the menu marks one mode at a time.
    auto* modes = new QActionGroup(menu_);
    modes->addAction(item(ID_QUOTE_MODE, M_QUOTE_MODE))->setCheckable(true);
    modes->addAction(item(ID_TRADE_MODE, M_TRADE_MODE))->setCheckable(true);
    menu_->addSeparator();
    item(ID_SETTINGS, M_SETTINGS);
    menu_->addSeparator();
    item(ID_RECOVERY, M_RECOVERY);
}

void Dlg_ZoomOut::setOrderBar(ClickOrderBar* bar)
{
    bar_ = bar;
    // A hidden window leaves the bar pending, to be taken in by changeEvent on activation; a
    // visible one takes it at once. The SetMode at the end lays the window out again, since the
    // strip for the bar is reserved once bar_ is set.
    barPending_ = bar != nullptr;
    if (bar_ && isVisible()) {
        bar_->widget()->setParent(this);
        bar_->widget()->show();
        barPending_ = false;
    }
    SetMode(settings_.quoteMode != 0);
}

void Dlg_ZoomOut::OnCommand(int id)
{
    switch (id) {
    case ID_QUOTE_MODE:
    case ID_TRADE_MODE:
        SetMode(id == ID_QUOTE_MODE);
        break;
    case ID_SETTINGS:
        openSettings();
        break;
    case ID_RECOVERY:
        recover();
        break;
    case ID_LESS_OPAQUE:
    case ID_MORE_OPAQUE:
        // At the limit StepOpacity returns false and the window is left as it is.
        if (settings_.StepOpacity(id == ID_LESS_OPAQUE ? -1 : 1))
            setWindowOpacity(settings_.Alpha() / 255.0);
        break;
    default:
        break;
    }
}

// Stores the mode, passes it to the board and fits the window to the size the board reports. With
// a board of 200 x 300 and a bar that needs a width of 260, trade mode makes the window 260 x 365
// and quote mode 200 x 300.
void Dlg_ZoomOut::SetMode(bool quoteMode)
{
    settings_.quoteMode = quoteMode ? 1 : 0;
    easy_.put_TypeQuote(quoteMode);
    std::int32_t cx = 0, cy = 0;
    easy_.GetSize(&cx, &cy);
    // While the board reports no size, the window keeps the one it has.
    if (cx > 0 && cy > 0) {
        // The order bar takes a strip below the board in trade mode, as wide as its captions
        // need; without a bar there is nothing to make room for.
        const bool barShown = !quoteMode && bar_ && bar_->widget();
        const int width = barShown ? std::max(cx, bar_->widget()->minimumSizeHint().width()) : cx;
        chart_->setGeometry(0, 0, width, cy);
        resize(width, cy + (barShown ? kOrderBarHeight : 0));
    }
    // setChecked does not emit triggered, so marking the mode here does not come back through
    // OnCommand.
    for (QAction* a : menu_->actions())
        if (a->data().toInt() == ID_QUOTE_MODE || a->data().toInt() == ID_TRADE_MODE)
            a->setChecked((a->data().toInt() == ID_QUOTE_MODE) == quoteMode);
    // Needed besides resizeEvent: a mode change that leaves the window's size alone brings no
    // resize event.
    placeOrderBar();
}

void Dlg_ZoomOut::ApplySettings()
{
    // The timer counts in milliseconds: 4 seconds become 4000, and 0 stops the paging.
    if (settings_.seconds != 0)
        wnd_.setTimer(kPageTimer, settings_.seconds * 1000u);
    else
        wnd_.killTimer(kPageTimer);
    // A stored page size of 0 passes Load unchanged, so the lower bound is set here, before the
    // board gets the value.
    if (settings_.pageSize < 1)
        settings_.pageSize = 1;
    easy_.SetPageSize(settings_.pageSize);
    SetMode(settings_.quoteMode != 0);
    setWindowOpacity(settings_.Alpha() / 255.0);
    const bool onTop = settings_.onTop != 0;
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop) {
        // Changing a window flag hides the window: show it again as it was.
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        if (shown)
            show();
    }
}

void Dlg_ZoomOut::fitGroupSelection()
{
    // The watch lists arrive with the login, after the window was made: the selection follows
    // the real number of groups.
    const int count = groupCount();
    // With the size already right nothing is read, so a selection changed in the dialog but not
    // yet saved is not replaced by the stored one.
    if (settings_.groups.size() != static_cast<std::size_t>(count))
        settings_.FitGroups(host_.app().state(), count);
}

void Dlg_ZoomOut::LoadSymbols()
{
    UserCom* lists = watchLists();
    // Makes the selection as long as the group count; the loop below indexes it by group number
    // without a check of its own.
    fitGroupSelection();
    if (!lists || lists->GroupCount() == 0 || settings_.groups.empty())
        return;
    std::vector<quonda::SymBaseW> symbols;
    for (int g = 0; g < lists->GroupCount(); ++g)
        if (settings_.groups[static_cast<std::size_t>(g)] != 0)
            symbols.insert(symbols.end(), lists->Symbols(g).begin(), lists->Symbols(g).end());
    // Reached when no group is picked and also when the picked groups hold no commodities.
    if (symbols.empty())
        symbols = {fixedCommodity(u"999999", 0), fixedCommodity(u"999998", 1)};

    std::vector<std::int64_t> handles;
    if (quonda::CDQuonda* quote = host_.quote()) {
        quonda::QuondaCommodityLookup lookup(*quote, host_.viewContext().symbolAux);
        // A commodity whose lookup gives 0 is left out, so the board may get fewer entries than
        // the lists hold.
        for (const quonda::SymBaseW& s : symbols)
            if (const std::int64_t h = lookup.find(s))
                handles.push_back(h);
    }
    if (handles.empty())
        return;   // nothing resolves: the board stays as it was
    // The board is given the address of the vector's data as an integer, so the handles move into
    // the member first: unlike the local vector, it outlives this call.
    handles_ = std::move(handles);
    easy_.SetSymList(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(handles_.data())),
                     static_cast<std::int32_t>(handles_.size()));
    easy_.put_TypeQuote(settings_.quoteMode != 0);
    // The file written by recover comes first; the default skin serves when that one does not
    // load.
    if (!easy_.LoadColFont(skinFile(true)))
        easy_.LoadColFont(skinFile(false));
    // Three handles with a page size of 5 bring the page size down to 3. The smaller number stays
    // in settings_ and is what the destructor saves.
    if (handles_.size() < settings_.pageSize) {
        settings_.pageSize = static_cast<std::uint16_t>(handles_.size());
        ApplySettings();
    }
}

UserCom* Dlg_ZoomOut::watchLists() const
{
    WatchListHost* watch = host_.app().watchHost;
    return watch ? &watch->watchUserCom() : nullptr;
}

int Dlg_ZoomOut::groupCount() const
{
    const UserCom* lists = watchLists();
    return lists ? lists->GroupCount() : 0;
}

std::u16string Dlg_ZoomOut::skinFile(bool user) const
{
    return QString::fromStdString(host_.app().paths().dataRoot + "Quote/Config/")
               .toStdU16String() +
           (user ? u"EasyQuoteSkin.dat" : u"EasyQuoteSkinDef.dat");
}

void Dlg_ZoomOut::OnItemCheck(std::int64_t hInfo, double price)
{
    // A click counts as an order in trade mode with a bar present; otherwise it is ignored.
    if (settings_.quoteMode != 0 || !bar_)
        return;
    quonda::SymbolAuxDriver symbol(host_.viewContext().symbolAux);
    // Selects the commodity that the getters below describe, so it has to come before them.
    symbol.put_Handle(hInfo);
    ClickedCommodity commodity;
    commodity.exch = symbol.get_Exch();
    commodity.sExch = symbol.get_sExch();
    commodity.unit = symbol.get_Unit();
    commodity.hasPoc = !symbol.get_Poc().empty();
    // May switch the bar's layout. With WrongLayout no order goes out; the message asks for a
    // second click, which then meets the switched bar.
    const ClickOrderResult r = MakeClickOrder(*bar_, hInfo, price, commodity);
    switch (r.outcome) {
    case ClickOrderResult::NoPrice:
        platform::messageBox(this, msgText_.GetText(T_NO_PRICE), {}, platform::MB_OK | platform::MB_ICONWARNING);
        return;
    case ClickOrderResult::NotTradable:
        platform::messageBox(this, msgText_.GetText(T_NOT_TRADABLE), {}, platform::MB_OK | platform::MB_ICONWARNING);
        return;
    case ClickOrderResult::WrongLayout:
        platform::messageBox(this, msgText_.GetText(T_WRONG_TYPE), {}, platform::MB_OK | platform::MB_ICONWARNING);
        return;
    case ClickOrderResult::Send:
        break;
    }
    orders_.PointValueOrder(r.order);
}

// Opens the same menu as contextMenuEvent, for presses that the chart reports through its own
// event.
void Dlg_ZoomOut::OnMouseDown(int button)
{
    if (button == 2)
        menu_->popup(QCursor::pos());
}

void Dlg_ZoomOut::contextMenuEvent(QContextMenuEvent* event)
{
    menu_->popup(event->globalPos());
}

void Dlg_ZoomOut::openSettings()
{
    std::vector<std::u16string> names;
    // Without a watch host the count is 0, so the null list is not dereferenced.
    for (int g = 0; g < groupCount(); ++g)
        names.push_back(watchLists()->GroupName(g));
    // Sized before the dialog copies the settings, because OnOK stores checks just for rows that
    // have a flag.
    fitGroupSelection();
    DlgZoomOutSetup setup(settings_, names, this);
    const bool ok = runSetup ? runSetup(setup) : setup.exec() == QDialog::Accepted;
    if (!ok)
        return;
    const CompactSettings& chosen = setup.result();
    // Copied field by field: the mode is not offered in the dialog and stays as it is. The groups
    // follow separately, as a new selection means loading the board again.
    settings_.opacity = chosen.opacity;
    settings_.seconds = chosen.seconds;
    settings_.pageSize = chosen.pageSize;
    settings_.onTop = chosen.onTop;
    ApplySettings();
    if (setup.groupsChanged()) {
        settings_.groups = chosen.groups;
        LoadSymbols();
    }
}

void Dlg_ZoomOut::recover()
{
    // Keeps the board's columns and fonts in the user's file, which LoadSymbols tries first. The
    // compact window is not hidden here; the feature does that when the main window shows.
    easy_.SaveColFont(skinFile(true));
    // The main window's command toggles it: one already on screen stays.
    if (!host_.parentWidget()->isVisible())
        host_.showMainWindow(true);
}

void Dlg_ZoomOut::placeOrderBar()
{
    if (!bar_ || !bar_->widget() || barPending_)
        return;
    // In trade mode the bar takes the bottom strip: a height of 365 puts it at 300. In quote mode
    // it starts at the window's full height, which moves it out of view without hiding it.
    const int top = settings_.quoteMode != 0 ? height() : height() - kOrderBarHeight;
    bar_->widget()->setGeometry(0, top, width(), kOrderBarHeight);
}

platform::LRESULT Dlg_ZoomOut::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (msg == platform::WM_TIMER) {
        if (wParam == kPageTimer)
            easy_.Next();
        return 0;
    }
    if (msg != platform::WM_BUSEVENT)
        return 0;
    const auto* event = reinterpret_cast<const platform::BusEvent*>(static_cast<std::intptr_t>(lParam));
    // A bus event counts when wParam names this frame's top window; others are answered with 1 as
    // well but change nothing.
    if (event && static_cast<std::int64_t>(wParam) == platform::handleToInt(host_.viewContext().topWindow))
        onBus(*event);
    return 1;
}

void Dlg_ZoomOut::onBus(const platform::BusEvent& event)
{
    switch (event.Type) {
    case platform::BUS_GROUP:
        if (const auto* node = platform::busRecord<_CLASSTREE>(event); node && node->kind == 3)
            LoadSymbols();
        break;
    case platform::BUS_QUOTE:
        // Passes on just the registration handle, so the board updates that one item instead of
        // loading the whole list again.
        if (const auto* r = quonda::quoteEvent(event); r && r->mType == 1)
            easy_.ItemChange(r->hRegQuote);
        break;
    case platform::BUS_SKIN:
        // Takes the default skin even if the user has a file of his own; that one is tried again
        // at the next LoadSymbols.
        easy_.LoadColFont(skinFile(false));
        break;
    default:
        break;
    }
}

void Dlg_ZoomOut::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Hiding emptied the board, so the lists are resolved again on each show.
    LoadSymbols();
    ApplySettings();
}

void Dlg_ZoomOut::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // The board lets go of the list before the vector whose address it was given is cleared.
    easy_.SetSymList(0, 0);
    handles_.clear();
    // Closed or toggled off (not minimised by the desktop): the main window may be the way back.
    if (!event->spontaneous() && hidden_)
        hidden_();
}

// Closing the compact window is the way back too, with a tray or without one.
void Dlg_ZoomOut::closeEvent(QCloseEvent* event)
{
    // The base class rejects the dialog, which hides it and may already bring the main window back
    // through hidden_. recover therefore checks whether that is still needed.
    QDialog::closeEvent(event);
    if (event->isAccepted())
        recover();
}

void Dlg_ZoomOut::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The bar's position is measured from the window's height, so it has to follow a resize.
    placeOrderBar();
}

void Dlg_ZoomOut::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The first activation takes the order bar into the window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && barPending_ && bar_ && bar_->widget()) {
        // setParent clears the window flags, which turns a bar that was a dialog into a plain
        // child inside this window. It also hides the widget, hence the show.
        bar_->widget()->setParent(this);
        bar_->widget()->show();
        barPending_ = false;
        placeOrderBar();
    }
}

} // namespace tessel
