/*
 * Number, angle and vector helpers, with angles in degrees. `Wrap` and `DeltaAngle` carry the
 * angle functions, which go the shorter way round; `Direction` and `Normalized` serve the vector
 * ones.
 */
#include "engine/base/math.h"

#include <limits>

namespace gm {
namespace {

/// Shorter vectors have no direction.
constexpr float kTinyLength = 1e-5f;

}  // namespace

int ToInt(float value) {
    // This is 2^31, which a float holds exactly, unlike the largest int. Casting a float outside
    // int's range is undefined, so such values are clamped first.
    constexpr float kLimit = 2147483648.f;
    if (std::isnan(value)) return 0;
    if (value >= kLimit) return std::numeric_limits<int>::max();
    if (value <= -kLimit) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

float LerpAngle(float from, float to, float t) {
    // Halfway from 350 to 10 is 360: the result isn't wrapped.
    return from + DeltaAngle(from, to) * Clamp01(t);
}

float MoveTowards(float from, float to, float maxStep) {
    // Lands on the target once it is within a step, so it never overshoots and jitters.
    return std::abs(to - from) <= maxStep ? to : from + Sign(to - from) * maxStep;
}

Vec2 MoveTowards(Vec2 from, Vec2 to, float maxStep) {
    const float distance = Distance(from, to);
    // The test for zero keeps the division defined even when `maxStep` is negative.
    return distance <= maxStep || distance == 0 ? to : from + (to - from) / distance * maxStep;
}

float TurnTowards(float from, float to, float maxDegrees) {
    // From 350 towards 10 by at most 5 the target becomes 370, and the result is 355.
    return MoveTowards(from, from + DeltaAngle(from, to), maxDegrees);
}

float Wrap(float value, float length) {
    // Most angles are in range already.
    if (value >= 0 && value < length) return value;
    // `floor` rounds down for negatives too: -30 in 360 gives -1 turns, hence 330.
    const float wrapped = value - std::floor(value / length) * length;
    // A tiny negative value can round up to `length` itself, which is outside the range and means
    // 0.
    return wrapped < 0 || wrapped >= length ? 0 : wrapped;
}

float DeltaAngle(float from, float to) {
    const float turn = Wrap(to - from, 360);
    // From 10 to 350 the turn is 340, so -20. A half turn stays +180.
    return turn > 180 ? turn - 360 : turn;
}

Vec2 Normalized(Vec2 v) {
    const float length = Length(v);
    return length > kTinyLength ? v / length : Vec2();
}

Vec2 ClampLength(Vec2 v, float maxLength) {
    // Comparing squares spares the root for vectors that are short enough.
    return SqrLength(v) > maxLength * maxLength ? Normalized(v) * maxLength : v;
}

Vec2 Rotated(Vec2 v, float degrees) {
    // `front` is where the x axis ends up; turning (1, 0) by 90 gives (0, 1).
    const Vec2 front = Direction(degrees);
    return {front.x * v.x - front.y * v.y, front.y * v.x + front.x * v.y};
}

Vec2 Direction(float degrees) {
    // Quarter turns are exact, so that what is turned to a wall stays on its cell.
    if (degrees == 0) return {1, 0};
    if (degrees == 90 || degrees == -270) return {0, 1};
    if (degrees == 180 || degrees == -180) return {-1, 0};
    if (degrees == 270 || degrees == -90) return {0, -1};
    return {std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad)};
}

float AngleOf(Vec2 v) {
    return std::atan2(v.y, v.x) * kRadToDeg;
}

float AngleBetween(Vec2 a, Vec2 b) {
    // A vector of no length has no angle to another, so the answer is 0.
    if (Length(a) * Length(b) < kTinyLength * kTinyLength) return 0;
    // Cross and dot both scale with the lengths, so neither vector needs normalizing. Dropping the
    // sign leaves 0 to 180.
    return std::abs(std::atan2(Cross(a, b), Dot(a, b))) * kRadToDeg;
}

}  // namespace gm
