#pragma once
// CProgressTaskBar: shows a progress value and an overlay icon on the taskbar button of a
// window while the program starts. The owner changes `progress`, `overlayIcon` and
// `overlayText` and then sends the matching message.
//
// The button state lives in a platform::TaskbarList, which sends the progress to the desktop's
// launcher entry (docks and task managers show it); the overlay icon is shown nowhere.

#include "platform/taskbar_list.h"
#include "platform/wnd.h"

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

namespace basic {

constexpr platform::UINT kMsgSetProgressValue = platform::WM_USER + 256;
constexpr platform::UINT kMsgClearProgress = platform::WM_USER + 257;
constexpr platform::UINT kMsgSetOverlay = platform::WM_USER + 258;

// True only on the system version 6.1 the taskbar progress was made for; never here.
bool IsWindowsVersion61();

// A message-only window: the owner sends it the three messages above.
class CProgressTaskBar : public platform::Wnd {
public:
    CProgressTaskBar();
    ~CProgressTaskBar() override;

    // Names the message window and makes the taskbar object. True only when the window, the
    // version check and the taskbar object all succeeded; then the progress is reset to 0 and
    // the window sends itself the clearing message.
    bool Create();

    QPointer<QWidget> target;         // the window whose button shows the progress
    double progress = 0;              // 0 .. 1
    platform::TaskbarList* taskbar() { return taskbar_.get(); }
    bool active() const { return active_; }
    QIcon overlayIcon;
    QString overlayText;

protected:
    // The three messages return 0; others get the default handling.
    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void OnSetValue();
    void OnClear();
    void OnSetOverlay();

    std::unique_ptr<platform::TaskbarList> taskbar_;
    bool active_ = false;
    bool created_ = false;
};

} // namespace basic
