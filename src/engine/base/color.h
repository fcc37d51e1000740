#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gm {

/// Channels run from 0 to 1.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    static const Color kWhite, kBlack, kClear, kGrey, kRed, kGreen, kBlue, kYellow, kCyan, kMagenta;

    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
    /// Reads #RGB, #RGBA, #RRGGBB, #RRGGBBAA or a common colour's name in any case.
    static std::optional<Color> Parse(std::string_view text);

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    /// Has a tolerance, so that a fade by repeated blending ends.
    bool operator==(const Color& other) const;
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

inline constexpr Color Color::kWhite{1, 1, 1};
inline constexpr Color Color::kBlack{0, 0, 0};
inline constexpr Color Color::kClear{0, 0, 0, 0};
inline constexpr Color Color::kGrey{0.5f, 0.5f, 0.5f};
inline constexpr Color Color::kRed{1, 0, 0};
inline constexpr Color Color::kGreen{0, 1, 0};
inline constexpr Color Color::kBlue{0, 0, 1};
inline constexpr Color Color::kYellow{1, 0.92f, 0.016f};
inline constexpr Color Color::kCyan{0, 1, 1};
inline constexpr Color Color::kMagenta{1, 0, 1};

Color Lerp(const Color& from, const Color& to, float t);

}  // namespace gm
