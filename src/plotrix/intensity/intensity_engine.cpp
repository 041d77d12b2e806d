/*
 * Paints a panel of signed percentage bars, one column per item, into a bitmap and keeps the scale
 * in step with the values. Setting the items finds their extremes, derives the scale, measures the
 * names, builds a sorted index for lookups by handle and works out how many columns fit. Changing
 * a single value repaints just its column while the scale holds, and everything once it moves.
 * After a font or skin change the fonts, the cell size, the labels and the page must be redone in
 * that order, because the later steps measure with what the earlier ones set.
 */
#include "plotrix/intensity/intensity_engine.h"

#include "plotrix/common/colfontfile.h"
#include "plotrix/common/draw_scope.h"
#include "plotrix/common/fontzoom.h"
#include "plotrix/common/quotetext.h"
#include "plotrix/common/skinpayload.h"

#include "basic/langtext_rows.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace plotrix {

using platform::rgb;

namespace {

// Starting points for the searches: the lowest finite double gives way to any larger value, the
// highest to any smaller one.
constexpr double kNoMaximum = -std::numeric_limits<double>::max();
constexpr double kNoMinimum = std::numeric_limits<double>::max();

// NaN is unequal to itself, so without the second test setting a missing value to missing again
// would count as a change and repaint.
bool sameValue(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

IntensityEngine::IntensityEngine()
    : maximum_(kNoMaximum), minimum_(kNoMinimum), largest_(kNoMaximum), smallest_(kNoMinimum)
{
    // Text 0 is the template that metrics measures for the column width; text 1 is the heading
    // that Draw writes.
    KtFillTexts(texts_, {
                            {u"Win", u"赢", u"贏"},
                            {u"Chg%", u"涨跌幅", u"漲跌幅"},
                        });
    // The order matters, since the colours are looked up by index constants such as BackTop and
    // Grid.
    colors_ = {rgb(0xEE, 0xEE, 0xEE), rgb(0xEE, 0xEE, 0xEE), rgb(0xAC, 0xAC, 0xAC), rgb(255, 255, 255),
               rgb(255, 0, 0),        rgb(255, 255, 255),    rgb(0, 0xAA, 0),       rgb(0, 0, 0),
               rgb(0, 0, 0)};
    platform::LOGFONTW slanted = PanelFont(16);
    slanted.lfEscapement = -450;
    logFonts_ = {PanelFont(16), slanted};
    // The fonts and texts must exist before metrics measures the template with them.
    makeFonts();
    metrics();
}

void IntensityEngine::makeFonts()
{
    fonts_.clear();
    for (const platform::LOGFONTW& lf : logFonts_)
        fonts_.push_back(platform::toQFont(lf));
}

void IntensityEngine::metrics()
{
    // A column is one and a half times the width of the template text; a row its height plus 6.
    const QFontMetrics fm(fonts_[0]);
    const QString probe = QString::fromUtf16(texts_.GetText(0));
    const int cx = fm.horizontalAdvance(probe);
    m_ = fm.height() + 6;
    // A template 20 pixels wide gives columns of 30. The floor of 1 protects the division by the
    // column width in setClient.
    w_ = std::max(cx + cx / 2, 1);
}

void IntensityEngine::prepareLabels()
{
    labelSizes_.clear();
    labelHeight_ = 0;
    lastLabel_ = QSize();
    const QFontMetrics fm(fonts_[1]);
    // The name's line turned by the font's escapement reaches width x sin + height x cos below
    // the plot. (Counting a line per wide character, as a rough rule would, leaves four CJK
    // names a band of five lines: in a pane of a nine-pane screen that is all its height.)
    const double angle = std::abs(logFonts_[1].lfEscapement) / 10.0 * std::numbers::pi / 180.0;
    for (const std::u16string& name : names_) {
        const QString text = QString::fromStdU16String(name);
        const int cx = fm.horizontalAdvance(text);
        // At 45 degrees a name 60 wide and 16 high reaches (60 + 16) * 0.7071 = 53.7, rounded up
        // to 54 pixels below the plot.
        const QSize s(cx, int(std::ceil(cx * std::sin(angle) + fm.height() * std::abs(std::cos(angle)))));
        labelSizes_.push_back(s);
        labelHeight_ = std::max(labelHeight_, s.height());
    }
    // The last name slants out past its own column, so setClient keeps its width free on the
    // right.
    if (!labelSizes_.empty())
        lastLabel_ = labelSizes_.back();
    index_.clear();
    for (size_t i = 0; i < registrations_.size(); ++i)
        index_.push_back({registrations_[i], int(i)});
    // The whole handle is the key: two registrations may share their low 32 bits.
    std::sort(index_.begin(), index_.end(),
              [](const IndexEntry& a, const IndexEntry& b) { return a.registration < b.registration; });
}

void IntensityEngine::setClient(QSize size)
{
    client_ = size;
    // Three columns on the left are kept for the scale labels. With a width of 800, columns of 40
    // and a last label of 60, (800 - 120 - 60) / 40 gives 15 whole columns. A pane too narrow for
    // one gets 0.
    page_ = std::max(0, (size.width() - 3 * w_ - lastLabel_.width()) / w_);
}

void IntensityEngine::SetItems(std::vector<int64_t> registrations, std::vector<std::u16string> names,
                               std::vector<double> values)
{
    registrations_ = std::move(registrations);
    names_ = std::move(names);
    values_ = std::move(values);
    // The handles decide the number of items: surplus names and values are dropped, missing names
    // become empty and missing values NaN, so the three vectors can share one index.
    names_.resize(registrations_.size());
    values_.resize(registrations_.size(), std::nan(""));
    scanValues();
    computeRange(maximum_, minimum_);
    prepareLabels();
    top_ = 0;
    // The size is the same, but the last label may have a new width, and with it the number of
    // columns that fit.
    setClient(client_);
}

// The callback runs for each handle while the list is being walked, so it must not set or remove
// items itself.
void IntensityEngine::RemoveAll(const std::function<void(int64_t)>& close)
{
    for (int64_t r : registrations_)
        if (close)
            close(r);
    SetItems({}, {}, {});
}

// Binary search in the index that prepareLabels sorted; gives the item's position, or -1 for an
// unknown handle.
int IntensityEngine::Find(int64_t registration) const
{
    auto it = std::lower_bound(index_.begin(), index_.end(), registration,
                               [](const IndexEntry& e, int64_t r) { return e.registration < r; });
    return it != index_.end() && it->registration == registration ? it->position : -1;
}

void IntensityEngine::scanValues()
{
    largest_ = kNoMaximum;
    smallest_ = kNoMinimum;
    for (double v : values_) { // NaN takes part in no comparison
        if (v > largest_)
            largest_ = v;
        if (v < smallest_)
            smallest_ = v;
    }
}

// Writes to its arguments so that SetValue can compare the new scale with the one in force. In
// symmetric mode -2 to 5 becomes -5 to 5, and -8 to 5 becomes -8 to 8. Otherwise the scale is
// stretched to take in zero: 3 to 5 becomes 0 to 5, and an empty list gives 0 to 0.
void IntensityEngine::computeRange(double& maximum, double& minimum) const
{
    maximum = largest_;
    minimum = smallest_;
    if (symmetric_) {
        if (std::fabs(minimum) < std::fabs(maximum))
            minimum = -std::fabs(maximum);
        else
            maximum = std::fabs(minimum);
    } else {
        if (minimum > 0)
            minimum = 0;
        if (maximum < 0)
            maximum = 0;
    }
}

// A margin of 5% of the range keeps the longest bar off the frame: 0 to 10 is drawn as -0.5 to
// 10.5.
double IntensityEngine::topValue() const
{
    return maximum_ + std::fabs(maximum_ - minimum_) * 0.05;
}

double IntensityEngine::bottomValue() const
{
    return minimum_ - std::fabs(maximum_ - minimum_) * 0.05;
}

// Maps the top value to the heading's lower edge and the bottom value to the plot's. With a scale
// of -5.5 to 5.5 between y 20 and 220, zero lands on 120. The scale must have a height, which
// drawBar checks before it calls this.
int IntensityEngine::yOf(double v) const
{
    const double t = topValue(), b = bottomValue();
    const int h = plotBottom() - m_;
    return int(h - h * (v - b) / (t - b) + m_);
}

// A fifth of the column stays free on each side, so a column of 30 has a strip of 18. The strip
// also stops short of the frame line above and the axis below, which a partial repaint would
// otherwise wipe out.
QRect IntensityEngine::columnStrip(int k) const
{
    const int r = int(0.2 * w_);
    const int left = w_ * (k + 3) + r, right = w_ * (k + 3) + w_ - r;
    return QRect(left, m_ + 1, right - left, plotBottom() - m_ - 2);
}

// Returns true when the stored value changed, even if its column is scrolled out of view and
// nothing is painted.
bool IntensityEngine::SetValue(int i, double value, bool target)
{
    if (i < 0 || i >= count() || sameValue(values_[size_t(i)], value))
        return false;
    const double old = values_[size_t(i)];
    values_[size_t(i)] = value;
    // An extreme that moves inwards (or becomes NaN) may leave another value the extreme.
    if ((old == largest_ && !(value >= old)) || (old == smallest_ && !(value <= old))) {
        // With 3, 7 and 5, lowering 7 to 4 makes 5 the largest, which only a full scan finds. The
        // negated comparisons in the condition also hold for NaN.
        scanValues();
    } else {
        if (value > largest_)
            largest_ = value;
        if (value < smallest_)
            smallest_ = value;
    }
    double maximum = 0, minimum = 0;
    computeRange(maximum, minimum);
    // A new scale moves every bar and label, so one column is not enough.
    if (maximum != maximum_ || minimum != minimum_) {
        maximum_ = maximum;
        minimum_ = minimum;
        Draw(target);
        return true;
    }
    if (i < top_ || i >= top_ + page_)
        return true;
    // Only the column's strip: background, scale lines and the bar.
    const int k = i - top_;
    const QRect strip = columnStrip(k);
    DrawScope scope(bitmap_, QRect(QPoint(0, 0), client_.expandedTo(QSize(1, 1))), pixelRatio_, dc_);
    platform::Dc& dc = scope.dc();
    FillGradient(dc, strip, colors_[BackTop], colors_[BackBottom], true);
    const double t = topValue(), b = bottomValue();
    // These limits match the ones Draw passes, since strip.bottom() + 1 equals plotBottom() - 1.
    // The step therefore comes out the same and the lines join up with those beside the strip.
    drawGrid(dc, false, strip.left(), strip.top(), strip.right() + 1, strip.bottom() + 1, t, b);
    drawBar(dc, i, k, t, b);
    if (target && show)
        show(strip);
    return true;
}

void IntensityEngine::Draw(bool target)
{
    const QRect r(QPoint(0, 0), client_.expandedTo(QSize(1, 1)));
    DrawScope scope(bitmap_, r, pixelRatio_, dc_);
    platform::Dc& dc = scope.dc();
    const int b = plotBottom();
    FillGradient(dc, r, colors_[BackTop], colors_[BackBottom], true);
    const double t = topValue(), bottom = bottomValue();
    // Pulls the first column back after the page grew or the list shrank: 10 items with a page of
    // 4 start at 6 at the latest. When the page exceeds the count the result is negative and
    // becomes 0.
    if (top_ + page_ > count())
        top_ = count() - page_;
    if (top_ < 0)
        top_ = 0;

    dc.setFont(fonts_[0]);
    dc.setTextColor(colors_[Text]);
    dc.drawText(QString::fromUtf16(texts_.GetText(1)), QRect(0, 0, client_.width(), m_),
                platform::dt::Center | platform::dt::VCenter | platform::dt::SingleLine);
    const int left = 3 * w_, right = (page_ + 3) * w_;
    dc.setPen(colors_[Grid]);
    dc.line({left, m_}, {right, m_});
    dc.line({right, m_}, {right, b});
    dc.setPen(colors_[Grid], 1, Qt::DotLine);
    for (int k = 3; k <= page_ + 2; ++k)
        dc.line({k * w_, m_}, {k * w_, b});
    // The axes come after the dotted lines, because the first of those, at k = 3, runs where the
    // left axis belongs.
    dc.setPen(colors_[Axis], 2);
    dc.line({left, m_}, {left, b});
    dc.line({left, b}, {right, b});
    drawGrid(dc, true, left + 1, m_ + 1, right, b - 1, t, bottom);

    for (int i = top_; i < top_ + page_ && i < count(); ++i) {
        drawName(dc, i, i - top_);
        drawBar(dc, i, i - top_, t, bottom);
    }
    if (target && show)
        show(r);
}

void IntensityEngine::drawGrid(platform::Dc& dc, bool labels, int a, int top, int c, int e, double t, double b)
{
    // Written as a negation so that a NaN range is refused too. A range under 0.1 gets no lines.
    if (!(t - b >= 0.1) || e - top < 1 || !std::isfinite(t) || !std::isfinite(b))
        return;
    // Spacing the lines at least one text row apart keeps the labels from overlapping: a height of
    // 198 with rows of 20 gives 9 steps, so a range of 11 is divided into steps of about 1.22.
    const int n = (e - top) / m_;
    const double step = n > 0 ? (t - b) / n : 0.0;
    const double h = plotBottom() - m_;
    // The same mapping as yOf, so the lines and the bars agree.
    const auto y = [&](double v) { return int(m_ + h - h * (v - b) / (t - b)); };
    const auto label = [&](const QString& text, int at) {
        if (labels)
            dc.drawText(text, QRect(0, at - m_ / 2, a - 5, m_),
                        platform::dt::Right | platform::dt::VCenter | platform::dt::SingleLine);
    };
    dc.setFont(fonts_[0]);
    dc.setTextColor(colors_[Text]);
    dc.setPen(colors_[Grid]);
    const int zero = y(0);
    dc.line({a, zero}, {c, zero});
    label(QStringLiteral("0.00%"), zero);
    // A step of zero would keep the loops below from ending.
    if (step <= 0)
        return;
    dc.setPen(colors_[Grid], 1, Qt::DotLine);
    // Both loops walk outwards from zero, which puts zero on a line whatever the step.
    for (double v = -step; v > b; v -= step) {
        dc.line({a, y(v)}, {c, y(v)});
        label(QString::asprintf("%0.2f%%", v), y(v));
    }
    for (double v = step; v < t; v += step) {
        dc.line({a, y(v)}, {c, y(v)});
        label(QString::asprintf("%0.2f%%", v), y(v));
    }
}

void IntensityEngine::drawBar(platform::Dc& dc, int i, int k, double t, double b)
{
    const double v = values_[size_t(i)];
    // A value the data centre does not have, or a range with no height, has no bar.
    if (!std::isfinite(v) || !(t - b > 0) || !std::isfinite(t - b))
        return;
    // The edges are those of columnStrip; if they differed, SetValue would leave parts of the old
    // bar behind.
    const int r = int(0.2 * w_);
    const int left = w_ * (k + 3) + r, right = w_ * (k + 3) + w_ - r;
    const int yv = yOf(v), y0 = yOf(0);
    // Bars grow from the zero line, upwards for a rise and downwards for a fall. A value of
    // exactly 0 takes the second branch with no height.
    if (v > 0)
        FillGradient(dc, QRect(left, yv, right - left, y0 - yv), colors_[RiseLeft], colors_[RiseRight], false);
    else
        FillGradient(dc, QRect(left, y0, right - left, yv - y0), colors_[FallLeft], colors_[FallRight], false);
}

void IntensityEngine::drawName(platform::Dc& dc, int i, int k)
{
    const QSize s = labelSizes_[size_t(i)];
    QPainter& p = dc.painter();
    // The rotation is undone by the restore below; otherwise the bar drawn next would be turned as
    // well.
    p.save();
    // The name hangs from the middle of its column at the bottom of the plot, and that point is
    // the pivot of the turn.
    p.translate(w_ * (k + 4) - w_ / 2, plotBottom());
    // The escapement is in tenths of a degree counter-clockwise; Qt turns clockwise.
    p.rotate(-logFonts_[1].lfEscapement / 10.0);
    dc.setFont(fonts_[1]);
    dc.setTextColor(colors_[Text]);
    dc.drawText(QString::fromStdU16String(names_[size_t(i)]), QRect(0, 0, s.width() + 4, QFontMetrics(fonts_[1]).height()),
                platform::dt::Left | platform::dt::SingleLine);
    p.restore();
}

void IntensityEngine::ZoomFonts(int step, bool draw)
{
    for (platform::LOGFONTW& lf : logFonts_)
        ZoomLogFont(lf, step);
    makeFonts();
    // The cell size, the label sizes and the page all depend on the fonts and are derived again
    // before anything is drawn.
    metrics();
    prepareLabels();
    setClient(client_);
    if (draw)
        Draw(true);
}

bool IntensityEngine::SaveColFont(const std::u16string& path) const
{
    if (colors_.empty() && logFonts_.empty())
        return false;
    return ColFontFile::Save(path, ColourFontPayload(colors_, logFonts_));
}

bool IntensityEngine::LoadColFont(const std::u16string& path)
{
    // Reading into locals leaves the current skin as it was when the file is refused.
    std::vector<platform::COLORREF> colors;
    std::vector<platform::LOGFONTW> fonts;
    if (!LoadColourFontFile(path, kColorCount, colors, fonts, kFontCount))
        return false;
    setSkin(colors, fonts);
    return true;
}

void IntensityEngine::setSkin(const std::vector<platform::COLORREF>& colors, const std::vector<platform::LOGFONTW>& fonts)
{
    // Drawing reads colours and fonts by fixed index, so a set that is too short is ignored as a
    // whole. An accepted one is measured here but not drawn.
    if (colors.size() < kColorCount || fonts.size() < kFontCount)
        return;
    colors_ = colors;
    logFonts_ = fonts;
    makeFonts();
    metrics();
    prepareLabels();
    setClient(client_);
}

} // namespace plotrix
