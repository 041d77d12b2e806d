#include "basic/controls/wn_static.h"

#include "basic/controls/draw_helpers.h"

namespace basic {

using platform::Dc;
using platform::rgb;
using platform::SysColor;
using platform::sysColor;

CWnStatic::CWnStatic(QWidget* parent) : QLabel(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The text keeps clear of the frame's lines; the margins tell a layout and a caption check
    // the room it has.
    setContentsMargins(kTextInset, 0, kTextInset, 0);
}

void CWnStatic::paintEvent(QPaintEvent*)
{
    Dc dc(this);
    dc.setFont(font());
    const QRect r = rect();
    FillGradientV(r, dc, rgb(255, 255, 255), rgb(238, 238, 238));
    dc.draw3dRect(r, sysColor(SysColor::ButtonHighlight, palette()), sysColor(SysColor::ButtonShadow, palette()));
    dc.setBkMode(platform::BkMode::Transparent);
    // The text takes the desktop colour, whose usual value is black; no palette role holds it,
    // so the dark window text stands in.
    dc.setTextColor(platform::fromQColor(palette().color(QPalette::WindowText)));
    dc.drawText(text(), contentsRect(), platform::dt::SingleLine | platform::dt::VCenter | platform::dt::Right);
}

} // namespace basic
