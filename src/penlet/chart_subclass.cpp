/*
 * Lays a line tool over a chart widget by filtering the widget's events. A paint or mouse event is
 * first sent on to the chart, and then the tool gets a pass with the matching window message and a
 * drawing context. Paint passes draw on the widget itself; the others draw on the chart's stored
 * picture or on a spare image kept here. After a mouse pass the area drawn is repainted and the
 * cursor the tool asked for is set. The chart may be destroyed first, so chart_ is tested before
 * use.
 */
#include "penlet/chart_subclass.h"

#include "penlet/linora_tool.h"

#include "platform/picture_window.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>

namespace penlet {

namespace {

// Mouse-key flags as the window messages carry them.
std::uint32_t keyFlags(const QMouseEvent& e)
{
    // The buttons are those still held after the event: dragging with the left button and Shift
    // gives 0x5, while letting go of the left button alone gives 0.
    std::uint32_t k = 0;
    if (e.buttons() & Qt::LeftButton)
        k |= 0x1;
    if (e.buttons() & Qt::RightButton)
        k |= 0x2;
    if (e.modifiers() & Qt::ShiftModifier)
        k |= 0x4;
    if (e.modifiers() & Qt::ControlModifier)
        k |= 0x8;
    if (e.buttons() & Qt::MiddleButton)
        k |= 0x10;
    return k;
}

// The message of a mouse event the lines take; 0 for the others.
std::uint32_t messageOf(const QEvent& event)
{
    // Sorting out the mouse types first is what makes the cast below valid.
    switch (event.type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: break;
    default: return 0;
    }
    const auto& e = static_cast<const QMouseEvent&>(event);
    const bool left = e.button() == Qt::LeftButton;
    switch (event.type()) {
    case QEvent::MouseMove: return linora::WM_MOUSEMOVE;
    case QEvent::MouseButtonPress:
        if (left)
            return linora::WM_LBUTTONDOWN;
        return 0;
    case QEvent::MouseButtonRelease:
        if (left)
            return linora::WM_LBUTTONUP;
        // The right button counts only when released; its press yields 0 and goes to the chart
        // alone.
        if (e.button() == Qt::RightButton)
            return linora::WM_RBUTTONUP;
        return 0;
    case QEvent::MouseButtonDblClick:
        if (left)
            return linora::WM_LBUTTONDBLCLK;
        return 0;
    default: return 0;
    }
}

QCursor penCursor()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(2, 13, 13, 2);
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(4, 13, 14, 3);
    // The hot spot lies at the lower left end of the stroke, the pen's point.
    return QCursor(pixmap, 1, 14);
}

} // namespace

QCursor lineCursor(int kind)
{
    switch (kind) {
    case 1: return QCursor(Qt::PointingHandCursor);
    case 2: return QCursor(Qt::SizeAllCursor);
    case 3: return penCursor();
    case 4: return QCursor(Qt::IBeamCursor);
    default: return QCursor(Qt::CrossCursor);
    }
}

ChartSubclass::ChartSubclass(QWidget* chart, LinoraTool& tool) : chart_(chart), tool_(tool)
{
    if (chart_)
        chart_->installEventFilter(this);
}

ChartSubclass::~ChartSubclass()
{
    if (!chart_)
        return;
    chart_->removeEventFilter(this);
    // The cursor is put back only if a line cursor is set now.
    if (lineCursor_) {
        if (chartCursor_)
            chart_->setCursor(*chartCursor_);
        else
            chart_->unsetCursor();
    }
}

bool ChartSubclass::eventFilter(QObject* watched, QEvent* event)
{
    // Sending the event on to the chart comes through this filter again. With inner_ set it is let
    // through; otherwise the filter would call itself without end.
    if (inner_ || watched != chart_)
        return false;
    if (event->type() == QEvent::Paint) {
        // The chart paints first, then the lines over its finished picture.
        chartPainting_ = true;
        inner_ = true;
        QCoreApplication::sendEvent(chart_, event);
        inner_ = false;
        chartPainting_ = false;
        QPainter painter(chart_);
        painter.setClipRegion(static_cast<QPaintEvent*>(event)->region());
        platform::Dc dc(painter);
        pass(&dc, linora::WM_PAINT, 0);
        // The chart has already had the event, so it must not be delivered a second time.
        return true;
    }
    return mouseMessage(event);
}

bool ChartSubclass::mouseMessage(QEvent* event)
{
    const std::uint32_t message = messageOf(*event);
    if (message == 0)
        return false;
    const auto* e = static_cast<QMouseEvent*>(event);
    // The position as the message's two 16-bit words, read as signed: a captured mouse left of
    // or above the window is at -1, not at 65,535.
    const QPoint at = e->position().toPoint();
    tool_.setLastMouse(QPoint(std::int16_t(at.x()), std::int16_t(at.y())));
    const std::uint32_t keys = keyFlags(*e);
    inner_ = true;
    QCoreApplication::sendEvent(chart_, event);
    inner_ = false;
    // The chart's own handler may have destroyed the widget.
    if (!chart_)
        return true;
    pass(pictureDc(), message, keys);
    showDrawn();
    setCursorMessage();
    return true;
}

platform::Dc* ChartSubclass::pictureDc()
{
    if (auto* picture = platform::pictureWindowOf(chart_.data()))
        if (platform::Dc* dc = picture->pictureDc())
            return dc;
    if (ownPicture_.size() != chart_->size()) {
        // The context draws on ownPicture_, so it is released before the image is replaced.
        ownDc_.reset();
        ownPicture_ = QImage(chart_->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        ownPicture_.fill(Qt::white);
        ownDc_ = std::make_unique<platform::Dc>(&ownPicture_);
    }
    return ownDc_.get();
}

void ChartSubclass::pass(platform::Dc* dc, std::uint32_t message, std::uint32_t keys)
{
    ++passes_;
    tool_.linePass(this, dc, message, keys);
}

void ChartSubclass::showDrawn()
{
    const linora::RectI& d = tool_.drawn();
    // The tool's right and bottom lie just outside the area, while QRect includes both corners: 10
    // to 20 repaints pixels 10 to 19.
    if (d.left < d.right && chart_)
        chart_->update(QRect(QPoint(d.left, d.top), QPoint(d.right - 1, d.bottom - 1)));
}

void ChartSubclass::repaintRequest()
{
    // While the chart paints, the request is dropped: the paint pass follows anyway.
    if (chartPainting_ || !chart_)
        return;
    pass(pictureDc(), linora::WM_DRAWLINE_REPAINT, 0);
    chart_->update();
}

void ChartSubclass::editRequest(QPoint at)
{
    if (!chart_)
        return;
    // A pass carries no position, so the tool must be told first.
    tool_.setLastMouse(at);
    pass(pictureDc(), linora::WM_DRAWLINE_EDIT, 0);
    showDrawn();
}

bool ChartSubclass::setCursorMessage()
{
    const int kind = tool_.takeCursorKind();
    if (!chart_)
        return false;
    if (kind >= 1 && kind <= 5) {
        // Saved only when the first line cursor is set. On a change from kind 1 to 3 the widget
        // already shows a line cursor, which must not be taken for the chart's own. No value means
        // the chart had none set and goes back to inheriting its parent's.
        if (!lineCursor_)
            chartCursor_ = chart_->testAttribute(Qt::WA_SetCursor) ? std::optional<QCursor>(chart_->cursor())
                                                                   : std::nullopt;
        lineCursor_ = true;
        chart_->setCursor(lineCursor(kind));
        return true;
    }
    if (lineCursor_) {
        lineCursor_ = false;
        if (chartCursor_)
            chart_->setCursor(*chartCursor_);
        else
            chart_->unsetCursor();
    }
    return false;
}

void ChartSubclass::invalidateWindow()
{
    if (!chart_)
        return;
    if (auto* picture = platform::pictureWindowOf(chart_.data()))
        picture->redrawPicture();
    else
        chart_->update();
}

} // namespace penlet
