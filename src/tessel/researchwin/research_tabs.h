#pragma once
// The research window's three tab controls. Each is a tab strip over a display area in which the
// window places the controls of its pages itself: selecting a page programmatically (SetCurSel)
// only moves the strip's mark, as a tab control does, and the window shows and hides the page's
// controls in its own switch functions. A click on the strip tells the window (onUserSelect).
//
// KtTickTab (1104) and KtKLineTab (1105) also receive the events of the charts on their pages and
// hand them to the window; KtKLineTab keeps the K chart's markers (with the price-axis range they
// raised last).

#include "plotrix/drivers/cdplotrix.h"
#include "tessel/research/research_markers.h"

#include <QIcon>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

class QTabBar;

namespace tessel {

class Dlg_RscFrom;

class ResearchTabCtrl : public QWidget {
public:
    ResearchTabCtrl(QWidget* parent, int id);

    void InsertItem(int page, const QString& text, const QIcon& image);
    int GetCurSel() const;
    // Moves the mark to the page; the window is not told.
    void SetCurSel(int page);
    // The area below the strip in which the pages' controls lie (this widget's coordinates).
    QRect displayRect() const;
    QTabBar* tabBar() const { return bar_; }
    // Called after the user chose another page.
    std::function<void()> onUserSelect;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QTabBar* bar_;
    bool setting_ = false;
};

class KtTickTab : public ResearchTabCtrl {
public:
    KtTickTab(Dlg_RscFrom& window, QWidget* parent, int id) : ResearchTabCtrl(parent, id), window_(window) {}
    // The five best quotes' double clicks (ItemDbCheck) go to the window's order.
    void sinkBestQuotes(plotrix::CDPlotrix& chart);

private:
    Dlg_RscFrom& window_;
};

class KtKLineTab : public ResearchTabCtrl {
public:
    KtKLineTab(Dlg_RscFrom& window, QWidget* parent, int id) : ResearchTabCtrl(parent, id), window_(window) {}
    // The events between the K chart and its indicator pane.
    void sinkCharts(plotrix::CDPlotrix& kline, plotrix::CDPlotrix& indicator);
    research::ResearchMarkers& markers() { return markers_; }

private:
    Dlg_RscFrom& window_;
    research::ResearchMarkers markers_;
};

} // namespace tessel
