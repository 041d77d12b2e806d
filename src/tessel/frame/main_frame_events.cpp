// Control events re-sent on the message bus, the frame's own bus handler and its timers.
#include "quonda/drivers/dispids.h"
#include "tessel/frame/main_frame.h"

#include "basic/ktregistry.h"
#include "ordaxis/drivers/com_order_ids.h"
#include "ordaxis/drivers/ordaxis_ctrl_ids.h"
#include "platform/bus_record.h"
#include "platform/codepage.h"
#include "platform/gdi.h"
#include "platform/message_bus.h"
#include "platform/messagebox.h"
#include "plotrix/drivers/ddeaux_ids.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/frame/pane_update.h"
#include "tessel/frame/wait_dialog.h"
#include "tessel/shell/tessel_app.h"
#include "quonda/drivers/quote_event.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace tessel {

namespace {

// Reads argument i as a 64-bit integer. A missing argument counts as 0, so a handler may ask for
// more than the event carried. An argument with no integer conversion is taken as a pointer and
// its address returned, which lets a list travel through the same call; the symbol-change handler
// casts it back.
std::int64_t argInt(platform::Args a, std::size_t i)
{
    if (i >= a.size())
        return 0;
    bool ok = false;
    const std::int64_t v = a[i].toInt64(&ok);
    if (ok)
        return v;
    return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(a[i].toPointer()));
}

// Keeps the low 32 bits only, so 0x100000001 comes out as 1; handles that need their full width go
// through argInt.
std::int32_t arg32(platform::Args a, std::size_t i) { return static_cast<std::int32_t>(argInt(a, i)); }
// Types that travel as 16-bit values are widened with their sign.
std::int32_t arg16(platform::Args a, std::size_t i) { return static_cast<std::int16_t>(argInt(a, i)); }

} // namespace

// Needs quote_ to be set, while order_ may be null. Each handler builds its record on the stack
// and the bus event only points to it, so the pointer is good only until the handler returns.
void CMainFrame::sinkEvents()
{
    platform::EventSinkMap& quote = quote_->events();
    quote.on(quonda::quondactrl::kOnQuoteNotice, [this](platform::Args a) {
        QuoteNoticeRecord r{arg32(a, 0), arg32(a, 1), argInt(a, 2), arg32(a, 3)};
        platform::BusEvent e{platform::BUS_QUOTENOTICE, sizeof r, &r};
        relay(e, 0);
    });
    quote.on(quonda::quondactrl::kOnTick, [this](platform::Args a) {
        HisRecord r{argInt(a, 0), argInt(a, 1)};
        platform::BusEvent e{platform::BUS_TICK, sizeof r, &r};
        relay(e, 0);
    });
    quote.on(quonda::quondactrl::kOnHistory, [this](platform::Args a) {
        HisRecord r{argInt(a, 0), argInt(a, 1)};
        platform::BusEvent e{platform::BUS_HISTORY, sizeof r, &r};
        relay(e, 0);
    });
    quote.on(quonda::quondactrl::kOnQuote, [this](platform::Args a) {
        // The record's order differs from the event's: the handle is argument 0 but the last
        // field.
        quonda::QuoteEvent r{arg16(a, 1), arg16(a, 2), argInt(a, 0)};
        platform::BusEvent e{platform::BUS_QUOTE, sizeof r, &r};
        // Prices bypass relay: this call also takes the quote handle, and the frame's own window
        // is given as the sender.
        app_.sendQuoteEvent(&e, static_cast<platform::WPARAM>(platform::handleToInt(wnd_.handle())), r.hRegQuote);
    });
    quote.on(quonda::quondactrl::kOnSymbolChange, [this](platform::Args a) {
        const auto* list = reinterpret_cast<const std::int64_t*>(static_cast<std::intptr_t>(argInt(a, 0)));
        const std::int32_t count = arg32(a, 1);
        const std::int32_t window = static_cast<std::int32_t>(argInt(a, 2));
        // Only the first handle of the list is passed on; a null list or a count of 0 or less
        // gives handle 0.
        SymbolChangeRecord r{list && count > 0 ? list[0] : 0, window};
        platform::BusEvent e{platform::BUS_SYMBOLCHANGE, sizeof r, &r};
        // Going through uint32 stops a negative value from being sign-extended: -1 becomes
        // 0xFFFFFFFF. A window of 0 makes relay put in the frame's own handle, which OnBusEvent
        // takes as a choice for the quote windows.
        relay(e, static_cast<platform::WPARAM>(static_cast<std::uint32_t>(window)));
    });
    quote.on(quonda::quondactrl::kOnCloudsSyn, [this](platform::Args a) {
        CloudSynRecord r{static_cast<std::uint16_t>(argInt(a, 0)), argInt(a, 1), static_cast<std::uint64_t>(argInt(a, 2))};
        platform::BusEvent e{platform::BUS_CLOUDSYN, sizeof r, &r};
        relay(e, 0);
    });
    if (!order_)
        return;
    platform::EventSinkMap& order = order_->events();
    order.on(ordaxis::ctrl::kOnConnect, [this](platform::Args a) {
        session_.tradeConnected(arg32(a, 0));
        // The connect value itself travels in the size field with no data, so it is not a byte
        // count here.
        platform::BusEvent e{platform::BUS_TRADECONNECT, arg32(a, 0), nullptr};
        relay(e, 0);
    });
    order.on(ordaxis::ctrl::kOnMainEvent, [this](platform::Args a) {
        // The last field is the event's final argument, whatever their number: a[4] of five, but 0
        // when there are three or fewer.
        MainEventRecord r{arg16(a, 0), arg16(a, 1), argInt(a, 2), a.size() > 3 ? arg32(a, a.size() - 1) : 0};
        session_.tradeEvent(r.mType);
        platform::BusEvent e{platform::BUS_MAINEVENT, sizeof r, &r};
        relay(e, 0);
    });
}

// A wParam of 0 stands for the frame's own window.
void CMainFrame::relay(platform::BusEvent& event, platform::WPARAM wParam)
{
    if (!wParam)
        wParam = static_cast<platform::WPARAM>(platform::handleToInt(wnd_.handle()));
    app_.sendBusEvent(&event, wParam, nullptr);
}

void CMainFrame::OnBusEvent(platform::WPARAM wParam, const platform::BusEvent& event)
{
    // The features see each event first, including types the switch below ignores.
    features_.busEvent(wParam, event);
    switch (event.Type) {
    case platform::BUS_QUOTENOTICE:
        if (const auto* r = platform::busRecord<QuoteNoticeRecord>(event)) {
            onQuoteNotice(r->MainType, r->SubType, r->ObjHandle);
        }
        break;
    case platform::BUS_QUOTE:
        // The spreadsheet link follows the prices.
        if (const auto* r = quonda::quoteEvent(event); r && r->mType == 1)
            ddeAux_.ItemChange(r->hRegQuote);
        break;
    case platform::BUS_SYMBOLCHANGE:
        if (const auto* r = platform::busRecord<SymbolChangeRecord>(event)) {
            // The quote windows' document names its active window after the choice.
            app_.currentCommodity = r->firstHandle;
            const bool forQuoteWindows = wParam == static_cast<platform::WPARAM>(platform::handleToInt(wnd_.handle()));
            if (forQuoteWindows)
                app_.quoteWindowCommodity = r->firstHandle;
            // The symbol object follows only while a quote window is active; currentCommodity has
            // changed by then in either case.
            if (forQuoteWindows && mdi_ && mdi_->activeSubWindow() && symbolAux_.object())
                symbolAux_.put_Handle(app_.currentCommodity);
        }
        break;
    default:
        break;
    }
}

void CMainFrame::onQuoteNotice(std::int32_t mainType, std::int32_t subType, std::int64_t objHandle)
{
    session_.quoteNotice(mainType, subType, objHandle);
    if (mainType == 15 && subType == 7)
        panes_.noticeArrived();
    else if (mainType == 15 && subType == 10)
        panes_.noticesOff();
    // The basics arrived: after an unclean start the document is rebuilt over them.
    if (mainType == 9 && subType == 16 && app_.uncleanStart() && app_.reloadCountdown == 0)
        app_.reloadCountdown = 1;
    // For this notice objHandle carries the wait dialog's total, which must be set before exec.
    if (mainType == 4098 && subType == 1) {
        DLG_WAIT wait(app_, this);
        wait.total = objHandle;
        wait.exec();
    }
}

void CMainFrame::OnTimer(platform::UINT_PTR id)
{
    // After an unclean start the document is rebuilt on the 10th tick after the basics came.
    if (id == TIMER_TRAFFIC && app_.uncleanStart() && app_.reloadCountdown > 0 && ++app_.reloadCountdown > 10) {
        // The notice sets the count to 1, so the tenth tick makes it 11 and passes the test. Both
        // marks are cleared before the commands, so a tick during the rebuild cannot start
        // another.
        app_.setUncleanStart(false);
        app_.reloadCountdown = 0;
        OnCommand(ID_FILE_CLOSE);
        OnCommand(ID_FILE_NEW);
    }
    // The traffic tick still reaches the panes after the countdown above.
    if (id == TIMER_RECONNECT)
        session_.reconnectTick();
    else
        panes_.onTimer(id, quote_.get());
}

} // namespace tessel
