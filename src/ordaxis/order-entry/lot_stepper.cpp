/*
 * Steps the integer in a line edit owned elsewhere, from two arrow buttons or the field's Up and
 * Down keys. The field's text is the only store of the value: each step parses it again, so typed
 * text counts at once. Both inputs meet in step(), which writes back through setPosition() and its
 * range check.
 */
#include "ordaxis/order-entry/lot_stepper.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>
#include <climits>

namespace ordaxis {

LotStepper::LotStepper(QLineEdit* buddy, QWidget* parent)
    : QWidget(parent), buddy_(buddy), up_(new QToolButton(this)), down_(new QToolButton(this))
{
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        // Clicking an arrow leaves the keyboard focus in the field.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
    }
    connect(up_, &QToolButton::clicked, this, [this] { step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
    buddy_->installEventFilter(this);
}

void LotStepper::setRange(std::int32_t low, std::int32_t high)
{
    low_ = low;
    high_ = high;
}

void LotStepper::setPosition(std::int32_t value)
{
    // std::clamp is undefined for a reversed range; with 1 to 0 the value goes in unbounded.
    if (low_ <= high_)
        value = std::clamp(value, low_, high_);
    buddy_->setText(QString::number(value));
}

std::int32_t LotStepper::position() const
{
    bool number = false;
    const std::int32_t now = buddy_->text().toInt(&number);
    return !number ? low_ : low_ <= high_ ? std::clamp(now, low_, high_) : now;
}

void LotStepper::step(int delta)
{
    bool number = false;
    const std::int32_t now = buddy_->text().toInt(&number);
    // In 64 bits: a step past either end of the 32-bit range stays at that end.
    const std::int64_t next = std::clamp<std::int64_t>(std::int64_t{now} + delta, INT32_MIN, INT32_MAX);
    // Text that is no number becomes the low end, without the delta.
    setPosition(number ? static_cast<std::int32_t>(next) : low_);
    buddy_->selectAll();
}

bool LotStepper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == buddy_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up ? 1 : -1);
            // Consumed here, so the field does not handle the key too.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LotStepper::resizeEvent(QResizeEvent*)
{
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    // The lower button takes the odd pixel: a height of 21 gives 10 and 11.
    down_->setGeometry(0, half, width(), height() - half);
}

} // namespace ordaxis
