/*
 * Finds the QImage behind a painter when its pixels can be written directly with the result the
 * painter itself would give, and returns null otherwise.
 */
#include "platform/plain_image.h"

#include <QPaintEngine>

#include <cmath>

namespace platform {

QImage* plainImage(QPainter& painter, QPoint& shift)
{
    QPaintEngine* engine = painter.paintEngine();
    // Direct writes bypass clipping, composition mode and opacity, so these must be neutral.
    if (engine == nullptr || engine->type() != QPaintEngine::Raster || engine->paintDevice() == nullptr
        || engine->paintDevice() != painter.device() || painter.device()->devType() != QInternal::Image
        || painter.hasClipping() || !engine->systemClip().isEmpty()
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0)
        return nullptr;
    const QTransform& device = painter.deviceTransform();
    // A dx of 3.0 passes and 3.5 does not, so the int conversion below is exact.
    if (device.type() > QTransform::TxTranslate || device.dx() != std::floor(device.dx())
        || device.dy() != std::floor(device.dy()))
        return nullptr;
    auto* image = static_cast<QImage*>(engine->paintDevice());
    const QImage::Format format = image->format();
    // An image sharing its pixels would be copied on the first write access, so it is refused.
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
         && format != QImage::Format_ARGB32_Premultiplied)
        || !image->isDetached())
        return nullptr;
    shift = QPoint(int(device.dx()), int(device.dy()));
    return image;
}

} // namespace platform
