#pragma once
// An image list: equally sized images cut from one strip bitmap, left to right, with one
// colour of the strip treated as transparent.

#include "platform/gdi.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <vector>

namespace platform {

class Dc;

class ImageList {
public:
    ImageList() = default;
    // Cuts `strip` into images of `size`; pixels of `maskColour` become transparent
    // (CLR_NONE: none do).
    // A strip narrower than one image gives an empty list.
    ImageList(const QImage& strip, QSize size, COLORREF maskColour);
    // Loads the strip from a bitmap file; false (and an empty list) when it cannot be read.
    bool load(const QString& path, QSize size, COLORREF maskColour);

    int count() const { return int(images_.size()); }
    QSize imageSize() const { return size_; }
    // Image i with its transparency; a null image when i is out of range.
    QImage image(int i) const;
    // Draws image i at `at`, its masked pixels leaving the background as it was.
    void draw(Dc& dc, int i, QPoint at) const;

private:
    QSize size_;
    std::vector<QImage> images_;
};

} // namespace platform
