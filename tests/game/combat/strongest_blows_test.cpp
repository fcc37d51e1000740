// No honest blow of any class, at the top of its play, weighs more than the heaviest that a room believes of
// a member's hero.

#include "fight_test.h"
#include "game/core/member_blows.h"
#include "game/core/pref_keys.h"
#include "game/items/so_item.h"
#include "game/progression/hero_progress.h"

namespace gm {
namespace {

/// The attacks, nine to a class in the order of their attack numbers; those that strike are judged.
constexpr const char* kSkillIds[] = {
    "spdAtck",
    "spdAtckStun",
    "spdAtckDmg",
    "strAtck",
    "strAtck360",
    "strAtckRange",
    "block",
    "blockIron",
    "blockWalkable",
    "spdArch",
    "spdArchSpeed",
    "spdArchMulti",
    "strArch",
    "strAtckSniper",
    "strArchThrough",
    "spcArchHide",
    "spcArchRoll",
    "spcArchExpl",
    "wizFireball",
    "wizLightball",
    "wizLightblade",
    "wizShield",
    "wizControl",
    "wizPoison",
    "wizBlackFire",
    "wizHeal",
    "wizInferno",
    "huntAtckSpd",
    "huntAtckBlood",
    "huntAtckRange",
    "huntArchMain",
    "huntArchMulti",
    "huntArchStun",
    "huntSpecStep",
    "huntSpecThrow",
    "huntSpecSign",
    "bersAtckStun",
    "bersAtckDefence",
    "bersAtckBloodMP",
    "bersStrRotate",
    "bersStrRandom",
    "bersStrRangeOnce",
    "bersSpecAngry",
    "bersSpecMad",
    "bersSpecBloodHP",
    "necrSpd_DarkSphere",
    "necrSpd_Flame",
    "necrSpd_Soul",
    "necrStr_Spawner",
    "necrStr_Blood",
    "necrStr_Ress",
    "necrSpec_Skeletons",
    "necrSpec_Archers",
    "necrSpec_Zombies",
};
// The same 54 bounds the test range below, and the place in the list decides class and slot, so
// entries may not be moved.
static_assert(std::size(kSkillIds) == 54);

/// The heaviest weapon of the class, of the best quality that a drop rolls.
Asset<SO_ItemWeapon> StrongestWeapon(CharacterClasses heroClass) {
    // Empty until the first weapon of the class turns up; of two equally heavy ones the first is
    // kept.
    Asset<SO_ItemWeapon> strongest;
    for (const Asset<SO_ItemWeapon>& weapon : Catalogue::LoadAll<SO_ItemWeapon>()) {
        if (weapon->characterClass == heroClass && (!strongest || weapon->_damageMax > strongest->_damageMax))
            strongest = weapon;
    }
    Asset<SO_ItemWeapon> copy = SO_Item::Copy(strongest);
    // Evaluated from the right: a weapon of 20 to 40 gets a maximum of 90 and then a minimum of
    // 90, which leaves no spread to the roll.
    copy->_damageMin = copy->_damageMax *= 2.25f;
    return copy;
}

// Each attack number is one test: the hero is raised to the top, strikes a row of dummies for two
// seconds, and his heaviest blow is held against the limit.
class StrongestBlows : public FightTest, public testing::WithParamInterface<int> {
protected:
    /// Everything at the top: the camp's buildings, strength, the skill, the weapon, and every blow critical.
    void StartAtTheTop(CharacterClasses heroClass, int number) {
        using HeroProgress::Attribute;
        PrefStore::SetInt(std::string("skill_") + kSkillIds[number], HeroProgress::kMaxSkillLevel);
        PrefStore::SetInt(pref::kBldFght, 100);
        PrefStore::SetInt(pref::kBldCritDmg, 100);
        PrefStore::SetInt(HeroProgress::AttributeKey(heroClass, Attribute::strength),
                          HeroProgress::kMaxAttributeLevel);
        PrefStore::SetInt(HeroProgress::AttributeKey(heroClass, Attribute::agility),
                          HeroProgress::kMaxAttributeLevel);
        constexpr const char* kSlotNames[] = {"_spd", "_str", "_spc"};
        // Number 31 gives 31 / 3 % 3 = 1, the strength slot, and 31 % 3 = 1 for the variant.
        PrefStore::SetInt("curSkill" + ToText(ToInt(heroClass)) + kSlotNames[number / 3 % 3], number % 3);
        // Not StartWith(), which would bring his damage down to 10 and his critical chance to 0.
        Start(heroClass, InputTypes::GAMEPAD);
        hero->object->SetRotation(0);
        hero->Weapon = StrongestWeapon(heroClass);
        // With every blow critical, and the weapon's damage fixed, the result does not hang on a
        // lucky roll.
        hero->criticalChance = 100;
        hero->stMax = 2 * kStamina;
        hero->ST = kStamina;
    }
};

TEST_P(StrongestBlows, NeverWeighMoreThanARoomBelieves) {
    const int number = GetParam();
    const auto heroClass = static_cast<CharacterClasses>(number / 9);
    const auto slot = static_cast<Slot>(number / 3 % 3);
    StartAtTheTop(heroClass, number);
    std::vector<Ref<Mob>> dummies;
    // From arm's length to a shot's distance, so that short and long attacks both find someone.
    for (const float distance : {1.f, 1.9f, 3.f, 4.f}) dummies.push_back(Dummy({distance, 0}));

    // These two change together: the limit kept is the one for the blow that was the heaviest so
    // far.
    float heaviest = 0, allowed = 0;
    VirtualDevices::Set(PadButton(slot), true);
    for (float time = 0; time < 2; time += 1.f / Playtest::kFramesPerSecond) {
        std::vector<float> before;
        for (const Ref<Mob>& dummy : dummies) before.push_back(dummy->HP);
        game.Step();
        // Held for half a second, so that skills which work only while held get to strike as well.
        if (time >= 0.5f) VirtualDevices::Set(PadButton(slot), false);
        for (size_t i = 0; i < dummies.size(); ++i) {
            // The loss over one step, so hits that land on one dummy in the same step weigh as a
            // single blow.
            const float lost = before[i] - dummies[i]->HP;
            // A skill that never strikes does not get past this line, and ends with 0 against 0,
            // which passes.
            if (lost <= heaviest) continue;
            heaviest = lost;
            // Asked right after the step in which the blow fell, with hero and victim in the state
            // it left them.
            allowed = MemberBlows::StrongestOn(*hero, *dummies[i]);
        }
        // Each step begins with all dummies at 1000, so earlier blows neither wear them down nor
        // shrink a later loss.
        for (const Ref<Mob>& dummy : dummies) dummy->SetHP_cur(kDummyHealth);
        // Refilled as well, or a costly skill might stop before its heaviest blow.
        hero->ST = kStamina;
    }
    EXPECT_LE(heaviest, allowed) << kSkillIds[number];
}

INSTANTIATE_TEST_SUITE_P(All, StrongestBlows, testing::Range(0, 54),
                         [](const auto& test) { return std::string(kSkillIds[test.param]); });

}  // namespace
}  // namespace gm
