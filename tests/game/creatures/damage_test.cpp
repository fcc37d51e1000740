/*
 * Follows a hit from its raw damage to the HP, stamina and reflected damage it costs, then tries
 * out shields and what a death leaves behind. Most tests call Begin, place monsters round the hero
 * and strike through Taken, which stops the victim's routines, refills its HP and sets the
 * critical chance to 0. Where the critical roll, the after-hit window or the death itself matters,
 * SetDamage is called directly. Damage, Block and Death are one fixture under three names, so they
 * only group the tests.
 */
#include "engine/audio/sound.h"
#include "engine/gui/gui.h"
#include "engine/gui/text.h"
#include "engine/render/sprite.h"
#include "game/combat/arrow_controller.h"
#include "game/combat/zones.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/creatures/creature_test.h"
#include "game/ui/popup_text_manager.h"
#include "game/ui/settings_manager.h"

namespace gm {
namespace {

using Damage = CreatureTest;
using Block = CreatureTest;
using Death = CreatureTest;
using MobClass = Mob::MobClassess;

constexpr float kClose = 0.01f;

// A hit counts as a shot once arrowSource is set. The knife's own place plays no part: range is
// measured from the source, so the knife can wait far from the figures.
Ref<ArrowController> Arrow() {
    return Scene::Create(Scene::Template("effects/thrown_knife"), {-50, -50})->Get<ArrowController>();
}

// A monster on the +x side looks at the hero when turned to 180, so turnedAway is the angle
// between its front and the blow. The shots all meet the front, so only distance changes them: 115
// at 1.5, 100 at 4 and 60 at 10, where ignoreDefence brings back the 100.
TEST_F(Damage, DependsOnDirectionAndRange) {
    Begin();
    const struct {
        float distance, turnedAway;
        bool shot, ignoreDefence;
        float taken;
    } cases[] = {{1, 30, false, false, 100},  {1, 100, false, false, 125}, {1, 150, false, false, 150},
                 {1.5f, 0, true, false, 115}, {4, 0, true, false, 100},    {10, 0, true, false, 60},
                 {10, 0, true, true, 100}};
    for (const auto& [distance, turnedAway, shot, ignoreDefence, taken] : cases) {
        const Ref<Mob> mob = Monster({distance, 0});
        mob->object->SetRotation(180 + turnedAway);
        const Hit hit{.dmg = 100,
                      .source = hero->ctrl,
                      .arrowSource = shot ? Arrow() : nullptr,
                      .ignoreDefence = ignoreDefence};
        EXPECT_NEAR(Taken(mob, hit), taken, kClose) << distance << " away, turned " << turnedAway;
    }
}

// Every 5 points of armour take one percent: 250 takes half, and 449 takes 89.8, which leaves
// 10.2. From 450 on the share stays at 90, and negative armour adds nothing to the hit.
TEST_F(Damage, ArmourTakesItsShareUpToTheCap) {
    Begin();
    const Ref<Mob> mob = Monster();
    for (const auto& [armor, taken] :
         {std::pair{-50, 100.f}, {250, 50.f}, {449, 10.2f}, {450, 10.f}, {900, 10.f}}) {
        mob->Armor = armor;
        EXPECT_NEAR(Taken(mob, {.dmg = 100, .source = hero->ctrl}), taken, kClose) << armor;
    }
    EXPECT_NEAR(Taken(mob, {.dmg = 100, .source = hero->ctrl, .ignoreDefence = true}), 100, kClose);
}

// Stamina, the armour's mirror and the artifact's mirror each tap the damage at a different step.
TEST_F(Damage, StepsRunInOrder) {
    // The hero faces +x, so a monster at -1 strikes its back and 100 becomes 150. The protections
    // multiply, so the final HP alone would not show their order; the stamina paid and the damage
    // thrown back do, as each is read off at its own step.
    Begin(CharacterClasses::ARCHER);
    const Ref<Mob> mob = Monster({-1, 0});
    mob->mobClass = MobClass::undead;
    hero->Body = Asset<SO_ItemBody>::Make();
    hero->Body->Armor = 100;
    hero->Body->effects = {ItemEffectOf<ItemEffectArmor>(ArmorEffect::defence_undead)};
    hero->blockMod = 0.5f;
    hero->damageResist = 50;
    hero->defenceMod = 0.25f;
    hero->debuffGetDamageMod = 1;
    hero->mirrorDamageMod = 0.5f;
    hero->ctrl->anim->SetBool("Block", true);

    // From behind 150, which the block pays; blocked 75, armour 60, ward 48, resistance 24, x0.75 x2 = 36,
    // critical 54.
    hero->SetDamage({.dmg = 100, .critical = 101, .source = mob->ctrl});
    // The block charges the 150 that arrives, not the 75 it lets through, which would leave 125.
    EXPECT_NEAR(hero->ST, 50, kClose);
    EXPECT_NEAR(hero->HP, kHeroHP - 54, kClose);
    // The reflection has its own 1% chance to be critical.
    EXPECT_THAT(kMonsterHP - mob->HP,
                testing::AnyOf(testing::FloatNear(27, kClose), testing::FloatNear(40.5f, kClose)));
}

// 10 becomes 13 against undead, the demon effect finds no demon, the poison puts a third of that
// 13 into pois, and the boss effect makes 16.9. With the poison last in the list, pois would be
// 5.63.
TEST_F(Damage, WeaponEffectsActOnTheDamageLeftByEarlierOnes) {
    Begin();
    const Ref<Mob> mob = Monster();
    mob->mobClass = MobClass::undead;
    mob->mobPriority = Mob::MobPriority::boss;
    using enum WeaponEffects;
    WeaponEffectList effects;
    for (const auto kind : {damageMod_Undead, damageMod_Demons, damagePoison, bossKilling}) {
        effects.push_back(ItemEffectOf<ItemEffectWeapon>(kind));
    }
    EXPECT_NEAR(Taken(mob, {.dmg = 10, .source = hero->ctrl, .effects = effects}), 16.9f, kClose);
    EXPECT_NEAR(mob->pois, 13.f / 3, kClose);
}

// A fire burns four times. The first has burned twice when the second starts, and if it went on,
// its last two burns could raise the count from 6 to 8.
TEST_F(Damage, ANewFireReplacesTheOldOne) {
    Begin();
    const Ref<Mob> mob = Monster();
    Wait(0.05f);
    int burns = 0;
    const auto countBurns = [&](float seconds) {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            const float before = mob->HP;
            game.Step();
            // A frame counts once, however much HP it takes.
            burns += mob->HP < before;
        }
    };
    mob->WeaponEffect_FireDamage(6, 4);
    countBurns(1.2f);
    mob->WeaponEffect_FireDamage(6, 4);
    countBurns(4);
    EXPECT_EQ(burns, 2 + 4);
}

// Taken would stop the routines and close the window, so the hits go straight to SetDamage. The
// second hit, 0.1 seconds after the first, costs a quarter, 5 of 20. The third, 0.2 after the
// first, is whole again, so the second did not restart the window.
TEST_F(Damage, AfterHitWindowIsNotLengthenedAndClosesWhenRoutinesStop) {
    Begin();
    const auto hit = [&] {
        const float before = hero->HP;
        hero->SetDamage({.dmg = 20, .critical = 0});
        return before - hero->HP;
    };
    EXPECT_NEAR(hit(), 20, kClose);
    Wait(0.1f);
    EXPECT_NEAR(hit(), 5, kClose);
    Wait(0.1f);
    EXPECT_NEAR(hit(), 20, kClose);
    // The third hit has opened a new window, in which the fourth would cost only 5.
    hero->StopAllRoutines();
    EXPECT_NEAR(hit(), 20, kClose);
}

TEST_F(Damage, OnlyAnUnseenSourceGetsTheSneakBonus) {
    Begin();
    EXPECT_NEAR(Taken(Monster(), {.dmg = 100}), 135, kClose);
    EXPECT_NEAR(Taken(Monster(), {.dmg = 100, .notPlayerDamage = true}), 100, kClose);
    const Ref<Mob> mob = Monster();
    EXPECT_NEAR(Taken(mob, {.dmg = 100, .source = hero->ctrl}), 100, kClose);
    EXPECT_EQ(mob->ctrl->AsAI()->_target, hero->object);
}

TEST_F(Damage, NumbersShowInPureRedForAnyVictimAndHealsInPureGreen) {
    Begin();
    const PopupTextManager& popups = *hub->Get<PopupTextManager>();
    const auto last = [&] {
        // poolIndex is the slot to be used next, so the newest text is one before it. Adding size
        // keeps the index from going below zero when poolIndex is 0.
        const int size = Count(popups.popupPool);
        return popups.popupPool[(popups.poolIndex + size - 1) % size]->GetInChildren<Text>(Search::All);
    };
    const Ref<Mob> mob = Monster();
    for (const Ref<Creature> victim : {Ref<Creature>(mob), Ref<Creature>(hero)}) {
        victim->DamageReaction(12.34f, false);
        EXPECT_EQ(last()->text, "-12.3");
        EXPECT_EQ(last()->color, Color::kRed);
    }
    mob->DamageReaction(-5, false);
    EXPECT_EQ(last()->text, "+5.0");
    EXPECT_EQ(last()->color, Color::kGreen);
}

// At four lifted in five, 300 hits give a mean of 240 and a standard deviation of about 7, so a
// margin of 40 leaves ample room for chance.
TEST_F(Damage, TheBandLiftsMostScratchesOnAHero) {
    Begin();
    int lifted = 0;
    for (int i = 0; i < 300; ++i) {
        const float taken = Taken(hero, {.dmg = 0.5f});
        if (taken < 0.51f) continue;
        EXPECT_NEAR(taken, 2, 0.41f);
        ++lifted;
    }
    EXPECT_NEAR(lifted, 240, 40);
}

TEST_F(Damage, TheAttackersItemEffectsActAtTheirSteps) {
    Begin();
    const ScriptedRolls rolls{{"critical", 0.99f}};
    hero->eff_murderer = true;
    for (const auto& [heroHpMax, selfDamage] : {std::pair{200.f, 2.f}, {20.f, 0.5f}}) {
        // Closes the after-hit window of the last round's self-damage, which would cut the next to
        // a quarter. The self-damage is one percent of the hero's full HP, 2 of 200, but 20 HP
        // still cost 0.5 and not 0.2.
        hero->StopAllRoutines();
        hero->hpMax = hero->HP = heroHpMax;
        const Ref<Mob> mob = Monster();
        EXPECT_NEAR(Taken(mob, {.dmg = 100, .source = hero->ctrl}), 130, kClose);
        EXPECT_NEAR(heroHpMax - hero->HP, selfDamage, kClose) << heroHpMax;
        EXPECT_FALSE(mob->canRegen);
    }
    hero->eff_murderer = false;
    hero->eff_arrow_protection = true;
    // Distance brings 100 down to 60, and a further fifth off leaves 48.
    EXPECT_NEAR(Taken(Monster({10, 0}), {.dmg = 100, .source = hero->ctrl, .arrowSource = Arrow()}), 48,
                kClose);
}

TEST_F(Damage, RageGrowsFifteenStepsAndDefencesScaleTheRest) {
    Begin();
    const Ref<Mob> mob = Monster();
    mob->rageDamageMod = true;
    mob->rageKilledCount = 14;
    const float before = mob->damageMod;
    // The first hit takes the count from 14 to 15 and adds 0.01 to damageMod; the second finds 15
    // and changes neither.
    for (int hit = 0; hit < 2; ++hit) {
        Taken(mob, {.dmg = 10, .source = hero->ctrl});
        EXPECT_EQ(mob->rageKilledCount, 15);
        EXPECT_NEAR(mob->damageMod, before + 0.01f, 1e-5);
    }
    mob->defenceMod = 0.5f;
    mob->debuffGetDamageMod = 0.2f;
    EXPECT_NEAR(Taken(mob, {.dmg = 100, .source = hero->ctrl}), 60, kClose);
    // maxDefence replaces defenceMod and lets one percent through, which the debuff's 0.2 makes
    // 1.2. If the 0.5 still counted, 0.6 would be left.
    mob->maxDefence = true;
    EXPECT_NEAR(Taken(mob, {.dmg = 100, .source = hero->ctrl}), 1.2f, kClose);
}

TEST_F(Damage, OnlyAHerosCriticalHitsGrowWithTheBuilding) {
    Begin();
    PrefStore::SetInt(pref::kBldCritDmg, 4);
    const Ref<Mob> mob = Monster();
    const Ref<Mob> ally = Monster({0, 1});
    const auto taken = [&](float roll, Ref<Controller> source) {
        const ScriptedRolls rolls{{"critical", roll}};
        mob->StopAllRoutines();
        mob->SetHP_cur(kMonsterHP);
        mob->SetDamage({.dmg = 100, .critical = 20, .source = source});
        return kMonsterHP - mob->HP;
    };
    // A chance of 20 percent is met by a roll of 0.1 but missed by 0.2 itself, so the limit is
    // exclusive. Level 4 of the building lifts the hero's 150 to 156.
    EXPECT_NEAR(taken(0.1f, hero->ctrl), 156, kClose);
    EXPECT_NEAR(taken(0.2f, hero->ctrl), 100, kClose);
    EXPECT_NEAR(taken(0.1f, ally->ctrl), 150, kClose);
}

TEST_F(Damage, ShotsThatIgnoreDefenceAreWeakerOnlyOnBosses) {
    Begin();
    using Rank = Mob::MobPriority;
    for (const auto& [rank, taken] :
         {std::pair{Rank::boss, 72.f}, {Rank::miniBoss, 72.f}, {Rank::elite, 100.f}}) {
        const Ref<Mob> mob = Monster();
        mob->mobPriority = rank;
        // Armour of 300 would leave 40, so neither 72 nor 100 has been through it.
        mob->Armor = 300;
        const Hit shot{.dmg = 100, .notPlayerDamage = true, .arrowSource = Arrow(), .ignoreDefence = true};
        EXPECT_NEAR(Taken(mob, shot), taken, kClose) << static_cast<int>(rank);
    }
}

// Direction(angle) puts each attacker on a circle round the hero, who faces angle 0. In the first
// two rows only the angle differs: head-on, spec1 passes half of what it passes at 70 degrees, for
// the same stamina.
TEST_F(Block, WarriorVariantsPassTheirShares) {
    Begin();
    using enum WarriorSkillsSpecial;
    hero->Shield = Asset<SO_ItemShield>::Make();
    hero->Shield->DamageDefence = 0.5f;
    hero->warSpec1 = hero->warSpec2 = 5;
    const struct {
        WarriorSkillsSpecial variant;
        float angle, taken, stamina;
    } cases[] = {{spec1_block, 0, 2.5f, 150},
                 {spec1_block, 70, 5, 150},
                 {spec2_getPain, 0, 5, 100},
                 {spec3_hollowBlock, 70, 17.5f, 100}};
    hero->ctrl->anim->SetBool("Block", true);
    for (const auto& [variant, angle, taken, stamina] : cases) {
        hero->ctrl->warriorSkill_Special = variant;
        // Taken refills the HP but not the stamina, and one row can use 150 of the 200.
        hero->ST = 200;
        EXPECT_NEAR(Taken(hero, {.dmg = 100, .source = Monster(Direction(angle))->ctrl}), taken, kClose);
        EXPECT_NEAR(200 - hero->ST, stamina, kClose);
    }
}

TEST_F(Block, WarriorVariantsHaveTheirSpecials) {
    Begin();
    hero->stMax = hero->ST = 10000;
    const Ref<Mob> mob = Monster();
    mob->mobClass = MobClass::undead;
    const Hit blow{.dmg = 200, .source = mob->ctrl};
    const auto raise = [&](WarriorSkillsSpecial variant) {
        hero->ctrl->warriorSkill_Special = variant;
        hero->ctrl->Block(true);
    };

    raise(WarriorSkillsSpecial::spec1_block);
    Taken(hero, blow);
    EXPECT_NEAR(kMonsterHP - mob->HP, 200 * 0.7f * 0.27f, kClose);

    raise(WarriorSkillsSpecial::spec2_getPain);
    for (int i = 0; i < 20; ++i) Taken(hero, blow);
    EXPECT_NEAR(hero->damageMod, 0.27f, 1e-4);

    raise(WarriorSkillsSpecial::spec3_hollowBlock);
    EXPECT_NEAR(Taken(hero, blow), 200 * 0.7f * 0.1f * 0.35f * 0.5f, kClose);
    for (int i = 0; i < 100; ++i) Taken(hero, blow);
    EXPECT_TRUE(mob->BuffsContainsType(DebuffTypes::Stun));
}

TEST_F(Block, AMonsterLowersItsShieldWhenSpentAndABossNeverBlocks) {
    Begin();
    const Ref<Mob> mob = Monster();
    const Hit blow{.dmg = 10, .source = hero->ctrl};
    // This lasts for two blows: the one that uses it up is still blocked down to 3, and the third
    // lands whole.
    mob->ST = 15;
    mob->ctrl->Block(true);
    EXPECT_NEAR(Taken(mob, blow), 3, kClose);
    EXPECT_NEAR(Taken(mob, blow), 3, kClose);
    EXPECT_NEAR(Taken(mob, blow), 10, kClose);

    mob->mobPriority = Mob::MobPriority::boss;
    mob->ctrl->Block(true);
    EXPECT_NEAR(Taken(mob, blow), 10, kClose);
}

TEST_F(Block, AShieldPiercingHeroTakesTwoFifthsOffAMonstersShare) {
    Begin();
    const Ref<Mob> mob = Monster();
    mob->blockMod = 0.5f;
    mob->stMax = mob->ST = 1000;
    for (const auto& [piercing, taken] : {std::pair{true, 30.f}, {false, 50.f}}) {
        hero->eff_ignoreShield = piercing;
        mob->ctrl->Block(true);
        EXPECT_NEAR(Taken(mob, {.dmg = 100, .source = hero->ctrl}), taken, kClose) << piercing;
    }
}

TEST_F(Block, TheWizardsShieldTurnsDamageIntoManaUntilItRunsOut) {
    Begin(CharacterClasses::WIZARD);
    hero->wizSpec3 = 5;
    hero->ctrl->wizShield->SetActive(true);
    // The first hit costs 35 HP and 110 stamina. The 90 left cannot pay that again, so the second
    // hit switches the shield off.
    EXPECT_NEAR(Taken(hero, {.dmg = 100}), 35, kClose);
    EXPECT_NEAR(hero->ST, 90, kClose);
    Taken(hero, {.dmg = 100});
    EXPECT_FALSE(hero->ctrl->wizShield->ActiveSelf());
}

TEST_F(Death, AMonsterLeftBelowOneDiesOnceEvenInItsOwnExplosion) {
    Begin();
    const Ref<Mob> mob = Monster({3, 0});
    mob->XP_price = 30;
    mob->AddEffect(Catalogue::Load<Buff>("buffs/volatile"), false);
    // The hit leaves 0.7 HP, which counts as dead. A second death in the explosion would show
    // below as 60 XP and two kills.
    mob->SetDamage({.dmg = kMonsterHP - 0.7f, .critical = 0, .source = hero->ctrl});
    EXPECT_FALSE(mob->alive);
    Wait(1);
    EXPECT_NEAR(hero->xp_cur, 30, kClose);
    EXPECT_EQ(hero->killedMobs, 1);
}

TEST_F(Death, EveryPuddleDrawsItsPlaceTurnShadesOpacityAndLifetimeInOrder) {
    Begin();
    // A copy taken before the blood is made can replay the same draws. The next values agree at
    // the end only if both have used up equally many, so a draw added to CreateBlood or dropped
    // from it shows there. The upper end of Int is excluded: Int(1, 4) means one to three puddles.
    RandomStream rolls = Random::Stream();
    hero->CreateBlood();
    rolls.Value();
    for (int puddle = rolls.Int(1, 4); puddle > 0; --puddle) {
        rolls.Float(-0.5f, 0.5f);
        rolls.Float(-0.5f, 0.5f);
        rolls.Int(0, 360);
        rolls.Int(0, 3);  // the template picks one of its three pictures as it is made
        rolls.Float(0, 0.5f);
        rolls.Float(0, 0.2f);
        rolls.Float(0.6f, 1);
        rolls.Float(35, 80);
    }
    EXPECT_EQ(Random::Value(), rolls.Value());
    EXPECT_FALSE(hub->bloodsGo.empty());
}

TEST_F(Death, WithoutBloodOnlyMutantsLeavePuddlesAndTheyAreGreenAndPoisonous) {
    Begin();
    hub->settings->main_blood->SetOn(false);
    Wait(0.1f);
    const Ref<Mob> mutant = Monster({2, 0}), undead = Monster({-2, 0}), animal = Monster({0, 2});
    mutant->mobClass = MobClass::mutant;
    undead->mobClass = MobClass::undead;
    animal->mobClass = MobClass::animal;
    for (const Ref<Mob>& mob : {mutant, undead, animal}) mob->bloodGo = Scene::Template("effects/puddle");
    hub->bloodsGo.clear();
    undead->CreateBlood();
    animal->CreateBlood();
    EXPECT_THAT(hub->bloodsGo, testing::IsEmpty());
    mutant->CreateBlood();
    ASSERT_THAT(hub->bloodsGo, testing::SizeIs(testing::AllOf(testing::Ge(1), testing::Le(3))));
    for (const Ref<SceneObject>& puddle : hub->bloodsGo) {
        const Color color = puddle->Get<Sprite>()->color;
        EXPECT_EQ(color.r, color.b);
        EXPECT_LE(color.r, 0.2f);
        EXPECT_GE(color.g, 0.5f);
        EXPECT_GE(color.a, 0.75f);
        EXPECT_TRUE(puddle->Get<PoisonTrigger>()->UsePoisoning);
    }
}

TEST_F(Death, KillRewardsAddUp) {
    Begin();
    // Both start low so that the gains, 100 HP and 50 stamina in all, are not cut off at the
    // maximum of 200.
    hero->HP = hero->ST = 10;
    hero->ctrl->warriorSkill_Strength = WarriorSkillsStrength::str1_Blood;
    const WeaponEffectList effects{ItemEffectOf<ItemEffectWeapon>(WeaponEffects::vamp_hp),
                                   ItemEffectOf<ItemEffectWeapon>(WeaponEffects::vamp_mp)};
    Monster()->SetDamage({.dmg = 2000, .source = hero->ctrl, .strAttack = true, .effects = effects});
    EXPECT_NEAR(hero->HP, 110, kClose);
    EXPECT_NEAR(hero->ST, 60, kClose);
}

TEST_F(Death, AnImmortalCompanionIsKnockedOutForSixteenSeconds) {
    Begin();
    const Ref<Mob> pet = Monster();
    Wait(0.05f);
    pet->ctrl->AsAI()->additional_behaviorsList = {AIController::ADDITIONAL_BEHAVIORS::IMMORTAL};
    pet->SetDamage({.dmg = 5000});
    // Still down at 15.5 seconds and up at 16.5, which puts the recovery between the two.
    Wait(15.5f);
    EXPECT_FALSE(pet->alive || pet->lockAsTarget);
    Wait(1);
    EXPECT_TRUE(pet->alive && pet->lockAsTarget && pet->ctrl->controlled);
    EXPECT_NEAR(pet->HP, 501, 1);
    EXPECT_EQ(pet->ctrl->staing, 1);
}

TEST_F(Death, TheKillerAndItsModifierAreRecorded) {
    Begin();
    const Ref<Mob> mob = Monster();
    mob->upper = Mob::MobUppers::ghostly;
    mob->_fem = true;
    hero->HP = 5;
    hero->SetDamage({.dmg = 100, .source = mob->ctrl});
    EXPECT_EQ(hero->DamageSource, "mobName_training_dummy");
    EXPECT_EQ(hero->DamageSourceUpper, "mobUpper_fem_ghostly");
}

TEST_F(Death, EachKindOfKillerLeavesItsDeathText) {
    Begin();
    const Ref<Mob> champion = Monster();
    champion->mobPriority = Mob::MobPriority::hero;
    champion->upper = Mob::MobUppers::ghostly;
    const struct {
        Hit blow;
        std::string_view cause;
    } cases[] = {{{.source = champion->ctrl}, "mobMiniBoss_training_dummy"},
                 {{.notPlayerDamage = true, .fromDebuff = true}, "debuff_poison"},
                 {{}, ""}};
    // This mark must outlast all three deaths, even the one by the ghostly champion: none of these
    // blows records a modifier.
    hero->DamageSourceUpper = "mobUpper_swift";
    // The row is bound by value, so its blow can be filled in although cases is const. The same
    // hero dies each time, hence the new life and HP; even a quarter of 100, as an after-hit
    // window would leave, is more than 5.
    for (auto [blow, cause] : cases) {
        hero->alive = true;
        hero->HP = 5;
        blow.dmg = 100;
        blow.critical = 0;
        hero->SetDamage(blow);
        EXPECT_FALSE(hero->alive);
        EXPECT_EQ(hero->DamageSource, cause);
    }
    EXPECT_EQ(hero->DamageSourceUpper, "mobUpper_swift");
}

TEST_F(Death, DevouringRaisesTheXpPriceAndTheKillCounts) {
    Begin();
    hero->eff_devouring = true;
    const Ref<Mob> mob = Monster();
    mob->XP_price = 7;
    mob->SetDamage({.dmg = 5000, .critical = 0, .source = hero->ctrl, .ignoreDefence = true});
    EXPECT_EQ(mob->XP_price, 9);
    EXPECT_EQ(hero->killedMobs, 1);
}

}  // namespace
}  // namespace gm
