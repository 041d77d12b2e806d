#include "platform/gradient_fill.h"

#include "platform/plain_image.h"

#include <QLinearGradient>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

void paintGradient(QPainter& painter, const QRect& r, COLORREF from, COLORREF to, bool vertical)
{
    // The end colour lies on the far edge, so the last row (or column) is a step short of it,
    // as with a two-vertex rectangle gradient.
    const QPointF start = r.topLeft();
    const QPointF end = vertical ? QPointF(r.left(), r.top() + r.height()) : QPointF(r.left() + r.width(), r.top());
    QLinearGradient gradient(start, end);
    gradient.setColorAt(0, toQColor(from));
    gradient.setColorAt(1, toQColor(to));
    painter.fillRect(r, gradient);
}

// What decides a vertical gradient's rows: the painter works out each row's colour from the
// row's and the rectangle's place (not from the column), in its image's format and modes.
struct RowsKey {
    int top, height, shiftY;
    COLORREF from, to;
    QImage::Format format;
    unsigned hints;
    bool operator==(const RowsKey&) const = default;
};

struct RowsKeyHash {
    size_t operator()(const RowsKey& k) const
    {
        size_t h = size_t(k.top) * 0x9E3779B97F4A7C15ULL;
        for (const size_t v : {size_t(k.height), size_t(k.shiftY), size_t(k.from), size_t(k.to), size_t(k.format),
                               size_t(k.hints)})
            h = (h ^ v) * 0x100000001B3ULL;
        return h;
    }
};

// The rows' colours, or none where the painter's fill was not one colour along each row.
struct KeptRows {
    std::vector<QRgb> colours;
    bool plain = false;
};

constexpr size_t kMaxKeptRows = 4096; // a list's rows times its flash, row and title gradients

std::unordered_map<RowsKey, KeptRows, RowsKeyHash>& keptRows()
{
    // Per thread: images may be painted on worker threads.
    thread_local std::unordered_map<RowsKey, KeptRows, RowsKeyHash> kept;
    return kept;
}

// The rows of `d` in the image as the painter filled them, if each is one colour at its ends
// and in its middle (read back once for each place: a window's background may be large).
KeptRows readRows(const QImage& image, const QRect& d)
{
    KeptRows rows;
    rows.colours.reserve(size_t(d.height()));
    for (int y = d.top(); y <= d.bottom(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const QRgb first = line[d.left()];
        if (line[d.left() + d.width() / 2] != first || line[d.right()] != first)
            return {};
        rows.colours.push_back(first);
    }
    rows.plain = true;
    return rows;
}

} // namespace

void fillTwoColourGradient(QPainter& painter, const QRect& r, COLORREF from, COLORREF to, bool vertical)
{
    QPoint shift;
    QImage* image = vertical && painter.brushOrigin().isNull() ? plainImage(painter, shift) : nullptr;
    const QRect d = r.translated(shift);
    if (image == nullptr || !image->rect().contains(d)) {
        paintGradient(painter, r, from, to, vertical);
        return;
    }
    auto& kept = keptRows();
    const RowsKey key{r.top(), r.height(), shift.y(), from, to, image->format(), painter.renderHints().toInt()};
    auto it = kept.find(key);
    if (it == kept.end()) {
        paintGradient(painter, r, from, to, vertical);
        if (kept.size() >= kMaxKeptRows)
            kept.clear();
        kept.emplace(key, readRows(*image, d));
        return;
    }
    if (!it->second.plain) {
        paintGradient(painter, r, from, to, vertical);
        return;
    }
    uchar* bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    for (int i = 0; i < d.height(); ++i) {
        QRgb* line = reinterpret_cast<QRgb*>(bits + (d.top() + i) * stride) + d.left();
        std::fill(line, line + d.width(), it->second.colours[size_t(i)]);
    }
}

int keptGradientRows()
{
    return int(keptRows().size());
}

void forgetGradientRows()
{
    keptRows().clear();
}

} // namespace platform
