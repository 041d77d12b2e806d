/*
 * Places the option list below two header rows and paints those rows on the control. Place stores
 * the client size and sets the list's geometry; Paint uses the stored size but asks the list for
 * its font, colours, row height and column widths at each call, so the titles keep to the list's
 * current measures. Place has to run again after the control's size or the row height changes.
 */
#include "plotrix/optsel/optselholder.h"

#include "plotrix/common/quotetext.h"

#include "platform/dc.h"

namespace plotrix {

OptSelHolder::OptSelHolder(QWidget* control) : list_(std::make_unique<KtOPTSelList>(control))
{
    Place(control->size());
    list_->show();
}

void OptSelHolder::Place(QSize client)
{
    client_ = client;
    const int top = headerHeight();
    list_->setGeometry(0, top, client.width(), std::max(client.height() - top, 0));
}

void OptSelHolder::Paint(QPainter& p)
{
    KtOPTSelList& l = *list_;
    platform::Dc dc(p);
    dc.setFont(l.font());
    dc.setBkMode(platform::BkMode::Transparent);
    const auto& c = l.colors();
    const int h = l.rowHeight();
    const QRect area(0, 0, client_.width(), 2 * h);
    const platform::COLORREF light = platform::sysColor(platform::SysColor::ButtonHighlight, l.palette());
    const platform::COLORREF shadow = platform::sysColor(platform::SysColor::ButtonShadow, l.palette());
    const unsigned centred = platform::dt::Center | platform::dt::VCenter | platform::dt::SingleLine;
    FillGradient(dc, area, c[13], c[14], true);
    dc.setTextColor(c[10]);
    const int n = l.seriesCount();
    // Without series there are no columns to title, so one text fills both rows.
    if (n == 0) {
        dc.draw3dRect(area, light, shadow);
        dc.drawText(l.text(KtOPTSelList::kEmptyText), area, centred);
        return;
    }
    const int w = l.columnWidth();
    const int s = l.strikeWidth();
    // A box: its gradient, a raised frame and a centred caption.
    auto box = [&](const QRect& r, platform::COLORREF top, platform::COLORREF bottom, const QString& caption) {
        FillGradient(dc, r, top, bottom, true);
        dc.draw3dRect(r, light, shadow);
        dc.drawText(caption, r, centred);
    };
    // Rectangles from their edges, the right and bottom edges excluded.
    auto edges = [](int left, int top, int right, int bottom) { return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)); };
    // With two series, columns 24 wide and strikes 40 wide, the calls span 2 to 50, the strikes 50
    // to 90 and the puts 90 to 138. The strike box alone is two rows high.
    box(edges(2, 0, w * n + 2, h), c[6], c[7], l.text(KtOPTSelList::kCallText));
    box(edges(w * n + 2 + s, 0, 2 * w * n + 2 + s, h), c[8], c[9], l.text(KtOPTSelList::kPutText));
    box(edges(w * n + 2, 0, w * n + 2 + s, 2 * h), c[2], c[3], l.text(KtOPTSelList::kStrikeText));
    for (int k = 0; k < n; ++k) {
        // The call side counts down from series n - 1, so series 0 ends up next to the strikes on
        // both sides.
        box(edges(2 + w * k, h, 2 + w * (k + 1), 2 * h), c[4], c[5], KtOPTSelList::SeriesLabel(l.series()[size_t(n - 1 - k)]));
        const int x = w * n + 2 + s + w * k;
        box(edges(x, h, x + w, 2 * h), c[4], c[5], KtOPTSelList::SeriesLabel(l.series()[size_t(k)]));
    }
}

} // namespace plotrix
