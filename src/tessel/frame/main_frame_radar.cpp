// The frame's part of the alerts: the alert lists' file (loaded with the frame, saved when it
// goes), the alert message window, the switches written at close, and what a firing does: a
// balloon while the frame is away, else a flash and the alert window; then the window's list,
// and the sound when it is on.
#include "tessel/frame/main_frame.h"

#include "basic/ktregistry.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/watchwin/alert_outputs.h"
#include "tessel/watchwin/dlg_radar_msg.h"

#include <ctime>
#include <filesystem>

namespace tessel {

std::u16string CMainFrame::radarFile() const
{
    return QString::fromStdString(app_.paths().dataRoot + "Quote/Config/UserComRadar.dat").toStdU16String();
}

void CMainFrame::loadRadar()
{
    radar_.LoadFile(radarFile());
    if (radar_.GroupCount() == 0)
        radar_.AddGroup(nullptr);
    if (alertFeed_.bind(quote_.get()))
        radar_.SetFeed(&alertFeed_);
    // A firing is stamped with the market's time, the one of the status bar's clock and of the
    // quotes that fired it; the data centre gives the computer's clock until a server has told
    // it the time.
    radar_.SetClock([this] {
        return quote_ && quote_->control() ? quote_->GetServerTime64() : static_cast<std::int64_t>(std::time(nullptr));
    });
}

void CMainFrame::createRadarWindow()
{
    // Hidden unless it was open at the last exit (its placement says so).
    radarMsgDlg_ = new Dlg_RadarMsg(app_, this);
    if (radarMsgDlg_->isVisible())
        app_.EnterWindowMenu(radarMsgDlg_);
}

void CMainFrame::showRadarWindow()
{
    if (!radarMsgDlg_)
        return;
    radarMsgDlg_->show();
    radarMsgDlg_->raise();
    app_.EnterWindowMenu(radarMsgDlg_);
}

void CMainFrame::onAlert(const _USRADAR& fired)
{
    if (isMinimized() || !isVisible()) {
        const QString newest = radar_.Messages().empty() ? QString() : QString::fromStdU16String(radar_.Messages().back());
        ShowAlertBalloon(tray_, QString::fromUtf16(msgText_.GetText(MSG_RADAR_TITLE)), newest);
    } else {
        FlashAlertWindow(this);
        showRadarWindow();
    }
    if (auto* window = dynamic_cast<Dlg_RadarMsg*>(radarMsgDlg_.data()))
        window->RefreshList(true, false);
    if (radar_.SoundPower())
        PlayAlertSound(fired.sound());
}

void CMainFrame::closeRadar()
{
    // Written for the record only: every start begins with alerts and sound off.
    KtRegistry key(u"Tessel\\UserData\\UserComRadar");
    const std::uint8_t power = radar_.Power() ? 1 : 0, sound = radar_.SoundPower() ? 1 : 0;
    key.WriteBinary(u"Power", &power, 1);
    key.WriteBinary(u"SoundPower", &sound, 1);
    if (radar_.Power() && alertFeed_.bound())
        radar_.CloseRegSymbols(alertFeed_);
}

void CMainFrame::saveRadar()
{
    const std::string folder = app_.paths().dataRoot + "Quote/Config/";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    radar_.SaveFile(radarFile());
}

} // namespace tessel
