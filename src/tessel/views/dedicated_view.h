#pragma once
// DedicatedView_1: the order-mode view, the single view of a quote window while the order mode
// is on. It places the trading control's quick-order window (left, full height) and its
// money-query window (right, upper half) side by side with a browser (right, lower half) that
// shows the broker's account page once the trading login succeeds. The order windows are lent:
// they keep their old parent, window flags and geometry, and get them back when the trading
// link is lost or the view closes. Without the trading login a notice in the view says it is
// needed, in place of the panes, until the login lends them. The content is as large as the view
// and never smaller than the panes need: the quick-order window's width beside what the
// money-query window's fixed controls need. When the host's side bars leave the view less than
// that, they step aside while the panes are lent (a 1366 x 768 screen shows every control of both
// panes); a view still smaller scrolls.

#include "tessel/views/chart_view.h"

#include "basic/controls/explorer.h"
#include "basic/langtext.h"
#include "platform/msg_wnd.h"

#include <QPointer>
#include <QRect>

#include <cstdint>

class QLabel;
class QScrollArea;

namespace tessel {

class DedicatedView_1 : public ChartView {
public:
    // One second after a trading connect notice the view acts on its result.
    static constexpr platform::UINT_PTR kConnectTimer = 65281;
    static constexpr unsigned kConnectDelay = 1000;
    // The account page's account type (AccQuery): options and futures.
    static constexpr std::int8_t kAccountType = 'F';
    static constexpr int kNoticeMargin = 20;
    // The trading control's announcement of an address for the browser.
    static constexpr std::int32_t kAddressEvent = 0xF100;
    // The narrowest the quick-order window becomes beside the money-query window.
    static constexpr int kQuickMinWidth = 348;

    DedicatedView_1(QWidget* parent, const ViewContext& context);
    ~DedicatedView_1() override;

    static QWidget* create(QWidget* parent, const ViewContext& context) { return new DedicatedView_1(parent, context); }

    void OnInitialUpdate() override;

    basic::CExplorer1* browser() const { return browser_; }
    QLabel* placeholder(int n) const;
    bool embedded() const { return quick_.widget && money_.widget; }
    // The notice shown in place of the order panes while the trading login is missing.
    QLabel* loginNotice() const { return notice_; }
    // Whether the view has put the host's side bars aside for its panes.
    bool sideBarsAside() const { return barsAside_; }
    std::int32_t connectResult() const { return connectResult_; }
    const platform::MsgWnd& timerWindow() const { return timer_; }

protected:
    void OnBusEvent(platform::WPARAM wParam, const platform::BusEvent& event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Shown, the view has its room: the side bars may have to step aside.
    void showEvent(QShowEvent* event) override;

private:
    // A trading window lent to the view, with what it had before.
    struct Lent {
        QPointer<QWidget> widget;
        QPointer<QWidget> parent;
        Qt::WindowFlags flags;
        QRect geometry;
    };

    void embedOrderWindows();
    void giveBackOrderWindows();
    void bringBackSideBars();
    // Whether the view's quote window is maximised in the main window.
    bool fillsMainWindow() const;
    void layOut();
    void onConnectTimer();
    // Opens an https address in the browser; anything else is logged and not opened.
    void openAccountPage(const QString& address);

    platform::MsgWnd timer_;
    QScrollArea* scroll_ = nullptr;
    QWidget* form_ = nullptr;
    basic::CExplorer1* browser_ = nullptr;
    QLabel* r1_ = nullptr;
    QLabel* r2_ = nullptr;
    QLabel* notice_ = nullptr;
    KtLangText texts_;
    bool waitingForLogin_ = false;
    bool barsAside_ = false;
    Lent quick_;
    Lent money_;
    std::int32_t connectResult_ = 0;
};

} // namespace tessel
