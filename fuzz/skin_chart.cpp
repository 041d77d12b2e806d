// A chart's palette skin (colour groups and fonts): the payload in a sound container, loaded
// as a pane loads it and painted with a few bars.
#include "chart_setup.h"
#include "fuzz_support.h"
#include "fuzz_target.h"

#include "plotrix/common/colfontfile.h"

TESSEL_FUZZ_TARGET(skin_chart)
{
    fuzz::setUp();
    const std::string path = fuzz::scratch() + "ChartSkin.dat";
    const std::u16string path16(path.begin(), path.end());
    if (!plotrix::ColFontFile::Save(path16, std::span<const std::uint8_t>(data, size)))
        return 0;
    fuzz::Chart chart;
    if (!chart.frame.LoadColFont(path16))
        return 0;
    plotrix::_KLINEDATA bars[3] = {};
    for (int i = 0; i < 3; ++i) {
        bars[i].Open = bars[i].Close = 10 + i;
        bars[i].High = 11 + i;
        bars[i].Low = 9 + i;
        bars[i].Time.Year = 2024;
        bars[i].Time.Month = 3;
        bars[i].Time.Day = std::uint16_t(4 + i);
    }
    chart.frame.SetBars(3, bars);
    chart.frame.m_BarCount = 3;
    chart.showAndPaint(3);
    return 0;
}
