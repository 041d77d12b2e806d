// Control events re-sent on the message bus, and the frame's own bus handler.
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

std::int32_t arg32(platform::Args a, std::size_t i) { return static_cast<std::int32_t>(argInt(a, i)); }
// Types that travel as 16-bit values are widened with their sign.
std::int32_t arg16(platform::Args a, std::size_t i) { return static_cast<std::int16_t>(argInt(a, i)); }

} // namespace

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
        quonda::QuoteEvent r{arg16(a, 1), arg16(a, 2), argInt(a, 0)};
        platform::BusEvent e{platform::BUS_QUOTE, sizeof r, &r};
        app_.sendQuoteEvent(&e, static_cast<platform::WPARAM>(platform::handleToInt(wnd_.handle())), r.hRegQuote);
    });
    quote.on(quonda::quondactrl::kOnSymbolChange, [this](platform::Args a) {
        const auto* list = reinterpret_cast<const std::int64_t*>(static_cast<std::intptr_t>(argInt(a, 0)));
        const std::int32_t count = arg32(a, 1);
        const std::int32_t window = static_cast<std::int32_t>(argInt(a, 2));
        SymbolChangeRecord r{list && count > 0 ? list[0] : 0, window};
        platform::BusEvent e{platform::BUS_SYMBOLCHANGE, sizeof r, &r};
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
    order.on(ordaxis::ctrl::kOnConnect, [this](platform::Args a) { onTradeConnect(arg32(a, 0)); });
    order.on(ordaxis::ctrl::kOnMainEvent, [this](platform::Args a) {
        onTradeMainEvent(arg16(a, 0), arg16(a, 1), argInt(a, 2), a.size() > 3 ? arg32(a, a.size() - 1) : 0);
    });
}

void CMainFrame::relay(platform::BusEvent& event, platform::WPARAM wParam)
{
    if (!wParam)
        wParam = static_cast<platform::WPARAM>(platform::handleToInt(wnd_.handle()));
    app_.sendBusEvent(&event, wParam, nullptr);
}

void CMainFrame::onTradeConnect(std::int32_t retCode)
{
    switch (retCode) {
    case 0:
        SetPaneState(msgText_.GetText(MSG_ORDER_LOGIN), PANE_TRADE_LINK, kWhite, kGreen, kBlack);
        if (order_ && order_->control())
            order_->RequestStoryHinfo();
        break;
    case -1:
        SetPaneState(msgText_.GetText(MSG_ORDER_DISCONNECT), PANE_TRADE_LINK, kWhite, kRed, kBlack);
        break;
    case -2:
    case -3:
        SetPaneState(msgText_.GetText(MSG_ORDER_TIMEOUT), PANE_TRADE_LINK, kWhite, kRed, kBlack);
        break;
    default:
        break;
    }
    tradeLoginReady_ = retCode;
    platform::BusEvent e{platform::BUS_TRADECONNECT, retCode, nullptr};
    relay(e, 0);
}

void CMainFrame::onTradeMainEvent(std::int32_t mType, std::int32_t sType, std::int64_t data, std::int32_t count)
{
    if (mType == 519 && order_) {
        const platform::Variant value = order_->GetData(1);
        std::u16string text = value.toBstr();
        if (!text.empty()) {
            if (!msgText_.IsTraditional())
                ToSimplifiedChinese(text);
            text += msgText_.GetText(MSG_LINK_SUFFIX);
            SetPaneState(text.c_str(), PANE_TRADE_LINK, kWhite, kGreen, kBlack);
        } else {
            SetPaneState(msgText_.GetText(MSG_ORDER_LOGIN), PANE_TRADE_LINK, kWhite, kGreen, kBlack);
        }
    }
    MainEventRecord r{mType, sType, data, count};
    platform::BusEvent e{platform::BUS_MAINEVENT, sizeof r, &r};
    relay(e, 0);
}

void CMainFrame::OnBusEvent(platform::WPARAM wParam, const platform::BusEvent& event)
{
    features_.busEvent(wParam, event);
    switch (event.Type) {
    case platform::BUS_QUOTENOTICE:
        if (const auto* r = platform::busRecord<QuoteNoticeRecord>(event)) {
            onQuoteNotice(r->MainType, r->SubType, r->ObjHandle);
        }
        break;
    case platform::BUS_QUOTE:
        if (const auto* r = quonda::quoteEvent(event); r && r->mType == 1)
            onQuote(r->mType, r->hRegQuote);
        break;
    case platform::BUS_SYMBOLCHANGE:
        if (const auto* r = platform::busRecord<SymbolChangeRecord>(event)) {
            app_.currentCommodity = r->firstHandle;
            if (wParam == static_cast<platform::WPARAM>(platform::handleToInt(wnd_.handle())) && mdi_ &&
                mdi_->activeSubWindow() && symbolAux_.object()) {
                symbolAux_.put(quonda::symbolaux::kHandle, platform::Variant(app_.currentCommodity));
                mdi_->activeSubWindow()->setWindowTitle(QString::fromStdU16String(symbolAux_.get(quonda::symbolaux::kName).toBstr()));
            }
        }
        break;
    default:
        break;
    }
}

void CMainFrame::onQuoteNotice(std::int32_t mainType, std::int32_t subType, std::int64_t objHandle)
{
    switch (mainType) {
    case 4097:
        onLinkState(subType);
        break;
    case 14:
        onLoginAnswer(subType, objHandle);
        break;
    case 15:
        if (subType == 7) {
            SetPaneState(msgText_.GetText(MSG_NOTICE_NEW), PANE_NOTICE, kWhite, kGreen, kBlack);
            wnd_.setTimer(TIMER_NOTICE_PANE, 1000);
        } else if (subType == 10) {
            SetPaneState(msgText_.GetText(MSG_NOTICE_IDLE), PANE_NOTICE, kWhite, kRed, kBlack);
        }
        break;
    case 9:
        // The basics arrived: after an unclean start the document is rebuilt over them.
        if (subType == 16 && app_.uncleanStart() && app_.reloadCountdown == 0)
            app_.reloadCountdown = 1;
        break;
    case 17:
        if (subType == 2)
            onServerOffer();
        break;
    case 4098:
        if (subType == 1)
            runSendQueueWait(objHandle);
        break;
    default:
        break;
    }
}

void CMainFrame::onLinkState(std::int32_t subType)
{
    linkState_ = subType;
    const LinkSettings& link = app_.settings().link;
    switch (subType) {
    case 1:
        SetPaneState(msgText_.GetText(MSG_QUOTE_CONNECTING), PANE_QUOTE_LINK, kWhite, kYellow, kBlue);
        break;
    case 2:
        if (quote_)
            quote_->LogServer(login_.username, login_.password, link.soft, link.ver, link.comp, link.bran);
        SetPaneState(msgText_.GetText(MSG_QUOTE_WAITING), PANE_QUOTE_LINK, kWhite, kYellow, kBlue);
        break;
    case 3:
        SetPaneState(msgText_.GetText(MSG_QUOTE_TIMEOUT), PANE_QUOTE_LINK, kWhite, kRed, kBlack);
        quoteLoggedIn_ = 0;
        break;
    case 4:
        SetPaneState(msgText_.GetText(MSG_QUOTE_DISCONNECT), PANE_QUOTE_LINK, kWhite, kRed, kBlack);
        resetTrafficPane();
        if (!login_.userQuoteLogout) {
            if (app_.settings().isAutoLink) {
                wnd_.setTimer(TIMER_RECONNECT, 2000);
            } else {
                const std::u16string ask = std::u16string(msgText_.GetText(MSG_QUOTE_DISCONNECTED)) + msgText_.GetText(MSG_RETRY);
                if (platform::messageBox(this, ask, {}, platform::MB_YESNO | platform::MB_ICONWARNING) == platform::IDYES)
                    connectQuote();
            }
        }
        quoteLoggedIn_ = 0;
        app_.purview().SetLevel(std::nullopt);
        break;
    default:
        break;
    }
}

void CMainFrame::connectQuote()
{
    const LinkSettings& link = app_.settings().link;
    if (quote_)
        quote_->ConnectServer(link.host, portOf(link.port));
}

void CMainFrame::resetTrafficPane()
{
    using platform::SysColor;
    const platform::COLORREF face = paneColour(SysColor::ButtonFace);
    SetPaneState(nullptr, PANE_TRAFFIC, face, face, paneColour(SysColor::ButtonText));
    if (statusBar_)
        statusBar_->repaint();
}

void CMainFrame::onLoginAnswer(std::int32_t subType, std::int64_t objHandle)
{
    if (subType == 25) {
        login_.userQuoteLogout = 0;
        SetPaneState(msgText_.GetText(MSG_QUOTE_LOGIN), PANE_QUOTE_LINK, kWhite, kGreen, kBlack);
        using platform::SysColor;
        const platform::COLORREF caption = paneColour(SysColor::Highlight);
        SetPaneState(nullptr, PANE_TRAFFIC, caption, caption, paneColour(SysColor::HighlightText));
        quoteLoggedIn_ = 1;
        KtRegistry config(u"Tessel\\Config");
        config.ReadByte(u"RiskExpert", riskExpert_);
        if (riskExpert_ && editionType_ == u"ZQ-Prime")
            OnCommand(ID_RISK_RANK);
        return;
    }
    // A refusal: the server's own text, but one the frame knows by its words (a wrong user or
    // password) in the interface's language, as every other text of the frame.
    login_.userQuoteLogout = 1;
    const char* raw = reinterpret_cast<const char*>(static_cast<std::intptr_t>(objHandle));
    std::u16string text = raw ? platform::toWide(raw) : std::u16string();
    if (const char16_t* known = msgText_.GetTextOf(1033, MSG_LOGIN_REFUSED); known && text == known)
        text = msgText_.GetText(MSG_LOGIN_REFUSED);
    SetPaneState(msgText_.GetText(MSG_QUOTE_DISCONNECT), PANE_QUOTE_LINK, kWhite, kRed, kBlack);
    if (subType == 1 || subType == 2) {
        platform::messageBox(this, text, {}, platform::MB_OK | platform::MB_ICONWARNING);
    } else if (platform::messageBox(this, text + msgText_.GetText(MSG_RETRY), {},
                                    platform::MB_YESNO | platform::MB_ICONWARNING) == platform::IDYES) {
        connectQuote();
    }
    resetTrafficPane();
    quoteLoggedIn_ = 0;
}

void CMainFrame::onServerOffer()
{
    if (!quote_ || !quote_->control())
        return;
    app_.purview().SetLevel(quote_->GetDataInfo(u"017-002", u"upgrd", 44, 61));
    const std::u16string bact = quote_->GetDataInfo(u"017-002", u"bact", 44, 61);
    if (!bact.empty() && bact[0] == u'Y') {
        autoTradeLogin_ = 1;
        login_.tradeAccount = quote_->GetDataInfo(u"017-002", u"usrna", 44, 61);
        if (tradeLoginReady_ != 0)
            wnd_.sendMessage(WM_TRADELOGIN);
    } else {
        autoTradeLogin_ = 0;
    }
}

void CMainFrame::tradeLogin()
{
    if (tradeLoginReady_ == 0) {
        platform::messageBox(this, msgText_.GetText(23));
        return;
    }
    if (comOrder_.object()) {
        std::u16string account, password;
        bool automatic = autoTradeLogin_ != 0;
        if (automatic) {
            account = !login_.tradeAccount.empty() ? login_.tradeAccount : login_.username;
            // The quote server may offer a trading login, but the quote password is handed to
            // the broker only when the user agrees.
            const QString ask =
                QString::fromUtf16(msgText_.GetText(MSG_TRADE_OFFER)).arg(QString::fromStdU16String(account));
            if (platform::messageBox(this, ask.toStdU16String(), {}, platform::MB_YESNO | platform::MB_ICONQUESTION) ==
                platform::IDYES) {
                password = login_.password;
            } else {
                account.clear();
                automatic = false;
            }
        }
        std::int64_t result = 0;
        comOrder_.method(ordaxis::com_order::kLogin,
                         {platform::Variant(platform::handleToInt(wnd_.handle())), platform::Variant(account),
                          platform::Variant(password), platform::Variant(automatic), platform::Variant::byRef(&result)});
    }
    autoTradeLogin_ = 0;
}

void CMainFrame::onQuote(std::int32_t, std::int64_t hRegQuote)
{
    ddeAux_.method(plotrix::ddeaux::kItemChange, {platform::Variant(hRegQuote)});
}

void CMainFrame::runSendQueueWait(std::int64_t total)
{
    DLG_WAIT wait(app_, this);
    wait.total = total;
    wait.exec();
}

} // namespace tessel
