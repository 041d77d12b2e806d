#pragma once
// The intraday chart of intraday_chart.h for tests: made inside the test application, with
// the pixel helpers of the chart pane tests.

#include "intraday_chart.h"

#include "plotrix/panes/pane_text.h"
#include "plotrix/panes/tests/chart_fixture.h"

#include "platform/tests/gui_test_app.h"
#include "platform/tests/image_probe.h"

#include <QDir>

namespace intradaytest {

using panetest::addr;

struct Chart : BaseChart {
    explicit Chart(QSize client = QSize(800, 480)) : BaseChart((platform::testing::ensureGuiApp(), client)) {}
};

using panetest::saveArtefact;

// The rectangle of the pixels that differ between two images of one size.
inline QRect changedArea(const QImage& a, const QImage& b)
{
    QRect out;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                out |= QRect(x, y, 1, 1);
    return out;
}

} // namespace intradaytest
