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
    active_ = created_ && version && taskbar_ != nullptr;
    if (active_) {
        progress = 0;
        SendMessage(kMsgClearProgress);
    }
    return active_;
}

long CProgressTaskBar::SendMessage(unsigned message)
{
    switch (message) {
    case kMsgSetProgressValue: return OnSetValue();
    case kMsgClearProgress: return OnClear();
    case kMsgSetOverlay: return OnSetOverlay();
    default: return -1;
    }
}

long CProgressTaskBar::OnSetValue()
{
    if (taskbar_)
        taskbar_->setProgressValue(target, std::uint64_t(std::llround(std::clamp(progress, 0.0, 1.0) * 100)), 100);
    return 0;
}

long CProgressTaskBar::OnClear()
{
    if (taskbar_) {
        taskbar_->setOverlayIcon(target, QIcon(), QString());
        taskbar_->setProgressState(target, platform::TaskbarState::NoProgress);
        taskbar_->setProgressState(target, platform::TaskbarState::Normal);
    }
    return 0;
}

long CProgressTaskBar::OnSetOverlay()
{
    if (taskbar_)
        taskbar_->setOverlayIcon(target, overlayIcon, overlayText);
    return 0;
}

} // namespace basic
