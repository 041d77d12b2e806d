#include "tessel/views/dedicated_view.h"

#include "tessel/child/frm_view.h"
#include "tessel/frame/bus_records.h"
#include "tessel/shell/tessel_app.h"

#include "ordaxis/drivers/order_drivers.h"
#include "platform/bus_record.h"
#include "platform/leave_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStyle>
#include <QUrl>

#include <algorithm>

namespace tessel {

namespace {

Q_LOGGING_CATEGORY(lcOrderMode, "tessel.ordermode")

} // namespace

DedicatedView_1::DedicatedView_1(QWidget* parent, const ViewContext& context)
    : ChartView(parent, context), timer_(this, [this](platform::UINT msg, platform::WPARAM id, platform::LPARAM) {
          if (msg == platform::WM_TIMER && id == kConnectTimer)
              onConnectTimer();
          return platform::LRESULT(0);
      })
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(false);
    form_ = new QWidget;
    form_->setObjectName(QStringLiteral("orderModeForm"));
    scroll_->setWidget(form_);
    r1_ = new QLabel(QStringLiteral("R1"), form_);
    r1_->setObjectName(QStringLiteral("placeholderR1"));
    r2_ = new QLabel(QStringLiteral("R2"), form_);
    r2_->setObjectName(QStringLiteral("placeholderR2"));
    browser_ = new basic::CExplorer1(form_);
    browser_->hide();
    for (std::uint16_t lang : {1033, 2052, 1028, 3076})
        texts_.AddLanguage(lang);
    texts_.AddText(1033, u"Log in to trading (F3) to use the order panes");
    texts_.AddText(2052, u"登录交易（F3）后可使用下单窗格");
    texts_.AddText(1028, u"登入交易（F3）後可使用下單窗格");
    texts_.AddText(3076, u"登入交易（F3）後可使用下單窗格");
    notice_ = new QLabel(QString::fromUtf16(texts_.GetText(0)), form_);
    notice_->setObjectName(QStringLiteral("loginNotice"));
    QFont big = notice_->font();
    big.setPixelSize(20);
    notice_->setFont(big);
    notice_->hide();
}

DedicatedView_1::~DedicatedView_1()
{
    unregisterFromBus();
    giveBackOrderWindows();
    if (app())
        app()->settings().dedIndex = 0;
}

QLabel* DedicatedView_1::placeholder(int n) const
{
    return n == 1 ? r1_ : n == 2 ? r2_ : nullptr;
}

void DedicatedView_1::OnInitialUpdate()
{
    registerOnBus();
    locate();
    maximiseFrame();
    scroll_->setGeometry(rect());
    embedOrderWindows();
    layOut();
    r1_->clear();
    r2_->clear();
}

void DedicatedView_1::embedOrderWindows()
{
    // Lent once: lending again would take the view's own placement for the windows' old one.
    if (!context_.comOrder || embedded())
        return;
    // Before the trading login the view says so itself and waits for the login; it does not
    // ask, which would make the order object refuse with a message box over the window (at
    // the start, before the main window shows).
    if (context_.tradingLoggedIn && !context_.tradingLoggedIn()) {
        waitingForLogin_ = true;
        return;
    }
    const ordaxis::ComOrderDriver orders(context_.comOrder);
    // Asked for as panes of this view: windows the trader has open stay open beside them.
    const std::int64_t holder = platform::handleToInt(timer_.handle());
    const std::int64_t quick = orders.DlgQOrder(holder);
    // Refused (the order object has said so, once): the second window would be refused as
    // well, with the same message again. The view waits for the login.
    if (!quick) {
        waitingForLogin_ = true;
        return;
    }
    const std::int64_t money = orders.DlgMQuery(holder);
    QWidget* quickWindow = FrmView::widgetOfHandle(platform::intToHandle(quick));
    QWidget* moneyWindow = FrmView::widgetOfHandle(platform::intToHandle(money));
    if (!quickWindow || !moneyWindow || quickWindow == moneyWindow)
        return;
    const auto lend = [](Lent& lent, QWidget* window, QWidget* holder) {
        lent.widget = window;
        lent.parent = window->parentWidget();
        lent.flags = window->windowFlags();
        lent.geometry = window->geometry();
        // A child without caption, system menu or sizing frame.
        window->setParent(holder, Qt::Widget);
        window->show();
    };
    lend(quick_, quickWindow, r1_);
    lend(money_, moneyWindow, r2_);
    waitingForLogin_ = false;
    quickWindow->installEventFilter(this);
    moneyWindow->installEventFilter(this);
}

void DedicatedView_1::giveBackOrderWindows()
{
    bringBackSideBars();
    // Each window that still exists goes back, even when the other one is gone.
    for (Lent* lent : {&quick_, &money_}) {
        if (QWidget* window = lent->widget) {
            window->removeEventFilter(this);
            platform::forgetFocusWithin(*window);
            window->setParent(lent->parent, lent->flags);   // hides it
            window->setGeometry(lent->geometry);
        }
        *lent = Lent{};
    }
}

bool DedicatedView_1::fillsMainWindow() const
{
    // Laid out before it shows, the view has not the room it will have.
    if (!isVisible())
        return false;
    for (const QWidget* p = parentWidget(); p; p = p->parentWidget())
        if (const auto* frame = qobject_cast<const QMdiSubWindow*>(p))
            return frame->isMaximized();
    return false;
}

void DedicatedView_1::bringBackSideBars()
{
    if (barsAside_ && context_.sideBarsAside)
        context_.sideBarsAside(false);
    barsAside_ = false;
}

void DedicatedView_1::layOut()
{
    const QSize room = scroll_->maximumViewportSize();
    // The order-and-account window's page buttons and its bar's fields stand in fixed rows: a
    // narrower pane would cut the last ones. The quick-order window's fields and ladder stretch
    // with it: it gives up to its opening width less kQuickMinWidth. When that is not enough, the
    // host's side bars step aside for a quote window that fills the main window (the view is laid
    // out again at its new width); what still lacks room, the form widens by and the view scrolls
    // to.
    const QSize money = embedded() ? money_.widget->minimumSizeHint() : QSize(0, 0);
    const int opened = embedded() ? quick_.geometry.width() : 0;
    const int q = std::clamp(room.width() - money.width(), std::min(opened, kQuickMinWidth), opened);
    if (embedded() && room.width() < opened + money.width() && !barsAside_ && context_.sideBarsAside && fillsMainWindow()) {
        barsAside_ = true;
        context_.sideBarsAside(true);
    }
    const int width = std::max(room.width(), q + money.width());
    // Scrolled sideways, the bar takes its height from the room: no second bar for the other way.
    const int sideBar = width > room.width() ? scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_) : 0;
    const int height = std::max(room.height() - sideBar, money.height());
    form_->resize(width, height);
    notice_->setVisible(!embedded() && waitingForLogin_);
    if (!embedded()) {
        browser_->hide();
        notice_->setGeometry(kNoticeMargin, kNoticeMargin, std::max(0, room.width() - 2 * kNoticeMargin), notice_->sizeHint().height());
        return;
    }
    r1_->setGeometry(0, 0, q, height);
    quick_.widget->setGeometry(0, 0, q, height);
    // The order-and-account window takes half the height, or what its pages need to show a row.
    const int moneyHeight = std::min(height, std::max(height / 2, money.height()));
    r2_->setGeometry(q, 0, width - q, moneyHeight);
    money_.widget->setGeometry(0, 0, width - q, moneyHeight);
    browser_->setGeometry(q, moneyHeight, width - q, height - moneyHeight);
    browser_->show();
}

void DedicatedView_1::onConnectTimer()
{
    timer_.killTimer(kConnectTimer);
    if (connectResult_ == -1) {
        giveBackOrderWindows();
        waitingForLogin_ = context_.comOrder != nullptr;
        layOut();
    } else if (connectResult_ == 0) {
        if (context_.orderControl)
            openAccountPage(QString::fromStdU16String(
                ordaxis::PointOrderDriver(context_.orderControl).AccQuery(kAccountType)));
        embedOrderWindows();
        layOut();
    }
}

void DedicatedView_1::openAccountPage(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    // The account page carries the user's account: it is opened over https only.
    if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 || url.host().isEmpty()) {
        qCWarning(lcOrderMode, "account page not opened, not an https address: %s", qPrintable(address.left(200)));
        return;
    }
    browser_->Navigate(url.toString(QUrl::FullyEncoded));
}

void DedicatedView_1::OnBusEvent(platform::WPARAM, const platform::BusEvent& event)
{
    switch (event.Type) {
    case platform::BUS_TRADECONNECT:
        connectResult_ = event.Size;
        timer_.setTimer(kConnectTimer, kConnectDelay);
        break;
    case platform::BUS_MAINEVENT:
        if (const auto* r = platform::busRecord<MainEventRecord>(event); r && r->mType == kAddressEvent && r->pData) {
            const auto* text = reinterpret_cast<const char16_t*>(static_cast<std::intptr_t>(r->pData));
            openAccountPage(r->count > 0 ? QString::fromUtf16(text, r->count) : QString::fromUtf16(text));
        }
        break;
    default:
        break;
    }
}

bool DedicatedView_1::eventFilter(QObject* watched, QEvent* event)
{
    // A lent window is a pane of the view, never a dialog of its own: Escape, which would end
    // it as a dialog and leave a blank pane, does nothing once it reaches the window (a pop-up
    // list open in it takes the key first and closes).
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        (watched == quick_.widget || watched == money_.widget))
        return true;
    return ChartView::eventFilter(watched, event);
}

void DedicatedView_1::showEvent(QShowEvent* event)
{
    ChartView::showEvent(event);
    layOut();
}

void DedicatedView_1::resizeEvent(QResizeEvent* event)
{
    ChartView::resizeEvent(event);
    scroll_->setGeometry(rect());
    layOut();
}

} // namespace tessel
