/*
 * Checks a widget whose picture has two layers: a costly base kept in a cache and a light overlay
 * drawn over it at each paint. BarPane supplies both drawing functions and counts the bars it
 * draws, while PaintProbe delivers pending paints and reports which region was painted and what
 * the screen shows. Each test changes something, flushes, then compares the number of base redraws
 * and the pixels. The fixture settles the first paint beforehand, so that count starts at 1.
 */
#include "platform/layered_bitmap.h"

#include "platform/tests/gui_test_app.h"
#include "platform/tests/image_probe.h"
#include "platform/tests/paint_probe.h"

#include <gtest/gtest.h>

#include <memory>

using namespace platform;
using platform::testing::near;
using platform::testing::PaintProbe;

namespace {

constexpr COLORREF kBack = rgb(250, 250, 250);
constexpr COLORREF kBar = rgb(0, 120, 0);
constexpr COLORREF kNewBar = rgb(200, 0, 0);
constexpr COLORREF kCross = rgb(0, 0, 255);

// A pane of 2,000 one-pixel bars in the base and a cross-hair in the overlay.
class BarPane : public QWidget {
public:
    static constexpr int kBars = 2000;
    BarPane()
    {
        // Tells Qt not to clear the background before a paint, so the pane has to cover every
        // pixel itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(kBars, 300);
    }
    // Heights run from 10 to 59 and all bars end on the same row. At height 300 they lie within
    // rows 101 to 159, so the pixels tested near the top show only background or cross-hair.
    QRect barRect(int i) const { return QRect(i, height() / 2 - (i % 50), 1, i % 50 + 10); }
    // The cross-hair's two lines.
    QRegion crossRegion() const
    {
        return QRegion(cross.x(), 0, 1, height()) + QRegion(0, cross.y(), width(), 1);
    }
    void moveCross(QPoint to)
    {
        // Marks the old lines before cross changes and the new ones after, because crossRegion()
        // reads cross. Without this first pass the old cross-hair would stay on the screen. Going
        // rectangle by rectangle keeps the repaint to the thin lines.
        for (const QRect& r : crossRegion())
            layers.updateOverlay(r);
        cross = to;
        for (const QRect& r : crossRegion())
            layers.updateOverlay(r);
    }
    LayeredBitmap layers{this};
    QPoint cross{100, 100};
    int barsDrawn = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        layers.paint(
            *event,
            [this](Dc& dc, const QRect& area) {
                dc.fillSolidRect(area, kBack);
                // Every base redraw goes through all the bars whatever the area, so barsDrawn
                // grows by 2000 each time and stays still when the cache is used.
                for (int i = 0; i < kBars; ++i, ++barsDrawn)
                    dc.fillSolidRect(barRect(i), kBar);
            },
            [this](Dc& dc) {
                for (const QRect& r : crossRegion())
                    dc.fillSolidRect(r, kCross);
            });
    }
};

class LayeredBitmapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::ensureGuiApp();
        pane = std::make_unique<BarPane>();
        pane->show();
        probe = std::make_unique<PaintProbe>(pane.get());
        probe->settle();
    }
    // Paints the whole pane into an image, as a reference for what partial repaints left on the
    // screen.
    QImage rendered()
    {
        QImage image(pane->size(), QImage::Format_RGB32);
        pane->render(&image);
        return image;
    }
    std::unique_ptr<BarPane> pane;
    // Declared after pane so that it is destroyed first, as it was given a plain pointer to the
    // pane.
    std::unique_ptr<PaintProbe> probe;
};

} // namespace

TEST_F(LayeredBitmapTest, ACrossHairMoveRepaintsOnlyItsLinesFromTheCachedBase)
{
    ASSERT_EQ(pane->layers.baseRedraws(), 1);
    const int bars = pane->barsDrawn;
    // Taken before the move, since the painted region must be the old lines together with the new.
    const QRegion before = pane->crossRegion();
    pane->moveCross({700, 40});
    probe->flush();
    EXPECT_EQ(pane->layers.baseRedraws(), 1);
    EXPECT_EQ(pane->barsDrawn, bars) << "no bar was drawn again";
    EXPECT_EQ(probe->painted(), before + pane->crossRegion());

    const QImage screen = probe->screen();
    EXPECT_TRUE(near(screen.pixel(700, 5), kCross, 0));
    EXPECT_TRUE(near(screen.pixel(5, 40), kCross, 0));
    EXPECT_TRUE(near(screen.pixel(100, 5), kBack, 0)) << "the old line gave way to the base";
    // Bar 100 is 10 high and starts at row 150, so this is pixel (100, 154), where the old
    // vertical line crossed the bar; the bar's colour must be back.
    EXPECT_TRUE(near(screen.pixel(100, pane->barRect(100).center().y()), kBar, 0));
    EXPECT_EQ(screen, rendered()) << "the screen is what a full paint shows";
}

TEST_F(LayeredBitmapTest, TheBaseIsRedrawnOnlyWhenInvalidatedOrResized)
{
    // The counts are running totals on one pane, so the order of the cases matters: only the
    // invalidation and the resize add one.
    const struct {
        const char* what;
        std::function<void()> change;
        int redraws;
    } cases[] = {
        {"an overlay update", [&] { pane->layers.updateOverlay(QRect(10, 10, 50, 50)); }, 1},
        {"a repaint of everything", [&] { pane->update(); }, 1},
        {"an invalidation", [&] { pane->layers.invalidateBase(); }, 2},
        {"a resize", [&] { pane->resize(1500, 200); }, 3},
        {"a part drawn into the base", [&] { pane->layers.drawIntoBase(QRect(5, 5, 3, 3), [](Dc&) {}); }, 3},
    };
    for (const auto& c : cases) {
        c.change();
        // Flushed after each change, or several changes could be merged into one paint and the
        // counts would not tell them apart.
        probe->flush();
        EXPECT_EQ(pane->layers.baseRedraws(), c.redraws) << c.what;
    }
    EXPECT_EQ(probe->screen(), rendered());
}

TEST_F(LayeredBitmapTest, ANewBarIsDrawnIntoTheBaseAndOnlyItsRectangleRepainted)
{
    const QRect bar(1990, 50, 4, 80);
    // The widened rectangle covers columns 1989 to 1994, so 1991 takes the new colour and 1988,
    // just outside, must not, although the function fills the whole pane.
    pane->layers.drawIntoBase(bar.adjusted(-1, 0, 1, 0), [&](Dc& dc) {
        dc.fillSolidRect(QRect(0, 0, pane->width(), pane->height()), kNewBar);  // clipped to the bar
    });
    probe->flush();
    EXPECT_EQ(pane->layers.baseRedraws(), 1);
    EXPECT_EQ(probe->painted(), QRegion(bar.adjusted(-1, 0, 1, 0)));
    const QImage screen = probe->screen();
    EXPECT_TRUE(near(screen.pixel(1991, 60), kNewBar, 0));
    EXPECT_TRUE(near(screen.pixel(1988, 60), kBack, 0)) << "nothing outside the bar's rectangle";
    EXPECT_TRUE(near(pane->layers.base().pixel(1991, 60), kNewBar, 0)) << "the bar stays in the cache";

    // Drawn while the cache is stale, the part waits for the full redraw.
    pane->layers.invalidateBase();
    // The redraw that is due covers this part with background, so the new colour must not appear
    // at (2, 2), and the count rises only to 2.
    pane->layers.drawIntoBase(QRect(0, 0, 10, 10), [&](Dc& dc) { dc.fillSolidRect(QRect(0, 0, 10, 10), kNewBar); });
    probe->flush();
    EXPECT_EQ(pane->layers.baseRedraws(), 2);
    EXPECT_TRUE(near(probe->screen().pixel(2, 2), kBack, 0));
}
