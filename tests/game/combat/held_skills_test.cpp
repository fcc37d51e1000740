/*
 * Checks that skills which run while their control is held stop when they should, with mouse, pad
 * and finger. Hold() starts the skill and proves that it runs, the test then takes the control
 * away in one of three ways, and ExpectEnded() looks for anything left running. StartWith() has
 * switched stamina recovery off, which the last check relies on.
 */
#include "engine/animation/animator.h"
#include "fight_test.h"

namespace gm {
namespace {

using enum CharacterClasses;
using InputTypes = GameManager::InputTypes;

struct HeldSkill {
    const char* name;
    CharacterClasses heroClass;
    Slot slot;
    int variant;
    /// The animator's bool that is set while it runs.
    const char* flag;
};

// The flame and the breath share a flag, so the flag alone does not tell them apart.
constexpr HeldSkill kHeldSkills[] = {
    {"block", WARRIOR, kSpecial, 0, "Block"},
    {"spin", BERSERKER, kStrength, 0, "bersRotateLoop"},
    {"flame", WIZARD, kSpecial, 0, "WizSpecial"},
    {"breath", NECROM, kSpeed, 1, "WizSpecial"},
};

class HeldSkills : public FightTest, public testing::WithParamInterface<std::tuple<HeldSkill, InputTypes>> {
protected:
    void SetUp() override { StartWith(skill.heroClass, skill.slot, skill.variant, input); }

    void Hold() {
        // Refilled for every hold, yet small enough for the breath to run dry within the 7 seconds
        // that the test waits.
        hero->ST = 20;
        constexpr const char* kMouse[] = {"mouse left", "mouse right", "mouse middle"};
        constexpr const char* kPad[] = {"pad x", "pad b", "pad y"};
        constexpr const char* kFinger[] = {"finger 1 SpeedButton", "finger 1 StrengthButton",
                                           "finger 1 SpecialButton"};
        const auto& controls = input == InputTypes::PC        ? kMouse
                               : input == InputTypes::GAMEPAD ? kPad
                                                              : kFinger;
        if (input == InputTypes::PC) game.Run("move 800,380");
        game.Run(std::string("hold ") + controls[skill.slot] + "\nwait 0.4");
        ASSERT_TRUE(player->anim->GetBool(skill.flag));
    }

    void ExpectEnded() {
        Wait(0.4f);
        EXPECT_FALSE(player->anim->GetBool(skill.flag));
        // These are looked at apart from the animator, since an effect could burn on after the
        // flag has dropped.
        EXPECT_FALSE(player->darkFlame->IsActive() || player->necroFire->IsActive() ||
                     player->necrBreathActive);
        EXPECT_EQ(player->speed_mod, 1);
        // Nothing restores stamina here, so a skill that still drew on it would leave less after
        // 0.7 seconds.
        const float stamina = hero->ST;
        Wait(0.7f);
        EXPECT_GE(hero->ST, stamina);
    }

    const HeldSkill skill = std::get<0>(GetParam());
    const InputTypes input = std::get<1>(GetParam());
};

TEST_P(HeldSkills, EndOnReleaseInAPauseAndOnANewFloor) {
    Hold();
    game.Run("release all");
    // A finger's release does not reach the breath, which runs until the stamina is gone.
    if (skill.slot == kSpeed && input == InputTypes::STICK) Wait(7);
    ExpectEnded();

    Hold();
    // The control is let go while the pause screen is up, so the skill must not resume when play
    // does.
    game.Run("key Escape\nwait 0.5\nrelease all\nwait 0.2");
    ASSERT_EQ(hub->screenState, GameManager::ScreenStates::PAUSE);
    game.Run("key Escape\nwait 0.5");
    ASSERT_EQ(hub->screenState, GameManager::ScreenStates::GAME);
    ExpectEnded();

    Hold();
    Scene::Load("test_floor");
    game.Run("wait 0.02\nrelease all\nwait ready PauseButton");
    ExpectEnded();
    // One more hold shows that the skill can still be started on the new floor.
    Hold();
}

INSTANTIATE_TEST_SUITE_P(All, HeldSkills,
                         testing::Combine(testing::ValuesIn(kHeldSkills),
                                          testing::Values(InputTypes::PC, InputTypes::GAMEPAD,
                                                          InputTypes::STICK)),
                         [](const auto& test) {
                             // The parentheses join the underscore to the enum's name first, as
                             // two plain char pointers cannot be added.
                             return std::get<0>(test.param).name + ("_" + EnumName(std::get<1>(test.param)));
                         });

using Breath = FightTest;

// The first tap finds no stamina and must not leave the button dead for the second.
TEST_F(Breath, AnswersAFingerAgainAfterATapWithoutStamina) {
    StartWith(NECROM, kSpeed, 1, InputTypes::STICK);
    hero->ST = 0;
    game.Run("tap SpeedButton 0.1\nwait 0.5");
    hero->ST = kStamina;
    game.Run("tap SpeedButton 0.1");
    EXPECT_TRUE(player->necroFire->IsActive());
}

}  // namespace
}  // namespace gm
