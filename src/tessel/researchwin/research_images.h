#pragma once
// The research window's eight 16 x 16 images (its bitmap 233), drawn here rather than loaded:
// 0 the selection pages, 1 a buy item, 2 a sell item, 3 the analysis list, 4 the tick details,
// 5 the best five quotes, 6 the tick chart, 7 the daily K chart.

#include <QIcon>

namespace tessel {

enum ResearchImage : int {
    kImagePages, kImageBuy, kImageSell, kImageAnalysis, kImageTickDetails, kImageBestFive, kImageTickChart, kImageKLine,
    kImageCount
};

QIcon ResearchIcon(int image);

} // namespace tessel
