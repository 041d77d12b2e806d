#include "ordaxis/order-report/summary_strip.h"

#include "basic/controls/kt_listctrl.h"

#include <QScrollBar>

namespace ordaxis {

SummaryStrip::SummaryStrip(basic::KtListCtrl& list, QWidget* parent) : QScrollArea(parent), list_(list)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(new QWidget);
    // The window paints its own background behind the cells.
    viewport()->setAutoFillBackground(false);
    row()->setAutoFillBackground(false);
    connect(list_.horizontalScrollBar(), &QScrollBar::valueChanged, horizontalScrollBar(), &QScrollBar::setValue);
    // Tabbing to the export button scrolls the strip: the list follows.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, list_.horizontalScrollBar(), &QScrollBar::setValue);
}

int SummaryStrip::rowWidth() const
{
    return list_.width() + list_.horizontalScrollBar()->maximum();
}

void SummaryStrip::placeUnder(int height)
{
    const QRect list = list_.geometry();
    setGeometry(list.left(), list.bottom() + 1, list.width(), height);
    row()->resize(rowWidth(), height);
    // The strip's own range follows its row's resize only once shown; set it now, so that the
    // scroll below holds while the strip is hidden.
    horizontalScrollBar()->setRange(0, list_.horizontalScrollBar()->maximum());
    horizontalScrollBar()->setValue(list_.horizontalScrollBar()->value());
}

} // namespace ordaxis
