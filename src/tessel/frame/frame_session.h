#pragma once
// The main frame's session with the servers: the quote login with its dialog and the state the
// dialog shares, the link's states with the reconnect after a lost link, and the trading login
// (the user's, or the one the quote server offers). It is a part of the frame, not a feature:
// it reads the frame's controls, panes and texts through the frame's public face, and the
// frame hands it the link's notices, the trading control's answers and the login commands.

#include "platform/wnd.h"
#include "tessel/frame/quote_login.h"

#include <cstdint>

namespace tessel {

class CMainFrame;
class Dlg_Login;

// Private message of the frame: the trading login the quote server offered is carried out.
constexpr platform::UINT WM_TRADELOGIN = 0xA403;
// The reconnect after a lost link, on the frame's message window.
constexpr platform::UINT_PTR TIMER_RECONNECT = 65282;

class FrameSession {
public:
    explicit FrameSession(CMainFrame& frame);

    // The login dialog, made hidden once the frame's controls exist; shown at the first
    // activation; gone before the controls.
    void createDialog();
    void showDialog();
    void dropDialog();

    // The data centre's notices of the link (4097), the login's answer (14) and the server's
    // offer (17/2); others are not the session's.
    void quoteNotice(std::int32_t mainType, std::int32_t subType, std::int64_t objHandle);
    // The trading control's link answer (0 up, -1 down, -2/-3 timed out) and its main events.
    void tradeConnected(std::int32_t retCode);
    void tradeEvent(std::int32_t mType);
    // The quote and trading log in and out; false for another command.
    bool command(int id);
    // The reconnect timer fired.
    void reconnectTick();
    // The frame closes: the link loss that follows is not reconnected.
    void closing();

    QuoteLogin& login() { return login_; }
    Dlg_Login* dialog() const { return dialog_; }
    bool loggedIn() const { return loggedIn_; }
    std::int32_t linkState() const { return linkState_; }
    std::int32_t tradeLoginReady() const { return tradeLoginReady_; }
    bool autoTradeLogin() const { return autoTradeLogin_; }

private:
    void linkChanged(std::int32_t subType);
    void loginAnswered(std::int32_t subType, std::int64_t objHandle);
    void loginRefused(std::int32_t subType, std::int64_t objHandle);
    void serverOffered();
    void tradeLogin();
    void connect();
    void quoteLoginCommand();
    void quoteLogoutCommand();
    void tradeLogoutCommand();

    CMainFrame& frame_;
    QuoteLogin login_;
    Dlg_Login* dialog_ = nullptr;
    bool loggedIn_ = false;
    std::int32_t linkState_ = 0;
    std::int32_t tradeLoginReady_ = -1;
    bool autoTradeLogin_ = false;
};

} // namespace tessel
