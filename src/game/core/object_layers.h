#pragma once

/// The object layers that code moves things between. content/layers.yaml has them all.
namespace gm::layer {

inline constexpr int kUsedDoors = 10;
inline constexpr int kMobs = 11;
inline constexpr int kPets = 12;
inline constexpr int kMonNoBody = 13;

}  // namespace gm::layer
