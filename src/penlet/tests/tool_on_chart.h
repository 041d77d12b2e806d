#pragma once
// A drawing-line tool bound to a real K-line chart control of 2,000 day bars, as a K-line view
// binds it: the chart's geometry events go to the tool, the tool subclasses the chart. Mouse
// messages reach the chart as the window system delivers them.

#include "penlet/linora_tool.h"

#include "linora/geometry.h"
#include "plotrix/control/tests/chart_control_fixture.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <array>
#include <cstdint>
#include <memory>

namespace penlettest {

using penlet::LinoraTool;

// The two 96-byte chart records the tests switch between.
struct AuxRecords {
    std::array<std::uint8_t, 96> a{}, b{};
    AuxRecords()
    {
        a[0] = 'A';
        b[0] = 'B';
    }
};

inline std::int64_t addr(const void* p)
{
    return std::int64_t(reinterpret_cast<std::intptr_t>(p));
}

class GeometryForwarder : public platform::EventSink {
public:
    explicit GeometryForwarder(LinoraTool& tool) : tool_(tool) {}
    void invokeEvent(platform::DISPID id, platform::Args a) override
    {
        // (block, maximum, minimum, bar width, first bar, bars, count), as the K-line view forwards.
        if (id == plotrix::plotrixctrl::event::kOnDrawLineData && a.size() == 7 && std::uint32_t(a[6].toInt64()) != 0xCCCCCCCCu)
            tool_.SetDrawLineData(a[0].toInt64(), std::uint32_t(a[4].toInt64()), a[3].toDouble(), a[5].toInt64(),
                                  std::uint32_t(a[6].toInt64()), a[1].toDouble(), a[2].toDouble());
    }

private:
    LinoraTool& tool_;
};

struct ToolOnChart {
    controltest::KLineControl chart;
    std::unique_ptr<LinoraTool> tool = std::make_unique<LinoraTool>();
    GeometryForwarder forward{*tool};
    AuxRecords aux;
    std::uint32_t cookie = 0;

    explicit ToolOnChart(QSize size = QSize(800, 480)) : chart(size)
    {
        cookie = chart.ctrl->advise(&forward);
        chart.load(2000, 1850, 150);
        tool->SetHandle(addr(chart.ctrl.get()));
        tool->SetAuxInfo(addr(aux.a.data()), 96);
        paint(); // the first full paint hands the tool its geometry
    }

    ~ToolOnChart() { chart.ctrl->unadvise(cookie); }

    QImage paint() { return chart.paint(); }
    const linora::DrawContext& geometry() const { return tool->context(); }
    QRect plot() const
    {
        const linora::RectI& r = geometry().plot;
        return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
    }
    // The point snapped to the bar and price under it, where a placed point lands.
    QPoint snapped(QPoint p) const
    {
        const linora::Mapping map(geometry());
        return map.pointOf(map.timeAtX(p.x()), map.priceAtY(p.y()));
    }

    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, QPointF(at), QPointF(chart.ctrl->mapToGlobal(at)), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(chart.ctrl.get(), &e);
    }
    void move(QPoint at) { send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
    void click(QPoint at)
    {
        move(at);
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    // Starts tool `index` and places it with clicks at the points (a move after the last click
    // ends the tools that become idle only then).
    void place(std::uint32_t index, std::initializer_list<QPoint> points)
    {
        tool->CreatLine(index);
        for (QPoint p : points)
            click(p);
        move(*(points.end() - 1) + QPoint(1, 1));
    }
    std::uint16_t state(std::uint32_t shownIndex) const
    {
        const auto* h = reinterpret_cast<const linora::LineHeader*>(tool->GetInfo(shownIndex, 3).toInt64());
        return h ? h->state : 0;
    }
};

// The line colour of new lines (COLORREF 0xFF0000) as the screen shows it.
inline bool isLineBlue(QRgb c)
{
    return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60;
}

} // namespace penlettest
