#pragma once
// The ten menus of the chart function bar, built from its text tables in the user's language.
// Every command item carries its id as the action's data; sub-menus are items of their parent
// menu and are owned, like the pop-ups, by the caller.

#include "tessel/views/chart_func_bar.h"

namespace tessel {

// Builds the menus in the bar's order into `menus` (which must be empty).
void BuildChartFuncMenus(std::array<std::unique_ptr<QMenu>, ChartFuncBar::kMenuCount>& menus,
                         std::array<KtLangText, kChartFuncTableCount>& texts);

} // namespace tessel
