/*
 * Runs the quote and trading logins as a set of reactions to what the controls report. A quote
 * link that comes up sends the stored login, the answer sets loggedIn_ or explains the refusal,
 * and a later offer from the server may lead on to the trading login. The flag userQuoteLogout
 * tells a wanted disconnect from a lost link and so decides whether to reconnect. Menu commands
 * enter at command() and share the same state, and each change of a link is shown in its status
 * pane.
 */
#include "tessel/frame/frame_session.h"

#include "basic/ktregistry.h"
#include "ordaxis/drivers/com_order_ids.h"
#include "platform/codepage.h"
#include "platform/messagebox.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/frame/login_dialog.h"
#include "tessel/frame/main_frame.h"
#include "tessel/frame/pane_update.h"
#include "tessel/shell/tessel_app.h"

namespace tessel {

FrameSession::FrameSession(CMainFrame& frame) : frame_(frame)
{
    // The driver is looked up at each call, not captured, so the login dialog can outlast a change
    // of driver; without one the connect reports false.
    login_.connectServer = [this](const std::u16string& host, std::uint32_t port) {
        return frame_.quote() && frame_.quote()->ConnectServer(host, port);
    };
    login_.disconnect = [this] {
        if (frame_.quote())
            frame_.quote()->Disconnect();
    };
}

void FrameSession::createDialog()
{
    dialog_ = new Dlg_Login(frame_.app(), login_, &frame_);
    dialog_->hide();
}

void FrameSession::showDialog()
{
    if (!dialog_)
        return;
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

void FrameSession::dropDialog()
{
    delete dialog_;
    // showDialog and quoteLoginCommand test this pointer, so it must not be left pointing at the
    // deleted dialog.
    dialog_ = nullptr;
}

void FrameSession::quoteNotice(std::int32_t mainType, std::int32_t subType, std::int64_t objHandle)
{
    // Link changes, login answers and the server's offer are told apart by the main type; type 17
    // counts with subtype 2 alone, and other notices are ignored.
    if (mainType == 4097)
        linkChanged(subType);
    else if (mainType == 14)
        loginAnswered(subType, objHandle);
    else if (mainType == 17 && subType == 2)
        serverOffered();
}

void FrameSession::linkChanged(std::int32_t subType)
{
    // Kept for reconnectTick, which takes state 2 as the sign that the link is up again.
    linkState_ = subType;
    FramePanes& panes = frame_.panes();
    KtLangText& texts = frame_.msgText();
    switch (subType) {
    case 1:
        panes.set(PANE_QUOTE_LINK, texts.GetText(MSG_QUOTE_CONNECTING), kWhite, kYellow, kBlue);
        break;
    case 2: {
        const LinkSettings& link = frame_.app().settings().link;
        // The link alone is no login: the stored name and password go out now, and loggedIn_ waits
        // for loginAnswered.
        if (frame_.quote())
            frame_.quote()->LogServer(login_.username, login_.password, link.soft, link.ver, link.comp, link.bran);
        panes.set(PANE_QUOTE_LINK, texts.GetText(MSG_QUOTE_WAITING), kWhite, kYellow, kBlue);
        break;
    }
    // A timeout marks the login as gone but starts no reconnect timer and asks nothing, unlike the
    // lost link below.
    case 3:
        panes.set(PANE_QUOTE_LINK, texts.GetText(MSG_QUOTE_TIMEOUT), kWhite, kRed, kBlack);
        loggedIn_ = false;
        break;
    case 4:
        panes.set(PANE_QUOTE_LINK, texts.GetText(MSG_QUOTE_DISCONNECT), kWhite, kRed, kBlack);
        panes.trafficIdle();
        // Zero after an accepted login, so a drop then is unexpected and is followed by a retry or
        // a question. After a logout, a refusal or the login command it is 1, and the link just
        // stays down.
        if (!login_.userQuoteLogout) {
            if (frame_.app().settings().isAutoLink) {
                frame_.messageWindow().setTimer(TIMER_RECONNECT, 2000);
            } else {
                const std::u16string ask = std::u16string(texts.GetText(MSG_QUOTE_DISCONNECTED)) + texts.GetText(MSG_RETRY);
                if (platform::messageBox(&frame_, ask, {}, platform::MB_YESNO | platform::MB_ICONWARNING) == platform::IDYES)
                    connect();
            }
        }
        loggedIn_ = false;
        // The level came with the login, so it is cleared with it; serverOffered sets it anew.
        frame_.app().purview().SetLevel(std::nullopt);
        break;
    default:
        break;
    }
}

void FrameSession::connect()
{
    const LinkSettings& link = frame_.app().settings().link;
    if (frame_.quote())
        frame_.quote()->ConnectServer(link.host, portOf(link.port));
}

void FrameSession::reconnectTick()
{
    // Comes every two seconds after a lost link. With state 2 the timer has done its work and is
    // stopped; in another state the old attempt is dropped before a new one starts.
    if (linkState_ == 2) {
        frame_.messageWindow().killTimer(TIMER_RECONNECT);
    } else if (frame_.quote()) {
        frame_.quote()->Disconnect();
        connect();
    }
}

void FrameSession::loginAnswered(std::int32_t subType, std::int64_t objHandle)
{
    // 25 is the one answer that means accepted; every other value is taken as a refusal.
    if (subType != 25) {
        loginRefused(subType, objHandle);
        return;
    }
    // From here on a lost link is unexpected again, so linkChanged may reconnect.
    login_.userQuoteLogout = 0;
    frame_.panes().set(PANE_QUOTE_LINK, frame_.msgText().GetText(MSG_QUOTE_LOGIN), kWhite, kGreen, kBlack);
    frame_.panes().trafficLive();
    loggedIn_ = true;
    // Starts at 0, so a value that is not read opens nothing.
    std::uint8_t riskExpert = 0;
    KtRegistry(u"Tessel\\Config").ReadByte(u"RiskExpert", riskExpert);
    if (riskExpert && frame_.editionType() == u"ZQ-Prime")
        frame_.OnCommand(ID_RISK_RANK);
}

// A refusal: the server's own text, but one the frame knows by its words (a wrong user or
// password) in the interface's language, as every other text of the frame.
void FrameSession::loginRefused(std::int32_t subType, std::int64_t objHandle)
{
    KtLangText& texts = frame_.msgText();
    // Set before the message boxes, so a link that drops after the refusal neither starts the
    // timer nor asks a second question.
    login_.userQuoteLogout = 1;
    // For a refusal the handle carries the address of a narrow string; null becomes an empty text.
    const char* raw = reinterpret_cast<const char*>(static_cast<std::intptr_t>(objHandle));
    std::u16string text = raw ? platform::toWide(raw) : std::u16string();
    // The server's text is compared with the frame's own wording under language 1033; only an
    // exact match is replaced, and anything else is shown as it came.
    if (const char16_t* known = texts.GetTextOf(1033, MSG_LOGIN_REFUSED); known && text == known)
        text = texts.GetText(MSG_LOGIN_REFUSED);
    frame_.panes().set(PANE_QUOTE_LINK, texts.GetText(MSG_QUOTE_DISCONNECT), kWhite, kRed, kBlack);
    // Subtypes 1 and 2 are just reported, since trying again with the same login is not offered;
    // for the others the user may reconnect at once.
    if (subType == 1 || subType == 2) {
        platform::messageBox(&frame_, text, {}, platform::MB_OK | platform::MB_ICONWARNING);
    } else if (platform::messageBox(&frame_, text + texts.GetText(MSG_RETRY), {},
                                    platform::MB_YESNO | platform::MB_ICONWARNING) == platform::IDYES) {
        connect();
    }
    frame_.panes().trafficIdle();
    loggedIn_ = false;
}

void FrameSession::serverOffered()
{
    quonda::CDQuonda* quote = frame_.quote();
    if (!quote || !quote->control())
        return;
    frame_.app().purview().SetLevel(quote->GetDataInfo(u"017-002", u"upgrd", 44, 61));
    const std::u16string bact = quote->GetDataInfo(u"017-002", u"bact", 44, 61);
    // Only a first letter Y turns the offer on; an empty answer or another letter turns it off.
    autoTradeLogin_ = !bact.empty() && bact[0] == u'Y';
    if (!autoTradeLogin_)
        return;
    // Stored before the message is sent, because tradeLogin reads it for the offer.
    login_.tradeAccount = quote->GetDataInfo(u"017-002", u"usrna", 44, 61);
    if (tradeLoginReady_ != 0)
        frame_.messageWindow().sendMessage(WM_TRADELOGIN);
}

void FrameSession::tradeConnected(std::int32_t retCode)
{
    KtLangText& texts = frame_.msgText();
    switch (retCode) {
    case 0:
        frame_.panes().set(PANE_TRADE_LINK, texts.GetText(MSG_ORDER_LOGIN), kWhite, kGreen, kBlack);
        // The history is asked for only once the trading login is there, and only from a driver
        // that has its control.
        if (frame_.order() && frame_.order()->control())
            frame_.order()->RequestStoryHinfo();
        break;
    case -1:
        frame_.panes().set(PANE_TRADE_LINK, texts.GetText(MSG_ORDER_DISCONNECT), kWhite, kRed, kBlack);
        break;
    case -2:
    case -3:
        frame_.panes().set(PANE_TRADE_LINK, texts.GetText(MSG_ORDER_TIMEOUT), kWhite, kRed, kBlack);
        break;
    default:
        break;
    }
    // Stored for unknown codes too: a 5 would leave the pane alone, yet count as not logged in,
    // since only 0 means ready.
    tradeLoginReady_ = retCode;
}

// Event 519 names the trading server: the trading pane shows it.
void FrameSession::tradeEvent(std::int32_t mType)
{
    if (mType != 519 || !frame_.order())
        return;
    KtLangText& texts = frame_.msgText();
    std::u16string text = frame_.order()->GetData(1).toBstr();
    // Without a server name the pane falls back to the plain text for a trading login.
    if (text.empty()) {
        frame_.panes().set(PANE_TRADE_LINK, texts.GetText(MSG_ORDER_LOGIN), kWhite, kGreen, kBlack);
        return;
    }
    // The conversion comes before the suffix is added, so it touches the server's name alone; the
    // suffix is already in the interface's language.
    if (!texts.IsTraditional())
        ToSimplifiedChinese(text);
    text += texts.GetText(MSG_LINK_SUFFIX);
    frame_.panes().set(PANE_TRADE_LINK, text.c_str(), kWhite, kGreen, kBlack);
}

void FrameSession::tradeLogin()
{
    KtLangText& texts = frame_.msgText();
    // Returns before autoTradeLogin_ is cleared, so a pending offer outlives this message.
    if (tradeLoginReady_ == 0) {
        platform::messageBox(&frame_, texts.GetText(23));
        return;
    }
    platform::DispatchDriver& orderObject = frame_.featureHost().orderObject();
    if (orderObject.object()) {
        std::u16string account, password;
        bool automatic = autoTradeLogin_;
        if (automatic) {
            // The account the server named goes first; without one the quote user's name is
            // proposed.
            account = !login_.tradeAccount.empty() ? login_.tradeAccount : login_.username;
            // The quote server may offer a trading login, but the quote password is handed to
            // the broker only when the user agrees.
            const QString ask = QString::fromUtf16(texts.GetText(MSG_TRADE_OFFER)).arg(QString::fromStdU16String(account));
            if (platform::messageBox(&frame_, ask.toStdU16String(), {}, platform::MB_YESNO | platform::MB_ICONQUESTION) ==
                platform::IDYES) {
                password = login_.password;
            } else {
                // A refusal turns this into an ordinary login: account and password go out empty
                // and the automatic flag is false.
                account.clear();
                automatic = false;
            }
        }
        std::int64_t result = 0;
        orderObject.method(ordaxis::com_order::kLogin,
                           {platform::Variant(platform::handleToInt(frame_.busWindow())), platform::Variant(account),
                            platform::Variant(password), platform::Variant(automatic), platform::Variant::byRef(&result)});
    }
    // An offer serves for one attempt. The next trade login starts without it unless the server
    // offers again.
    autoTradeLogin_ = false;
}

bool FrameSession::command(int id)
{
    // Returns true for a known command even when its method merely shows a message; false leaves
    // the command to the caller.
    switch (id) {
    case ID_QUOTE_LOGIN: quoteLoginCommand(); return true;
    case ID_QUOTE_LOGOUT: quoteLogoutCommand(); return true;
    case ID_TRADE_LOGIN: tradeLogin(); return true;
    case ID_TRADE_LOGOUT: tradeLogoutCommand(); return true;
    default: return false;
    }
}

void FrameSession::quoteLoginCommand()
{
    if (loggedIn_) {
        platform::messageBox(&frame_, frame_.msgText().GetText(MSG_QUOTE_LOGGED_IN), frame_.msgText().GetText(MSG_PROMPT),
                             platform::MB_OK | platform::MB_ICONINFORMATION);
        return;
    }
    // The user has taken over: a drop of the old attempt must not start a reconnect, and the timer
    // already running is stopped below.
    login_.userQuoteLogout = 1;
    frame_.messageWindow().killTimer(TIMER_RECONNECT);
    if (dialog_) {
        // Shown anew even when it is open, so that a refused login can be tried again.
        dialog_->hide();
        dialog_->show();
        dialog_->raise();
    }
}

void FrameSession::quoteLogoutCommand()
{
    KtLangText& texts = frame_.msgText();
    if (!loggedIn_) {
        platform::messageBox(&frame_, texts.GetText(27), {}, platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    if (platform::messageBox(&frame_, texts.GetText(MSG_QUOTE_LOGOUT_ASK), {},
                             platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES)
        closing();
}

void FrameSession::tradeLogoutCommand()
{
    KtLangText& texts = frame_.msgText();
    if (tradeLoginReady_ != 0) {
        platform::messageBox(&frame_, texts.GetText(28), {}, platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    // No state is changed here; tradeLoginReady_ follows when the control reports through
    // tradeConnected.
    if (platform::messageBox(&frame_, texts.GetText(24), {}, platform::MB_YESNO | platform::MB_ICONQUESTION) ==
        platform::IDYES)
        frame_.featureHost().orderObject().method(ordaxis::com_order::kLogOut);
}

void FrameSession::closing()
{
    // Set before the disconnect, so that linkChanged takes the lost link as wanted and neither
    // reconnects nor asks.
    login_.userQuoteLogout = 1;
    if (frame_.quote())
        frame_.quote()->Disconnect();
}

} // namespace tessel
