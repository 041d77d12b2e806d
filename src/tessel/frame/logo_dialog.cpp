/*
 * Plays a video in a frameless dialog and accepts the dialog once playback ends. start() opens the
 * video and sizes, centres and shows the window; a 100 ms timer then asks the player whether it
 * has stopped. Showing and hiding the window switch the taskbar progress on and off through
 * progress_, which is non-null only while the progress is set.
 */
#include "tessel/frame/logo_dialog.h"

#include "basic/controls/video/mci_player.h"
#include "platform/taskbar_list.h"

#include <QGuiApplication>
#include <QScreen>

namespace tessel {

Dlg_MdaLogo::Dlg_MdaLogo(const QString& videoPath, QWidget* parent, platform::TaskbarList* taskbar)
    : QDialog(parent, Qt::FramelessWindowHint), videoPath_(videoPath),
      wnd_(this, [this](platform::UINT m, platform::WPARAM w, platform::LPARAM l) { return onMessage(m, w, l); }),
      givenTaskbar_(taskbar)
{
    setObjectName(QStringLiteral("Dlg_MdaLogo"));
    setWindowIcon(QGuiApplication::windowIcon());
}

Dlg_MdaLogo::~Dlg_MdaLogo()
{
    wnd_.killTimer(kPollTimer);
    clearProgress();
    basic::MciClose();
}

void Dlg_MdaLogo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (progress_)
        return;
    if (!givenTaskbar_ && !ownTaskbar_)
        ownTaskbar_ = std::make_unique<platform::TaskbarList>();
    progress_ = givenTaskbar_ ? givenTaskbar_ : ownTaskbar_.get();
    progress_->setProgressState(this, platform::TaskbarState::Indeterminate);
}

void Dlg_MdaLogo::hideEvent(QHideEvent* event)
{
    clearProgress();
    QDialog::hideEvent(event);
}

// Both hideEvent and the destructor come here; the null test turns the second call into a no-op.
void Dlg_MdaLogo::clearProgress()
{
    if (!progress_)
        return;
    progress_->setProgressState(this, platform::TaskbarState::NoProgress);
    progress_ = nullptr;
}

bool Dlg_MdaLogo::start()
{
    hide();
    QSize size;
    QString answer;
    // A video that opens but reports width 0 counts as a failure too, so the window stays hidden.
    if (!basic::MciOpenVideo(this, size, answer, videoPath_) || size.width() == 0) {
        accept();
        return false;
    }
    resize(size);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(size.width() / 2, size.height() / 2));
    show();
    basic::MciPlay();
    wnd_.setTimer(kPollTimer, 100);
    return true;
}

int Dlg_MdaLogo::exec()
{
    // start() has already accepted the dialog; QDialog::exec() would show it again and wait.
    if (!start())
        return result();
    return QDialog::exec();
}

platform::LRESULT Dlg_MdaLogo::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM)
{
    if (msg == platform::WM_TIMER && wParam == kPollTimer) {
        QString answer;
        if (basic::MciIsStopped(answer)) {
            wnd_.killTimer(kPollTimer);
            accept();
        }
    }
    return 0;
}

} // namespace tessel
