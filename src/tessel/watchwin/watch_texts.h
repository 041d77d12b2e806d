#pragma once
// The text tables of the watch-list windows, by text number, in the interface languages.

#include "basic/langtext.h"

#include <cstdint>
#include <string>

namespace tessel {

// The watch-list editor's texts.
enum UserComText : int {
    kUcCode = 0, kUcName, kUcGone, kUcExists, kUcCatalog, kUcList, kUcPortfolio, kUcPortfolioList, kUcAddTip,
    kUcDelTip, kUcSearchTip, kUcEdit, kUcSave, kUcUpTip, kUcDownTip, kUcEditTip, kUcSaveTip, kUcNameTip,
    kUcLastTime, kUcSyncDone, kUcSyncFailed, kUcUpToDate, kUcSyncNow, kUcChangedAsk, kUcNameTooLong,
    kUcSaveNameAsk, kUcSyncCheckFailed, kUcLimitUp, kUcNameEmpty, kUcConnectFailed, kUcServerBusy, kUcClearTip,
    kUcClearAsk, kUcClearCaption,
};
void FillUserComTexts(KtLangText& table);

// The add-to-watch-list dialog's texts: "Commodity", "Insert", "Successed", the failure.
void FillAddUserComTexts(KtLangText& table);

// The symbol search dialog's column headings.
void FillSymbolChgTexts(KtLangText& table);

// The cloud-sync agreement in a language (English for a language it has no text in).
std::u16string TreatyText(std::uint16_t language);

// Window captions and control texts, by interface language.
struct DialogTexts {
    const char16_t* english;
    const char16_t* simplified;
    const char16_t* traditional;
    std::u16string in(std::uint16_t language) const;
};

} // namespace tessel
