/*
 * Counts rises and falls between neighbouring trades and paints them as two bars with a signed
 * percentage beside them. Reload sets the window and counts from a block of records; Append then
 * moves the counts on one trade at a time. Paint turns the current counts, size, colours and fonts
 * into the engine's bitmap. None of the other methods redraws, so Paint must be called after a
 * change for the bitmap to show it.
 */
#include "plotrix/contest/contest_engine.h"

#include "plotrix/common/colfontfile.h"
#include "plotrix/common/skinpayload.h"
#include "plotrix/panes/pane_text.h"

#include "platform/dc.h"

#include <cmath>

namespace plotrix {

namespace {

using platform::rgb;

// Closes are doubles, so a difference this small counts as an unchanged price, neither a rise nor
// a fall.
constexpr double kSamePrice = 1e-7;
// The balance box at the right end and the margins around the bars.
constexpr int kBoxWidth = 49;
// For a width of 200 the box covers x = 149 to 197. The longest bar, 146 pixels from x = 2, ends
// at 147 and leaves one pixel free before it.
constexpr int kBarsEnd = 52;
// Room between the last digit and the right end of the balance box.
constexpr int kTextMargin = 2;

platform::LOGFONTW defaultFont()
{
    platform::LOGFONTW lf;
    lf.lfHeight = 18;
    lf.lfWeight = 700;
    lf.lfCharSet = 100;
    platform::setFaceName(lf, QStringLiteral("arial"));
    return lf;
}

} // namespace

// The colours stand in the order of the role enum, by which Paint indexes them without a size
// check, so the list must keep all ten. Each default gradient pair holds two equal colours and so
// paints flat.
ContestEngine::ContestEngine()
    : m_Colors{rgb(0xFF, 0xFC, 0xF3), rgb(0xFF, 0xFC, 0xF3), rgb(0xFF, 0x52, 0x52), rgb(0xFF, 0x52, 0x52),
               rgb(0x67, 0xBC, 0x35), rgb(0x67, 0xBC, 0x35), rgb(0xAC, 0xAC, 0xAC), rgb(0xFF, 0xFF, 0xFF),
               rgb(0, 0, 0),          rgb(0, 0, 0)}
{
    m_Fonts.push_back(makePaneFont(defaultFont()));
}

int ContestEngine::compare(const _HISDATA& earlier, const _HISDATA& later)
{
    const double d = later.Close - earlier.Close;
    return d > kSamePrice ? 1 : (d < -kSamePrice ? -1 : 0);
}

// The old state is cleared and the new window stored before the input is checked, so null or empty
// records leave an empty gauge, not the previous one. With 100 records and a window of 20 the loop
// starts at record 80 and first compares it with record 79.
bool ContestEngine::Reload(const _HISDATA* records, int32_t count, int32_t window)
{
    trades_.clear();
    ups_ = downs_ = 0;
    window_ = window;
    if (records == nullptr || count <= 0)
        return false;
    const int32_t taken = std::min(window, count);
    bool compared = false;
    for (int32_t i = count - taken; i < count; ++i) {
        trades_.push_back(records[i]);
        // The very first record has no predecessor; it is held but not compared.
        if (i == 0)
            continue;
        const int c = compare(records[i - 1], records[i]);
        ups_ += c > 0;
        downs_ += c < 0;
        compared = true;
    }
    return compared;
}

bool ContestEngine::Append(const _HISDATA& trade)
{
    trades_.push_back(trade);
    // A first trade has nothing to be compared with, so it changes no count.
    if (trades_.size() < 2)
        return false;
    bool changed = false;
    const int c = compare(trades_[trades_.size() - 2], trades_.back());
    ups_ += c > 0;
    downs_ += c < 0;
    changed = c != 0;
    if (window_ > 0 && trades_.size() > size_t(window_)) {
        const int gone = compare(trades_[0], trades_[1]);
        ups_ -= gone > 0 && ups_ > 0;
        downs_ -= gone < 0 && downs_ > 0;
        changed = changed || gone != 0;
        trades_.pop_front();
    }
    return changed;
}

std::u16string ContestEngine::BalanceText() const
{
    // Before the first reload there is no window to divide by: the balance is even.
    const double balance = window_ > 0 ? (double(ups_) - double(downs_)) * 100 / window_ : 0.0;
    return formatText(u"%0.2f", balance);
}

int ContestEngine::barLength(uint32_t count) const
{
    // The 54 is the 2 pixels left of the bars plus kBarsEnd. At width 154, 5 rises in a window of
    // 20 give 100 * 5 / 20 = 25 pixels.
    const int w = size_.width() - 54;
    if (w <= 0 || window_ <= 0)
        return 0;
    return truncToInt(double(w) * count / window_);
}

int ContestEngine::upLength() const { return barLength(ups_); }
int ContestEngine::downLength() const { return barLength(downs_); }

void ContestEngine::Paint()
{
    if (size_.isEmpty())
        return;
    // A new image has undefined pixels; the background gradient below covers all of them.
    if (bitmap_.size() != size_)
        bitmap_ = QImage(size_, QImage::Format_RGB32);
    platform::Dc dc(&bitmap_);
    const int w = size_.width(), h = size_.height();
    const QRect all(0, 0, w, h);
    dc.fillGradient(all, m_Colors[BackTop], m_Colors[BackBottom], true);
    dc.frameRect(all, m_Colors[Frame]);

    // For a height of 15, half is 6 and mid is 7: the upper bar fills rows 2 to 6, row 7 stays
    // free, and the lower bar fills rows 8 to 12.
    const int half = int((h - 4) * 0.5 + 0.5);
    const int mid = half + 1;
    if (const int up = upLength(); up > 0)
        dc.fillGradient(QRect(2, 2, up, mid - 2), m_Colors[UpTop], m_Colors[UpBottom], true);
    if (const int down = downLength(); down > 0)
        dc.fillGradient(QRect(2, mid + 1, down, mid - 2), m_Colors[DownTop], m_Colors[DownBottom], true);

    const QRect box(w - kBarsEnd + 1, 2, kBoxWidth, h - 4);
    // Equal counts, including none at all, keep the even colours.
    int left = EvenLeft, right = EvenRight;
    if (ups_ > downs_) {
        left = UpTop;
        right = UpBottom;
    } else if (downs_ > ups_) {
        left = DownTop;
        right = DownBottom;
    }
    dc.fillGradient(box, m_Colors[size_t(left)], m_Colors[size_t(right)], false);
    dc.setBkMode(platform::BkMode::Transparent);
    dc.setTextColor(m_Colors[Text]);
    const QString balance = qs(BalanceText());
    if (!m_Fonts.empty())
        dc.setFont(fitted(m_Fonts.front().font, balance, box));
    // Measures with the painter's font, the one really in use, since no font is set when the list
    // is empty.
    dc.drawText(balance, glyphLine(dc.painter().font(), balance, box), platform::dt::Right | platform::dt::SingleLine);
}

QFont ContestEngine::fitted(QFont font, const QString& text, const QRect& box)
{
    // The gauge is often a strip of 15 pixels: a skin's font larger than the box would cut the
    // digits or the sign, so it is drawn smaller until the inked part of the balance fits.
    constexpr int kSmallest = 7;
    // QFontInfo gives the pixel size in use; QFont::pixelSize would be -1 for a font set in
    // points.
    int size = QFontInfo(font).pixelSize();
    QFontMetrics m(font);
    // Shrinking stops at kSmallest even if the text still does not fit, so the loop ends for a box
    // of any size.
    while (size > kSmallest &&
           (m.horizontalAdvance(text) > box.width() - kTextMargin || m.tightBoundingRect(text).height() > box.height())) {
        font.setPixelSize(--size);
        m = QFontMetrics(font);
    }
    return font;
}

QRect ContestEngine::glyphLine(const QFont& font, const QString& text, const QRect& box)
{
    // Centring the font's whole line (ascent and descent) would push digits, which have no
    // descent, above a box barely taller than they are; the digits' own ink is centred instead.
    const QFontMetrics m(font);
    const QRect ink = m.tightBoundingRect(text);
    // ink.top() is negative, measured from the baseline. With box top 2 and height 11, ink 9 high
    // from -9 gives 2 + 1 + 9 = 12, so the digits fill rows 3 to 11.
    const int baseline = box.top() + (box.height() - ink.height()) / 2 - ink.top();
    return QRect(box.left(), baseline - m.ascent(), box.width() - kTextMargin, m.height());
}

bool ContestEngine::LoadColFont(const std::u16string& path)
{
    // Read into locals first, so a refused file leaves the current skin as it was.
    std::vector<platform::COLORREF> colors;
    std::vector<platform::LOGFONTW> fonts;
    if (!LoadColourFontFile(path, kColorCount, colors, fonts))
        return false;
    m_Fonts.clear();
    for (const platform::LOGFONTW& lf : fonts)
        m_Fonts.push_back(makePaneFont(lf));
    // Colours beyond the first ten are dropped.
    m_Colors.assign(colors.begin(), colors.begin() + kColorCount);
    return true;
}

bool ContestEngine::SaveColFont(const std::u16string& path) const
{
    // Refuses only when both lists are empty.
    if (m_Colors.empty() && m_Fonts.empty())
        return false;
    std::vector<platform::LOGFONTW> fonts;
    for (const PaneFont& f : m_Fonts)
        fonts.push_back(f.logFont);
    return ColFontFile::Save(path, ColourFontPayload(m_Colors, fonts));
}

} // namespace plotrix
