#pragma once
// The application object's two text tables: the view titles that the screen-layout editor
// offers, and the application's own messages.

#include "basic/langtext.h"

#include <cstdint>

namespace tessel {

// Application text numbers.
enum AppText {
    TEXT_CLOSE_PREVIEW_FIRST = 0,
    TEXT_IMPORT_FAILED = 1,
    TEXT_RESTART_FOR_IMPORT = 2,
    TEXT_INSTANCE_NOT_ANSWERING = 3,
    TEXT_DATA_ROOT_IN_USE = 4,
    TEXT_SETTINGS_NOT_RESTORED = 5,   // followed by the items, one a line
    TEXT_SETTINGS_NOT_WRITTEN = 6,    // followed by the file
    TEXT_SETTINGS_FILTER = 7,         // the file dialogs' filter of settings files
};

void loadViewTitles(KtLangText& table);
void loadAppTexts(KtLangText& table);

// Qt's own captions (the Yes, No, OK and Cancel buttons of questions and dialogs) in the
// interface language: Qt's Chinese translations for 2052 and the traditional languages, none
// for English. False when the translation files are not installed.
bool installQtTexts(std::uint16_t lcid);

} // namespace tessel
