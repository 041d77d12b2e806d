// The COM order object.
#include "ordaxis/core/com_order.h"

#include "basic/ktregistry.h"
#include "basic/langtext_rows.h"
#include "brokel/brokel.h"
#include "ordaxis/core/auto_send_order_dlg.h"
#include "ordaxis/core/maccount_dlg.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/drivers/com_order_ids.h"
#include "ordaxis/drivers/market_rules.h"
#include "ordaxis/drivers/ordaxis_ctrl_ids.h"
#include "quonda/drivers/symbol_row.h"

#include "platform/codepage.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QScreen>

#include <algorithm>

namespace ordaxis {

namespace {

constexpr KtTextRow kControlTexts[] = {
    {u"Please log in to trading first.", u"登入交易后可使用该功能", u"登入交易後可使用該功能"},
    {u"System Message", u"系统信息", u"系統信息"},
    {u"The strategy snatch function allows at most five windows", u"策略抢价功能最多只能出现五个视窗", u"策略搶價功能最多只能出現五個視窗"},
    {u"This account has no such permission!", u"该账号无此权限！", u"該帳號無此權限！"},
    {u"Five windows, the most allowed, are open: close one of them, then open again!", u"已开启之视窗达最大上限5组，请关闭其中任一视窗再开启！", u"已開啟之視窗達最大上限5組，請關閉其中任一視窗再開啟！"},
};
enum : int { kLoginFirst, kCaption, kNoRight = 3, kTooManyWindows = 4 };
constexpr std::size_t kMaxStrategyWindows = 5;

} // namespace

CCOMOrder::CCOMOrder()
{
    KtFillTexts(texts_, kControlTexts);
    addProperty(com_order::kOcxHandle, [this] { return platform::Variant(get_OcxHandle()); },
                [this](const platform::Variant& v) {
                    bool ok = false;
                    const std::int64_t value = v.toInt64(&ok);
                    if (ok)
                        put_OcxHandle(value);
                    return ok;
                });
    bindMethod(com_order::kSendStockOrder, &CCOMOrder::SendStockOrder);
    addMethod(com_order::kGetAccount, 6, [](platform::Args) { return platform::Variant(); });
    bindMethod(com_order::kDlgSOrder, &CCOMOrder::DlgSOrder);
    addMethod(com_order::kLogin, 5, [this](platform::Args a) {
        bool ok = false;
        auto* rdata = static_cast<std::int64_t*>(a[4].toPointer(&ok));
        Login(a[0].toInt64(), a[1].toBstr(), a[2].toBstr(), a[3], ok ? rdata : nullptr);
        return platform::Variant();
    });
    bindMethod(com_order::kLogOut, &CCOMOrder::LogOut);
    bindMethod(com_order::kPointValue, &CCOMOrder::PointValue);
    bindMethod(com_order::kDlgMQuery, &CCOMOrder::DlgMQuery);
    bindMethod(com_order::kDlgQOrder, &CCOMOrder::DlgQOrder);
    bindMethod(com_order::kDlgMAccountSet, &CCOMOrder::DlgMAccountSet);
    bindMethod(com_order::kDlgForeign, &CCOMOrder::DlgForeign);
    bindMethod(com_order::kFuturesOrderDlg, &CCOMOrder::FuturesOrderDlg);
    bindMethod(com_order::kDlgUserService, &CCOMOrder::DlgUserService);
    bindMethod(com_order::kDlgStrategyOrder, &CCOMOrder::DlgStrategyOrder);
    bindMethod(com_order::kDlgNOrder, &CCOMOrder::DlgNOrder);
    bindMethod(com_order::kDlgNReport, &CCOMOrder::DlgNReport);
    bindMethod(com_order::kDlgOrderSet, &CCOMOrder::DlgOrderSet);
    bindMethod(com_order::kDlgAutoSendOrderDlg, &CCOMOrder::DlgAutoSendOrderDlg);
    addMethod(com_order::kIsCheckLogin, 1, [this](platform::Args a) {
        IsCheckLogin(a[0]);
        return platform::Variant();
    });
}

CCOMOrder::~CCOMOrder()
{
    if (control_ && control_->comOrder() == this)
        control_->setComOrder(nullptr);
    moneyQueryWindow_.reset();
    strategyWindows_.clear();
    quickOrderWindow_.reset();
    keptQuickOrders_.clear();
    keptMoneyQueries_.clear();
    foreignTicket_.reset();
    futuresWindow_.reset();
    simpleOrderWindow_.reset();
    delete reportWindow_.data();
    delete gridWindow_.data();
    settingsWindow_.reset();
    autoOrderWindow_.reset();
    accountWindow_.reset();
}

std::int64_t CCOMOrder::get_OcxHandle() const
{
    return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(control_));
}

void CCOMOrder::put_OcxHandle(std::int64_t control)
{
    // All 64 bits: the control's address is a pointer of this process.
    auto* next = reinterpret_cast<COrdaxisCtrl*>(static_cast<std::intptr_t>(control));
    if (control_ && control_ != next) {
        // Leaving a control: it forgets this object and the windows made for it go, so neither
        // keeps a pointer to the other whichever of the two goes first.
        if (control_->comOrder() == this)
            control_->setComOrder(nullptr);
        ControlGone();
    }
    control_ = next;
    if (control_)
        control_->setComOrder(this);
}

bool CCOMOrder::loggedIn() const
{
    return control_ && COrdaxisApp::instance().loggedIn;
}

bool CCOMOrder::loggedInOrRefuse(std::int64_t* handle)
{
    if (loggedIn())
        return true;
    platform::messageBox(nullptr, texts_.GetText(kLoginFirst), texts_.GetText(kCaption), platform::MB_OK);
    if (handle)
        *handle = 0;
    return false;
}

// Made once, shown on every call, kept until this object goes.
void CCOMOrder::DlgSOrder()
{
    if (!control_)
        return;
    if (!simpleOrderWindow_) {
        const OrderDialogFactory& make = control_->windowFactories().simpleOrder;
        if (!make)
            return;
        simpleOrderWindow_ = make(*control_);
        if (!simpleOrderWindow_)
            return;
    }
    simpleOrderWindow_->show();
    simpleOrderWindow_->raise();
    simpleOrderWindow_->activateWindow();
}

void CCOMOrder::Login(std::int64_t parent, const platform::Bstr& account, const platform::Bstr& password,
                      const platform::Variant& autoLogin, std::int64_t* rdata)
{
    if (!control_)
        return;
    std::u16string id = account;
    if (id.empty()) {
        char16_t stored[20] = {};
        if (KtRegistry(u"Order\\Login").ReadBinary(u"ID", stored, sizeof stored)) {
            stored[19] = 0;
            id = stored;
        }
    }
    const std::u16string& remembered = control_->loginPassword();
    const bool useRemembered = parent == -1 && !remembered.empty();
    DlgLogIn* dialog = control_->openLoginDialog(id, useRemembered ? remembered : std::u16string(password),
                                                 useRemembered || autoLogin.toInt64() == -1);
    if (rdata)
        *rdata = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(dialog));
}

void CCOMOrder::LogOut()
{
    MV_OrderLogout();
}

// A clicked price for the order-and-account window (type bits 1 buy, 2 sell; 4 asks for that
// window, 8 for the grid order window, 0x10 for both). The grid order window takes no price
// here, and a symbol of another market belongs to the foreign ticket.
void CCOMOrder::PointValue(std::int64_t hInfo, double price, std::uint32_t type)
{
    if (!loggedInOrRefuse(nullptr))
        return;
    reviveKeptWindows();
    const std::int32_t side = (type & 1) ? 1 : (type & 2) ? 2 : 0;
    const bool standard = control_->bus().orderPanel() != 0;
    auto* grid = dynamic_cast<GridPointTarget*>(gridWindow_.data());
    if (type & 0x10) {
        // The open domestic windows: the grid order window, then the money-query window, which
        // is made only when neither is open. A hidden money-query window (closed, or a pane its
        // host gave back) is not open: shown again it would stand as a second order window.
        if (grid)
            grid->SetPointValue(hInfo, side, price);
        const bool moneyOpen = moneyQueryWindow_ && moneyQueryWindow_->isVisible();
        if (!moneyOpen && (grid || !makeMoneyQuery(true)))
            return;
        moneyQueryWindow_->show();
        if (MoneyQueryWindow* money = control_->moneyQueryWindow())
            money->PointValueOrder(hInfo, side, price);
        return;
    }
    const std::uint16_t market = quonda::ReadSymbolRow(quonda::SymbolAuxDriver(control_->symbolAux()), hInfo).mExch;
    if (IsForeignExchange(market)) {
        // A foreign symbol goes to a new foreign futures ticket.
        if (ForeignTicket* ticket = recreateForeignTicket())
            ticket->SetPointValue(hInfo, static_cast<std::int32_t>(type), price);
        return;
    }
    if ((type & 8) && !(type & 4)) {
        // Only an open grid order window takes this point.
        if (grid)
            grid->SetPointValue(hInfo, side, price);
        return;
    }
    if (!(type & 4) && grid) {
        grid->SetPointValue(hInfo, static_cast<int>(type), price);
        return;
    }
    const bool existed = moneyQueryWindow_ != nullptr;
    if (!existed && !makeMoneyQuery(standard))
        return;
    QWidget* window = moneyQueryWindow_.get();
    if (!window->isVisible())
        window->show();
    MoneyQueryWindow* money = control_->moneyQueryWindow();
    if (!money)
        return;
    if (type & 4) {
        money->PointValueOrder(hInfo, side, price);
        return;
    }
    money->PointValueOrder(hInfo, static_cast<std::int32_t>(type), price);
    if (existed && (window->isMinimized() || window->isMaximized()))
        window->showNormal();
}

// A window a host placed into a window of its own (a pane, no longer a window) stays there as
// long as the host keeps it. A host that asks for a window to hold as a pane leaves the trader's
// window of that kind open, with whatever is typed into it, beside the pane. Otherwise the window
// before is replaced. Kept windows that were given back or closed (hidden windows) go now.
void CCOMOrder::releaseWindow(std::unique_ptr<QWidget>& window, std::vector<std::unique_ptr<QWidget>>& kept, bool forPane)
{
    std::erase_if(kept, [](const std::unique_ptr<QWidget>& w) { return w->isWindow() && w->isHidden(); });
    if (window && (!window->isWindow() || (forPane && window->isVisible())))
        kept.push_back(std::move(window));
    window.reset();
}

bool CCOMOrder::reviveKept(std::unique_ptr<QWidget>& window, std::vector<std::unique_ptr<QWidget>>& kept)
{
    if (!window || !window->isWindow() || !window->isHidden())
        return false;
    const auto open = std::find_if(kept.begin(), kept.end(),
                                   [](const std::unique_ptr<QWidget>& w) { return w->isWindow() && w->isVisible(); });
    if (open == kept.end())
        return false;
    window = std::move(*open);   // the hidden one goes
    kept.erase(open);
    return true;
}

// After a host gave its panes back, a click or a request reaches the window the trader has open,
// never the hidden pane, which would show as a second window of the kind.
void CCOMOrder::reviveKeptWindows()
{
    if (!control_)
        return;
    if (reviveKept(quickOrderWindow_, keptQuickOrders_))
        control_->setQuickOrderWindow(quickOrderWindow_.get());
    if (reviveKept(moneyQueryWindow_, keptMoneyQueries_))
        control_->setMoneyQueryWindow(dynamic_cast<MoneyQueryWindow*>(moneyQueryWindow_.get()));
}

QWidget* CCOMOrder::makeMoneyQuery(bool standard, bool forPane)
{
    releaseWindow(moneyQueryWindow_, keptMoneyQueries_, forPane);
    const auto& make = control_->windowFactories().orderAndAccount;
    if (!make)
        return nullptr;
    moneyQueryWindow_ = make(*control_, standard);
    return moneyQueryWindow_.get();
}

// A new window every time, in the layout of the control's order-panel flag; the one opened
// before goes first. A nonzero *hWnd on the way in names the host window that will hold the new
// window as a pane: the trader's open window then stays open.
void CCOMOrder::DlgMQuery(std::int64_t* hWnd)
{
    const bool forPane = hWnd && *hWnd != 0;
    if (checkLogin_ && !loggedInOrRefuse(hWnd))
        return;
    if (hWnd)
        *hWnd = 0;
    reviveKeptWindows();
    if (!control_ || !makeMoneyQuery(control_->bus().orderPanel() != 0, forPane))
        return;
    moneyQueryWindow_->show();
    if (hWnd)
        *hWnd = platform::handleToInt(platform::MessageWindowOf(moneyQueryWindow_.get()));
}

// A new window every time: the one opened before goes first (as for DlgMQuery, a host asking
// for a pane leaves the trader's open window). The window takes its layout from the control's
// quick-panel flag and registers itself.
void CCOMOrder::DlgQOrder(std::int64_t* hWnd)
{
    const bool forPane = hWnd && *hWnd != 0;
    if (!loggedInOrRefuse(hWnd))
        return;
    if (hWnd)
        *hWnd = 0;
    reviveKeptWindows();
    releaseWindow(quickOrderWindow_, keptQuickOrders_, forPane);
    const OrderDialogFactory& make = control_->windowFactories().quickOrder;
    if (!make)
        return;
    quickOrderWindow_ = make(*control_);
    if (!quickOrderWindow_)
        return;
    control_->setQuickOrderWindow(quickOrderWindow_.get());
    quickOrderWindow_->show();
    if (hWnd)
        *hWnd = platform::handleToInt(platform::MessageWindowOf(quickOrderWindow_.get()));
}

void CCOMOrder::DlgMAccountSet(std::int64_t* hWnd)
{
    if (!loggedInOrRefuse(hWnd))
        return;
    accountWindow_.reset();
    accountWindow_ = std::make_unique<Dlg_MAccountSet>(nullptr);
    accountWindow_->setOwner(control_);
    accountWindow_->Create();
    if (hWnd)
        *hWnd = platform::handleToInt(accountWindow_->window());
}

ForeignTicket* CCOMOrder::recreateForeignTicket()
{
    foreignTicket_.reset();
    const auto& make = control_->windowFactories().foreignTicket;
    if (!make)
        return nullptr;
    foreignTicket_ = make(*control_, control_->bus().orderPanel() != 0);
    return foreignTicket_.get();
}

void CCOMOrder::DlgForeign(std::int64_t* hWnd)
{
    if (!loggedInOrRefuse(hWnd))
        return;
    ForeignTicket* ticket = recreateForeignTicket();
    if (hWnd)
        *hWnd = ticket ? platform::handleToInt(platform::MessageWindowOf(ticket->widget())) : 0;
}

// A new price-ladder window in the size of the quick-order panel switch, in place of the one before.
void CCOMOrder::FuturesOrderDlg()
{
    if (!loggedInOrRefuse(nullptr))
        return;
    futuresWindow_.reset();
    if (const auto& make = control_->windowFactories().futuresLadder)
        futuresWindow_ = make(*control_, control_->bus().quickPanel() != 0);
}

void CCOMOrder::DlgUserService()
{
    // The control makes the customer-service window once and shows it again at later calls.
    if (loggedInOrRefuse(nullptr))
        control_->call(ctrl::kDlgUserService);
}

// A closed strategy window stays hidden until the next request purges it; five open windows
// are the most. The control's strategy family numbers the new window and makes it current.
void CCOMOrder::DlgStrategyOrder(std::int64_t* hWnd)
{
    if (!loggedInOrRefuse(hWnd))
        return;
    if (hWnd)
        *hWnd = 0;
    std::erase_if(strategyWindows_, [](const std::unique_ptr<QWidget>& w) { return !w || !w->isVisible(); });
    if (strategyWindows_.size() >= kMaxStrategyWindows) {
        platform::messageBox(nullptr, texts_.GetText(kTooManyWindows), texts_.GetText(kCaption), platform::MB_OK);
        return;
    }
    StrategyWindowFamily* family = control_->strategyWindows();
    if (!family)
        return;
    std::unique_ptr<QWidget> window = family->makeWindow(strategyWindows_.size());
    if (!window)
        return;
    window->setGeometry(0, 0, 700, 850);
    if (QScreen* screen = QApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
    window->show();
    if (hWnd)
        *hWnd = platform::handleToInt(platform::MessageWindowOf(window.get()));
    strategyWindows_.push_back(std::move(window));
}

// A new window every time, in the host's window; an open report window learns of it through
// the control's window table.
void CCOMOrder::DlgNOrder(std::int64_t parent, std::int64_t* rWnd)
{
    openHostChild(control_ ? control_->windowFactories().gridWindow : HostChildWindowFactory(), gridWindow_, parent, rWnd);
}

void CCOMOrder::DlgNReport(std::int64_t parent, std::int64_t* rWnd)
{
    openHostChild(control_ ? control_->windowFactories().reportWindow : HostChildWindowFactory(), reportWindow_, parent,
                  rWnd);
}

// The parent names a window of the host: the widget it belongs to takes the new window. The
// window made before goes first; rWnd gets the new one's message window (0 when none).
void CCOMOrder::openHostChild(const HostChildWindowFactory& make, QPointer<QWidget>& window, std::int64_t parent,
                              std::int64_t* rWnd)
{
    if (rWnd)
        *rWnd = 0;
    delete window.data();
    if (!control_ || !make)
        return;
    QWidget* owner = nullptr;
    if (platform::Wnd* wnd = platform::Wnd::fromHandle(platform::intToHandle(parent)))
        owner = qobject_cast<QWidget*>(wnd->parent());
    window = make(*control_, owner);
    if (!window)
        return;
    window->show();
    if (rWnd)
        *rWnd = platform::handleToInt(platform::MessageWindowOf(window.data()));
}

void CCOMOrder::DlgOrderSet(std::int64_t* hWnd)
{
    if (!loggedInOrRefuse(hWnd))
        return;
    // A new dialog every time: the one opened before goes, open or closed.
    settingsWindow_.reset();
    if (hWnd)
        *hWnd = 0;
    const OrderDialogFactory& make = control_->windowFactories().orderSettings;
    if (!make)
        return;
    settingsWindow_ = make(*control_);
    if (!settingsWindow_)
        return;
    settingsWindow_->adjustSize();
    if (QScreen* screen = QApplication::primaryScreen())
        settingsWindow_->move(screen->availableGeometry().center() - settingsWindow_->rect().center());
    settingsWindow_->show();
    if (hWnd)
        *hWnd = platform::handleToInt(platform::MessageWindowOf(settingsWindow_.get()));
}

void CCOMOrder::DlgAutoSendOrderDlg(std::int64_t* rWnd)
{
    if (!loggedInOrRefuse(rWnd))
        return;
    const AccountEventList& accounts = control_->kernel().AccountList;
    for (int i = 0; i < accounts.GetCount(); ++i)
        if (accounts.GetAt(i)->id_cmt == kAutoOrderRight) {
            autoOrderWindow_.reset();
            autoOrderWindow_ = std::make_unique<CAutoSendOrderDlg>(control_);
            autoOrderWindow_->adjustSize();
            if (QScreen* screen = QApplication::primaryScreen())
                autoOrderWindow_->move(screen->availableGeometry().center() - autoOrderWindow_->rect().center());
            autoOrderWindow_->show();
            if (rWnd)
                *rWnd = platform::handleToInt(autoOrderWindow_->window());
            return;
        }
    platform::messageBox(nullptr, texts_.GetText(kNoRight), texts_.GetText(kCaption), platform::MB_OK);
}

void CCOMOrder::IsCheckLogin(const platform::Variant& checkLogin)
{
    checkLogin_ = checkLogin.toInt64() == -1;
}

void CCOMOrder::ControlGone()
{
    moneyQueryWindow_.reset();
    strategyWindows_.clear();
    quickOrderWindow_.reset();
    keptQuickOrders_.clear();
    keptMoneyQueries_.clear();
    foreignTicket_.reset();
    futuresWindow_.reset();
    simpleOrderWindow_.reset();
    delete reportWindow_.data();
    delete gridWindow_.data();
    settingsWindow_.reset();
    autoOrderWindow_.reset();
    accountWindow_.reset();
    control_ = nullptr;
}

void CCOMOrder::EnableWindows(bool enable)
{
    if (autoOrderWindow_)
        autoOrderWindow_->setEnabled(enable);
    if (accountWindow_)
        accountWindow_->setEnabled(enable);
    if (settingsWindow_)
        settingsWindow_->setEnabled(enable);
    if (simpleOrderWindow_)
        simpleOrderWindow_->setEnabled(enable);
    if (quickOrderWindow_)
        quickOrderWindow_->setEnabled(enable);
    if (moneyQueryWindow_)
        moneyQueryWindow_->setEnabled(enable);
    if (foreignTicket_)
        foreignTicket_->widget()->setEnabled(enable);
    if (futuresWindow_)
        futuresWindow_->widget()->setEnabled(enable);
    for (const std::unique_ptr<QWidget>& w : strategyWindows_)
        w->setEnabled(enable);
    for (const auto* kept : {&keptQuickOrders_, &keptMoneyQueries_})
        for (const std::unique_ptr<QWidget>& w : *kept)
            w->setEnabled(enable);
}

} // namespace ordaxis
