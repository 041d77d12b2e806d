/*
 * Hosts chart controls in a pane and connects them to the data centre, their panel objects and the
 * message bus. locate sets the position (W, S) on which the position files, the saved commodity
 * and the maximising rule depend, so it or createChart, which calls it, runs before they are used.
 * Bus messages reach onMessage through the view's own message window and go on to the derived
 * view's OnBusEvent. The flag onBus_ pairs each registration with one removal.
 */
#include "tessel/views/chart_view.h"

#include "platform/classtable.h"
#include "tessel/shell/tessel_app.h"

#include <QMdiSubWindow>
#include <QResizeEvent>

namespace tessel {

ChartView::ChartView(QWidget* parent, const ViewContext& context)
    : SegView(parent, context), wnd_(this, [this](platform::UINT m, platform::WPARAM w, platform::LPARAM l) {
          return onMessage(m, w, l);
      })
{
    // The chart controls cover the view: it never paints or erases anything itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

ChartView::~ChartView()
{
    // Members are destroyed after this body, so the message window's handle still exists when the
    // bus drops it.
    unregisterFromBus();
}

void ChartView::unregisterFromBus()
{
    if (onBus_ && context_.app)
        context_.app->delHWnd(wnd_.handle());
    onBus_ = false;
}

// The data root is joined without adding a separator, so it must already end with one.
std::u16string ChartView::PositionFile(const std::string& dataRoot, std::u16string_view name, std::int32_t w,
                                       std::int32_t s, std::u16string_view suffix)
{
    const QString position = QStringLiteral("[%1%2]").arg(w).arg(s);
    return QString::fromStdString(dataRoot).toStdU16String() + u"Quote/Config/" + std::u16string(name) +
           position.toStdU16String() + std::u16string(suffix);
}

// Before locate has run, W and S are both -1 and the name would end in "[-1-1].dat".
std::u16string ChartView::positionFile(std::u16string_view name) const
{
    return PositionFile(context_.app ? context_.app->paths().dataRoot : std::string(), name, w_, s_);
}

std::u16string ChartView::configFile(std::u16string_view name) const
{
    const std::string root = context_.app ? context_.app->paths().dataRoot : std::string();
    return QString::fromStdString(root).toStdU16String() + u"Quote/Config/" + std::u16string(name);
}

void ChartView::locate()
{
    SegView::OnInitialUpdate();
    // The base call above finds the segment, so segId_ is read only after it.
    w_ = context_.techKey;
    s_ = segId_;
}

void ChartView::createChart(std::int32_t appType)
{
    locate();
    chart_ = makeChart(u"A0001", plotrix::CDPlotrix::kFirstControlId, appType, rect());
}

// The control is not kept in chart_, so resizeEvent leaves it alone; the caller holds the pointer
// and lays it out.
plotrix::CDPlotrix* ChartView::createSecondChart(std::int32_t appType, const QRect& area)
{
    return makeChart(u"A0002", plotrix::CDPlotrix::kFirstControlId + 1, appType, area);
}

plotrix::CDPlotrix* ChartView::makeChart(std::u16string_view name, int id, std::int32_t appType, const QRect& area)
{
    auto* chart = new plotrix::CDPlotrix(this);
    chart->Create(name, true, area, this, id);
    chart->SetAppType(appType);
    chart->SetQuoteOcxHandle(context_.quondaWindow);
    chart->show();
    return chart;
}

std::unique_ptr<platform::Dispatch> ChartView::createAux(std::u16string_view clsid, plotrix::CDPlotrix* chart) const
{
    if (!chart)
        chart = chart_;
    std::unique_ptr<platform::Dispatch> aux = platform::ClassTable::process().create(clsid);
    if (aux && chart)
        plotrix::AttachToChart(aux.get(), chart->GetHandle());
    return aux;
}

void ChartView::bindAux(plotrix::PanelAuxDriver& aux, const char16_t* clsid, plotrix::CDPlotrix* chart) const
{
    if (!chart)
        chart = chart_;
    // An object the driver already holds is kept and only bound again; create runs just when there
    // is none, so a repeated call makes no second object.
    if ((aux.object() || aux.create(clsid)) && chart)
        aux.put_OcxHandle(chart->GetHandle());
}

void ChartView::registerOnBus(BusQuotes quotes)
{
    // While the view is registered a further call does nothing, even one asking for all quotes:
    // the first call's choice stands until unregisterFromBus.
    if (!context_.app || onBus_)
        return;
    context_.app->addHWnd(wnd_.handle());
    if (quotes == BusQuotes::all)
        context_.app->watchAllQuotes(wnd_.handle());
    onBus_ = true;
}

void ChartView::maximiseFrame(bool always)
{
    if (w_ != -1 && !always)
        return;
    // Climbs to the nearest MDI sub-window around the view; without one nothing happens.
    for (QWidget* p = parentWidget(); p; p = p->parentWidget())
        if (auto* frame = qobject_cast<QMdiSubWindow*>(p)) {
            // The frame may not be shown yet: the state is applied when it is.
            frame->setWindowState(frame->windowState() | Qt::WindowMaximized);
            return;
        }
}

// With a quote-window commodity of 7 and a saved one of 9, a view with W -1 opens on 7 and a view
// with W 2 on 9. If nothing is saved, the second takes the current commodity.
std::int64_t ChartView::startCommodity() const
{
    if (!app())
        return 0;
    if (w_ == -1 && app()->quoteWindowCommodity != 0)
        return app()->quoteWindowCommodity;
    const std::int64_t own = app()->state().loadHInfo(w_, s_, u"");
    return own != 0 ? own : app()->currentCommodity;
}

bool ChartView::PanelRecord(const plotrix::PanelAuxDriver& aux, std::int32_t type, const std::u16string& defaultSkin)
{
    switch (type) {
    case platform::BUS_ZOOMIN:
        aux.ZoomIn();
        return true;
    case platform::BUS_ZOOMOUT:
        aux.ZoomOut();
        return true;
    case platform::BUS_CMD33000:
    case platform::BUS_SKIN:
        // The record counts as handled even when there is no skin file to load.
        if (!defaultSkin.empty())
            aux.LoadColFont(defaultSkin);
        return true;
    default:
        return false;
    }
}

void ChartView::resizeEvent(QResizeEvent* event)
{
    SegView::resizeEvent(event);
    // A resize can arrive before createChart has made the control.
    if (chart_)
        chart_->setGeometry(rect());
}

platform::LRESULT ChartView::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (msg != platform::WM_BUSEVENT)
        return 0;
    if (const auto* event = reinterpret_cast<const platform::BusEvent*>(static_cast<std::intptr_t>(lParam)))
        OnBusEvent(wParam, *event);
    // The message is answered with 1 even when it carries no record; other messages get 0.
    return 1;
}

} // namespace tessel
