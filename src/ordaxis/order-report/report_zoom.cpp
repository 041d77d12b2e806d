// Zoom, skin and painting of the order report window.
#include "basic/controls/wn_button.h"
#include "ordaxis/order-report/order_report_dlg.h"

#include "platform/gdi.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QWheelEvent>

namespace ordaxis {

namespace {

// The rectangle of a control one zoom step later, from the one before: {dl, dt, dr, db} in
// steps, by control id; other controls grow by a step to the right and down.
struct ZoomMove {
    int id;
    int dl, dt, dr, db;
};

constexpr ZoomMove kZoomMoves[] = {
    {203, 0, 1, 11, 1},   {385, 10, 2, 15, 4},  {210, 10, 4, 15, 6},  {542, 10, 6, 15, 8},  {212, 10, 8, 15, 10},
    {243, 0, 2, 5, 4},    {244, 0, 4, 5, 6},    {226, 0, 6, 5, 8},    {240, 0, 8, 5, 10},   {264, 5, 2, 10, 4},
    {239, 5, 4, 10, 6},   {2002, 5, 6, 10, 8},  {245, 5, 8, 10, 10},  {522, 15, 1, 1, 0},   {1369, 15, 1, 1, 0},
    {539, 15, 1, 1, 0},   {541, 0, 2, 16, 10},  {550, 5, 10, 15, 12}, {598, 20, 6, 31, 8},  {645, 12, 1, 15, 1},
};

constexpr platform::COLORREF kNoticeRed = 0x0000FF;

} // namespace

void COrderReportDlg::ZoomLayout(int step)
{
    if (zoom_ + step < -3)
        step = -2;
    if (zoom_ + step <= -3 && step < 0)
        return;
    zoom_ += step;
    const bool shown = isVisible();
    if (shown)
        hide();
    struct Placed {
        QWidget* control;
        QRect before;
        int id;
    };
    std::vector<Placed> placed;
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        bool ok = false;
        const int id = w->objectName().toInt(&ok);
        if (ok) {
            // The loading notice zooms from its own place, not from where a narrow pane moved it.
            const QRect before = w == loading_ ? noticeHome_ : w->geometry();
            placed.push_back({w, before, id});
            w->setGeometry(before.adjusted(0, 0, step, step));
        }
    }
    layOutPage();
    for (const Placed& p : placed) {
        ZoomMove move{p.id, 0, 0, 1, 1};
        for (const ZoomMove& m : kZoomMoves)
            if (m.id == p.id)
                move = m;
        const QRect& r = p.before;
        const int left = r.left() + move.dl * step, top = r.top() + move.dt * step;
        const int right = r.left() + r.width() + move.dr * step, bottom = r.top() + r.height() + move.db * step;
        p.control->setGeometry(QRect(QPoint(left, top), QSize(std::max(right - left, 0), std::max(bottom - top, 0))));
        if (p.control == loading_)
            noticeHome_ = p.control->geometry();
    }
    if (listFont_.pixelSize() + step > 0) {
        listFont_.setPixelSize(listFont_.pixelSize() + step);
        widths_.clear();
        reportList_->setFont(listFont_);
        positionList_->setFont(listFont_);
        remeasureColumns();   // the texts take another width in the new font
        update();
    }
    updateGeometry();   // the controls that keep their place moved: a pane holding the window makes room anew
    placeNotice();
    if (shown)
        show();
}

void COrderReportDlg::ApplySkin(int index)
{
    skin_ = index;
    if (index < 0 || index > 2)
        return;
    static constexpr platform::COLORREF kBackgrounds[] = {0xFFFFFF, 0x341F06, 0x000000};
    background_ = kBackgrounds[index];
    applyTextColours();
    update();
}

void COrderReportDlg::applyTextColours()
{
    // Black on the light skin, white on the dark ones; the login notice is always red.
    const bool light = skin_ == 0 && background_ != 0;
    const platform::COLORREF textColour = light ? 0x000000 : 0xFFFFFF;
    for (int id : {IDC_FILLED, IDC_UNFILLED, IDC_ERRORS, IDC_ORDERS}) {
        filterBox(id).m_crText = textColour;
        filterBox(id).update();
    }
    for (QLabel* label : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, platform::toQColor(label == loginNotice_ ? kNoticeRed : textColour));
        p.setColor(QPalette::Window, platform::toQColor(background_));
        label->setPalette(p);
    }
}

void COrderReportDlg::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), platform::toQColor(background_));
}

void COrderReportDlg::wheelEvent(QWheelEvent* event)
{
    // One step per wheel message while Control alone is held.
    const int delta = event->angleDelta().y();
    if (event->modifiers() == Qt::ControlModifier && (delta >= 120 || delta <= -120)) {
        ZoomLayout(delta > 0 ? 1 : -1);
        event->accept();
        return;
    }
    QWidget::wheelEvent(event);
}

} // namespace ordaxis
