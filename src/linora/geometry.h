#pragma once
// Where a line's chart points fall on the chart and the shapes the painters draw: the mapping
// between bar times and prices and pixels, the extended lines, the hit polygons, the arrow
// head, the Gann fan's rays and the Fibonacci levels. Pure functions of their arguments.
//
// Conversions from real to integer truncate toward zero (the arrow head alone rounds). Lines are extended by scale factors
// in doubles, so a straight line drawn far forward is drawn as far back.

#include "linora/lineinfo.h"

#include <QLine>
#include <QPoint>
#include <QPolygon>

#include <array>
#include <cstdint>

namespace linora {

class Mapping {
public:
    explicit Mapping(const DrawContext& c) : c_(c) {}

    // The column of a bar time: 0 when no bar has that time.
    std::int32_t xOfTime(std::int64_t time) const;
    // The time of the bar whose slot holds the column (limited to the bars there are).
    std::int64_t timeAtX(std::int32_t x) const;
    std::int32_t yOfPrice(double price) const;
    double priceAtY(std::int32_t y) const;
    // The plot's width plus its height: how far the extended lines reach.
    std::int32_t reach() const;
    QPoint pointOf(std::int64_t time, double price) const { return {xOfTime(time), yOfPrice(price)}; }

private:
    const DrawContext& c_;
};

// a + e x (b - a), truncated.
QPoint scaleFrom(QPoint a, QPoint b, double e);
// max(|dx|, |dy|, 1) of b - a.
std::int32_t spanOf(QPoint a, QPoint b);
// A to A + (reach / span) x (P - A): the end of a line drawn forward from A through P.
QPoint extendForward(QPoint a, QPoint p, std::int32_t reach);
// B' = A + e x (B - A), A' = A - e' x (B' - A), e = reach / span(A, B), e' = reach / span(A, B').
QLine extendBoth(QPoint a, QPoint b, std::int32_t reach);
// The straight line of type 3 as painted: forward by 100 x reach / span, then back as above.
QLine extendStraight(QPoint a, QPoint b, std::int32_t reach);
// P to P + k x (Q - P), from P - k x (Q - P): a parallel line's drawn extent.
QLine extendAround(QPoint p, QPoint q, double k);

// Half the width of a hit polygon: 5 pixels, or half the pen when it is wider than 9.
std::int32_t hitHalfWidth(std::int32_t width);
// The four-cornered polygon around the segment P-Q, moved by the half-width to either side.
QPolygon lineRegion(QPoint p, QPoint q, std::int32_t width);
// The two strokes of an arrow head, each from its start to the tip.
std::array<QLine, 2> arrowHead(QPoint tip, QPoint tail);

// The Gann fan's ray targets through which rays from P1 are drawn, in drawing order: P2,
// (x1, y2), (x2, y1), then for n = 8, 4, 2, 3 the n:1 point (xa, y2) and the 1:n point (x2, ya).
struct GannFan {
    std::array<QPoint, 11> targets;
    // Label points: targets[3 + 2i] carries "n:1", targets[4 + 2i] "1:n".
};
GannFan gannFan(QPoint p1, QPoint p2);
inline constexpr int kGannDivisors[4] = {8, 4, 2, 3};
inline constexpr const char16_t* kGannLabels[8] = {u"8:1", u"1:8", u"4:1", u"1:4", u"2:1", u"1:2", u"3:1", u"1:3"};

// The rows of the seven Fibonacci levels for a base line at baseRow and a 100% line at
// fullRow: base + trunc(r x D) for 23.6 to 80.9%, full + trunc(r x D) for 138.2 and 161.8%,
// D = fullRow - baseRow.
std::array<std::int32_t, 7> fibonacciRows(std::int32_t baseRow, std::int32_t fullRow);
inline constexpr const char16_t* kFibonacciLabels[7] = {u"23.6%", u"38.2%", u"50%",   u"61.8%",
                                                        u"80.9%", u"138.2%", u"161.8%"};

} // namespace linora
