/*
 * Formats texts, bounds computed numbers and draws single lines, each measured before it is drawn.
 */
#include "plotrix/panes/pane_text.h"

#include <cmath>
#include <cstdarg>

namespace plotrix {

std::u16string formatText(const char16_t* format, ...)
{
    if (!format)
        return {};
    // QString::vasprintf takes a char format and reads it as UTF-8.
    const QByteArray utf8 = QString::fromUtf16(format).toUtf8();
    va_list args;
    va_start(args, format);
    const QString text = QString::vasprintf(utf8.constData(), args);
    va_end(args);
    return text.toStdU16String();
}

int32_t truncToInt(double v)
{
    // Tested first: comparisons with NaN are false, so it would slip past both limits into an
    // undefined cast.
    if (std::isnan(v))
        return 0;
    constexpr double kLimit = 1e9;
    if (v > kLimit)
        return int32_t(kLimit);
    if (v < -kLimit)
        return int32_t(-kLimit);
    return int32_t(v);
}

void textOut(platform::Dc& dc, int x, int y, const std::u16string& text)
{
    const QSize extent = dc.textExtent(qs(text));
    dc.drawText(qs(text), QRect(x, y, extent.width() + 2, extent.height()), platform::dt::Left | platform::dt::SingleLine);
}

} // namespace plotrix
