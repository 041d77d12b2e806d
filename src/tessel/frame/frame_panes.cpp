/*
 * Makes the status bar and keeps its panes current from two sides: the session reports link and
 * login changes, and timer ticks refresh the traffic, notice, supplier and clock panes. build()
 * comes first; until then the setters do nothing and text() is empty. Panes are addressed by id
 * after that, while build() itself uses their positions. Timer ids that are not handled here are
 * left to the caller.
 */
#include "tessel/frame/frame_panes.h"

#include "quonda/drivers/cdquonda.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/frame/pane_update.h"

#include <QDateTime>
#include <QMainWindow>
#include <QStatusBar>

#include <algorithm>
#include <vector>

namespace tessel {

bool FramePanes::build(QMainWindow& window, bool orderOff)
{
    bar_ = new basic::KT_StatusBar(&window);
    bar_->setObjectName(QStringLiteral("statusPanes"));
    // The order fixes the positions used below: 0 quote link, 1 trade link, 2 notice, 3 traffic, 4
    // supplier, 5 clock. A pane moved here must be moved in the colour and text calls too.
    const std::vector<unsigned> panes = {PANE_QUOTE_LINK, PANE_TRADE_LINK, PANE_NOTICE,
                                         PANE_TRAFFIC,    PANE_SUPPLIER,   PANE_CLOCK};
    // On failure the window's status bar is left as it was and holder_ stays null.
    if (!bar_->SetIndicators(panes))
        return false;
    for (int i = 0; i < int(panes.size()); ++i) {
        unsigned style = basic::sbps::OwnerDraw | (panes[i] == PANE_SUPPLIER ? basic::sbps::Stretch : 0);
        // width() measures with the bar itself, so bar_ must be set by now.
        bar_->SetPaneInfo(i, panes[i], style, width(panes[i]));
    }
    const platform::COLORREF face = colour(platform::SysColor::ButtonFace);
    const platform::COLORREF text = colour(platform::SysColor::ButtonText);
    bar_->AddPaneColor(0, kWhite, kRed, kBlack);
    bar_->AddPaneColor(1, kWhite, kRed, kBlack);
    for (int i : {2, 3, 4})
        bar_->AddPaneColor(i, face, face, text);
    bar_->SetPaneText(4, QString::fromUtf16(texts_.GetText(MSG_SUPPLIER)));
    bar_->SetPaneText(0, QString::fromUtf16(texts_.GetText(MSG_QUOTE_DISCONNECT)));
    bar_->SetPaneText(1, QString::fromUtf16(texts_.GetText(orderOff ? MSG_ORDER_OFF : MSG_ORDER_DISCONNECT)));
    // The bar is at least as wide as all panes at their least widths.
    bar_->setMinimumWidth(bar_->sizeHint().width());
    auto* holder = new QStatusBar(&window);
    holder->setSizeGripEnabled(false);
    bar_->setMinimumHeight(bar_->sizeHint().height());
    // A permanent widget is not covered by temporary messages, and the stretch of 1 gives it the
    // whole bar.
    holder->addPermanentWidget(bar_, 1);
    window.setStatusBar(holder);
    holder_ = holder;
    // With the bar as context, the connection ends when the bar is destroyed. An empty message,
    // sent when one is cleared, is skipped: the old text stays until the next supplier tick, which
    // comes within three seconds.
    QObject::connect(holder, &QStatusBar::messageChanged, bar_, [this](const QString& message) {
        if (!message.isEmpty())
            setText(PANE_SUPPLIER, message);
    });
    return true;
}

// The notice timer is not among these, as noticeArrived starts it. The idle tick is not handled in
// onTimer, which returns false for it.
void FramePanes::startTimers()
{
    timers_.setTimer(TIMER_TRAFFIC, 1000);
    timers_.setTimer(TIMER_SUPPLIER, 3000);
    timers_.setTimer(TIMER_IDLE, 1000);
    timers_.setTimer(TIMER_CLOCK, 1000);
}

// A pane is as wide as the widest text it can show in the bar's font, with room for its
// border and a little air; the rotating pane's width is its least width when stretched.
int FramePanes::width(unsigned paneId) const
{
    std::vector<int> texts;
    switch (paneId) {
    case PANE_QUOTE_LINK:
        texts = {MSG_QUOTE_CONNECTING, MSG_QUOTE_WAITING, MSG_QUOTE_LOGIN, MSG_QUOTE_TIMEOUT, MSG_QUOTE_DISCONNECT};
        break;
    case PANE_TRADE_LINK: texts = {MSG_ORDER_LOGIN, MSG_ORDER_DISCONNECT, MSG_ORDER_TIMEOUT, MSG_ORDER_OFF}; break;
    case PANE_NOTICE: texts = {MSG_NOTICE_IDLE, MSG_NOTICE_NEW}; break;
    // The rotating pane stretches; its least width holds the supplier's name, and a longer
    // text is elided rather than holding the whole window wide.
    case PANE_SUPPLIER: texts = {MSG_SUPPLIER}; break;
    default: break;
    }
    std::vector<QString> shown;
    for (int n : texts)
        shown.push_back(QString::fromUtf16(texts_.GetText(n)));
    // The amount is 1023 times 2^30 bytes; the ull suffix matters, as the shift would overflow a
    // 32-bit int.
    if (paneId == PANE_TRAFFIC)   // the widest figures a day of quotes gives
        shown.push_back(QString::fromStdU16String(TrafficMeter::format(texts_.GetText(MSG_TRAFFIC), 1023ull << 30, 99999.99)));
    // Eights stand in for the digits, so the pane need not change its width as the time runs.
    if (paneId == PANE_CLOCK)
        shown.push_back(QStringLiteral("88:88:88"));
    // A pane of blanks still shows its colour.
    int widest = PaneWidthFor(*bar_, QStringLiteral("   "));
    for (const QString& text : shown)
        widest = std::max(widest, PaneWidthFor(*bar_, text));
    return widest;
}

QString FramePanes::text(unsigned paneId) const
{
    // Before build(), or for an id the bar lacks, the index is -1 and the text empty.
    const int index = bar_ ? bar_->CommandToIndex(paneId) : -1;
    return index < 0 ? QString() : bar_->GetPaneText(index);
}

platform::COLORREF FramePanes::colour(platform::SysColor which) const
{
    return bar_ ? platform::sysColor(which, bar_->palette()) : platform::sysColor(which);
}

void FramePanes::set(unsigned paneId, const char16_t* text, platform::COLORREF top, platform::COLORREF bottom,
                     platform::COLORREF textColor)
{
    if (bar_)
        SetPane(*bar_, paneId, text, top, bottom, textColor);
}

void FramePanes::setPlain(unsigned paneId, const char16_t* text)
{
    const platform::COLORREF face = colour(platform::SysColor::ButtonFace);
    set(paneId, text, face, face, colour(platform::SysColor::ButtonText));
}

void FramePanes::setText(unsigned paneId, const QString& text)
{
    if (const int index = bar_ ? bar_->CommandToIndex(paneId) : -1; index >= 0)
        bar_->SetPaneText(index, text);
}

void FramePanes::noticeArrived()
{
    set(PANE_NOTICE, texts_.GetText(MSG_NOTICE_NEW), kWhite, kGreen, kBlack);
    // Runs for one tick: onTimer puts the idle text back and kills the timer.
    timers_.setTimer(TIMER_NOTICE_PANE, 1000);
}

void FramePanes::noticesOff() { set(PANE_NOTICE, texts_.GetText(MSG_NOTICE_IDLE), kWhite, kRed, kBlack); }

void FramePanes::trafficLive()
{
    // The null text below changes the colours alone, so the last figures stay until the next tick.
    const platform::COLORREF caption = colour(platform::SysColor::Highlight);
    set(PANE_TRAFFIC, nullptr, caption, caption, colour(platform::SysColor::HighlightText));
}

void FramePanes::trafficIdle()
{
    setPlain(PANE_TRAFFIC, nullptr);
    // Paints at once instead of waiting for the event loop; after a lost link, FrameSession may
    // open a message box next.
    if (bar_)
        bar_->repaint();
}

bool FramePanes::onTimer(platform::UINT_PTR id, quonda::CDQuonda* quote)
{
    // Without a live control the traffic and clock ticks leave their panes as they are, but still
    // count as handled.
    const bool live = quote && quote->control();
    switch (id) {
    case TIMER_TRAFFIC:
        if (live)
            if (const auto text = traffic_.tick(quote->GetNetworkFlow(), texts_.GetText(MSG_TRAFFIC)))
                setText(PANE_TRAFFIC, QString::fromStdU16String(*text));
        return true;
    case TIMER_NOTICE_PANE:
        setPlain(PANE_NOTICE, texts_.GetText(MSG_NOTICE_IDLE));
        timers_.killTimer(TIMER_NOTICE_PANE);
        return true;
    case TIMER_SUPPLIER: {
        if (holder_ && !holder_->currentMessage().isEmpty())
            return true;   // the message stays while it lasts
        // build() shows the supplier's name, index 0, so the first tick shows the data feed, the
        // second the disclaimer and the third the name again. While a message lasts the rotation
        // stands still.
        rotation_ = (rotation_ + 1) % 3;
        const int texts[] = {MSG_SUPPLIER, MSG_DATA_FEED, MSG_DISCLAIMER};
        setText(PANE_SUPPLIER, QString::fromUtf16(texts_.GetText(texts[rotation_])));
        return true;
    }
    case TIMER_CLOCK:
        // The server's seconds are shown as a time of day in this computer's time zone.
        if (live)
            setText(PANE_CLOCK, QDateTime::fromSecsSinceEpoch(quote->GetServerTime64()).toString(QStringLiteral("HH:mm:ss")));
        return true;
    default:
        return false;
    }
}

} // namespace tessel
