#include "basic/controls/text_cache.h"

#include "platform/tests/gui_test_app.h"

#include <QFont>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>

using basic::TextCache;
namespace dt = platform::dt;

namespace {

QImage blank()
{
    platform::testing::ensureGuiApp();
    QImage image(160, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// A kept text must land on exactly the pixels the Dc's own text drawing gives, whatever the
// alignment and however tight the rectangle; one that cannot be kept is left to the caller.
TEST(TextCache, DrawsTheSamePixelsAsTheDcAndMeasuresTheSameExtent)
{
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(13);
    const QString texts[] = {QStringLiteral("10.08"), QStringLiteral("2024年"), QStringLiteral("05月07日"), QStringLiteral("Wij"),
                             QStringLiteral("1,234,567"), QStringLiteral("-0.35%"), QStringLiteral("WAVE fit")};
    const unsigned flags[] = {dt::Left | dt::SingleLine,
                              dt::Center | dt::SingleLine,
                              dt::Right | dt::SingleLine,
                              dt::Left | dt::VCenter | dt::SingleLine,
                              dt::Center | dt::VCenter | dt::SingleLine,
                              dt::Right | dt::VCenter | dt::SingleLine,
                              dt::Center | dt::Bottom | dt::SingleLine};
    TextCache cache;
    for (const QString& text : texts)
        for (unsigned format : flags)
            for (int extra : {0, 1, 7}) { // rectangles exactly as wide as the text, and wider
                SCOPED_TRACE(text.toStdString() + " format " + std::to_string(format) + " extra " + std::to_string(extra));
                QImage expected = blank(), kept = blank();
                QSize size, keptSize;
                {
                    platform::Dc dc(&expected);
                    dc.setFont(font);
                    dc.setBkMode(platform::BkMode::Transparent);
                    dc.setTextColor(platform::rgb(200, 0, 0));
                    size = dc.textExtent(text);
                    dc.drawText(text, QRect(QPoint(3, 4), QSize(size.width() + extra, size.height() + 2 * extra)), format);
                }
                {
                    platform::Dc dc(&kept);
                    dc.setFont(font);
                    dc.setBkMode(platform::BkMode::Transparent);
                    dc.setTextColor(platform::rgb(200, 0, 0));
                    keptSize = cache.extent(dc, text);
                    const QRect r(QPoint(3, 4), QSize(keptSize.width() + extra, keptSize.height() + 2 * extra));
                    const bool byCache = cache.draw(dc, text, r, format);
                    if (!byCache)
                        dc.drawText(text, r, format);
                    // Latin texts with room to spare are the ones kept; CJK ones go the usual way.
                    if (extra == 7) {
                        EXPECT_EQ(byCache, std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }));
                    }
                }
                EXPECT_EQ(keptSize, size);
                EXPECT_TRUE(kept == expected);
            }
    // Measured by a draw first, a text has the same extent.
    TextCache drawnFirst;
    QImage image = blank();
    platform::Dc dc(&image);
    dc.setFont(font);
    dc.setBkMode(platform::BkMode::Transparent);
    for (const QString& text : texts) {
        drawnFirst.draw(dc, text, QRect(0, 0, 160, 60), dt::Left | dt::SingleLine);
        EXPECT_EQ(drawnFirst.extent(dc, text), dc.textExtent(text)) << text.toStdString();
    }
}

TEST(TextCache, LeavesWhatItCannotKeepToTheCaller)
{
    QImage image = blank();
    const QImage untouched = image;
    platform::Dc dc(&image);
    dc.setBkMode(platform::BkMode::Transparent);
    TextCache cache;
    const QSize size = cache.extent(dc, QStringLiteral("17400"));
    EXPECT_FALSE(cache.draw(dc, QStringLiteral("17400"), QRect(QPoint(0, 0), size - QSize(1, 0)), dt::Left | dt::SingleLine));
    EXPECT_FALSE(cache.draw(dc, QStringLiteral("17400"), QRect(QPoint(0, 0), size * 2), dt::Left));
    EXPECT_FALSE(cache.draw(dc, QStringLiteral("a\nb"), QRect(0, 0, 100, 50), dt::Left | dt::SingleLine));
    dc.setBkMode(platform::BkMode::Opaque);
    EXPECT_FALSE(cache.draw(dc, QStringLiteral("17400"), QRect(QPoint(0, 0), size * 2), dt::Left | dt::SingleLine));
    EXPECT_TRUE(image == untouched);
}

TEST(TextCache, KeepsTextsPerFont)
{
    QImage image = blank();
    platform::Dc dc(&image);
    TextCache cache;
    QFont small(QStringLiteral("Sans")), large(QStringLiteral("Sans"));
    small.setPixelSize(10);
    large.setPixelSize(24);
    dc.setFont(small);
    const QSize a = cache.extent(dc, QStringLiteral("12345"));
    dc.setFont(large);
    const QSize b = cache.extent(dc, QStringLiteral("12345"));
    EXPECT_GT(b.width(), a.width());
    EXPECT_GT(b.height(), a.height());
    dc.setFont(small);
    EXPECT_EQ(cache.extent(dc, QStringLiteral("12345")), a);
    EXPECT_EQ(cache.extent(dc, QStringLiteral("12345")), dc.textExtent(QStringLiteral("12345")));
}

} // namespace

namespace {

// A text over a filled cell, drawn from a kept picture, gives the pixels the Dc's own drawing
// gives: at every alignment, for every fraction of a pixel the centring leaves, in a painter
// moved by whole pixels (as a child widget's is), on the first paint and the next.
TEST(TextCache, ATextOverAFilledCellLooksTheSameDrawnFromItsPicture)
{
    platform::testing::ensureGuiApp();
    QFont small(QStringLiteral("Sans")), italic(QStringLiteral("Serif"));
    small.setPixelSize(13);
    italic.setPixelSize(17);
    italic.setItalic(true);
    const platform::COLORREF fills[] = {platform::rgb(255, 236, 236), platform::rgb(255, 255, 255)};
    const unsigned flags[] = {dt::Left | dt::VCenter | dt::SingleLine, dt::Center | dt::VCenter | dt::SingleLine,
                              dt::Right | dt::VCenter | dt::SingleLine};
    TextCache cache;
    for (const QFont& font : {small, italic})
    for (const QString& text : {QStringLiteral("17400"), QStringLiteral("Sell"), QStringLiteral("Wj,f"), QStringLiteral("A00017")})
        for (platform::COLORREF fill : fills)
            for (unsigned format : flags)
                for (int width : {96, 97, 60})
                    for (int pass = 0; pass < 2; ++pass) {
                        SCOPED_TRACE(text.toStdString() + " format " + std::to_string(format) + " width " + std::to_string(width));
                        const QRect cell(5, 3, width, 22);
                        QImage expected(200, 40, QImage::Format_RGB32), kept(200, 40, QImage::Format_RGB32);
                        expected.fill(Qt::black);
                        kept.fill(Qt::black);
                        for (QImage* image : {&expected, &kept}) {
                            platform::Dc dc(image);
                            dc.painter().translate(7, 2);
                            dc.setFont(font);
                            dc.setBkMode(platform::BkMode::Transparent);
                            dc.setTextColor(platform::rgb(200, 0, 0));
                            dc.fillSolidRect(cell, fill);
                            if (image == &expected)
                                dc.drawText(text, cell.adjusted(2, 0, -2, 0), format);
                            else if (!cache.drawOnFill(dc, text, cell.adjusted(2, 0, -2, 0), format, fill, cell))
                                dc.drawText(text, cell.adjusted(2, 0, -2, 0), format);
                        }
                        EXPECT_TRUE(kept == expected);
                    }
    EXPECT_GT(cache.pictureCount(), 0); // the pictures were really used
}

// Glyphs that would reach past the filled area are not taken from a picture (which would cut
// them off): they are drawn as they are.
TEST(TextCache, GlyphsReachingPastTheFillAreDrawnAsTheyAre)
{
    platform::testing::ensureGuiApp();
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(20);
    TextCache cache;
    QImage expected(120, 40, QImage::Format_RGB32), kept(120, 40, QImage::Format_RGB32);
    const QRect cell(10, 10, 60, 14); // lower than the line: descenders reach below it
    for (QImage* image : {&expected, &kept}) {
        image->fill(Qt::black);
        platform::Dc dc(image);
        dc.setFont(font);
        dc.setBkMode(platform::BkMode::Transparent);
        dc.setTextColor(platform::rgb(0, 0, 200));
        dc.fillSolidRect(cell, platform::rgb(255, 255, 255));
        const QRect r(10, 8, 60, 30);
        if (image == &expected)
            dc.drawText(QStringLiteral("gjy"), r, dt::Left | dt::VCenter | dt::SingleLine);
        else
            ASSERT_TRUE(cache.drawOnFill(dc, QStringLiteral("gjy"), r, dt::Left | dt::VCenter | dt::SingleLine,
                                         platform::rgb(255, 255, 255), cell));
    }
    EXPECT_TRUE(kept == expected);
    EXPECT_EQ(cache.pictureCount(), 0);
}

} // namespace

namespace {

// A live list draws a few texts all along while new numbers pass through by the thousand: the
// texts in use stay kept (picture and all) and the cache stays within its bound.
TEST(TextCache, TextsInUseOutliveTheNewOnesThatPassThrough)
{
    platform::testing::ensureGuiApp();
    QImage image(120, 30, QImage::Format_RGB32);
    platform::Dc dc(&image);
    dc.setBkMode(platform::BkMode::Transparent);
    const QRect cell(0, 0, 120, 30);
    const platform::COLORREF white = platform::rgb(255, 255, 255);
    dc.fillSolidRect(cell, white);
    TextCache cache;
    const auto drawShown = [&] {
        EXPECT_TRUE(cache.drawOnFill(dc, QStringLiteral("17400"), cell, dt::Right | dt::VCenter | dt::SingleLine, white, cell));
    };
    drawShown();
    drawShown();
    ASSERT_EQ(cache.pictureCount(), 1);
    int largest = 0, largestHeld = 0;
    for (int i = 0; i < 2 * TextCache::kMaxTexts + 1; ++i) {
        cache.extent(dc, QString::number(100000 + i));
        largest = std::max(largest, cache.size());
        largestHeld = std::max(largestHeld, cache.held());
        if (i % 1000 == 999)
            drawShown();
    }
    EXPECT_EQ(cache.pictureCount(), 1) << "the shown text was never dropped";
    EXPECT_LE(largest, TextCache::kMaxTexts);
    // Dropped texts are freed bit by bit, all of them before the next drop.
    EXPECT_LT(largestHeld, TextCache::kMaxTexts * 5 / 4);
    EXPECT_TRUE(cache.drawOnFill(dc, QStringLiteral("17400"), cell, dt::Right | dt::VCenter | dt::SingleLine, white, cell));
}

} // namespace
