#pragma once
// The main frame's status panes: the quote and trading link panes, the notice pane, the traffic
// meter, the rotating supplier texts and the server clock. The bar, the meter and the rotation
// live here, and so do the timers of the last four, kept on the frame's message window by their
// ids: the frame only says what happened (a login, a lost link, a notice, a tick) and the panes
// decide what they show.

#include "basic/controls/kt_statusbar.h"
#include "basic/langtext.h"
#include "platform/gdi.h"
#include "platform/wnd.h"
#include "tessel/frame/traffic_meter.h"

#include <QString>

class QStatusBar;

class QMainWindow;

namespace quonda {
class CDQuonda;
}

namespace tessel {

// The panes' timers on the frame's message window.
constexpr platform::UINT_PTR TIMER_TRAFFIC = 65281;
constexpr platform::UINT_PTR TIMER_NOTICE_PANE = 65283;
constexpr platform::UINT_PTR TIMER_SUPPLIER = 65285;
constexpr platform::UINT_PTR TIMER_IDLE = 65287;
constexpr platform::UINT_PTR TIMER_CLOCK = 65288;

// Colours of the panes.
constexpr platform::COLORREF kWhite = platform::rgb(255, 255, 255), kRed = platform::rgb(255, 0, 0),
                             kGreen = platform::rgb(0, 255, 0), kYellow = platform::rgb(255, 255, 0),
                             kBlue = platform::rgb(0, 0, 255), kBlack = platform::rgb(0, 0, 0);

class FramePanes {
public:
    // timers: the window whose timers drive the panes; texts: the frame's messages.
    FramePanes(platform::Wnd& timers, KtLangText& texts) : timers_(timers), texts_(texts) {}

    // Puts the bar at the foot of the window. The link panes say the links are down (red) until
    // the first login; without the trading control (orderOff) nothing would ever write the
    // trading pane, so it says trading is off. A message shown in the window's status bar
    // (QStatusBar::showMessage, from a view) shows in the rotating pane while it lasts: the panes
    // fill the whole bar. False when the panes could not be made.
    bool build(QMainWindow& window, bool orderOff);
    // The traffic, supplier, idle and clock timers start.
    void startTimers();

    basic::KT_StatusBar* bar() const { return bar_; }
    QString text(unsigned paneId) const;
    // A system colour of the bar's own palette: a palette given to the bar reaches its panes.
    platform::COLORREF colour(platform::SysColor which) const;
    // Changes a pane's colours and, unless text is null, its text.
    void set(unsigned paneId, const char16_t* text, platform::COLORREF top, platform::COLORREF bottom,
             platform::COLORREF textColor);
    // A notice came (bright for a second, then idle again) or the notices went (red).
    void noticeArrived();
    void noticesOff();
    // The quote login was taken: the traffic pane is highlighted; the link went: it is plain.
    void trafficLive();
    void trafficIdle();

    // Handles one of the panes' timers; false for another. quote: the data centre, or null
    // while there is none.
    bool onTimer(platform::UINT_PTR id, quonda::CDQuonda* quote);

private:
    int width(unsigned paneId) const;
    void setPlain(unsigned paneId, const char16_t* text);
    void setText(unsigned paneId, const QString& text);

    platform::Wnd& timers_;
    KtLangText& texts_;
    basic::KT_StatusBar* bar_ = nullptr;
    QStatusBar* holder_ = nullptr;
    TrafficMeter traffic_;
    int rotation_ = 0;
};

} // namespace tessel
