#pragma once

#include <vector>

#include "game/generation/weighted_picks.h"

// Props that vary themselves when they are created. Each co-op peer draws for itself.
namespace gm {

class Picture;
class Sprite;

/// Keeps one of its children.
class RandomChild : public Component {
public:
    std::vector<WeightedRandomEntry> objects;
    FIELDS(objects)

    void OnCreated() override;
};

/// Replaces itself by one of several templates.
class RandomObject : public Component {
public:
    std::vector<WeightedRandomEntry> objects;
    FIELDS(objects)

    void OnCreated() override;
};

/// Shows one of several pictures in the first sprite on or below its object.
class RandomSprite : public Component {
public:
    std::vector<Asset<Picture>> spriteList;
    bool randomOnEnable = false;
    /// A second sprite, which shows the picture of the same index from its own list.
    Ref<Sprite> alternative;
    std::vector<Asset<Picture>> altSpriteList;
    FIELDS(spriteList, randomOnEnable, alternative, altSpriteList)

    void OnCreated() override { ShowAny(); }
    void OnEnabled() override;

private:
    void ShowAny();
};

/// Stays with its chance.
class ObjectWithChance : public Component {
public:
    /// It always stays while the setting for other effects is off.
    bool onlyIfOtherEffects = false;
    float chance = 1;
    FIELDS(onlyIfOtherEffects, chance)

    void OnCreated() override;
};

/// Exists only from one day of the year to another, which may lie in the next year.
class SeasonsObject : public Component {
public:
    int startMonth = 0, startDay = 0, endMonth = 0, endDay = 0;
    FIELDS(startMonth, startDay, endMonth, endDay)

    bool InSeason(int month, int day) const;
    void OnCreated() override;
};

}  // namespace gm
