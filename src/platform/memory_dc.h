#pragma once
// MemoryDc: a device context over an image of its own, kept for the life of its owner (a
// chart's memory DC). It starts at least as large as the desktop and only grows, so a resize
// of the window costs nothing and a larger client area (the offscreen platform's desktop is
// small) still fits. The drawing state (font, colours, pen, brush) lives in the Dc and
// survives a growth.

#include "platform/dc.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <memory>

namespace platform {

class MemoryDc {
public:
    // An image of `size` (at least 1 x 1), cleared to black.
    explicit MemoryDc(QSize size);
    ~MemoryDc();
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;

    // The desktop's size, or 0 x 0 when there is no screen.
    static QSize desktopSize();

    bool valid() const { return !image_.isNull(); }
    Dc& dc() { return *dc_; }
    const QImage& image() const { return image_; }
    QSize size() const { return image_.size(); }
    // Grows the image to hold `size`, keeping its pixels and the drawing state.
    void ensureSize(QSize size);

    // The handle that records carrying the DC hold (its address unless a caller replaced it).
    uint64_t handle = 0;

private:
    QImage image_;
    std::unique_ptr<Dc> dc_;
};

} // namespace platform
