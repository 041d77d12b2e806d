#pragma once
// A panel's drawing context: one painter on the panel's bitmap, opened by the outermost
// drawing call and shared by the calls nested in it.

#include "platform/dc.h"

#include <algorithm>
#include <memory>

namespace plotrix {

using platform::Dc;

// The drawing context of the bitmap, open for one drawing call (nested calls share it).
class DrawScope {
public:
    DrawScope(platform::OffscreenBitmap& bitmap, const QRect& panel, qreal ratio, Dc*& slot) : slot_(slot)
    {
        if (slot_ == nullptr) {
            QImage& image = bitmap.prepare(QSize(std::max(panel.right() + 1, 1), std::max(panel.bottom() + 1, 1)), ratio);
            own_ = std::make_unique<Dc>(&image);
            own_->setBkMode(platform::BkMode::Transparent);
            slot_ = own_.get();
        }
    }
    ~DrawScope()
    {
        if (own_)
            slot_ = nullptr;
    }
    Dc& dc() { return *slot_; }

private:
    Dc*& slot_;
    std::unique_ptr<Dc> own_;
};

} // namespace plotrix
