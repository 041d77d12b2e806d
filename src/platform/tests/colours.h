#pragma once

#include "platform/gdi.h"

// Plain colours the tests paint with and look for in pictures.
namespace platform::testing::colours {

constexpr COLORREF kRed = rgb(255, 0, 0);
constexpr COLORREF kGreen = rgb(0, 255, 0);
constexpr COLORREF kDarkGreen = rgb(0, 170, 0);
constexpr COLORREF kBlue = rgb(0, 0, 255);
constexpr COLORREF kYellow = rgb(255, 255, 0);
constexpr COLORREF kCyan = rgb(0, 255, 255);
constexpr COLORREF kWhite = rgb(255, 255, 255);
constexpr COLORREF kBlack = rgb(0, 0, 0);

} // namespace platform::testing::colours
