#pragma once
// DlgPlvWait: covers the main frame with a still picture of itself while a quote window is
// rebuilt underneath, then fades away (timer 65281, one step of opacity per tick) and destroys
// itself.

#include "tessel/frame/msg_wnd.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <cstdint>

namespace tessel {

class DlgPlvWait : public QWidget {
public:
    enum { IDD = 150 };
    static constexpr platform::UINT_PTR kFadeTimer = 65281;

    explicit DlgPlvWait(QWidget* frame);
    ~DlgPlvWait() override;

    std::int16_t fadeStep = 20;

    // Starts the fade: one step every 100 ms.
    void startFade();
    std::int16_t opacity() const { return opacity_; }
    platform::Wnd& messageWindow() { return wnd_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);

    QPointer<QWidget> frame_;
    QPixmap still_;
    std::int16_t opacity_ = 255;
    MsgWnd wnd_;
};

// The program's one wait cover. With show: any cover still there is destroyed and a new one
// covers the frame, fading by fadeStep per tick once ended. Without show: the cover's fade
// starts (100 ms ticks). Nothing happens for a frame without a window, or without show when no
// cover exists.
void ShowWaitDlg(QWidget* frame, bool show, std::int16_t fadeStep);
// The cover shown now, or null.
DlgPlvWait* currentWaitCover();

// Runs `work` behind the wait cover: the cover shows first and starts fading once it is done.
template <class F>
void BehindWaitCover(QWidget* frame, std::int16_t fadeStep, F&& work)
{
    ShowWaitDlg(frame, true, fadeStep);
    work();
    ShowWaitDlg(frame, false, 0);
}

} // namespace tessel
