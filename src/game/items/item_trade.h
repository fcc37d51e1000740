#pragma once

#include "game/items/so_item.h"

// What selling and destroying pay, before the hero's gold bonus.
namespace gm {

/// For `count` of them at once; `priceMod` is the hero's bonus in percent.
int SalePrice(const Asset<SO_Item>& item, float priceMod, int count = 1);
/// For a whole stack, or for `likeCount` items that are paid one by one.
int SaleTotal(const Asset<SO_Item>& item, float priceMod, int likeCount);

struct CoinRange {
    float low = 0, high = 0;
};
CoinRange DestroyReward(const Asset<SO_Item>& item);

}  // namespace gm
