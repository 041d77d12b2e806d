// A quote pane paints every pixel of its area, also before it has a commodity to show: its chart
// controls paint opaquely (nothing under them is drawn), so a control that left part of its
// area unpainted would show whatever the screen held there before - the order panes of the
// window just closed, or another pane placed there while the window was being built.
#include "quote_view_test.h"

#include "tessel/views/detail_quote.h"
#include "tessel/views/distinct_quote_view.h"
#include "tessel/views/easy_kline_view.h"
#include "tessel/views/exp_tick_view.h"
#include "tessel/views/intensity_view.h"
#include "tessel/views/list_quote.h"
#include "tessel/views/tick_view.h"

#include <QImage>
#include <QPixmap>

#include <functional>
#include <string>

using namespace tessel;

namespace {

class PanePaintingTest : public QuoteViewTest {
protected:
    PanePaintingTest() : QuoteViewTest(20, 7) {}

    // The pixels of `control`'s own painting that it left as they were (a colour no pane draws
    // stands for what was there before).
    static int unpaintedPixels(QWidget& control)
    {
        const QColor before(1, 2, 3);
        QPixmap target(control.size());
        target.fill(before);
        control.render(&target, QPoint(), QRegion(), QWidget::RenderFlags());
        const QImage image = target.toImage();
        int left = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                left += image.pixelColor(x, y) == before;
        return left;
    }
};

} // namespace

TEST_F(PanePaintingTest, EveryChartControlOfAPaneWithoutACommodityPaintsItsWholeArea)
{
    ASSERT_EQ(app->currentCommodity, 0) << "the window has no commodity yet";
    const std::vector<std::pair<std::string, std::function<QWidget*()>>> panes = {
        {"K-line", [this] { return open<EasyKLineView>(); }},
        {"intraday chart", [this] { return open<TickView>(); }},
        {"index trend", [this] { return open<ExpTickView>(); }},
        {"detail quote", [this] { return open<DetailQuote>(); }},
        {"distinct quote board", [this] { return open<DisTinctQuoteView>(); }},
        {"quote list", [this] { return open<ListQuote>(); }},
        {"intensity", [this] { return open<Intensity>(); }},
    };
    for (const auto& [name, make] : panes) {
        QWidget* view = make();
        advance(100);
        int controls = 0;
        for (QWidget* w : view->findChildren<QWidget*>()) {
            if (!dynamic_cast<plotrix::CPlotrixCtrl*>(w) || !w->isVisible())
                continue;
            ++controls;
            EXPECT_EQ(unpaintedPixels(*w), 0) << name << ": chart control " << controls << " of " << w->width() << " x " << w->height();
        }
        EXPECT_GT(controls, 0) << name;
        QString file = QString::fromStdString("pane_without_commodity_" + name + ".png");
        view->grab().save(scratch(file.replace(u' ', u'_')));
    }
}
