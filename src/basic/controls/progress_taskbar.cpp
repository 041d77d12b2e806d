/*
 * Turns three window messages into calls on a taskbar object. The messages carry no data: the
 * handlers read the public members at the moment they run, so these must be set before the message
 * is sent. Create makes the object, and until then the handlers do nothing.
 */
#include "basic/controls/progress_taskbar.h"

#include <cmath>

namespace basic {

bool IsWindowsVersion61()
{
    // The taskbar progress interface belongs to one desktop system version; this platform
    // is none of them.
    return false;
}

CProgressTaskBar::CProgressTaskBar() = default;
CProgressTaskBar::~CProgressTaskBar() = default;

bool CProgressTaskBar::Create()
{
    if (!created_) {
        setObjectName(QStringLiteral("CProgressTaskbarWnd"));
        created_ = true;
    }
    const bool version = IsWindowsVersion61();
    // The taskbar object is made whatever the version: the handlers act whenever it exists.
    if (!taskbar_)
        taskbar_ = std::make_unique<platform::TaskbarList>();
    // IsWindowsVersion61 returns false, so this stays false and the reset below does not run; the
    // taskbar object made above still serves the messages.
    active_ = created_ && version && taskbar_ != nullptr;
    if (active_) {
        progress = 0;
        sendMessage(kMsgClearProgress);
    }
    return active_;
}

platform::LRESULT CProgressTaskBar::windowProc(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    switch (msg) {
    case kMsgSetProgressValue: OnSetValue(); return 0;
    case kMsgClearProgress: OnClear(); return 0;
    case kMsgSetOverlay: OnSetOverlay(); return 0;
    default: return Wnd::windowProc(msg, wParam, lParam);
    }
}

void CProgressTaskBar::OnSetValue()
{
    // Sent as whole hundredths: a progress of 0.256 goes out as 26 of 100, and 1.7 is clamped to
    // 100.
    if (taskbar_)
        taskbar_->setProgressValue(target, std::uint64_t(std::llround(std::clamp(progress, 0.0, 1.0) * 100)), 100);
}

void CProgressTaskBar::OnClear()
{
    if (taskbar_) {
        taskbar_->setOverlayIcon(target, QIcon(), QString());
        taskbar_->setProgressState(target, platform::TaskbarState::NoProgress);
        taskbar_->setProgressState(target, platform::TaskbarState::Normal);
    }
}

void CProgressTaskBar::OnSetOverlay()
{
    if (taskbar_)
        taskbar_->setOverlayIcon(target, overlayIcon, overlayText);
}

} // namespace basic
