/*
 * Steps an integer kept as text in a line edit, using two stacked arrow buttons. Both buttons lead
 * to step(), which takes over the number now in the edit and passes the next one to setPos(),
 * where it is limited to the range and written back. Text that is no number is ignored, and
 * stepping goes on from the last position.
 */
#include "plotrix/paramdlg/updownctrl.h"

#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace plotrix {

UpDownCtrl::UpDownCtrl(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this))
{
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    connect(up_, &QToolButton::clicked, this, [this] { step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
}

// Limits the position only; the buddy's text stays as it is until the next setPos() or step().
void UpDownCtrl::setRange(int lower, int upper)
{
    lower_ = lower;
    upper_ = upper;
    pos_ = clamp(pos_);
}

int UpDownCtrl::clamp(int v) const
{
    // std::clamp needs its lower bound first, so a range given upper first is put in order here.
    return std::clamp(v, std::min(lower_, upper_), std::max(lower_, upper_));
}

void UpDownCtrl::setPos(int pos)
{
    pos_ = clamp(pos);
    if (buddy_) {
        const QString text = QString::number(pos_);
        // Equal text is not written again, which spares the buddy's listeners a needless change.
        if (buddy_->text() != text)
            buddy_->setText(text);
    }
}

void UpDownCtrl::step(int direction)
{
    if (buddy_) {
        bool ok = false;
        const int typed = buddy_->text().trimmed().toInt(&ok);
        if (ok)
            pos_ = clamp(typed);
    }
    // A range given upper first counts the other way, so "up" still walks towards upper.
    const int delta = lower_ <= upper_ ? direction : -direction;
    setPos(pos_ + delta);
}

void UpDownCtrl::resizeEvent(QResizeEvent*)
{
    // With an odd height the lower button gets the extra pixel: 21 splits into 10 and 11.
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}

} // namespace plotrix
