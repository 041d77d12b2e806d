/*
 * Links the tab strips and the charts' events to the research window. The setting_ flag is raised
 * while code changes a strip, so the currentChanged handler passes on only the user's choices. The
 * derived tabs subscribe to the charts and unpack the event arguments for Dlg_RscFrom.
 */
#include "tessel/researchwin/research_tabs.h"

#include "tessel/researchwin/dlg_rsc_from.h"

#include "plotrix/control/plotrixctrl.h"
#include "plotrix/drivers/plotrixctrl_ids.h"

#include <QTabBar>

namespace tessel {

namespace {

// A missing argument reads as 0, so an event with a short list is still delivered.
std::int64_t argOf(platform::Args a, std::size_t n)
{
    return n < a.size() ? a[n].toInt64() : 0;
}

} // namespace

ResearchTabCtrl::ResearchTabCtrl(QWidget* parent, int id) : QWidget(parent), bar_(new QTabBar(this))
{
    setObjectName(QString::number(id));
    bar_->setDrawBase(true);
    bar_->setExpanding(false);
    QObject::connect(bar_, &QTabBar::currentChanged, this, [this](int) {
        if (!setting_ && onUserSelect)
            onUserSelect();
    });
}

void ResearchTabCtrl::InsertItem(int page, const QString& text, const QIcon& image)
{
    // Inserting the first tab makes it current and emits currentChanged, which must not count as a
    // user's choice.
    setting_ = true;
    bar_->insertTab(page, image, text);
    setting_ = false;
}

int ResearchTabCtrl::GetCurSel() const
{
    return bar_->currentIndex();
}

void ResearchTabCtrl::SetCurSel(int page)
{
    setting_ = true;
    bar_->setCurrentIndex(page);
    setting_ = false;
}

QRect ResearchTabCtrl::displayRect() const
{
    // Uses the same height as resizeEvent gives the strip. A 300 x 200 widget with a strip 24 high
    // yields a 296 x 172 area at (2, 26).
    const int top = bar_->sizeHint().height();
    return QRect(0, top, width(), height() - top).adjusted(2, 2, -2, -2);
}

void ResearchTabCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    bar_->setGeometry(0, 0, width(), bar_->sizeHint().height());
}

void KtTickTab::sinkBestQuotes(plotrix::CDPlotrix& chart)
{
    chart.events().on(plotrix::plotrixctrl::event::kItemDbCheck, [this](platform::Args a) {
        // An incomplete double click is dropped whole, as zeros would pass for real values.
        if (a.size() >= 3)
            window_.OnItemDbCheck(a[0].toInt64(), a[1].toDouble(), static_cast<std::uint16_t>(a[2].toInt64()));
    });
}

// OnData, keys and clicks are handed between the K chart and the indicator pane; the cursor's
// bar (data type 4) fills the analysis list, and the K chart's bars get their markers.
void KtKLineTab::sinkCharts(plotrix::CDPlotrix& kline, plotrix::CDPlotrix& indicator)
{
    for (const bool fromKLine : {true, false}) {
        platform::EventSinkMap& events = (fromKLine ? kline : indicator).events();
        // fromKLine is captured by value and tells the window which chart spoke. The handlers also
        // hold this, so the tab must outlive the charts' events.
        events.on(plotrix::plotrixctrl::event::kOnData, [this, fromKLine](platform::Args a) {
            window_.OnChartData(fromKLine, argOf(a, 0), static_cast<std::int32_t>(argOf(a, 1)),
                                static_cast<std::int32_t>(argOf(a, 2)));
        });
        events.on(plotrix::plotrixctrl::event::kOnKeyDownData, [this, fromKLine](platform::Args a) { window_.OnChartKey(fromKLine, argOf(a, 0)); });
    }
    kline.events().on(plotrix::plotrixctrl::event::kOnLButtonDownData, [this](platform::Args a) { window_.OnKLineClick(argOf(a, 0)); });
    kline.events().on(plotrix::plotrixctrl::event::kOnDrawItem, [this](platform::Args a) {
        window_.OnKLineDrawItem(argOf(a, 0), static_cast<std::int32_t>(argOf(a, 1)));
    });
}

} // namespace tessel
