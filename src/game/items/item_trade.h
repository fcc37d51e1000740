#pragma once

#include "game/items/so_item.h"

// What selling and destroying pay, before the hero's gold bonus.
namespace gm {

/// For one of them; `priceMod` is the hero's bonus in percent.
int SalePrice(const Asset<SO_Item>& item, float priceMod);
/// What the sell-all caption shows for a whole stack, or for `likeCount` items at once.
int SaleTotal(const Asset<SO_Item>& item, float priceMod, int likeCount);
/// What selling a whole stack pays: the bonus goes on the stack's sum, so it is truncated once.
int StackSalePayment(const Asset<SO_ItemUsable>& stack, float priceMod);

struct CoinRange {
    float low = 0, high = 0;
};
CoinRange DestroyReward(const Asset<SO_Item>& item);

}  // namespace gm
