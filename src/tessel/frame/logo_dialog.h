#pragma once
// Dlg_MdaLogo: plays the short start-up video ("logo.wmv") in a window of the video's size,
// centred, and ends when the video has stopped. Without the video the dialog ends at once.
// While the window shows, the program's taskbar entry shows an indeterminate progress; it is
// cleared when the window closes.

#include "tessel/frame/msg_wnd.h"

#include <QDialog>

#include <memory>

namespace platform {
class TaskbarList;
}

namespace tessel {

class Dlg_MdaLogo : public QDialog {
public:
    enum { IDD = 135 };
    static constexpr platform::UINT_PTR kPollTimer = 65281;

    // The progress goes to `taskbar` when one is given (it must outlive the dialog), else to
    // the desktop's session bus.
    explicit Dlg_MdaLogo(const QString& videoPath, QWidget* parent = nullptr, platform::TaskbarList* taskbar = nullptr);
    ~Dlg_MdaLogo() override;

    // Opens and plays the video; false (and the dialog accepted) when it cannot be opened.
    bool start();
    int exec() override;

    platform::Wnd& messageWindow() { return wnd_; }

protected:
    // The taskbar entry exists once the window shows, and goes when it hides.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    void clearProgress();

    QString videoPath_;
    MsgWnd wnd_;
    platform::TaskbarList* givenTaskbar_ = nullptr;
    std::unique_ptr<platform::TaskbarList> ownTaskbar_;
    platform::TaskbarList* progress_ = nullptr;  // set while the progress shows
};

} // namespace tessel
