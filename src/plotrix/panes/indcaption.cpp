/*
 * Looks up the text of each offered indicator and pairs it with the indicator's id.
 */
#include "plotrix/panes/indcaption.h"

#include <algorithm>

namespace plotrix {

std::vector<_INDCAP> buildCaptions(KtLangText& texts, std::span<const CaptionSource> sources)
{
    std::vector<_INDCAP> captions;
    captions.reserve(sources.size());
    for (const CaptionSource& s : sources) {
        _INDCAP cap;
        cap.Id = s.Id;
        const char16_t* text = texts.GetText(s.TextNo);
        const std::u16string_view view = text ? std::u16string_view(text) : std::u16string_view();
        // The buffer starts zeroed, so leaving its last unit untouched keeps a cut text
        // terminated.
        std::copy_n(view.data(), std::min(view.size(), std::size(cap.Text) - 1), cap.Text);
        captions.push_back(cap);
    }
    return captions;
}

} // namespace plotrix
