// The hand-over profile file KToEk.dat: read as the easy K-line views read it, and its period
// looked up as they look it up.
#include "fuzz_support.h"
#include "fuzz_target.h"

#include "tessel/views/chart_periods.h"

#include <cstdlib>

TESSEL_FUZZ_TARGET(chart_periods)
{
    fuzz::setUp();
    const std::string path = fuzz::writeFile("KToEk.dat", data, size);
    const tessel::HandOver handOver = tessel::HandOver::Read(std::u16string(path.begin(), path.end()));
    const int index = tessel::PeriodIndex(handOver.cycle, handOver.sub);
    if (index < -1 || index >= int(tessel::kChartPeriods.size()))
        std::abort();
    tessel::BarCounts counts;
    (void)counts.forCycle(handOver.cycle);
    return 0;
}
