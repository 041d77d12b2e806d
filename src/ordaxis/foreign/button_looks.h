#pragma once
// The looks of the foreign order forms' drawn buttons: a vertical gradient, a text colour, an
// edge and whether the button can be used (a chosen side is a sunken, disabled button).

#include "basic/controls/draw_button.h"

#include "platform/gdi.h"

namespace ordaxis::foreign {

struct ButtonLook {
    platform::COLORREF top, bottom, text;
    unsigned edge;
    bool enabled;
};

inline constexpr ButtonLook kChosenSide{platform::rgb(224, 224, 224), platform::rgb(202, 202, 202),
                                        platform::rgb(0, 0, 0), platform::edge::SunkenInner, false};
inline constexpr ButtonLook kSendLook{platform::rgb(241, 218, 215), platform::rgb(221, 152, 146),
                                      platform::rgb(0, 0, 0), platform::edge::Raised, true};
// Send while trading is logged out: greyed and sunken, so it does not look as if it would send.
inline constexpr ButtonLook kSendOff{platform::rgb(224, 224, 224), platform::rgb(202, 202, 202),
                                     platform::rgb(160, 160, 160), platform::edge::SunkenInner, false};
// The OCO button: usable only while the trade condition is OCO.
inline constexpr ButtonLook kOcoOn{platform::rgb(224, 224, 224), platform::rgb(202, 202, 202),
                                   platform::rgb(0, 0, 0), platform::edge::Raised, true};
inline constexpr ButtonLook kOcoOff{platform::rgb(224, 224, 224), platform::rgb(202, 202, 202),
                                    platform::rgb(255, 255, 255), platform::edge::SunkenInner, false};

inline void ApplyLook(basic::DrawButton* button, const ButtonLook& look)
{
    button->topColor = look.top;
    button->bottomColor = look.bottom;
    button->textColor = look.text;
    button->edgeStyle = look.edge;
    button->setEnabled(look.enabled);
    button->update();
}

} // namespace ordaxis::foreign
