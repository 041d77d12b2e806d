#pragma once
// The caption list of an indicator pane: the indicators it offers, each with the text the
// indicator list of the parameter dialog shows, in the order the dialog lists them.

#include "basic/langtext.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plotrix {

struct _INDCAP {
    char16_t Text[100] = {}; // zero-terminated
    uint8_t Id = 0;          // the indicator id (the pane's line type) the caption stands for
};

// One offered indicator: its id and the number of its caption in the pane's text table.
struct CaptionSource {
    uint8_t Id;
    int TextNo;
};

// The captions of `sources` in the table's UI language, cut to 99 units where longer.
std::vector<_INDCAP> buildCaptions(KtLangText& texts, std::span<const CaptionSource> sources);

} // namespace plotrix
