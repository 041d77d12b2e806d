// The toolbar at the bottom of the quote list: icon or text buttons and the page counter.
#include "plotrix/quotelist/quotelist_engine.h"

#include "plotrix/common/draw_scope.h"

#include "plotrix/common/quotetext.h"

#include <QString>

namespace plotrix {

using platform::Dc;
using platform::SysColor;
namespace dt = platform::dt;

namespace {

// The limit is exclusive: with images loaded, a panel 699 wide gets icons and one 700 wide gets
// text buttons.
constexpr int kIconWidthLimit = 700;

QString qs(const char16_t* s)
{
    return s != nullptr ? QString::fromUtf16(s) : QString();
}

} // namespace

// The mode is worked out anew on each call, while the rectangles in buttons_ date from the last
// drawToolBar. After a change of panel width or images, redraw the whole bar before drawing a
// single button.
bool QuoteListEngine::iconToolBar() const
{
    return toolImages_.count() > 0 && panel_.width() < kIconWidthLimit;
}

// Lays out buttons_ from left to right, paints them, then puts the page counter at x, where the
// layout stopped.
void QuoteListEngine::drawToolBar(Dc& dc, bool target)
{
    const QRect bar(panel_.left(), toolBarTop(), panel_.width(), toolBarHeight_);
    FillGradient(dc, bar, sys(SysColor::Highlight), sys(SysColor::ButtonFace), false);
    dc.draw3dRect(bar, sys(SysColor::ButtonHighlight), sys(SysColor::ButtonShadow));
    dc.setFont(mainFont_);
    buttons_.clear();
    int x = bar.left();
    if (iconToolBar()) {
        // The first half of the images are the normal icons, the second half the hot ones: 12
        // images make 6 buttons, and hot button 2 uses image 8.
        const int n = toolImages_.count() / 2;
        for (int i = 0; i < n; ++i) {
            buttons_.emplace_back(x + 5, bar.top() + (bar.height() - 24) / 2, 24, 24);
            x += 5 + 24;
        }
        x += 5;
    } else if (sw.toolBarCmd) {
        // Also serves as the horizontal padding: with a bar 24 high, inner is 20, so a 40 wide
        // caption gives a 60 wide button and a gap of 10.
        const int inner = bar.height() - 4;
        x += inner / 2;
        for (int i = 2; i <= 7; ++i) {
            const QString t = qs(texts_.GetText(i));
            // Stopping here, not skipping, keeps button i paired with text i + 2, which
            // drawToolButton relies on.
            if (t.isEmpty())
                break;
            const int w = QFontMetrics(mainFont_).horizontalAdvance(t) + inner;
            buttons_.emplace_back(x, bar.top() + 2, w, inner);
            x += w + inner / 2;
        }
    } else {
        x += 5;
    }
    for (int i = 0; i < int(buttons_.size()); ++i)
        drawToolButton(dc, i, false, false);
    const QString counter = QString::fromStdU16String(PageCounterText());
    dc.setTextColor(sys(SysColor::HighlightText));
    dc.drawText(counter, QRect(x, bar.top(), std::max(0, bar.right() - x), bar.height()),
                dt::SingleLine | dt::VCenter | dt::Left);
    if (target && show)
        show(bar);
}

std::u16string QuoteListEngine::PageCounterText()
{
    // curPage_ counts from zero, so page 0 of 3 with 50 rows reads "1/3 #50" in icon mode.
    QString counter = iconToolBar()
                          ? QStringLiteral("%1/%2 #%3").arg(curPage_ + 1).arg(pageCount_).arg(rowCount_)
                          : qs(texts_.GetText(0)) + QStringLiteral("%1/%2 ").arg(curPage_ + 1).arg(pageCount_) +
                                qs(texts_.GetText(1)) + QString::number(rowCount_);
    const QString name = QString::fromUtf16(className_);
    if (!name.isEmpty())
        counter += QStringLiteral("  [%1]").arg(name);
    return counter.toStdU16String();
}

void QuoteListEngine::drawToolButton(Dc& dc, int i, bool pressed, bool target)
{
    // Also covers a call made before the first drawToolBar, when buttons_ is still empty.
    if (i < 0 || i >= int(buttons_.size()))
        return;
    const QRect r = buttons_[size_t(i)];
    const bool hot = i == hotButton_;
    if (iconToolBar()) {
        const int n = toolImages_.count() / 2;
        toolImages_.draw(dc, hot ? i + n : i, r.topLeft());
    } else {
        FillGradient(dc, r, sys(SysColor::ButtonHighlight), sys(SysColor::ButtonShadow), true);
        const QString t = qs(texts_.GetText(i + 2));
        dc.setFont(mainFont_);
        // A press shows only on the hot text button; icons ignore it. Swapped edge colours and
        // text moved by one pixel make it look sunken.
        if (hot && pressed) {
            dc.draw3dRect(r, sys(SysColor::Highlight), sys(SysColor::ButtonHighlight));
            dc.setTextColor(sys(SysColor::WindowText));
            dc.drawText(t, r.translated(1, 1), dt::SingleLine | dt::VCenter | dt::Center);
        } else if (hot) {
            dc.draw3dRect(r, sys(SysColor::ButtonHighlight), sys(SysColor::Highlight));
            // The shadow goes first, so that the bright text, one pixel up and left, lies over it.
            dc.setTextColor(sys(SysColor::ButtonShadow));
            dc.drawText(t, r, dt::SingleLine | dt::VCenter | dt::Center);
            dc.setTextColor(sys(SysColor::HighlightText));
            dc.drawText(t, r.translated(-1, -1), dt::SingleLine | dt::VCenter | dt::Center);
        } else {
            dc.draw3dRect(r, sys(SysColor::ButtonHighlight), sys(SysColor::ButtonShadow));
            dc.setTextColor(sys(SysColor::WindowText));
            dc.drawText(t, r, dt::SingleLine | dt::VCenter | dt::Center);
        }
    }
    if (target && show)
        show(r);
}

} // namespace plotrix
