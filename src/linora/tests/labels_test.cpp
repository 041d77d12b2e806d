// The painters' labels: the glyph run of the text at its baseline, the font's ascent below the
// label's top-left corner, in the painter's font and the label's colour, whatever was drawn
// before in other fonts.
#include "linora/painters.h"

#include "platform/dc.h"
#include "platform/tests/gui_test_app.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

using namespace linora;

namespace {

QImage blank()
{
    QImage image(240, 80, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

TEST(LineLabels, ALabelIsThePlainGlyphRunAtItsBaselineInEveryFontDrawnInTurn)
{
    // Fonts and their metrics need the application object, so it comes before the first QFont.
    platform::testing::ensureGuiApp();
    QFont small(QStringLiteral("arial"));
    small.setPixelSize(11);
    QFont large(QStringLiteral("arial"));
    large.setPixelSize(20);
    large.setBold(true);
    const char16_t* texts[] = {u"23.6%", u"1:8", u"点击可改变文字", u"two\nlines"};
    const struct {
        const QFont* font;
        platform::COLORREF color;
    } runs[] = {{&small, 0x0000FF}, {&large, 0x00FF00}, {&small, 0xFF00FF}};
    // The small font comes back after the large one, so metrics or glyphs kept from the previous
    // font would show as a difference.
    for (const char16_t* text : texts) {
        for (const auto& run : runs) {
            SCOPED_TRACE(QString::fromUtf16(text).toStdString() + " " + std::to_string(run.font->pixelSize()));
            QImage drawn = blank();
            {
                platform::Dc dc(&drawn);
                dc.painter().setFont(*run.font);
                DrawContext c{};
                c.dc = &dc;
                c.message = WM_PAINT;
                PaintCall call(c);
                call.drawLabel(QPoint(30, 20), text, run.color);
            }
            QImage expected = blank();
            {
                platform::Dc dc(&expected);
                QPainter& p = dc.painter();
                p.setFont(*run.font);
                p.setPen(platform::toQColor(run.color));
                // This form of drawText takes the baseline, while drawLabel takes the top-left
                // corner, hence the added ascent. It does not break lines either, so the text with
                // a newline must come out as one run.
                p.drawText(QPoint(30, 20 + QFontMetrics(*run.font).ascent()), QString::fromUtf16(text));
            }
            EXPECT_EQ(drawn, expected);
            // Without this, two empty images would pass as equal.
            EXPECT_NE(drawn, blank());
        }
    }
}

} // namespace
