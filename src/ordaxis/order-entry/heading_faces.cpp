/*
 * Maps a heading's picture number to three colours and paints them, frame by frame, into a strip
 * image.
 */
#include "ordaxis/order-entry/heading_faces.h"

#include "basic/controls/face_strip.h"

namespace ordaxis {

namespace {

constexpr int kFrameWidth = 64, kFrameHeight = 20;

} // namespace

HeadingFace HeadingFaceOf(int bitmap)
{
    switch (bitmap) {
    case 362: return {QColor(255, 226, 226), QColor(246, 160, 160), QColor(196, 70, 70)};
    case 364: return {QColor(255, 255, 214), QColor(240, 226, 128), QColor(170, 150, 40)};
    case 365: return {QColor(226, 255, 226), QColor(150, 232, 150), QColor(50, 150, 50)};
    // 363 has no case of its own and gets its grey here, as does any unknown number.
    default: return {QColor(250, 250, 250), QColor(206, 210, 216), QColor(128, 134, 144)};
    }
}

QImage HeadingBitmap(int bitmap)
{
    const HeadingFace face = HeadingFaceOf(bitmap);
    // One face serves every frame; only the frame number passed on differs.
    return basic::MakeFaceStrip({kFrameWidth, kFrameHeight}, [&face](QPainter& p, const QRect& r, int frame) {
        basic::DrawFaceFrame(p, r, face.top, face.bottom, face.border, frame);
    });
}

} // namespace ordaxis
