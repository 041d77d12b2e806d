#pragma once
// CEasyQuoteAux: how a host drives the easy quote board of one chart control. It turns a list
// of symbols into tiles (registering each symbol's main quotes once), hands every quote update
// to the tile of its registration, and pages the board.

#include "plotrix/drivers/easyquoteaux_ids.h"
#include "plotrix/easyquote/easyquote_engine.h"

#include "plotrix/control/panelaux.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace plotrix {

class Dlg_DefSkinEdit;

class CEasyQuoteAux : public PanelAux {
public:
    static constexpr const char16_t* kClsid = easyquoteaux::kClsid;
    static constexpr const char16_t* kProgId = easyquoteaux::kProgId;
    static constexpr const char16_t* kProgIdIndependent = easyquoteaux::kProgIdIndependent;

    CEasyQuoteAux();

    // list: the address of `count` 64-bit symbol handles.
    void SetSymList(int64_t list, int32_t count);
    void ItemChange(int64_t registration);
    void GetSize(int32_t* cx, int32_t* cy);
    void SetPageSize(int32_t size);
    int32_t GetFirstIndex();
    void PutFirstIndex(int32_t first);
    void PutTypeQuote(bool flat);
    int32_t GetCount();
    void Next();
    void Previous();
    bool LoadColFont(const platform::Bstr& path);
    bool SaveColFont(const platform::Bstr& path);
    // The colour and font editor over `parent` with the first tile's skin; on OK the first tile
    // takes the edits (through a checked file) and the board repaints. Nothing without tiles.
    void EditSkin(int64_t parent);
    // The same with the editor run by `run` (it shows it modally in EditSkin).
    void EditSkinWith(int64_t parent, const std::function<int(Dlg_DefSkinEdit&)>& run);

private:
    void bind();
    EasyQuoteEngine* engine() const;
};

} // namespace plotrix
