#pragma once
// The skin editor's access to a panel engine that keeps its colours and fonts in two lists:
// colors(), fonts(), setSkin(colors, fonts), SaveColFont(path) and LoadColFont(path).

#include "plotrix/skinedit/def_skin_edit_dlg.h"

namespace plotrix {

// Empty (no callbacks) without an engine.
template <class Engine>
SkinAccess EngineSkinAccess(Engine* e)
{
    SkinAccess access;
    if (e == nullptr)
        return access;
    access.colors = e->colors();
    access.fonts = e->fonts();
    access.apply = [e](const std::vector<platform::COLORREF>& colors, const std::vector<platform::LOGFONTW>& fonts) {
        e->setSkin(colors, fonts);
    };
    access.save = [e](const std::u16string& file) { return e->SaveColFont(file); };
    access.load = [e](const std::u16string& file) { return e->LoadColFont(file); };
    return access;
}

} // namespace plotrix
