#include "linora/painters.h"

#include "linora/library.h"

#include "platform/rop2.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QStaticText>

#include <algorithm>
#include <optional>
#include <vector>

namespace linora {

void PaintCall::drawLine(QLine line, COLORREF color, std::int32_t width, bool rubber)
{
    if (rubber)
        platform::ropLine(dc, line.p1(), line.p2(), Library::instance().rubberBandColor(color), width,
                          platform::R2_NOTXORPEN);
    else
        platform::ropLine(dc, line.p1(), line.p2(), color, width, platform::R2_COPYPEN);
    if (!isPaint())
        markDrawn(QRect(line.p1(), line.p2()).normalized().adjusted(-width, -width, width + 1, width + 1));
}

void PaintCall::markDrawn(QRect r)
{
    RectI& d = c.drawn;
    const RectI& clip = c.plot;
    r = r.intersected(QRect(QPoint(clip.left, clip.top), QPoint(clip.right - 1, clip.bottom - 1)));
    if (r.isEmpty())
        return;
    if (d.left > d.right) {
        d = {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
        return;
    }
    d.left = std::min(d.left, r.left());
    d.top = std::min(d.top, r.top());
    d.right = std::max(d.right, r.right() + 1);
    d.bottom = std::max(d.bottom, r.bottom() + 1);
}

namespace {

// The labels of a chart's lines are few and drawn on every paint: each keeps its glyph run,
// laid out once for its font. Only texts of printable ASCII letters the font has are laid out
// ahead (a static text breaks lines, and sets the baseline of a text in several fonts lower,
// where the plain glyph run does neither); the others are drawn as they come.
const QStaticText* laidOutLabel(const char16_t* text, const QFont& font)
{
    struct Laid {
        QString text;
        QFont font;
        std::optional<QStaticText> glyphs;
    };
    static std::vector<Laid> laid;
    const QStringView view(text);
    for (const Laid& l : laid)
        if (l.text == view && l.font == font)
            return l.glyphs ? &*l.glyphs : nullptr;
    if (laid.size() >= 64)
        laid.clear();
    Laid& l = laid.emplace_back(Laid{view.toString(), font, std::nullopt});
    const QFontMetrics metrics(font);
    const bool plain = std::all_of(view.begin(), view.end(), [&metrics](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() < 0x7F && metrics.inFont(c);
    });
    if (plain) {
        l.glyphs.emplace(l.text);
        l.glyphs->setTextFormat(Qt::PlainText);
        l.glyphs->prepare(QTransform(), font);
    }
    return l.glyphs ? &*l.glyphs : nullptr;
}

} // namespace

void PaintCall::drawLabel(QPoint at, const char16_t* text, COLORREF color)
{
    QPainter& p = dc.painter();
    p.setPen(platform::toQColor(Library::instance().labelColor(color)));
    // Its top-left corner on the point, the baseline the font's ascent below.
    if (const QStaticText* glyphs = laidOutLabel(text, p.font()))
        p.drawStaticText(at, *glyphs);
    else
        p.drawText(QPoint(at.x(), at.y() + p.fontMetrics().ascent()), QString::fromUtf16(text));
}

void PaintCall::drawHandle(QPoint at)
{
    const QRect r(at, QSize(12, 12));
    dc.fillGradient(r, platform::rgb(255, 255, 255), platform::rgb(255, 255, 255), true);
    QPainter& p = dc.painter();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(0, 0, -1, -1), 2.5, 2.5);
}

void PaintCall::drawFocusFrame(QRect r)
{
    QPainter& p = dc.painter();
    const QPainter::CompositionMode mode = p.compositionMode();
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QPen pen(Qt::white, 1, Qt::DotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setCompositionMode(mode);
    if (!isPaint())
        markDrawn(r);
}

PolygonRegion& resetRegion(LineHeader& h)
{
    Handles::process().set(h.hRgn, PolygonRegion{});
    return *Handles::process().get<PolygonRegion>(h.hRgn);
}

PolygonRegion* regionOf(const LineHeader& h)
{
    return Handles::process().get<PolygonRegion>(h.hRgn);
}

int paintLine(DrawContext& c, void* record)
{
    auto* h = static_cast<LineHeader*>(record);
    PaintCall call(c);
    // An idle line draws nothing on a mouse message (it only answers whether it is hit): the
    // clip, a saved painter state each time, is spared for the many idle lines of a chart.
    const bool draws = call.isPaint() || h->state != kIdle;
    const RectI& r = h->state == kIdle ? c.outer : c.plot;
    if (draws) {
        c.dc->saveDc();
        c.dc->intersectClipRect(QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)));
    }
    int result = kNoCursor;
    switch (h->type) {
    case kText: result = paintText(call, *static_cast<TextLine*>(record)); break;
    case kSegment:
    case kStraight:
    case kRay:
    case kArrow: result = paintSegment(call, *static_cast<Line*>(record)); break;
    case kParallel:
    case kDoubleParallel: result = paintParallel(call, *static_cast<ParallelLine*>(record)); break;
    case kGannFan: result = paintGannFan(call, *static_cast<GannLine*>(record)); break;
    case kFibonacci: result = paintFibonacci(call, *static_cast<FibonacciLine*>(record)); break;
    default: break;
    }
    if (draws)
        c.dc->restoreDc();
    if (call.deferred)
        call.deferred();
    return result;
}

} // namespace linora
