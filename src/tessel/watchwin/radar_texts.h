#pragma once
// The text tables of the alert windows, by text number, in the interface languages.

#include "basic/langtext.h"

namespace tessel {

// The alert watch-list editor.
enum RadarText : int {
    kRdCode = 0, kRdName, kRdGone, kRdExists, kRdCatalog, kRdList, kRdAddTip, kRdDelTip, kRdSearchTip,
    kRdBelow, kRdAbove, kRdRise, kRdFall, kRdTradeVolume, kRdTotalVolume, kRdWaveFilter, kRdSheetCaption,
    kRdSelectFirst, kRdStatus, kRdNoneReached, kRdSomeReached, kRdAllReached, kRdLimitUp, kRdPowerTip,
    kRdSoundTip, kRdListTip, kRdSettingTip, kRdSoundButtonTip, kRdRestartTip, kRdClearTip, kRdClearAsk,
    kRdClearCaption,
};
void FillRadarTexts(KtLangText& table);

// The alert message window.
enum RadarMsgText : int { kRmHeader = 0, kRmSelectToDelete, kRmDeleteAsk, kRmClearAsk };
void FillRadarMsgTexts(KtLangText& table);

// The sound page of the condition sheet.
enum RadarSoundText : int { kRsBrowseTip = 0, kRsPlayTip, kRsSystemFailed, kRsPlayFailed, kRsFileError, kRsError };
void FillRadarSoundTexts(KtLangText& table);

} // namespace tessel
