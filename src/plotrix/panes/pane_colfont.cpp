// Saving and loading a chart's palette: the colour-and-font payload inside the skin container.

#include "plotrix/panes/drawkline.h"

#include "plotrix/common/colfontfile.h"

namespace plotrix {

bool DrawKLine::SaveColFont(const std::u16string& path)
{
    if (!m_ColList || !m_FontList)
        return false;
    size_t colours = 0;
    for (const auto& group : *m_ColList)
        colours += group.size();
    if (colours == 0 && m_FontList->empty())
        return false;
    return ColFontFile::Save(path, encodeColFont(*m_ColList, *m_FontList));
}

bool DrawKLine::LoadColFont(const std::u16string& path)
{
    if (!m_ColList || !m_FontList)
        return false;
    ColFontFile file;
    if (!file.Load(path))
        return false;
    // A payload that cannot be applied whole changes nothing.
    const std::optional<ColFontPayload> payload = decodeColFont(file.Payload());
    if (!payload)
        return false;
    // Both lists are refilled in place, so panes holding the same pointers see the change.
    m_FontList->clear();
    for (const platform::LOGFONTW& lf : payload->fonts)
        m_FontList->push_back(makePaneFont(lf));
    // The flat payload is dealt into the groups as they are sized now: with the default sizes,
    // entry 4 becomes colour (1, 0). Surplus entries are dropped.
    size_t next = 0;
    for (auto& group : *m_ColList)
        for (platform::COLORREF& c : group)
            if (next < payload->colors.size())
                c = payload->colors[next++];
    // decodeColFont lets no payload without a font through, so front() is valid here.
    if (m_MemDC)
        memDc().setFont(m_FontList->front().font);
    // Pens and brushes hold copies of the colours, so they must be made after the new ones are in.
    RebuildPens();
    return true;
}

} // namespace plotrix
