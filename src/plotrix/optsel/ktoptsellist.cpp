/*
 * Shows options as a table with a row for each strike, calls to the left of the strike column and
 * puts to the right. Fill() sorts strikes and series and stores one handle per cell, with the
 * calls in the first half of a row and the puts in the second. drawRow() and OptionAt() both
 * mirror the call half, so the lowest series stands next to the strike on either side; the two
 * must change together or a click picks another option than the one drawn. A press runs through
 * OptionAt() to the symbolChange callback.
 */
#include "plotrix/optsel/ktoptsellist.h"

#include "plotrix/common/quotetext.h"

#include "basic/langtext_rows.h"

#include "platform/dc.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace plotrix {

using platform::COLORREF;
using platform::rgb;

namespace {

// drawRow() picks colours by position: 0 and 1 for the row, 6 and 7 for calls, 8 and 9 for puts,
// 10 for text, 15 and 16 for the strike cell. An entry put in between would shift the ones after
// it.
constexpr COLORREF kDefaultColors[KtOPTSelList::kColorCount] = {
    rgb(238, 238, 238), rgb(238, 238, 238), // row background
    rgb(255, 255, 255), rgb(238, 170, 0),   // strike header
    rgb(255, 255, 255), rgb(170, 170, 170), // series labels
    rgb(255, 136, 136), rgb(255, 0, 0),     // calls
    rgb(136, 255, 136), rgb(0, 153, 0),     // puts
    rgb(0, 0, 0),       rgb(0, 0, 0),       rgb(170, 170, 170), // text, pens 0 and 1
    rgb(238, 238, 238), rgb(170, 170, 170), // header background
    rgb(175, 175, 175), rgb(175, 175, 175), // strike cell
};

} // namespace

KtOPTSelList::KtOPTSelList(QWidget* parent) : RowListView(parent, QStringLiteral("KtOPTSelList"))
{
    KtFillTexts(texts_, {
                            {u"Strike", u"履约价", u"履約價"},
                            {u"Call", u"买权", u"買權"},
                            {u"Put", u"卖权", u"賣權"},
                            {u"empty", u"没有商品", u"沒有商品"},
                        });
    std::copy(std::begin(kDefaultColors), std::end(kDefaultColors), colors_.begin());
    // The list font is the host's: the control's parent window, else Arial 16 of normal weight.
    QWidget* host = parent != nullptr ? parent->parentWidget() : nullptr;
    setFont(host != nullptr ? host->font() : platform::toQFont(PanelFont(16)));
    // Called directly because setFont() sends no FontChange event when the font stays the same.
    // The texts must be filled by now, since the strike heading is measured.
    measure();
}

QString KtOPTSelList::text(Text t)
{
    return QString::fromUtf16(texts_.GetText(t));
}

// The strike column is its heading plus a third, so 60 pixels give 80, and a row is one and a half
// font heights, so 20 give 30. The lower bounds of 1 keep an odd font from yielding zero.
void KtOPTSelList::measure()
{
    const QFontMetrics fm(font());
    m_ = std::max(fm.horizontalAdvance(QLatin1Char('W')), 1);
    const int w = fm.horizontalAdvance(text(kStrikeText));
    s_ = w + w / 3;
    setRowHeight(int(1.5 * std::max(fm.height(), 1)));
}

void KtOPTSelList::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange)
        measure();
    RowListView::changeEvent(e);
}

// An auxiliary number of 0 becomes 99, which sorts the plain series after the numbered ones of the
// same setm: 202406 gives 20240699, and with auxiliary 2 it gives 20240602. The auxiliary number
// has to stay below 99 to keep keys distinct.
int32_t KtOPTSelList::SeriesKey(int32_t setm, int32_t setmAux)
{
    return setm * 100 + (setmAux == 0 ? 99 : setmAux);
}

// Reverses SeriesKey(): 20240699 reads "6" and 20240602 reads "W2".
QString KtOPTSelList::SeriesLabel(int32_t key)
{
    if (key % 100 == 99)
        return QString::number(key / 100 % 100);
    return QStringLiteral("W%1").arg(key % 100);
}

// The first pass collects the distinct strikes and series, the second places the handles once the
// table's size is known. Where two options share strike, series and side, the later one stays.
void KtOPTSelList::Fill(const std::vector<Option>& options, int strikeDecimals)
{
    rows_.clear();
    series_.clear();
    strikes_.clear();
    strikeDecimals_ = strikeDecimals;
    for (const Option& o : options) {
        if (std::find(series_.begin(), series_.end(), o.seriesKey) == series_.end())
            series_.push_back(o.seriesKey);
        if (std::find(strikes_.begin(), strikes_.end(), o.strike) == strikes_.end())
            strikes_.push_back(o.strike);
    }
    // Both lists must be sorted before the second pass, which finds row and column by binary
    // search.
    std::sort(strikes_.begin(), strikes_.end());
    std::sort(series_.begin(), series_.end());
    const size_t n = series_.size();
    // A handle of 0 marks a cell without an option.
    rows_.assign(strikes_.size(), std::vector<int64_t>(2 * n, 0));
    for (const Option& o : options) {
        const size_t row = size_t(std::lower_bound(strikes_.begin(), strikes_.end(), o.strike) - strikes_.begin());
        size_t column = size_t(std::lower_bound(series_.begin(), series_.end(), o.seriesKey) - series_.begin());
        if (o.put)
            column += n;
        rows_[row][column] = o.hInfo;
    }
    updateScrollRange();
    viewport()->update();
}

// Outside 1 to 16 decimals the strike is cut, not rounded, to a whole number: 17250.75 shows as
// 17250.
QString KtOPTSelList::StrikeText(double strike) const
{
    if (strikeDecimals_ >= 1 && strikeDecimals_ <= 16)
        return QString::number(strike, 'f', strikeDecimals_);
    return QString::number(static_cast<long long>(std::trunc(strike)));
}

// Take three series, columns of 50 and a strike column of 80. x = 60 is call column 1, mirrored to
// index 3 - 1 - 1 = 1; x = 280 gives 3 + 50 / 50 = 4, the put of that same series. The strike
// column and the space right of the puts give 0.
int64_t KtOPTSelList::OptionAt(int row, int x) const
{
    if (row < 0 || row >= rowCount())
        return 0;
    const int n = seriesCount();
    const int w = columnWidth();
    if (x < w * n)
        return rows_[size_t(row)][size_t(n - 1 - x / w)];
    if (x > w * n + s_) {
        const int c = n + (x - w * n - s_) / w;
        if (c < 2 * n)
            return rows_[size_t(row)][size_t(c)];
    }
    return 0;
}

void KtOPTSelList::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint pos = e->position().toPoint();
    const int row = rowAt(pos.y());
    if (row < 0)
        return;
    // A press on a blank cell or on the strike yields 0 and reports nothing.
    const int64_t handle = OptionAt(row, pos.x());
    if (handle != 0 && symbolChange)
        symbolChange(handle);
}

void KtOPTSelList::drawRow(QPainter& p, int row, const QRect& r)
{
    platform::Dc dc(p);
    dc.setBkMode(platform::BkMode::Transparent);
    const COLORREF light = platform::sysColor(platform::SysColor::ButtonHighlight, palette());
    const COLORREF shadow = platform::sysColor(platform::SysColor::ButtonShadow, palette());
    // The row's gradient covers its full width, so it must come before the strike cell and the
    // buttons.
    FillGradient(dc, r, colors_[0], colors_[1], true);
    const int n = seriesCount();
    const int w = columnWidth();
    const QRect strike(r.left() + w * n, r.top(), s_, r.height());
    FillGradient(dc, strike, colors_[15], colors_[16], true);
    dc.setTextColor(colors_[10]);
    dc.drawText(StrikeText(strikes_[size_t(row)]), strike,
                platform::dt::Center | platform::dt::VCenter | platform::dt::SingleLine);
    for (int k = 0; k < n; ++k) {
        // A QRect made from two points includes both, so a column of 50 is filled from pixel 2 to
        // 47, leaving two pixels free on either side.
        const QRect call(QPoint(r.left() + w * k + 2, r.top() + 2), QPoint(r.left() + w * (k + 1) - 3, r.bottom() - 2));
        if (rows_[size_t(row)][size_t(n - 1 - k)] != 0) {
            FillGradient(dc, call, colors_[6], colors_[7], true);
            dc.draw3dRect(call, light, shadow);
        }
        const int x = r.left() + s_ + w * (n + k);
        const QRect put(QPoint(x + 2, r.top() + 2), QPoint(x + w - 3, r.bottom() - 2));
        if (rows_[size_t(row)][size_t(n + k)] != 0) {
            FillGradient(dc, put, colors_[8], colors_[9], true);
            dc.draw3dRect(put, light, shadow);
        }
    }
}

} // namespace plotrix
