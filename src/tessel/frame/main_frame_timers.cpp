// The frame's window timers: traffic meter and delayed document reload, reconnect loop, notice
// pane repaint, rotating supplier texts and the server clock.
#include "tessel/frame/main_frame.h"

#include "platform/gdi.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/frame/pane_update.h"
#include "tessel/shell/tessel_app.h"

#include <QDateTime>

namespace tessel {

void CMainFrame::OnTimer(platform::UINT_PTR id)
{
    using platform::SysColor;
    switch (id) {
    // A reloadCountdown of 0 is idle, and the test before the increment keeps it so. Started at 1,
    // it reaches 11 on the tenth tick and passes the limit.
    case TIMER_TRAFFIC:
        // After an unclean start the document is rebuilt on the 10th tick after the basics came.
        if (app_.uncleanStart() && app_.reloadCountdown > 0 && ++app_.reloadCountdown > 10) {
            // Flag and count are cleared before the two commands, so a tick arriving while they
            // run cannot start a second reload.
            app_.setUncleanStart(false);
            app_.reloadCountdown = 0;
            OnCommand(ID_FILE_CLOSE);
            OnCommand(ID_FILE_NEW);
        }
        trafficTick();
        break;
    case TIMER_RECONNECT:
        // State 2 ends the loop; in other states a tick drops the link and connects afresh.
        if (linkState_ == 2) {
            wnd_.killTimer(TIMER_RECONNECT);
        } else if (quote_) {
            quote_->Disconnect();
            connectQuote();
        }
        break;
    case TIMER_NOTICE_PANE: {
        const platform::COLORREF face = paneColour(SysColor::ButtonFace);
        SetPaneState(msgText_.GetText(MSG_NOTICE_IDLE), PANE_NOTICE, face, face, paneColour(SysColor::ButtonText));
        wnd_.killTimer(TIMER_NOTICE_PANE);
        break;
    }
    case TIMER_SUPPLIER: {
        // The step comes before the lookup: from 0 the next text is MSG_DATA_FEED, and 2 wraps to
        // MSG_SUPPLIER. The divisor must equal the length of texts.
        rotation_ = (rotation_ + 1) % 3;
        const int texts[] = {MSG_SUPPLIER, MSG_DATA_FEED, MSG_DISCLAIMER};
        const int index = statusBar_->CommandToIndex(PANE_SUPPLIER);
        statusBar_->SetPaneText(index, QString::fromUtf16(msgText_.GetText(texts[rotation_])));
        break;
    }
    case TIMER_CLOCK:
        if (quote_ && quote_->control()) {
            // The server's seconds are turned into this computer's local time zone.
            const QDateTime time = QDateTime::fromSecsSinceEpoch(quote_->GetServerTime64());
            const int index = statusBar_->CommandToIndex(PANE_CLOCK);
            statusBar_->SetPaneText(index, time.toString(QStringLiteral("HH:mm:ss")));
        }
        break;
    default:
        break;
    }
}

void CMainFrame::trafficTick()
{
    if (!quote_ || !quote_->control())
        return;
    // An empty result leaves the pane's text as it stands, which spares a repaint.
    const auto text = traffic_.tick(quote_->GetNetworkFlow(), msgText_.GetText(MSG_TRAFFIC));
    if (!text)
        return;
    const int index = statusBar_->CommandToIndex(PANE_TRAFFIC);
    statusBar_->SetPaneText(index, QString::fromStdU16String(*text));
}

} // namespace tessel
