#pragma once
// The class tree's language texts (21, language 3076 with the 1028 texts) and its images.

#include "basic/langtext.h"

#include <QIcon>

#include <functional>
#include <vector>

namespace tessel {

void FillClassTreeTexts(KtLangText& texts);
std::vector<QIcon> MakeClassTreeImages();

} // namespace tessel
