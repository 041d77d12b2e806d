#pragma once
// The program's own logo (resources/tessel.svg, compiled into the program) as window icon and
// as picture: drawn from the vector file at each size asked, so it is sharp in the title bar,
// the task bar and the login window alike.

#include <QIcon>
#include <QPixmap>

namespace tessel {

// The logo as an icon with the usual sizes from 16 to 256 pixels.
QIcon programIcon();
// The logo drawn into a square of the given side (device-independent pixels).
QPixmap programLogo(int side, qreal devicePixelRatio = 1.0);

} // namespace tessel
