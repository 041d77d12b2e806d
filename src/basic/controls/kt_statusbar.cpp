/*
 * Draws a row of indicator panes, some plain and some owner-drawn over a colour gradient.
 * SetIndicators makes the panes, and calls by index then fill in style, width and text. New panes,
 * changed pane settings and resizes go through layoutPanes, which stores a rectangle in each pane;
 * paintEvent draws from those rectangles and hands owner-draw panes to DrawItem. The gradient
 * colours live in a separate list, tied to the panes only by index.
 */
#include "basic/controls/kt_statusbar.h"

#include "basic/controls/draw_helpers.h"

#include <QFontMetrics>
#include <QPaintEvent>

namespace basic {

using platform::Dc;
using platform::SysColor;
using platform::sysColor;
namespace dt = platform::dt;

// With this attribute Qt does not clear the background first, so paintEvent has to fill the whole
// bar itself.
KT_StatusBar::KT_StatusBar(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

KT_StatusBar::~KT_StatusBar() { paneColors.RemoveAll(true); }

bool KT_StatusBar::SetIndicators(const std::vector<unsigned>& ids)
{
    // Texts, styles and widths start over; the colour records stay and go on applying to whichever
    // pane now has their index.
    panes_.assign(ids.size(), Pane{});
    for (std::size_t i = 0; i < ids.size(); ++i)
        panes_[i].id = ids[i];
    layoutPanes();
    return true;
}

int KT_StatusBar::CommandToIndex(unsigned id) const
{
    // With duplicate ids the pane with the lowest index wins.
    for (std::size_t i = 0; i < panes_.size(); ++i)
        if (panes_[i].id == id)
            return int(i);
    return -1;
}

void KT_StatusBar::SetPaneInfo(int index, unsigned id, unsigned style, int width)
{
    if (index < 0 || index >= GetCount())
        return;
    Pane& p = panes_[std::size_t(index)];
    p.id = id;
    p.style = style;
    p.width = std::max(width, 0);
    layoutPanes();
}

void KT_StatusBar::GetPaneInfo(int index, unsigned& id, unsigned& style, int& width) const
{
    id = style = 0;
    width = 0;
    if (index < 0 || index >= GetCount())
        return;
    const Pane& p = panes_[std::size_t(index)];
    id = p.id;
    style = p.style;
    width = p.width;
}

bool KT_StatusBar::SetPaneText(int index, const QString& text, bool update)
{
    if (index < 0 || index >= GetCount())
        return false;
    Pane& p = panes_[std::size_t(index)];
    p.text = text;
    // The parameter hides QWidget::update, hence the this. With false the new text is stored but
    // shows only at the next repaint.
    if (update)
        this->update(p.rect);
    return true;
}

QString KT_StatusBar::GetPaneText(int index) const
{
    return index < 0 || index >= GetCount() ? QString() : panes_[std::size_t(index)].text;
}

QRect KT_StatusBar::GetItemRect(int index) const
{
    return index < 0 || index >= GetCount() ? QRect() : panes_[std::size_t(index)].rect;
}

// Does not look for a record the pane already has, and FindPaneColor returns just the first match,
// so existing colours are changed with SetPaneColor. Neither call repaints, and paintEvent uses
// the colours only for panes with the OwnerDraw style, since it calls DrawItem for no others.
_KT_PANEITEM* KT_StatusBar::AddPaneColor(int paneIndex, COLORREF top, COLORREF bottom, COLORREF text)
{
    _KT_PANEITEM* item = paneColors.Add();
    *item = _KT_PANEITEM{top, bottom, text, paneIndex};
    return item;
}

void KT_StatusBar::SetPaneColor(int paneIndex, COLORREF top, COLORREF bottom, COLORREF text)
{
    if (_KT_PANEITEM* item = FindPaneColor(paneIndex)) {
        item->topColor = top;
        item->bottomColor = bottom;
        item->textColor = text;
    }
}

_KT_PANEITEM* KT_StatusBar::FindPaneColor(int paneIndex) const
{
    for (int i = 0; i < paneColors.GetCount(); ++i)
        if (paneColors.GetAt(i)->paneIndex == paneIndex)
            return paneColors.GetAt(i);
    return nullptr;
}

void KT_StatusBar::DrawItem(const StatusDrawItem& item)
{
    if (!item.dc)
        return;
    Dc& dc = *item.dc;
    const _KT_PANEITEM* colors = FindPaneColor(item.itemID);
    const platform::BkMode oldMode = dc.setBkMode(platform::BkMode::Transparent);
    if (colors) {
        FillGradientV(item.rcItem, dc, colors->topColor, colors->bottomColor);
        dc.setTextColor(colors->textColor);
    } else {
        // The same colour at both ends gives a flat fill.
        FillGradientV(item.rcItem, dc, sysColor(SysColor::Menu, palette()), sysColor(SysColor::Menu, palette()));
        dc.setTextColor(sysColor(SysColor::WindowText, palette()));
    }
    // A text longer than its pane ends in an ellipsis.
    dc.drawText(item.itemData, item.rcItem, dt::Left | dt::SingleLine | dt::VCenter | dt::EndEllipsis);
    // Only the mode is put back here; the text colour stays changed, and paintEvent brackets the
    // call with saveDc and restoreDc.
    dc.setBkMode(oldMode);
}

QSize KT_StatusBar::sizeHint() const
{
    const int height = QFontMetrics(font()).height() + 2 * kBorder + 4;
    int width = 2 * kBorder;
    for (const Pane& p : panes_)
        width += p.width + kGap;
    return QSize(width, height);
}

// Panes go left to right, kGap apart, inside the bar's border; the first stretched pane gets
// the room that is left, the others keep their widths.
void KT_StatusBar::layoutPanes()
{
    const QRect inside = rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
    int fixed = 0;
    int stretch = -1;
    for (std::size_t i = 0; i < panes_.size(); ++i) {
        fixed += (i ? kGap : 0);
        if (stretch < 0 && (panes_[i].style & sbps::Stretch))
            stretch = int(i);
        else
            fixed += panes_[i].width;
    }
    int x = inside.left();
    for (std::size_t i = 0; i < panes_.size(); ++i) {
        Pane& p = panes_[i];
        // If kGap were 2, an inside width of 300 with a stretched pane followed by widths 50 and
        // 60 would give fixed = 50 + 60 + 4 = 114 and leave 186 to stretch. When fixed exceeds the
        // inside width, the stretched pane shrinks to 0 and the row runs on past the right edge.
        const int width = int(i) == stretch ? std::max(inside.width() - fixed, 0) : p.width;
        p.rect = QRect(x, inside.top(), width, inside.height());
        x += width + kGap;
    }
    update();
}

void KT_StatusBar::resizeEvent(QResizeEvent*) { layoutPanes(); }

void KT_StatusBar::paintEvent(QPaintEvent* event)
{
    // Straight onto the widget: Qt double-buffers it already.
    Dc dc(this);
    dc.setFont(font());
    dc.setClipRect(event->rect());
    dc.fillSolidRect(rect(), sysColor(SysColor::ButtonFace, palette()));
    for (std::size_t i = 0; i < panes_.size(); ++i) {
        const Pane& p = panes_[i];
        // A stretched pane squeezed to 0 width is empty and is skipped here, border included.
        if (p.rect.isEmpty() || !p.rect.intersects(event->rect()))
            continue;
        if (!(p.style & sbps::NoBorders))
            dc.draw3dRect(p.rect, sysColor(SysColor::ButtonShadow, palette()), sysColor(SysColor::ButtonHighlight, palette()));
        // Keeps text and owner drawing off the pane's outermost pixel, where the 3D edge was just
        // drawn.
        const QRect inner = p.rect.adjusted(1, 1, -1, -1);
        if (p.style & sbps::OwnerDraw) {
            dc.saveDc();
            dc.intersectClipRect(inner);
            DrawItem(StatusDrawItem{&dc, int(i), inner, p.text});
            dc.restoreDc();
        } else {
            dc.setBkMode(platform::BkMode::Transparent);
            dc.setTextColor(sysColor(SysColor::ButtonText, palette()));
            dc.drawText(p.text, inner.adjusted(2, 0, 0, 0), dt::Left | dt::SingleLine | dt::VCenter);
        }
    }
}

} // namespace basic
