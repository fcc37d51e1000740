/*
 * Plays each of the 54 skills at level 1 and at level 20 and compares price, first hit and side
 * effect with a table. A skill's place in the table is its attack number, from which the test
 * works out class, slot and variant. Use() presses the button and gathers what happens frame by
 * frame into three fields. Price and hit are judged after the first use; an effect that depends on
 * luck gets more tries.
 */
#include "engine/animation/animator.h"
#include "fight_test.h"
#include "game/combat/arrow_controller.h"
#include "game/combat/zones.h"
#include "game/mobs/ai_controller.h"
#include "game/progression/hero_progress.h"

namespace gm {
namespace {

// The second test parameter picks one of these, and the same index picks from the pairs in the
// table.
constexpr int kLevels[] = {1, 20};

/// What a skill is played on.
struct Stage {
    // References into the running scene, so a Stage must not outlive the floor it was built on.
    Character& hero;
    PlayerController& player;
    Mob& dummy;
    /// Stands behind the first, for the skills that ask for it.
    Ref<Mob> second;
    PoisonTrigger& puddle;
    // Taken once before the first use and not renewed for later tries.
    Vec2 start;
    // True at level 20, where an outcome expects its second value.
    bool high;
};

using Outcome = std::function<bool(const Stage&)>;

struct Skill {
    const char* id;
    /// To the dummy.
    float distance;
    /// Worked out by hand for each of `kLevels`. The first hit on the dummy is not judged where it is 0.
    std::array<float, 2> price, hit;
    /// What must also come about, if need be after many tries.
    Outcome outcome{};
    // Seconds until the button is let go; at 0 it is down for a single step.
    float held = 0;
    bool twoDummies = false;
    // Set only where the class of the target matters to the numbers; the rest strike a mechanism.
    Mob::MobClassess prey = Mob::MobClassess::mechanism;
};

Outcome Suffers(DebuffTypes kind) {
    return [kind](const Stage& s) { return s.dummy.BuffsContainsType(kind); };
}
Outcome Gains(BuffTypes kind) {
    return [kind](const Stage& s) { return s.hero.BuffsContainsType(kind); };
}
// Both must hold in the same frame: the raised block and the buff that it brings.
Outcome Blocks(BuffTypes kind) {
    return
        [kind](const Stage& s) { return s.player.anim->GetBool("Block") && s.hero.BuffsContainsType(kind); };
}
// The distance is signed along x, so a roll backwards has negative values: -2.12 at level 1 and
// -4.4 at level 20.
Outcome Moves(float low, float high) {
    return [=](const Stage& s) {
        return std::abs(s.hero.Position().x - s.start.x - (s.high ? high : low)) < 0.02f;
    };
}
// Counts all the shots in the scene at one moment and wants the exact number, not at least that
// many.
Outcome Launches(int low, int high) {
    return [=](const Stage& s) { return Count(Scene::FindAll<ArrowController>()) == (s.high ? high : low); };
}
Outcome Raises(std::string low, std::string high) {
    return [=](const Stage& s) { return s.player.HasPet(s.high ? high : low); };
}
// Looks only at the second dummy, as the first is judged by its hit. It needs twoDummies set in
// the entry, or the Ref is null.
bool HurtsBoth(const Stage& s) {
    return s.second->HP < s.second->hpMax;
}

/// In the order of their attack numbers.
const Skill kSkills[] = {
    {.id = "spdAtck",
     .distance = 1,
     .price = {2, 2},
     .hit = {12.8f, 18.5f},
     .prey = Mob::MobClassess::humanoid},
    {.id = "spdAtckStun",
     .distance = 1,
     .price = {2, 2},
     .hit = {11.3f, 17},
     .prey = Mob::MobClassess::undead},
    {"spdAtckDmg", 1, {2, 2}, {}, Suffers(DebuffTypes::Bleeding)},
    {"strAtck", 1, {7, 7}, {19, 28.5f}},
    {"strAtck360", 2, {10, 10}, {10, 10}, Suffers(DebuffTypes::Stun)},
    {"strAtckRange", 3, {2, 2}, {10, 10}, Suffers(DebuffTypes::Stun)},
    {"block", 3, {}, {}, Blocks(BuffTypes::DamageMirror), 0.3f},
    {"blockIron", 3, {}, {}, Blocks(BuffTypes::PushOnEnemyAttack), 0.3f},
    {"blockWalkable", 3, {}, {}, Blocks(BuffTypes::UndeadStunOnAttack), 0.3f},

    {"spdArch", 3, {2, 2}, {10.5f, 20}},
    {"spdArchSpeed",
     3,
     {2, 2},
     {10.3f, 16},
     [](const Stage& s) { return s.player.anim->GetFloat("speedAttack") > (s.high ? 1.99f : 1.14f); }},
    {"spdArchMulti", 3.5f, {2, 2}, {7.725f, 6.667f}, Launches(3, 7)},
    {"strArch", 3, {10, 10}, {19.5f, 29}},
    {"strAtckSniper", 3, {10, 10}, {19.3f, 25}},
    {"strArchThrough", 3, {10, 10}, {19.3f, 25}, HurtsBoth, 0, true},
    {"spcArchHide",
     3,
     {},
     {},
     [](const Stage& s) {
         // Hidden, he walks at 0.38 of his speed at level 1 and at 0.95 at level 20.
         return s.player.stealth && std::abs(s.player.speed_mod - (s.high ? 0.95f : 0.38f)) < 0.001f;
     }},
    {"spcArchRoll", 3, {5, 5}, {}, Moves(-2.12f, -4.4f)},
    {"spcArchExpl", 1.2f, {10, 10}, {0.55f, 1.5f}},

    {"wizFireball", 3, {2, 2}, {10.5f, 20}, HurtsBoth, 0, true},
    {"wizLightball", 3, {2, 2}, {10.5f, 20}, HurtsBoth, 0, true},
    {"wizLightblade", 3, {2, 2}, {10.5f, 20}, HurtsBoth, 0, true},
    {"wizShield", 3, {}, {}, [](const Stage& s) { return s.player.wizShield->IsActive(); }},
    {"wizControl", 3, {15, 15}, {}, [](const Stage& s) { return s.dummy.faction == s.hero.faction; }},
    {"wizPoison", 3, {15, 15}, {}, [](const Stage& s) { return s.puddle.UsePoisoning; }},
    {"wizBlackFire", 3, {4.83f, 4.83f}, {6, 25}, {}, 0.5f},
    {"wizHeal", 3, {20, 20}, {}, [](const Stage& s) { return s.hero.HP >= (s.high ? 35 : 16); }},
    {"wizInferno", 2.5f, {10, 10}, {11, 30}},

    {"huntAtckSpd", 1.4f, {2, 2}, {10.5f, 20}},
    {"huntAtckBlood", 1.4f, {2, 2}, {10.3f, 16}},
    {"huntAtckRange", 1.4f, {7, 7}, {10.5f, 20}},
    {"huntArchMain", 3, {2, 2}, {10.3f, 16}},
    {"huntArchMulti", 3, {10, 10}, {10.2f, 14}, Launches(2, 4)},
    {"huntArchStun", 3, {2, 2}, {10.25f, 15}, Suffers(DebuffTypes::Slowly)},
    {"huntSpecStep", 5.2f, {5, 5}, {0, 2.5f}, Moves(2.12f, 4.4f)},
    {"huntSpecThrow", 3, {5, 5}, {5.5f, 15}, Launches(3, 11)},
    {"huntSpecSign", 3, {2, 2}, {}, Suffers(DebuffTypes::HunterSign)},

    {"bersAtckStun", 1, {2, 2}, {10.5f, 20}, Suffers(DebuffTypes::Slowly)},
    {"bersAtckDefence", 1, {2, 2}, {}, Suffers(DebuffTypes::HunterSign)},
    {"bersAtckBloodMP", 1, {2, 2}, {10.6f, 22}},
    {"bersStrRotate", 1, {5.88f, 3.6f}, {3.5f, 13}, {}, 0.45f},
    {"bersStrRandom",
     3.5f,
     {7, 7},
     {},
     [](const Stage& s) {
         // Needs both the way covered and the damage done, in the same frame. The total loss has
         // to pass 10 or 19, as the table gives no first hit for this one.
         return s.hero.Position().x > s.start.x + 2.5f && s.dummy.HP < s.dummy.hpMax - (s.high ? 19 : 10);
     }},
    {"bersStrRangeOnce", 1.5f, {7, 7}, {13, 22.5f}},
    {"bersSpecAngry", 3, {}, {}, Gains(BuffTypes::Rage)},
    {"bersSpecMad", 3, {}, {}, Gains(BuffTypes::BattleMad)},
    {"bersSpecBloodHP", 3, {}, {}, Gains(BuffTypes::RaptureOfBattle)},

    {"necrSpd_DarkSphere", 3, {2, 2}, {10.404f, 19.6f}},
    {"necrSpd_Flame", 3, {4, 4}, {4.12f, 6.4f}, [](const Stage& s) { return s.hero.HP > 10.2f; }, 0.5f},
    {"necrSpd_Soul", 3, {2, 2}, {10.609f, 0}, Launches(1, 2)},
    {"necrStr_Spawner", 3, {12, 12}, {}, [](const Stage& s) { return s.dummy.HP < s.dummy.hpMax; }},
    {"necrStr_Blood", 1.5f, {12, 12}, {}, Suffers(DebuffTypes::NecroLife)},
    {"necrStr_Ress", 1.5f, {12, 12}, {}, Suffers(DebuffTypes::NecroRessurection)},
    {"necrSpec_Skeletons", 3, {14, 14}, {}, Raises("risen_skeleton", "risen_knight")},
    {"necrSpec_Archers", 3, {14, 14}, {}, Raises("risen_archer", "risen_ranger")},
    {"necrSpec_Zombies", 3, {14, 14}, {}, Raises("risen_zombie", "risen_bloater")},
};
constexpr int kAllSkills = kClassCount * HeroProgress::kSkillsPerClass;
// An entry too few or too many would shift the numbers of all that follow, and with them class and
// slot. A swap of two entries is not noticed here.
static_assert(std::size(kSkills) == kAllSkills);

/// The attack number, and an index into `kLevels`.
class Skills : public FightTest, public testing::WithParamInterface<std::tuple<int, int>> {
protected:
    /// Presses the button once and watches what follows.
    void Use(const Skill& skill, Slot slot, const Stage& stage) {
        // The three fields are added to and never reset, so after a second call the price is no
        // longer that of one use.
        VirtualDevices::Set(PadButton(slot), true);
        for (float time = 0; time < 1.5f; time += 1.f / Playtest::kFramesPerSecond) {
            const float stamina = hero->ST;
            game.Step();
            // Checked after the step, so that even a skill with no holding time has its button
            // seen down once.
            if (time >= skill.held) VirtualDevices::Set(PadButton(slot), false);
            // Only drops are added up, so stamina that comes back does not hide what was paid.
            paid += std::max(0.f, stamina - hero->ST);
            // Keeps the first loss that shows after a step and ignores later ones, such as a
            // second arrow or a bleeding wound.
            if (firstHit == 0) firstHit = Lost(stage.dummy);
            // Asked in every frame, since a block or a shot in flight may be over by the end. An
            // entry without an outcome counts as met, and its empty function is never called.
            cameAbout = cameAbout || !skill.outcome || skill.outcome(stage);
        }
    }

    float paid = 0;
    float firstHit = 0;
    bool cameAbout = false;
};

TEST_P(Skills, HaveTheirEffectAndPrice) {
    const auto [number, row] = GetParam();
    const Skill& skill = kSkills[number];
    // With nine skills to a class and three to a slot, number 31 is class 3 and index 4, thus slot
    // 1 and variant 1: huntArchMulti.
    const int index = number % HeroProgress::kSkillsPerClass;
    const auto slot = static_cast<Slot>(index / HeroProgress::kOptionsPerSlot);
    game.Game();
    PrefStore::SetInt(std::string("skill_") + skill.id, kLevels[row]);
    StartWith(static_cast<CharacterClasses>(number / HeroProgress::kSkillsPerClass), slot,
              index % HeroProgress::kOptionsPerSlot);
    // Low health without recovery leaves room for healing to show: wizHeal must bring it to 16 or
    // 35, and necrSpd_Flame above 10.2.
    hero->HP = 10;
    hero->hp_reg = 0;
    const Ref<Mob> dummy = Dummy({skill.distance, 0});
    dummy->mobClass = skill.prey;
    const Ref<Mob> second = skill.twoDummies ? Dummy({skill.distance + 0.9f, 0}) : nullptr;
    const Ref<SceneObject> puddle = Place("effects/puddle", {0, -2});
    // The hub's list gets the puddle, whose poisoning is what wizPoison is judged by.
    hub->bloodsGo.push_back(puddle);
    const Stage stage{*hero,   *player, *dummy, second, *puddle->Get<PoisonTrigger>(), hero->Position(),
                      row == 1};

    Use(skill, slot, stage);
    EXPECT_NEAR(paid, skill.price[row], 0.05f);
    // A 0 can stand in one row only: necrSpd_Soul is judged at level 1 and not at 20.
    if (skill.hit[row] > 0) {
        EXPECT_THAT(firstHit, IsHitOf(skill.hit[row]));
    }
    // The least likely outcome has a chance of 11 in 100.
    for (int tries = 0; tries < 150 && !cameAbout; ++tries) {
        // Every try starts with full stamina and an unhurt dummy, as outcomes that read its health
        // would otherwise be met by earlier blows.
        hero->ST = kStamina;
        dummy->HP = kDummyHealth;
        Use(skill, slot, stage);
    }
    // At 11 in 100, the chance that 150 tries all miss is 0.89 to the power of 150, about 3 in 100
    // million.
    EXPECT_TRUE(cameAbout);
    EXPECT_FALSE(player->shieldThrowTemp);
    // Comes last because it moves the hero; a skill that left him rooted would fail here.
    EXPECT_TRUE(CanWalk());
}

INSTANTIATE_TEST_SUITE_P(All, Skills, testing::Combine(testing::Range(0, kAllSkills), testing::Range(0, 2)),
                         [](const auto& test) {
                             // Gives names such as wizHeal_20.
                             return std::string(kSkills[std::get<0>(test.param)].id) + "_" +
                                    ToText(kLevels[std::get<1>(test.param)]);
                         });

}  // namespace
}  // namespace gm
