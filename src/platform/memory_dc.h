#pragma once
// MemoryDc: a device context over an image of its own, kept for the life of its owner (a
// chart's memory DC). It starts at the size asked and only grows, to the client area its
// owner draws, in steps of kGrowthStep pixels, so a window dragged larger reallocates now and
// then rather than at every step. The drawing state (font, colours, pen, brush) lives in the
// Dc and survives a growth.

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
    // Grows the image to hold `size`, keeping its pixels and the drawing state; a dimension
    // that grows is rounded up to a multiple of kGrowthStep.
    void ensureSize(QSize size);
    static constexpr int kGrowthStep = 128;

    // The handle that records carrying the DC hold (its address unless a caller replaced it).
    uint64_t handle = 0;

private:
    QImage image_;
    std::unique_ptr<Dc> dc_;
};

} // namespace platform
