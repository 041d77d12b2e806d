/*
 * Lets a host drive the quote board of one chart control by binding named methods and properties
 * to calls on that control's engine. The control must be set through the handle property first:
 * without it the engine lookup gives null and calls change nothing or answer zero or false. A new
 * symbol list replaces the board, and the registration made for a symbol then becomes the key by
 * which later quote updates find their tile. This object makes the registrations but has no
 * cleanup of its own, so they outlive it with the tiles.
 */
#include "plotrix/easyquote/easyquoteaux.h"

#include "plotrix/common/address.h"
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/skinedit/def_skin_edit_dlg.h"
#include "quonda/drivers/record_reads.h"

namespace plotrix {

using platform::Variant;

CEasyQuoteAux::CEasyQuoteAux() : PanelAux(kQuoteAndSymbolAux)
{
    bind();
}

void CEasyQuoteAux::bind()
{
    bindOcxHandle(easyquoteaux::kOcxHandle, true);
    bindMethod(easyquoteaux::kSetSymList, &CEasyQuoteAux::SetSymList);
    bindMethod(easyquoteaux::kItemChange, &CEasyQuoteAux::ItemChange);
    bindMethod(easyquoteaux::kGetSize, &CEasyQuoteAux::GetSize);
    bindMethod(easyquoteaux::kSetPageSize, &CEasyQuoteAux::SetPageSize);
    // A value that does not convert to an integer is refused: the setter returns false and the
    // board keeps its first tile.
    addProperty(easyquoteaux::kFirstIndex, [this] { return Variant(GetFirstIndex()); },
                [this](const Variant& v) {
                    bool ok = false;
                    const int32_t first = int32_t(v.toInt64(&ok));
                    if (ok)
                        PutFirstIndex(first);
                    return ok;
                });
    // The button style can be set but always reads false.
    addProperty(easyquoteaux::kTypeQuote, [] { return Variant(false); }, [this](const Variant& v) {
        PutTypeQuote(v.toBool());
        return true;
    });
    addProperty(easyquoteaux::kCount, [this] { return Variant(GetCount()); }, nullptr);
    bindMethod(easyquoteaux::kNext, &CEasyQuoteAux::Next);
    bindMethod(easyquoteaux::kPrevious, &CEasyQuoteAux::Previous);
    bindMethod(easyquoteaux::kLoadColFont, &CEasyQuoteAux::LoadColFont);
    bindMethod(easyquoteaux::kSaveColFont, &CEasyQuoteAux::SaveColFont);
    bindMethod(easyquoteaux::kEditSkin, &CEasyQuoteAux::EditSkin);
}

EasyQuoteEngine* CEasyQuoteAux::engine() const
{
    return ctrl_ != nullptr ? ctrl_->easyQuote() : nullptr;
}

void CEasyQuoteAux::SetSymList(int64_t list, int32_t count)
{
    EasyQuoteEngine* e = engine();
    const int64_t* handles = fromAddress<const int64_t>(list);
    // A list that starts with no symbol changes nothing; a missing list empties the board
    // whatever its count says.
    if (e == nullptr || (handles != nullptr && count > 0 && handles[0] == 0))
        return;
    if (handles == nullptr)
        count = 0;
    // The old registrations are closed before the new ones are made, so a symbol found in both
    // lists is closed and registered afresh.
    const quonda::RegistrationCalls calls = ctrl_->registrations();
    e->RemoveAll([&calls](int64_t reg) { calls.CloseSymbol(reg, quonda::kMainQuoteKind); });
    // Holds just the registrations that own a tile. For handles A, B, A it ends with two entries,
    // since the second A is closed again below.
    std::vector<int64_t> added;
    for (int32_t i = 0; i < count; ++i) {
        const int64_t reg = calls.RegSymbol2(handles[i], quonda::kMainQuoteKind);
        if (reg == 0)
            continue;
        if (e->AddTile(handles[i], reg))
            added.push_back(reg);
        else // a symbol listed twice: its one tile holds the first registration
            calls.CloseSymbol(reg, quonda::kMainQuoteKind);
    }
    // The index must be rebuilt before the loop below, because ItemChange finds tiles by
    // registration. Each new tile is then read once here and need not wait for its next quote
    // update.
    e->RebuildIndex();
    e->SetFirst(0, true);
    for (int64_t reg : added)
        ItemChange(reg);
}

void CEasyQuoteAux::ItemChange(int64_t registration)
{
    EasyQuoteEngine* e = engine();
    if (e == nullptr || !quoteAux_ || !symbolAux_)
        return;
    // An update for a registration without a tile is dropped here.
    const int index = e->FindTile(registration);
    if (index < 0)
        return;
    const quonda::RegistrationFields quote(quoteAux_, registration);
    QuoteAuxSource source(quote);
    // The format only when the tile asks for it: from the commodity of the registration.
    const auto readFormat = [this, &quote](CellSource& s) { s.setFormat(quonda::readPriceFormat(symbolAux_, quote.commodity())); };
    // Update stores the values and reports whether any changed, so a repeated quote costs no
    // redraw. The source and the format reader both depend on the local quote, which lives until
    // this call ends.
    if (e->tile(index).Update(source, readFormat))
        e->RedrawTile(index, true);
}

void CEasyQuoteAux::GetSize(int32_t* cx, int32_t* cy)
{
    const QSize s = engine() != nullptr ? engine()->pageExtent() : QSize(0, 0);
    if (cx != nullptr)
        *cx = s.width();
    if (cy != nullptr)
        *cy = s.height();
}

void CEasyQuoteAux::SetPageSize(int32_t size)
{
    if (EasyQuoteEngine* e = engine()) {
        e->setPageSize(size);
        // A new page size also returns the board to its first tile, whatever was shown before.
        e->SetFirst(0, true);
    }
}

int32_t CEasyQuoteAux::GetFirstIndex()
{
    return engine() != nullptr ? engine()->first() : 0;
}

void CEasyQuoteAux::PutFirstIndex(int32_t first)
{
    // The index goes on unchecked, as Next and Previous rely on: with six tiles and four a page,
    // -1 becomes 5 and 6 becomes 0.
    if (EasyQuoteEngine* e = engine())
        e->SetFirst(first, true);
}

void CEasyQuoteAux::PutTypeQuote(bool flat)
{
    if (EasyQuoteEngine* e = engine()) {
        e->setFlatButtons(flat);
        // A non-null engine implies a non-null control, so no second check is needed.
        ctrl_->Invalidate();
    }
}

int32_t CEasyQuoteAux::GetCount()
{
    return engine() != nullptr ? engine()->count() : 0;
}

void CEasyQuoteAux::Next()
{
    if (EasyQuoteEngine* e = engine())
        e->SetFirst(e->first() + 1, true);
}

void CEasyQuoteAux::Previous()
{
    if (EasyQuoteEngine* e = engine())
        e->SetFirst(e->first() - 1, true);
}

bool CEasyQuoteAux::LoadColFont(const platform::Bstr& path)
{
    EasyQuoteEngine* e = engine();
    const bool loaded = e != nullptr && e->LoadColFont(path);
    // The control is tested separately because a null engine may come from a null control. The
    // repaint is asked for even when the skin was refused.
    if (ctrl_ != nullptr)
        ctrl_->Invalidate();
    return loaded;
}

bool CEasyQuoteAux::SaveColFont(const platform::Bstr& path)
{
    return engine() != nullptr && engine()->SaveColFont(path);
}

void CEasyQuoteAux::EditSkin(int64_t parent)
{
    EditSkinWith(parent, [](Dlg_DefSkinEdit& dlg) { return dlg.exec(); });
}

void CEasyQuoteAux::EditSkinWith(int64_t parent, const std::function<int(Dlg_DefSkinEdit&)>& run)
{
    EasyQuoteEngine* e = engine();
    if (e == nullptr || e->count() == 0)
        return;
    EasyQuote& first = e->tile(0);
    SkinAccess skin;
    skin.colors.assign(first.colors.begin(), first.colors.end());
    skin.fonts = first.fonts;
    // The callbacks refer to the tile and the engine directly, so tile 0 must stay in place until
    // the round trip returns. A shorter colour list replaces just the leading colours and entries
    // past the tile's 15 are dropped, while the fonts are replaced as a whole.
    skin.apply = [&first](const std::vector<platform::COLORREF>& colors, const std::vector<platform::LOGFONTW>& fonts) {
        std::copy_n(colors.begin(), std::min(colors.size(), first.colors.size()), first.colors.begin());
        first.fonts = fonts;
    };
    skin.save = [e](const std::u16string& file) { return e->SaveColFont(file); };
    skin.load = [e](const std::u16string& file) { return e->LoadColFont(file); };
    if (EditSkinRoundTrip(windowOf(parent), skin, run))
        ctrl_->Invalidate();
}

} // namespace plotrix
