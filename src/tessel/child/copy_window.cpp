/*
 * Fills a top-level window with one chart control and sets its application type from the
 * application's copy type. The window's constructor creates the view and then calls
 * OnInitialUpdate, which builds the chart; until then a resize has no chart to move.
 */
#include "tessel/child/copy_window.h"

#include "tessel/shell/tessel_app.h"

namespace tessel {

FromCopyView::FromCopyView(TesselApp& app, std::int64_t quondaWindow, QWidget* parent)
    : QWidget(parent), app_(app), quondaWindow_(quondaWindow)
{
    // The chart fills the view: nothing of the view itself is ever seen.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

std::int32_t FromCopyView::appTypeFor(std::int32_t copyType)
{
    // 2, 4 and 0xFFC08 pass through and others, such as 3, become 1, which OnInitialUpdate has
    // already set by then.
    switch (copyType) {
    case 2:
    case 4:
    case 0xFFC08:
        return copyType;
    default:
        return 1;
    }
}

void FromCopyView::OnInitialUpdate()
{
    chart_ = new plotrix::CDPlotrix(this);
    chart_->Create(u"A0001", true, rect(), this, plotrix::CDPlotrix::kFirstControlId);
    chart_->show();
    chart_->SetAppType(1);
    chart_->SetQuoteOcxHandle(quondaWindow_);
    const std::int32_t type = appTypeFor(app_.copyType);
    if (type != 1)
        chart_->SetAppType(type);
}

void FromCopyView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (chart_)
        chart_->setGeometry(rect());
}

FromCopyWnd::FromCopyWnd(TesselApp& app, std::int64_t quondaWindow) : view_(new FromCopyView(app, quondaWindow, this))
{
    // The window deletes itself when closed, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setCentralWidget(view_);
    view_->OnInitialUpdate();
}

} // namespace tessel
