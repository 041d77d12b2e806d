#pragma once
// How the drawing-line tool works inside its chart window without the chart's cooperation: an
// event filter on the chart's widget that lets the chart handle every message first and then
// offers paint and mouse messages to the tool's shown lines.
//
// Paints: the chart paints itself, then the lines are painted over its finished picture on the
// screen. Mouse messages: the lines work on the chart's picture (rubber bands are drawn there
// with NOT-XOR, which the chart copies to the screen), and the part they drew is shown. After
// each mouse message the cursor the lines asked for is set (the set-cursor step), once.
//
// One flag is shared by every tool of the process: set while a chart handles its own paint, so
// that a repaint request arriving then (the chart reports its new geometry from inside its paint)
// draws no line on a half-painted chart.

#include "linora/lineinfo.h"

#include "platform/dc.h"

#include <QCursor>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

namespace penlet {

class LinoraTool;

class ChartSubclass : public QObject {
public:
    ChartSubclass(QWidget* chart, LinoraTool& tool);
    ~ChartSubclass() override;

    QWidget* chart() const { return chart_; }
    static bool chartPainting() { return chartPainting_; }

    // 0xB401: the shown lines are drawn on the chart's picture, unless a chart is painting.
    void repaintRequest();
    // 0xB402 at a point: the selected line under it opens its property dialog.
    void editRequest(QPoint at);
    // The set-cursor step: the cursor of the lines' last answer (kinds 1 to 5), used once; true
    // when it set one. Otherwise the chart's own cursor is back.
    bool setCursorMessage();
    // The whole window is painted again, the chart's picture with it.
    void invalidateWindow();
    // Line passes run so far (every paint, mouse message and repaint request that reached them).
    int passes() const { return passes_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool mouseMessage(QEvent* event);
    // The chart's picture, or an image of the tool's own for a window that keeps none.
    platform::Dc* pictureDc();
    void pass(platform::Dc* dc, std::uint32_t message, std::uint32_t keys);
    // Shows what the last pass drew on the picture.
    void showDrawn();

    static inline bool chartPainting_ = false;
    QPointer<QWidget> chart_;
    LinoraTool& tool_;
    bool inner_ = false;
    int passes_ = 0;
    std::optional<QCursor> chartCursor_; // the chart's cursor while a line's shows
    bool lineCursor_ = false;
    QImage ownPicture_;
    std::unique_ptr<platform::Dc> ownDc_;
};

// The cursor of a kind 1 to 5: hand, four-way arrow, pen, text beam, cross.
QCursor lineCursor(int kind);

} // namespace penlet
