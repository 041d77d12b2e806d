// DlgUserService: the control's opener of the customer-service window.
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/report/dlg_user.h"

#include "platform/messagebox.h"

#include <QGuiApplication>
#include <QScreen>

namespace ordaxis {

namespace {

// Opens the customer-service window for the control, building it on first use and showing the same
// one again later. Without a connection the user gets a notice and the caller gets 0; otherwise
// the result is the window's address as an integer.
constexpr int kTextLoginFirst = 52;

} // namespace

std::int64_t COrdaxisCtrl::DlgUserService()
{
    if (!kernel_.Connected) {
        platform::messageBox(nullptr, texts_.GetText(kTextLoginFirst), module_.Text(COrdaxisApp::kMessageCaption),
                             platform::MB_OK);
        return 0;
    }
    if (!dlgUser_) {
        dlgUser_ = new DlgUser(*this, nullptr);
        // Centred only when built, so reopening leaves the window where the user moved it.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            dlgUser_->move(screen->availableGeometry().center() - dlgUser_->rect().center());
    }
    dlgUser_->show();
    dlgUser_->raise();
    return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(dlgUser_.data()));
}

} // namespace ordaxis
