/*
 * Drives a hero through attacks, rolls, specials and stuns and checks that movement, animation
 * state and sprites come to rest again. The fixture keeps the actions and the interruptions as
 * named closures, and the parameterized test pairs the two lists at two delays, for a range of
 * classes and skill options. Separate tests measure roll distance, leg frames and the timing of a
 * blow. Begin has to run before the closures are used, because it fetches the buttons they press.
 */
#include <set>

#include "engine/animation/animator.h"
#include "engine/render/sprite.h"
#include "game/core/pref_store.h"
#include "game/creatures/effect.h"
#include "game/player/player_input_manager.h"
#include "game/progression/hero_progress.h"
#include "support/floor_test.h"

namespace gm {
namespace {

constexpr Vec2 kOpenGround{10, 8};

class HeroClipsTest : public FloorTest {
protected:
    using Step = std::pair<const char*, std::function<void()>>;

    void Begin(CharacterClasses heroClass = CharacterClasses::WARRIOR) {
        Start(heroClass, InputTypes::STICK);
        hero->object->SetRotation(0);
        Wait(0.1f);
        buttons = PlayerInputManager::Instance;
    }

    void Roll() {
        player->_direction = {1, 0};
        player->Roll();
    }

    std::vector<Step> Actions() {
        return {{"speed attack", [this] { buttons->Attack(true); }},
                {"strength attack", [this] { buttons->AttackStr(true); }},
                {"special", [this] { buttons->Block(true); }},
                {"roll", [this] { Roll(); }},
                {"stun", [this] { Stun(); }}};
    }

    std::vector<Step> Interruptions() {
        return {{"flinch", [this] { player->anim->SetTrigger("GetDamage"); }},
                {"push",
                 [this] {
                     player->PushMeFromPoint(hero->Position() + Vec2{1, 0}, 1);
                 }},
                {"roll", [this] { Roll(); }},
                {"stun", [this] { Stun(); }}};
    }

    void Release() {
        buttons->Attack(false);
        buttons->AttackStr(false);
        // The interruption test can call this twice for one press. A necromancer's summon starts
        // on a release, so once specPressed is clear the second call must not send him another
        // one.
        if (player->specPressed || hero->charClass != CharacterClasses::NECROM) buttons->Block(false);
        Wait(0.04f);
    }

    void Stun() {
        // The time is shortened on a copy, so the hero's own stuning keeps its duration.
        const Asset<Debuff> stun = hero->stuning.Copy();
        stun->time = 0.3f;
        hero->AddEffect(stun, false);
    }

    void ExpectFreeToMove() {
        EXPECT_TRUE(player->canMove);
        EXPECT_EQ(player->staing, 1);
        EXPECT_EQ(player->speed_mod, 1);
        EXPECT_FALSE(hero->Immortal);
        EXPECT_EQ(player->anim->StateName(), "Idle");
        EXPECT_EQ(hero->object->Child("Visual/Figure")->LocalScale(), Vec2(1, 1));
    }

    Ref<PlayerInputManager> buttons;
};

/// A class, and the option in each of its slots.
class InterruptedHeroTest : public HeroClipsTest, public testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(InterruptedHeroTest, CanAlwaysMoveAgain) {
    const auto heroClass = static_cast<CharacterClasses>(std::get<0>(GetParam()));
    for (int slot = 0; slot < HeroProgress::kSlotCount; ++slot) {
        PrefStore::SetInt(HeroProgress::OptionKey(heroClass, slot), std::get<1>(GetParam()));
    }
    Begin(heroClass);

    for (const auto& [actionName, act] : Actions()) {
        for (const auto& [interruptionName, interrupt] : Interruptions()) {
            // Five actions, four interruptions and two delays make 40 rounds on the same hero,
            // which is why position and stamina are reset at the start of a round.
            for (const float delay : {0.04f, 0.18f}) {
                SCOPED_TRACE(fmt::format("{} cut by {} after {} s", actionName, interruptionName, delay));
                hero->object->SetPosition(kOpenGround);
                hero->ST = hero->ST_max();
                act();
                Wait(delay);
                // The necromancer's summon starts on the release.
                if (player->specPressed) Release();
                EXPECT_NE(player->anim->StateName(), "Idle");
                interrupt();
                Wait(0.05f);
                Release();
                Wait(1.4f);
                // Stealth can change speed_mod, which ExpectFreeToMove compares with exactly 1, so
                // it is ended by hand first.
                if (player->stealth) player->AlphaOff();
                // While the shield is still out, the next press would only call it back.
                player->ShieldThrowGet();
                ExpectFreeToMove();
                if (HasFailure()) return;
            }
        }
    }
}
// Range leaves out its end, so this covers classes 0 to 5 with options 0 to 2, 18 runs in all.
INSTANTIATE_TEST_SUITE_P(EverySkill, InterruptedHeroTest,
                         testing::Combine(testing::Range(0, 6), testing::Range(0, 3)));

TEST_F(HeroClipsTest, ARollCoversTwoCellsATiredOneOneAndAWallEndsIt) {
    Begin();
    for (const auto& [stamina, distance] : {std::pair{10.f, 2.f}, {1.f, 1.f}}) {
        hero->object->SetPosition(kOpenGround);
        hero->ST = stamina;
        Roll();
        Wait(0.8f);
        EXPECT_NEAR(hero->Position().x - kOpenGround.x, distance, 0.05f);
    }

    hero->object->SetPosition({18, 8});
    hero->ST = 10;
    Roll();
    // The open rolls above get 0.8 s, this one 0.2 s. Being free to move so soon shows that the
    // wall ended the roll, not that the hero was held against it until the clip ran out.
    Wait(0.2f);
    EXPECT_NEAR(hero->Position().x, 18.2f, 0.05f);
    ExpectFreeToMove();
}

TEST_F(HeroClipsTest, AWalkerStaysUprightFacesItsWayAndKeepsSteppingWhileItStrikes) {
    Begin();
    const Ref<Sprite> legs = hero->object->Child("Visual/Figure/Legs")->Get<Sprite>();
    game.Run("hold key A+W\nwait 0.2");
    EXPECT_NEAR(DeltaAngle(legs->object->Rotation(), 0), 0, 0.01f);
    EXPECT_EQ(legs->object->WorldPose().scale, Vec2(-1, 1));

    buttons->Attack(true);
    std::set<int> frames;
    for (int i = 0; i < 12; ++i) {
        Wait(0.05f);
        // The set drops repeats and sorts, so twelve samples over 0.6 s must show each of the
        // frames 1 to 4 and never the standing frame 0.
        frames.insert(legs->frame);
    }
    EXPECT_THAT(frames, testing::ElementsAre(1, 2, 3, 4));
    game.Run("release all\nwait 0.2");
    EXPECT_EQ(legs->frame, 0);
}

TEST_F(HeroClipsTest, ABlowLandsAfterItsWindUpAndTheVictimFlashesOnce) {
    Begin();
    const Ref<Mob> dummy = PlaceDummy({1, 0});
    const Ref<Sprite> straw = dummy->object->Child("Visual/Figure/Body")->Get<Sprite>();
    buttons->Attack(true);
    // Release also waits 0.04 s, so the full 30 HP below shows that the press itself does no harm.
    Release();
    EXPECT_EQ(dummy->HP, 30);

    game.WaitUntil([&] { return dummy->HP < 30; }, "the blow to land");
    EXPECT_TRUE(hero->object->Child("Visual/Front/Slash")->IsActive());
    EXPECT_EQ(straw->flash, 1);
    Wait(0.5f);
    EXPECT_EQ(straw->flash, 0);
    EXPECT_EQ(dummy->object->Child("Visual")->LocalPosition(), Vec2(0, 0));
}

}  // namespace
}  // namespace gm
