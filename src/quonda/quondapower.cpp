// Screen saver and sleep requests of the control, and its face and about box.
#include "quonda/quondactrl.h"

#include "quonda/quondaface.h"

#include "platform/power_inhibit.h"

namespace quonda {

// Drops both inhibitors, so the next SetScreenActive or SetSleepActive call creates its own on the
// new bus. Requests made before are not repeated here.
void CQuondaCtrl::setPowerBuses(const QString& session, const QString& system)
{
    screenSaver_.reset();
    sleep_.reset();
    sessionBus_ = session;
    systemBus_ = system;
}

void CQuondaCtrl::SetScreenActive(bool isRun)
{
    if (!screenSaver_) {
        screenSaver_ = std::make_unique<platform::PowerInhibit>(
            platform::PowerInhibit::Kind::ScreenSaver, sessionBus_,
            [this](const std::string& why) { WriteLog("SetScreenActive: %s", why.c_str()); });
    }
    // The sense is reversed: isRun true lets the screen saver run, so the inhibition is lifted.
    screenSaver_->setInhibited(!isRun);
}

void CQuondaCtrl::SetSleepActive(bool isRun)
{
    if (!sleep_) {
        sleep_ = std::make_unique<platform::PowerInhibit>(
            platform::PowerInhibit::Kind::Sleep, systemBus_,
            [this](const std::string& why) { WriteLog("SetSleepActive: %s", why.c_str()); });
    }
    sleep_->setInhibited(!isRun);
}

void CQuondaCtrl::AboutBox()
{
    // face_ is null until faceWindow has been called; the dialog then has no parent.
    QuondaAboutDialog dialog(face_.get());
    dialog.exec();
}

// Creates the window on first use. The control keeps ownership, so callers must not delete it.
QWidget* CQuondaCtrl::faceWindow()
{
    if (!face_) face_ = std::make_unique<QuondaFaceWindow>();
    return face_.get();
}

} // namespace quonda
