/*
 * Common ground for the fights: StartWith() sets up a hero with fixed numbers, Dummy() gives him a
 * target, and Lost() and IsHitOf() judge the blow.
 */
#pragma once

#include "engine/physics/physics.h"
#include "game/core/pref_store.h"
#include "playtest/virtual_devices.h"
#include "support/draws.h"
#include "support/floor_test.h"

namespace gm {

// The order counts: the values index the key suffixes and the pad buttons below.
enum Slot { kSpeed, kStrength, kSpecial };

/// A hero who deals a round 10, never by luck more, and whose ample stamina does not come back.
class FightTest : public FloorTest {
protected:
    static constexpr float kDamage = 10;
    static constexpr float kStamina = 100;
    static constexpr float kDummyHealth = 1000;

    void StartWith(CharacterClasses heroClass, Slot slot = kSpeed, int variant = 0,
                   InputTypes input = InputTypes::GAMEPAD) {
        constexpr const char* kSlotNames[] = {"_spd", "_str", "_spc"};
        game.Game();
        // For class 1, kStrength and variant 2 this sets "curSkill1_str" to 2.
        PrefStore::SetInt("curSkill" + ToText(ToInt(heroClass)) + kSlotNames[slot], variant);
        Start(heroClass, input);
        hero->object->SetRotation(0);
        // Only the gap is added, so whatever else goes into Damage() stays: at 13, attackDamage
        // drops by 3.
        hero->attackDamage += kDamage - hero->Damage();
        hero->criticalChance = 0;
        hero->stMax = 2 * kStamina;
        hero->ST = kStamina;
        hero->st_reg = 0;
    }

    static Binding PadButton(Slot slot) {
        constexpr PadControl kButtons[] = {PadControl::x, PadControl::b, PadControl::y};
        return kButtons[slot];
    }

    Ref<Mob> Dummy(Vec2 offset) { return PlaceDummy(offset, kDummyHealth); }
    static float Lost(Ref<Mob> dummy) { return dummy->hpMax - dummy->HP; }

    /// Some hits have a critical chance of their own, of 1 in 100.
    static testing::Matcher<float> IsHitOf(float damage) {
        // A hit of 10 may thus read 10 or 15, but nothing between.
        return testing::AnyOf(testing::FloatNear(damage, 0.02f), testing::FloatNear(damage * 1.5f, 0.02f));
    }

    // This moves the hero, so a position taken earlier no longer holds.
    bool CanWalk() {
        const Vec2 before = hero->Position();
        game.Run("stick left 0 1 0.4");
        return hero->Position().y - before.y > 0.3f;
    }
};

}  // namespace gm
