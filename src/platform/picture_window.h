#pragma once
// A window that paints itself from a picture of its own (an image it keeps between paints and
// copies to the screen). What is drawn on that picture shows at the window's next paint and
// stays until the window draws the picture again; a caller that draws over the window outside
// its paint (a rubber band) draws there.
//
// Such a window says so with a child object named kPictureWindowName that implements the
// interface; windows that keep no picture have none.

#include <QObject>
#include <QWidget>

namespace platform {

class Dc;

class PictureWindow {
public:
    // The picture's device context; null while there is no picture yet.
    virtual Dc* pictureDc() = 0;
    // The whole window is painted again at its next paint, with its picture drawn anew.
    virtual void redrawPicture() = 0;

protected:
    ~PictureWindow() = default;
};

inline constexpr char kPictureWindowName[] = "pictureWindow";

// The window's picture interface, or null.
inline PictureWindow* pictureWindowOf(QWidget* window)
{
    if (!window)
        return nullptr;
    auto* child = window->findChild<QObject*>(QLatin1String(kPictureWindowName), Qt::FindDirectChildrenOnly);
    return dynamic_cast<PictureWindow*>(child);
}

} // namespace platform
