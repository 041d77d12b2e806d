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
    const QString texts[] = {QStringLiteral("10.08"), QStringLiteral("2024年"), QStringLiteral("05月07日"), QStringLiteral("Wij")};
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
                    if (extra == 7)
                        EXPECT_EQ(byCache, std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }));
                }
                EXPECT_EQ(keptSize, size);
                EXPECT_TRUE(kept == expected);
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
