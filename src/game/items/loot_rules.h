#pragma once

#include <algorithm>
#include <span>
#include <string>

#include "engine/base/random.h"
#include "engine/base/ref.h"

namespace gm {

class Character;

/// Equipment sells for this fraction of its price.
inline constexpr int kEquipmentResaleDivisor = 5;

/// A price raised by the level of the shop building.
int WithShopPremium(int price);
/// The price line of the details panel.
std::string PriceLine(int coins);

/// The highest price that is allowed down to a depth or boss level.
struct PriceCap {
    int upToLevel;
    int price;
};

inline bool IsOverCap(int price, int level, std::span<const PriceCap> caps) {
    return std::ranges::any_of(caps,
                               [=](PriceCap cap) { return level <= cap.upToLevel && price > cap.price; });
}

/// A random offset of up to `halfSide` along each axis.
inline Vec2 Scatter(float halfSide) {
    const float x = Random::Float(-halfSide, halfSide);
    return {x, Random::Float(-halfSide, halfSide)};
}

/// The hero that loot is meant for, also before the hub has registered it; empty while there is none.
Ref<Character> LootHero();

}  // namespace gm
