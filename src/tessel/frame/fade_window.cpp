/*
 * Lays a picture of the frame over the frame and later fades it out by timer. ShowWaitDlg creates
 * the single cover and, on the second call, starts its fade; each tick in onMessage lowers the
 * opacity until the window closes and deletes itself.
 */
#include "tessel/frame/fade_window.h"

#include <QPainter>

namespace tessel {

DlgPlvWait::DlgPlvWait(QWidget* frame)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint), frame_(frame),
      wnd_(this, [this](platform::UINT m, platform::WPARAM w, platform::LPARAM l) { return onMessage(m, w, l); })
{
    setObjectName(QStringLiteral("DlgPlvWait"));
    setAttribute(Qt::WA_DeleteOnClose);
    if (frame_) {
        // Exactly over the frame, showing the frame as it looks now.
        setGeometry(frame_->frameGeometry());
        still_ = frame_->grab();
    }
    setWindowOpacity(opacity_ / 255.0);
}

DlgPlvWait::~DlgPlvWait()
{
    wnd_.killTimer(kFadeTimer);
}

void DlgPlvWait::startFade()
{
    wnd_.setTimer(kFadeTimer, 100);
}

void DlgPlvWait::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!still_.isNull())
        painter.drawPixmap(0, 0, still_);
}

namespace {
// The QPointer turns null when the cover deletes itself, so callers never see a dangling pointer.
QPointer<DlgPlvWait>& coverSlot()
{
    static QPointer<DlgPlvWait> cover;
    return cover;
}
} // namespace

void ShowWaitDlg(QWidget* frame, bool show, std::int16_t fadeStep)
{
    if (!frame)
        return;
    QPointer<DlgPlvWait>& cover = coverSlot();
    // The fadeStep given here is ignored. The cover keeps the one it was shown with, which is why
    // BehindWaitCover can pass 0.
    if (!show) {
        if (cover)
            cover->startFade();
        return;
    }
    delete cover.data();
    cover = new DlgPlvWait(frame);
    cover->fadeStep = fadeStep;
    cover->show();
}

DlgPlvWait* currentWaitCover()
{
    return coverSlot().data();
}

platform::LRESULT DlgPlvWait::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM)
{
    if (msg != platform::WM_TIMER || wParam != kFadeTimer)
        return 0;
    // With a step of 20 the opacity goes 255, 235 and so on to 15 after twelve ticks; the
    // thirteenth gives -5 and ends the fade, about 1.3 seconds in. A step of 0 would never end it.
    opacity_ = static_cast<std::int16_t>(opacity_ - fadeStep);
    if (opacity_ < 1) {
        opacity_ = 255;
        wnd_.killTimer(kFadeTimer);
        close();        // deletes the window
        return 0;
    }
    setWindowOpacity(opacity_ / 255.0);
    return 0;
}

} // namespace tessel
