#pragma once
// The texts of a technical-analysis window.

#include "basic/langtext.h"

namespace tessel {

enum TechText : int {
    kTechCode = 12,
    kTechName = 13,
    kTechCatalog = 15,
    kTechList = 16,
    kTechPrinting = 17,
    kTechTitle = 18,
    kTechHideBarO = 19,
    kTechHideBarT = 20,
    kTechShowBarO = 21,
    kTechShowBarT = 22,
};

void FillTechTexts(KtLangText& texts);

} // namespace tessel
