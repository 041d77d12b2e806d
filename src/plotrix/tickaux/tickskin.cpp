// The intraday facade's skin: the colour and font editor, loading and saving a skin file, and
// copying another chart (its colours, fonts and symbol) through its RunData.

#include "plotrix/tickaux/drawtickaux.h"

#include "plotrix/common/address.h"
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/datawin/drawdatadlg.h"
#include "plotrix/intraday/drawtick.h"
#include "plotrix/skinedit/def_skin_edit_dlg.h"

namespace plotrix {

namespace {

std::vector<platform::COLORREF> flatColours(const ColorGroups& groups)
{
    std::vector<platform::COLORREF> out;
    for (const auto& group : groups)
        out.insert(out.end(), group.begin(), group.end());
    return out;
}

// The palette made again after its colours or fonts changed: font 0 in the memory image,
// the pens and brushes from the colours.
void renewPalette(DrawTick& m)
{
    if (m.m_MemDC != nullptr && m.m_FontList != nullptr && !m.m_FontList->empty())
        m.m_MemDC->dc().setFont(m.m_FontList->front().font);
    m.RebuildPens();
}

} // namespace

void CDrawTickAux::EditSkin(int64_t parent)
{
    DrawTick* m = main();
    if (m == nullptr || m->m_ColList == nullptr || m->m_FontList == nullptr)
        return;
    SkinAccess access;
    access.colors = flatColours(*m->m_ColList);
    for (const PaneFont& f : *m->m_FontList)
        access.fonts.push_back(f.logFont);
    access.apply = [m](const std::vector<platform::COLORREF>& colours, const std::vector<platform::LOGFONTW>& fonts) {
        size_t next = 0;
        for (auto& group : *m->m_ColList)
            for (platform::COLORREF& c : group)
                if (next < colours.size())
                    c = colours[next++];
        for (size_t i = 0; i < fonts.size() && i < m->m_FontList->size(); ++i)
            (*m->m_FontList)[i] = makePaneFont(fonts[i]);
    };
    access.save = [m](const std::u16string& file) { return m->SaveColFont(file); };
    access.load = [m](const std::u16string& file) { return m->LoadColFont(file); };
    if (!EditSkinRoundTrip(windowOf(parent), access))
        return;
    renewPalette(*m);
    ctrl_->Invalidate();
}

bool CDrawTickAux::LoadColFont(const platform::Bstr& path)
{
    DrawTick* m = main();
    if (m == nullptr)
        return false;
    const bool loaded = m->LoadColFont(path);
    if (DrawDataDlg* dlg = ctrl_->tickDataDlg(); dlg && m->m_ColList) {
        // The data window draws in the chart's colours; the cursor starts again at the corner.
        dlg->m_Colors = flatColours(*m->m_ColList);
        ctrl_->TrackCursor(0, 0, 0);
    }
    if (loaded)
        ctrl_->Invalidate();
    return loaded;
}

bool CDrawTickAux::SaveColFont(const platform::Bstr& path)
{
    DrawTick* m = main();
    return m != nullptr && m->SaveColFont(path);
}

int64_t CDrawTickAux::GetRunData() const { return addressOf(main()); }

void CDrawTickAux::PutRunData(int64_t pane)
{
    DrawTick* m = main();
    if (m == nullptr || pane == 0)
        return;
    // The address is only compared, never followed, until a live chart of this process is
    // found behind it.
    const DrawTick* from = nullptr;
    for (const CDrawTickAux* facade : liveFacades())
        if (facade->main() != nullptr && addressOf(facade->main()) == pane)
            from = facade->main();
    if (from == nullptr)
        return;
    copySkin(*from, *m);
    m->m_MainTick.SetHandle(from->m_hRegTick);
    const int64_t hInfo = m->m_MainTick.HandleInfo();
    SetSymList(addressOf(&hInfo), 1);
}

void CDrawTickAux::copySkin(const DrawTick& from, DrawTick& to)
{
    if (from.m_ColList == nullptr || to.m_ColList == nullptr || from.m_FontList == nullptr || to.m_FontList == nullptr)
        return;
    *to.m_ColList = *from.m_ColList;
    to.m_FontList->clear();
    for (const PaneFont& f : *from.m_FontList)
        to.m_FontList->push_back(makePaneFont(f.logFont));
    renewPalette(to);
}

} // namespace plotrix
