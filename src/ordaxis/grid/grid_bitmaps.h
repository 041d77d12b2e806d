#pragma once
// The face pictures of the grid order window's buttons and tabs, drawn in memory: each a strip
// of three frames (normal, pressed, disabled; for the tabs unchecked, checked, disabled) as
// WnButton takes it. The ids are the window's picture numbers: 352 buy, 357 sell, 356 list,
// 359 up, 354 down, 358 send and clear, 353 small price buttons, 355 plain, 371 and 351 the
// tabs and the bar of the light skins, 373 and 372 those of the dark skin.

#include <QImage>

namespace ordaxis::grid {

QImage GridBitmap(int id);

} // namespace ordaxis::grid
