#include "platform/dc.h"
#include "platform/gradient_fill.h"

#include "platform/tests/gui_test_app.h"
#include "platform/tests/colours.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::testing::colours;

namespace {

struct GradientCase {
    QRect rect;
    COLORREF from, to;
};

// Cells of a list (flash, selection and title colours a step or far apart) and larger areas.
const GradientCase kCases[] = {
    {QRect(3, 0, 80, 29), rgb(255, 236, 236), rgb(255, 170, 170)},
    {QRect(90, 29, 61, 29), rgb(220, 255, 220), rgb(120, 230, 120)},
    {QRect(7, 58, 120, 29), rgb(200, 210, 255), rgb(150, 170, 240)},
    {QRect(0, 87, 33, 1), kWhite, kRed},
    {QRect(40, 88, 33, 2), kBlack, kWhite},
    {QRect(5, 131, 70, 17), rgb(10, 10, 10), rgb(11, 12, 13)},
    {QRect(150, 150, 45, 255), kBlue, kYellow},
    {QRect(21, 451, 90, 64), rgb(255, 255, 255), rgb(224, 224, 224)},
};

} // namespace

TEST(GradientFill, RowsWrittenFromWhatThePainterDrewGiveItsVeryPixels)
{
    platform::testing::ensureGuiApp();
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        QImage kept(400, 560, format), painted(400, 560, format);
        kept.fill(Qt::white);
        painted.fill(Qt::white);
        forgetGradientRows();
        {
            // Each rectangle three times: drawn by the painter, then from its kept rows at the
            // same place and further right, as a list's cells of one row take them.
            Dc dc(&kept);
            for (const GradientCase& c : kCases)
                for (int dx : {0, 0, 200})
                    dc.fillGradient(c.rect.translated(dx, 0), c.from, c.to, true);
        }
        EXPECT_EQ(keptGradientRows(), int(std::size(kCases)));
        {
            // A clipped painter draws every fill itself.
            QPainter painter(&painted);
            painter.setClipRect(painted.rect());
            Dc dc(painter);
            for (const GradientCase& c : kCases)
                for (int dx : {0, 200})
                    dc.fillGradient(c.rect.translated(dx, 0), c.from, c.to, true);
        }
        int differing = 0;
        for (int y = 0; y < kept.height(); ++y)
            for (int x = 0; x < kept.width(); ++x)
                differing += kept.pixel(x, y) != painted.pixel(x, y);
        EXPECT_EQ(differing, 0) << "format " << int(format);
    }
}

TEST(GradientFill, APainterThatIsNotPlainDrawsEveryFillItself)
{
    platform::testing::ensureGuiApp();
    forgetGradientRows();
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setOpacity(0.5);
        Dc dc(painter);
        dc.fillGradient(QRect(0, 0, 50, 50), kWhite, kRed, true);
    }
    {
        QPainter painter(&image);
        painter.scale(2, 2);
        Dc dc(painter);
        dc.fillGradient(QRect(0, 0, 10, 10), kWhite, kRed, true);
    }
    {
        Dc dc(&image);
        dc.fillGradient(QRect(0, 0, 50, 50), kWhite, kRed, false); // horizontal
        dc.fillGradient(QRect(80, 80, 50, 50), kWhite, kRed, true); // past the image's edge
    }
    EXPECT_EQ(keptGradientRows(), 0);
}
