// The memory DC of a chart: an image of its own that only grows and keeps its drawing state.
#include "platform/memory_dc.h"

#include "platform/tests/gui_test_app.h"

#include <gtest/gtest.h>

using platform::MemoryDc;

TEST(MemoryDc, StartsBlackAndGrowsKeepingPixelsAndDrawingState)
{
    platform::testing::ensureGuiApp();
    const QSize desktop = MemoryDc::desktopSize();
    ASSERT_FALSE(desktop.isEmpty());
    MemoryDc memory(QSize(100, 50));
    EXPECT_EQ(memory.handle, uint64_t(reinterpret_cast<uintptr_t>(&memory)));
    EXPECT_EQ(memory.image().pixel(99, 49), qRgb(0, 0, 0));
    QFont font(QStringLiteral("arial"));
    font.setPixelSize(21);
    memory.dc().setFont(font);
    memory.dc().setTextColor(platform::rgb(1, 2, 3));
    memory.dc().fillSolidRect(QRect(10, 10, 5, 5), platform::rgb(255, 0, 0));

    memory.ensureSize(QSize(300, 40)); // wider only, to the next step: the height stays
    EXPECT_EQ(memory.size(), QSize(384, 50));
    EXPECT_EQ(memory.image().pixel(12, 12), qRgb(255, 0, 0));
    EXPECT_EQ(memory.image().pixel(250, 20), qRgb(0, 0, 0));
    EXPECT_EQ(memory.dc().font().pixelSize(), 21);
    EXPECT_EQ(memory.dc().textColor(), platform::rgb(1, 2, 3));
    memory.dc().fillSolidRect(QRect(280, 40, 5, 5), platform::rgb(0, 255, 0));
    EXPECT_EQ(memory.image().pixel(282, 42), qRgb(0, 255, 0));

    memory.ensureSize(QSize(10, 10)); // never shrinks
    EXPECT_EQ(memory.size(), QSize(384, 50));
    memory.ensureSize(QSize(384, 51)); // taller by one pixel: one step
    EXPECT_EQ(memory.size(), QSize(384, 128));
}
