#pragma once

#include "engine/base/color.h"

// The hues of floating texts, as the palette has them: pure ones glare and are hard to read on a dark floor.
namespace gm::popup_color {

inline constexpr Color kRed = Color::FromBytes(240, 72, 76);
inline constexpr Color kGreen = Color::FromBytes(168, 218, 98);
inline constexpr Color kBlue = Color::FromBytes(106, 174, 240);
inline constexpr Color kCyan = Color::FromBytes(134, 212, 248);
inline constexpr Color kYellow = Color::FromBytes(255, 220, 110);

}  // namespace gm::popup_color
