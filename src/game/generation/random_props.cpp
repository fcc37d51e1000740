/*
 * Varies props as they are created: they keep one child, give way to a template, pick a picture,
 * or vanish by chance or by date. The weighted draws go through
 * WeightedRandomEntry::GetRandomItem, whose empty answer leaves a RandomChild whole but still
 * removes a RandomObject.
 */
#include "game/generation/random_props.h"

#include "engine/base/calendar.h"
#include "engine/core.h"
#include "engine/render/sprite.h"
#include "game/ui/settings_manager.h"

namespace gm {

REGISTER_COMPONENT(RandomChild, Component)
REGISTER_COMPONENT(RandomObject, Component)
REGISTER_COMPONENT(RandomSprite, Component)
REGISTER_COMPONENT(ObjectWithChance, Component)
REGISTER_COMPONENT(SeasonsObject, Component)

void RandomChild::OnCreated() {
    Log::Info("RandomObject: {} (count : {})", object->name, Count(objects));
    const std::optional<WeightedRandomEntry> picked = WeightedRandomEntry::GetRandomItem(objects);
    if (!picked) return;
    // Walks a copy, since destroying a child may change the list of children during the loop.
    // Children that are not among the entries go too.
    for (SceneObject* child : std::vector(object->Children())) {
        if (picked->item == child) continue;
        // Hidden at once, so that nothing in it is found during the rest of this frame.
        child->SetActive(false);
        child->Destroy();
    }
}

void RandomObject::OnCreated() {
    Log::Info("RandomObject: {} (count : {})", object->name, Count(objects));
    if (const std::optional<WeightedRandomEntry> picked = WeightedRandomEntry::GetRandomItem(objects)) {
        Scene::Create(picked->item,
                      {.parent = object->Parent(), .position = Position(), .rotation = object->Rotation()});
    }
    object->Destroy();
}

void RandomSprite::OnEnabled() {
    if (randomOnEnable) ShowAny();
}

void RandomSprite::ShowAny() {
    // One index serves both lists, so with an alternative sprite altSpriteList must be as long as
    // spriteList, or at() throws.
    const int index = Random::Int(0, Count(spriteList));
    object->GetInChildren<Sprite>(Search::All)->image = spriteList.at(index);
    if (alternative) alternative->image = altSpriteList.at(index);
}

void ObjectWithChance::OnCreated() {
    const bool spared = onlyIfOtherEffects && !SettingsManager::IsOn(&SettingsManager::vid_otherEffects);
    if (Random::Value() > chance && !spared) object->Destroy();
}

bool SeasonsObject::InSeason(int month, int day) const {
    const std::pair today{month, day};
    const bool begun = today >= std::pair{startMonth, startDay};
    const bool notOver = today <= std::pair{endMonth, endDay};
    // Only the months tell whether the season runs over the new year. From 12/20 to 1/6, 12/25 has
    // begun and 1/3 is not over, so either test is enough; from 6/1 to 8/31 both must hold.
    return startMonth > endMonth ? begun || notOver : begun && notOver;
}

void SeasonsObject::OnCreated() {
    const DateTime now = Calendar::Now();
    if (!InSeason(now.month, now.day)) object->Destroy();
}

}  // namespace gm
