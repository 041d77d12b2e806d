// A chart pane's data file (32-byte records of date, prices x 100, amount and volume): read as
// the pane command reads it, then shown and painted.
#include "chart_setup.h"
#include "fuzz_support.h"
#include "fuzz_target.h"

#include <cstdlib>

TESSEL_FUZZ_TARGET(chart_data)
{
    fuzz::setUp();
    const std::string path = fuzz::writeFile("KLine.dat", data, size);
    fuzz::Chart chart;
    const plotrix::_KLINEDATA* before = chart.frame.m_BarData;
    const std::int32_t count = chart.frame.m_BarCount;
    if (!chart.frame.LoadDataFile(std::u16string(path.begin(), path.end()))) {
        if (chart.frame.m_BarData != before || chart.frame.m_BarCount != count)
            std::abort();
        return 0;
    }
    chart.showAndPaint(60);
    return 0;
}
