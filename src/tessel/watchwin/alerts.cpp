#include "tessel/watchwin/alerts.h"

#include "basic/ktregistry.h"
#include "quonda/drivers/cdquonda.h"
#include "quonda/drivers/quote_event.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/shell/frame_commands.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/watchwin/alert_outputs.h"
#include "tessel/watchwin/dlg_radar_msg.h"
#include "tessel/watchwin/dlg_user_com_radar.h"

#include <QWidget>

#include <ctime>
#include <filesystem>

namespace tessel {

namespace {

constexpr int kCommands[] = {ID_RADAR_SETTING, ID_RADAR};
constexpr std::int32_t kBusTypes[] = {platform::BUS_QUOTE};
constexpr char16_t kSwitchesKey[] = u"Tessel\\UserData\\UserComRadar";

} // namespace

Alerts::Alerts(FeatureHost& host) : host_(host)
{
    KtRegistry switches(kSwitchesKey);
    load();
    // Hidden unless it was open at the last exit (its placement says so).
    window_ = new Dlg_RadarMsg(host_.app(), host_.parentWidget());
    if (window_->isVisible())
        host_.app().EnterWindowMenu(window_);
}

// A frame that never went (a test's) writes no file: only the window and the feed go.
Alerts::~Alerts()
{
    if (closed_)
        return;
    delete window_.data();
    release();
}

void Alerts::release()
{
    radar_.SetFeed(nullptr);
    feed_.release();
    if (host_.app().alerts == this)
        host_.app().alerts = nullptr;
}

std::u16string Alerts::listFile() const
{
    return QString::fromStdString(host_.app().paths().dataRoot + "Quote/Config/UserComRadar.dat").toStdU16String();
}

void Alerts::load()
{
    radar_.LoadFile(listFile());
    if (radar_.GroupCount() == 0)
        radar_.AddGroup(nullptr);
    if (feed_.bind(host_.quote()))
        radar_.SetFeed(&feed_);
    // A firing is stamped with the market's time, the one of the status bar's clock and of the
    // quotes that fired it; the data centre gives the computer's clock until a server has told
    // it the time.
    radar_.SetClock([this] {
        quonda::CDQuonda* quote = host_.quote();
        return quote ? quote->GetServerTime64() : static_cast<std::int64_t>(std::time(nullptr));
    });
    host_.app().alerts = this;
}

std::span<const int> Alerts::commands() const { return kCommands; }

// Both windows read the data centre's commodities.
bool Alerts::available(int) const { return host_.quote() != nullptr; }

void Alerts::run(int id)
{
    if (id == ID_RADAR_SETTING) {
        Dlg_UserComRadar editor(host_.app(), host_.parentWidget());
        editor.exec();
    } else if (id == ID_RADAR) {
        showWindow();
    }
}

std::span<const std::int32_t> Alerts::busTypes() const { return kBusTypes; }

void Alerts::onBusEvent(platform::WPARAM, const platform::BusEvent& event)
{
    if (const auto* r = quonda::quoteEvent(event); r && r->mType == 1)
        if (const _USRADAR* fired = radar_.CheckAlerts(r->hRegQuote))
            onFiring(*fired);
}

void Alerts::showWindow()
{
    if (!window_)
        return;
    window_->show();
    window_->raise();
    host_.app().EnterWindowMenu(window_);
}

void Alerts::onFiring(const _USRADAR& fired)
{
    QWidget* main = host_.parentWidget();
    if (main->isMinimized() || !main->isVisible()) {
        KtLangText texts;
        loadFrameMsgTexts(texts);
        const QString newest = radar_.Messages().empty() ? QString() : QString::fromStdU16String(radar_.Messages().back());
        const QString title = QString::fromUtf16(texts.GetText(MSG_RADAR_TITLE));
        if (const auto& hook = alertOutputHooks().balloon)
            hook(title, newest);
        else
            host_.showTrayBalloon(title, newest);
    } else {
        FlashAlertWindow(main);
        showWindow();
    }
    if (window_)
        window_->RefreshList(true, false);
    if (radar_.SoundPower())
        PlayAlertSound(fired.sound());
}

void Alerts::save()
{
    // Written for the record only: every start begins with alerts and sound off.
    KtRegistry key(kSwitchesKey);
    const std::uint8_t power = radar_.Power() ? 1 : 0, sound = radar_.SoundPower() ? 1 : 0;
    key.WriteBinary(u"Power", &power, 1);
    key.WriteBinary(u"SoundPower", &sound, 1);
    if (radar_.Power() && feed_.bound())
        radar_.CloseRegSymbols(feed_);
}

void Alerts::close()
{
    if (closed_)
        return;
    closed_ = true;
    // The message window keeps its placement; the alert lists go to their file.
    delete window_.data();
    std::error_code ignored;
    std::filesystem::create_directories(host_.app().paths().dataRoot + "Quote/Config/", ignored);
    radar_.SaveFile(listFile());
    release();
}

} // namespace tessel
