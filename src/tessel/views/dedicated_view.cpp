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
    const ordaxis::ComOrderDriver orders(context_.comOrder);
    const std::int64_t quick = orders.DlgQOrder();
    // Refused (before the trading login the order object says so once): the second window
    // would be refused as well, with the same message again. The view waits for the login.
    if (!quick)
        return;
    const std::int64_t money = orders.DlgMQuery();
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
    quickWindow->installEventFilter(this);
    moneyWindow->installEventFilter(this);
}

void DedicatedView_1::giveBackOrderWindows()
{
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

void DedicatedView_1::layOut()
{
    const QSize room = scroll_->maximumViewportSize();
    const int q = embedded() ? quick_.geometry.width() : 0;
    // The order-and-account window's page buttons stand in a fixed row: a narrower pane would
    // cut the last ones, so the form widens and the view scrolls to them.
    const int moneyWidth = embedded() ? money_.widget->minimumSizeHint().width() : 0;
    const int width = std::max({room.width(), kScrollWidth, q + moneyWidth});
    // Scrolled sideways, the bar takes its height from the room: no second bar for the other way.
    const int sideBar = width > room.width() ? scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_) : 0;
    const int height = std::max(room.height() - sideBar, kScrollHeight);
    form_->resize(width, height);
    if (!embedded()) {
        browser_->hide();
        return;
    }
    r1_->setGeometry(0, 0, q, height);
    quick_.widget->setGeometry(0, 0, q, height);
    // The order-and-account window takes half the height, or what its pages need to show a row.
    const int money = std::min(height, std::max(height / 2, money_.widget->minimumSizeHint().height()));
    r2_->setGeometry(q, 0, width - q, money);
    money_.widget->setGeometry(0, 0, width - q, money);
    browser_->setGeometry(q, money, width - q, height - money);
    browser_->show();
}

void DedicatedView_1::onConnectTimer()
{
    timer_.killTimer(kConnectTimer);
    if (connectResult_ == -1) {
        giveBackOrderWindows();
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

void DedicatedView_1::resizeEvent(QResizeEvent* event)
{
    ChartView::resizeEvent(event);
    scroll_->setGeometry(rect());
    layOut();
}

} // namespace tessel
