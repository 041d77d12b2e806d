#pragma once
// CProgressTaskBar: shows a progress value and an overlay icon on the taskbar button of a
// window while the program starts. The owner changes `progress`, `overlayIcon` and
// `overlayText` and then sends the matching message.
//
// The button state lives in a platform::TaskbarList; no Linux taskbar shows it.

#include "platform/taskbar_list.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

namespace basic {

constexpr unsigned kWmUser = 0x400;
constexpr unsigned kMsgSetProgressValue = kWmUser + 256;
constexpr unsigned kMsgClearProgress = kWmUser + 257;
constexpr unsigned kMsgSetOverlay = kWmUser + 258;

// True only on the system version 6.1 the taskbar progress was made for; never here.
bool IsWindowsVersion61();

class CProgressTaskBar : public QObject {
    Q_OBJECT
public:
    CProgressTaskBar();
    ~CProgressTaskBar() override;

    // Makes the message window and the taskbar object. True only when the window, the version
    // check and the taskbar object all succeeded; then the progress is reset to 0 and the
    // clearing message is sent.
    bool Create();
    // Sends a message to the window: a direct call; 0 for every handled message, -1 for others.
    long SendMessage(unsigned message);

    QPointer<QWidget> target;         // the window whose button shows the progress
    double progress = 0;              // 0 .. 1
    platform::TaskbarList* taskbar() { return taskbar_.get(); }
    bool active() const { return active_; }
    QIcon overlayIcon;
    QString overlayText;

private:
    long OnSetValue();
    long OnClear();
    long OnSetOverlay();

    std::unique_ptr<platform::TaskbarList> taskbar_;
    bool active_ = false;
    bool created_ = false;
};

} // namespace basic
