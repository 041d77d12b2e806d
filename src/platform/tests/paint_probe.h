#pragma once
// What a widget actually paints, for tests of controls that paint only what changed: the
// regions of the paint events it receives, and the picture on the (offscreen) screen, which
// keeps the pixels a scroll moved instead of redrawing them.

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QWidget>

#include <vector>

namespace platform::testing {

class PaintProbe : public QObject {
public:
    explicit PaintProbe(QWidget* target) : target_(target) { target->installEventFilter(this); }
    ~PaintProbe() override { target_->removeEventFilter(this); }

    // Lets every pending paint happen, then forgets what was painted so far.
    void settle()
    {
        flush();
        regions.clear();
    }
    // Lets every pending paint happen.
    static void flush()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // The union of everything painted since the last settle().
    QRegion painted() const
    {
        QRegion all;
        for (const QRegion& r : regions)
            all += r;
        return all;
    }
    // The target's pixels as they stand on the screen.
    QImage screen() const
    {
        QWidget* window = target_->window();
        const QPoint at = target_->mapTo(window, QPoint(0, 0));
        return window->screen()
            ->grabWindow(window->winId(), at.x(), at.y(), target_->width(), target_->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    std::vector<QRegion> regions;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == target_ && event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }

private:
    QWidget* target_;
};

} // namespace platform::testing
