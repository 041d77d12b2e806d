#pragma once
// How the detail quote lays text into its grid cells: one line, centred vertically; labels
// centred, values right-aligned with a little room before the cell's edge.

#include "platform/dc.h"

namespace plotrix::detaillayout {

constexpr unsigned kRight = platform::dt::Right | platform::dt::VCenter | platform::dt::SingleLine;
constexpr unsigned kLeft = platform::dt::Left | platform::dt::VCenter | platform::dt::SingleLine;
constexpr unsigned kCentre = platform::dt::Center | platform::dt::VCenter | platform::dt::SingleLine;
constexpr int kPad = 3; // room between a right-aligned value and its cell's edge

} // namespace plotrix::detaillayout
