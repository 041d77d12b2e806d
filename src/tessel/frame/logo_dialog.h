#pragma once
// Dlg_MdaLogo: plays the short start-up video ("logo.wmv") in a window of the video's size,
// centred, and ends when the video has stopped. Without the video the dialog ends at once.
// The taskbar progress of the start-up needs a window-message filter this system does not
// have, so there is none, and the video plays as usual.

#include "tessel/frame/msg_wnd.h"

#include <QDialog>

namespace tessel {

class Dlg_MdaLogo : public QDialog {
public:
    enum { IDD = 135 };
    static constexpr platform::UINT_PTR kPollTimer = 65281;

    explicit Dlg_MdaLogo(const QString& videoPath, QWidget* parent = nullptr);
    ~Dlg_MdaLogo() override;

    // Opens and plays the video; false (and the dialog accepted) when it cannot be opened.
    bool start();
    int exec() override;

    platform::Wnd& messageWindow() { return wnd_; }

private:
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);

    QString videoPath_;
    MsgWnd wnd_;
};

} // namespace tessel
