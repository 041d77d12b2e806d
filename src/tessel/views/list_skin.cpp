/*
 * Repaints a plain list by changing only the base, window and text roles in a copy of its palette,
 * so the other roles keep their colours.
 */
#include "tessel/views/list_skin.h"

#include "platform/gdi.h"

#include <QPalette>
#include <QWidget>

namespace tessel {

void ColourListBySkin(QWidget& list, std::int32_t skinType)
{
    QPalette p = list.palette();
    QColor background, text;
    switch (skinType) {
    case 1:
        background = platform::toQColor(platform::rgb(0x08, 0x27, 0x41));
        text = platform::toQColor(platform::rgb(0xC8, 0xCA, 0xCC));
        break;
    case 2:
        background = Qt::black;
        text = Qt::white;
        break;
    default: {
        // The parent's palette comes first because the list's own may still hold the colours set
        // by an earlier call; a list without a parent uses its own.
        const QPalette& system = list.parentWidget() ? list.parentWidget()->palette() : list.palette();
        background = platform::toQColor(platform::sysColor(platform::SysColor::Window, system));
        text = platform::toQColor(platform::sysColor(platform::SysColor::WindowText, system));
        break;
    }
    }
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::Text, text);
    list.setPalette(p);
}

} // namespace tessel
