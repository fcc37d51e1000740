#pragma once

#include <climits>
#include <cmath>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace gm {

// 1 unit is 1 cell, y points up, angles are degrees counter-clockwise from +x. Vectors start as zero.
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Cell = glm::ivec2;

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDegToRad = kPi / 180;
inline constexpr float kRadToDeg = 180 / kPi;

/// Tests the minimum first, so `min` may exceed `max`.
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> min, std::type_identity_t<T> max) {
    return value < min ? min : value > max ? max : value;
}
/// `a + b` held at the int limits instead of overflowing: stored sums may come from a damaged profile.
constexpr int SaturatingAdd(int a, int b) {
    return static_cast<int>(Clamp(static_cast<long long>(a) + b, INT_MIN, INT_MAX));
}
/// `a - b` held at the int limits; `SaturatingAdd(a, -b)` would overflow for the smallest `b`.
constexpr int SaturatingSub(int a, int b) {
    return static_cast<int>(Clamp(static_cast<long long>(a) - b, INT_MIN, INT_MAX));
}
constexpr float Clamp01(float value) {
    return Clamp(value, 0, 1);
}
constexpr float Sign(float value) {
    return value < 0 ? -1.f : 1.f;
}

/// Halves go to the even neighbour.
inline float Round(float value) {
    return std::nearbyint(value);
}
/// Cuts the fraction off like a cast, but is also defined for huge values and not-a-number.
int ToInt(float value);
inline int RoundToInt(float value) {
    return ToInt(Round(value));
}
inline int FloorToInt(float value) {
    return ToInt(std::floor(value));
}
inline int CeilToInt(float value) {
    return ToInt(std::ceil(value));
}
inline Cell CellAt(Vec2 point) {
    return {RoundToInt(point.x), RoundToInt(point.y)};
}

/// Blends clamp their factor to 0..1.
constexpr float Lerp(float from, float to, float t) {
    return from + (to - from) * Clamp01(t);
}
inline Vec2 Lerp(Vec2 from, Vec2 to, float t) {
    return from + (to - from) * Clamp01(t);
}
/// Blends the short way round.
float LerpAngle(float from, float to, float t);
float MoveTowards(float from, float to, float maxStep);
Vec2 MoveTowards(Vec2 from, Vec2 to, float maxStep);
float TurnTowards(float from, float to, float maxDegrees);
/// `value` brought into 0..length.
float Wrap(float value, float length);
/// The shortest turn from one angle to another, in -180..180.
float DeltaAngle(float from, float to);

inline Vec2 operator*(Vec2 v, int factor) {
    return v * static_cast<float>(factor);
}
inline Vec2 operator/(Vec2 v, int divisor) {
    return v / static_cast<float>(divisor);
}
inline float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
inline float SqrLength(Vec2 v) {
    return v.x * v.x + v.y * v.y;
}
inline float Length(Vec2 v) {
    return std::sqrt(SqrLength(v));
}
inline float SqrDistance(Vec2 a, Vec2 b) {
    return SqrLength({a.x - b.x, a.y - b.y});
}
inline float Distance(Vec2 a, Vec2 b) {
    return std::sqrt(SqrDistance(a, b));
}
/// Zero stays zero.
Vec2 Normalized(Vec2 v);
Vec2 ClampLength(Vec2 v, float maxLength);
Vec2 Rotated(Vec2 v, float degrees);
/// The unit vector that points along an angle.
Vec2 Direction(float degrees);
/// The angle a vector points along, in -180..180.
float AngleOf(Vec2 v);
/// The unsigned angle between two vectors; 0 when either is zero.
float AngleBetween(Vec2 a, Vec2 b);

/// An upright box between two corners.
struct Bounds {
    Vec2 min;
    Vec2 max;

    static Bounds Around(Vec2 centre, Vec2 size) { return {centre - size * 0.5f, centre + size * 0.5f}; }
    Vec2 Centre() const { return (min + max) * 0.5f; }
    Vec2 Size() const { return max - min; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool Overlaps(const Bounds& other) const {
        return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y && max.y >= other.min.y;
    }
};

}  // namespace gm
