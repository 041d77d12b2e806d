#pragma once
// The six text tables of the chart function bar, each in 1033, 2052, 1028 and 3076 (3076 has
// the 1028 text), so that text n has the same number in every language: toolbar button texts,
// chart menu texts, sub-chart indicator texts, the two tick menus' texts and main-chart
// indicator texts.

#include "basic/langtext.h"

namespace tessel {

enum class ChartFuncTable {
    ToolBar = 0,      // button texts of the three toolbars and the layout menu
    ChartMenu,        // the K-line chart menu, its period and drawing sub-menus, the annotation menu
    SubIndicator,     // the sub-chart indicator menu
    TickMenu,         // the tick chart menu and its drawing sub-menu
    SecondTickMenu,   // the second tick chart menu
    MainIndicator,    // the main-chart indicator menu
};
constexpr int kChartFuncTableCount = 6;

// Registers the four languages in the table and adds every text of `which`.
void FillChartFuncTexts(KtLangText& table, ChartFuncTable which);

} // namespace tessel
