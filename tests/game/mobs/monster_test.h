#pragma once

#include "game/mobs/ai_controller.h"
#include "support/floor_test.h"

namespace gm {

/// A floor whose hero stands still and outlasts any monster.
class MonsterTest : public FloorTest {
public:
    static constexpr float kHeroHealth = 2000;

    void Begin(const std::string& scene = "test_floor") {
        Start(CharacterClasses::WARRIOR, InputTypes::GAMEPAD, scene);
        hero->hpMax = hero->HP = kHeroHealth;
        hero->hp_reg = 0;
    }

    /// A monster that the hub ticks, with the figures of its template. It becomes `mob` and `ai`.
    Ref<Mob> Meet(const std::string& kind, Vec2 offset = {3, 0}) {
        mob = Scene::Create(Scene::Template("monsters/" + kind), hero->Position() + offset, AngleOf(-offset))
                  ->Get<Mob>();
        mob->useLevelBonuses = false;
        ai = mob->Get<AIController>();
        hub->AddMob(ai, true);
        Wait(0.05f);
        return mob;
    }

    /// False when the time runs out first.
    bool Within(float seconds, const std::function<bool()>& condition) {
        const float end = Time::Now() + seconds;
        while (!condition() && Time::Now() < end) Wait(0.01f);
        return condition();
    }

    bool HeroIsHurt() const { return hero->HP < kHeroHealth; }
    static void Kill(Ref<Mob> victim) { victim->SetDamage({.dmg = 9999, .ignoreDefence = true}); }
    static int Living(const std::string& creatureID) {
        return static_cast<int>(std::ranges::count_if(
            Scene::FindAll<Mob>(), [&](const Ref<Mob>& other) { return other->creatureID == creatureID; }));
    }

    using FloorTest::hero;
    using FloorTest::hub;
    Ref<Mob> mob;
    Ref<AIController> ai;
};

}  // namespace gm
