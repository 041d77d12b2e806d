#pragma once
// ContestEngine: the uptick/downtick gauge of one commodity. Over the last N trades it counts
// the trades above the price before them (upticks) and below it (downticks), draws the two
// counts as bars one above the other and prints the balance, upticks less downticks, as a
// signed percentage of the window at the right end. The window holds N + 1 trades: N
// comparisons.
//
// The engine draws into a bitmap of its own, sized to the panel; the control copies it.

#include "plotrix/panes/palette.h"

#include "quonda/history/hisrecords.h"

#include "platform/gdi.h"
#include "platform/logfont.h"

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace plotrix {

class ContestEngine {
public:
    static constexpr int kColorCount = 10;
    // Colour roles.
    enum : int { BackTop = 0, BackBottom = 1, UpTop = 2, UpBottom = 3, DownTop = 4, DownBottom = 5, Frame = 6,
                 Text = 7, EvenLeft = 8, EvenRight = 9 };

    ContestEngine();

    // Replaces the held trades by the last `window` of `count` records and counts them. True
    // when at least one pair was compared.
    bool Reload(const _HISDATA* records, int32_t count, int32_t window);
    // Appends one trade, dropping the oldest beyond the window. True when a count changed.
    bool Append(const _HISDATA& trade);

    void setSize(QSize size) { size_ = size; }
    // Draws the gauge into the bitmap.
    void Paint();
    const QImage& bitmap() const { return bitmap_; }

    // The colours and fonts as a skin container file; a file with fewer than ten colours or
    // no font is refused and changes nothing.
    bool LoadColFont(const std::u16string& path);
    bool SaveColFont(const std::u16string& path) const;

    // The balance as the gauge prints it ("0.00" before the first reload).
    std::u16string BalanceText() const;
    // The two bars' lengths in pixels for the current size.
    int upLength() const;
    int downLength() const;

    int32_t window() const { return window_; }
    uint32_t ups() const { return ups_; }
    uint32_t downs() const { return downs_; }
    size_t held() const { return trades_.size(); }

    int64_t m_hRegTick = 0;
    std::vector<platform::COLORREF> m_Colors;
    FontList m_Fonts;

private:
    // +1 when `later` is above `earlier`, -1 below, 0 within 1e-7.
    static int compare(const _HISDATA& earlier, const _HISDATA& later);
    int barLength(uint32_t count) const;
    // The font made smaller until `text` fits `box`.
    static QFont fitted(QFont font, const QString& text, const QRect& box);
    // The line rectangle, for text drawn from its top, that centres the ink of `text` in `box`.
    static QRect glyphLine(const QFont& font, const QString& text, const QRect& box);

    QSize size_;
    QImage bitmap_;
    int32_t window_ = 0;
    uint32_t ups_ = 0;
    uint32_t downs_ = 0;
    std::deque<_HISDATA> trades_;
};

} // namespace plotrix
