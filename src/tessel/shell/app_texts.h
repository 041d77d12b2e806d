#pragma once
// The application object's two text tables: the view titles that the screen-layout editor
// offers, and the application's own messages.

#include "basic/langtext.h"

namespace tessel {

// Application text numbers.
enum AppText {
    TEXT_CLOSE_PREVIEW_FIRST = 0,
    TEXT_IMPORT_FAILED = 1,
    TEXT_RESTART_FOR_IMPORT = 2,
    TEXT_INSTANCE_NOT_ANSWERING = 3,
    TEXT_DATA_ROOT_IN_USE = 4,
};

void loadViewTitles(KtLangText& table);
void loadAppTexts(KtLangText& table);

} // namespace tessel
