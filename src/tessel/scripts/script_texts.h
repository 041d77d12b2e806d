#pragma once
// The fixed texts of the trading-script window: its twelve texts, the state of a script still
// stopping, its title, and its menu captions in English, simplified and traditional Chinese (any
// other language reads English), the templates that New puts into the editor, and the editor's
// keyword and completion lists.

#include "basic/langtext_rows.h"

#include <cstdint>
#include <span>
#include <string>

namespace tessel {

enum RunScriptText : int {
    kRsNew = 0,
    kRsOpen,
    kRsSave,
    kRsSaveAs,
    kRsRun,
    kRsStop,
    kRsVBScript,
    kRsJavaScript,
    kRsForum,
    kRsSaveAsk,
    kRsStopAsk,
    kRsMissingFunction,
    // The status line's state of a stopped script whose call has not returned yet.
    kRsStillStopping,
    kRsTitle,
};

void FillRunScriptTexts(KtLangText& table);

// The menu captions of the window, by command id, in the user's language.
std::u16string RunScriptMenuText(int command, std::uint16_t language);
// The top-level menus: 0 file, 1 run, 2 mode, 3 help.
std::u16string RunScriptMenuTitle(int menu, std::uint16_t language);

// The script New starts with (0 VBScript, 1 JavaScript).
std::u16string ScriptTemplate(int language);

// The editor's first keyword list of a language.
const char* ScriptKeywords(int language);

struct Completion {
    const char* key;
    const char* list;
};
std::span<const Completion> ScriptCompletions(int language);
// The second keyword list and the style it is drawn in.
const char* ScriptSecondKeywords(int language);
int ScriptSecondKeywordStyle(int language);

// The members of the named objects that a script sees, by object name.
std::span<const char16_t* const> ScriptObjectMembers(std::u16string_view object);

} // namespace tessel
