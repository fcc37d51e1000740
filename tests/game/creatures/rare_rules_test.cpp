// The rules that an ordinary fight seldom reaches.

#include "engine/render/sprite.h"
#include "game/combat/hit_rules.h"
#include "game/creatures/creature_test.h"
#include "game/progression/so_skill.h"
#include "support/fake_room.h"

namespace gm {
namespace {

using enum CharacterClasses;

constexpr float kRounding = 0.01f;

class RareRules : public CreatureTest {
protected:
    Ref<Mob> Real(const std::string& kind, Vec2 offset) {
        const Ref<Mob> mob = Place("monsters/" + kind, offset)->Get<Mob>();
        hub->AddMob(mob->ctrl->AsAI(), true);
        return mob;
    }
    // Ignoring defence keeps armour from leaving the mob on its feet.
    static void Kill(Ref<Mob> mob) { mob->SetDamage({.dmg = 9999, .ignoreDefence = true}); }
};

TEST_F(RareRules, ALastStandSavesMostWarriorsButOnlyOnceInAWhile) {
    Begin();
    FakeRoom::Join(1);
    int stands = 0;
    for (int blow = 0; blow < 30; ++blow) {
        // The knock-out is undone before the next blow, since a hero who is already down could not
        // show whether that blow was survived.
        hero->StopAllRoutines();
        hero->SetKnockedOut(false);
        hero->HP = 50;
        hero->SetDamage({.dmg = 165, .critical = 0, .ignoreDefence = true});
        // A survived blow adds 1. No time passes between the 30 blows, so once the last stand has
        // been spent it cannot come back within the loop, and the total must be exactly 1.
        stands += hero->alive;
    }
    EXPECT_EQ(stands, 1);
}

TEST_F(RareRules, StrongBlowsBreakAMonstersBlockButNotARestedHeros) {
    Begin();
    const Ref<Mob> mob = Monster();
    for (const Ref<Creature>& blocker : {Ref<Creature>(mob), Ref<Creature>(hero)}) {
        blocker->ctrl->Block(true);
        for (int blow = 0; blow < 60; ++blow) {
            // Stamina is refilled before each blow, so a block that breaks does so because of the
            // blow's strength and not through exhaustion.
            blocker->ST = 10;
            Taken(blocker, {.dmg = 1, .strAttack = true});
        }
        EXPECT_EQ(blocker->BuffsContainsType(DebuffTypes::Stun), blocker == mob);
    }
}

TEST_F(RareRules, AMirrorBlockSendsBackEvenAShotThatHasStuck) {
    Begin();
    const Ref<Mob> archer = Monster({3, 0});
    const Ref<ArrowController> arrow =
        combat::Launch(*archer->ctrl, Scene::Template("projectiles/bone_arrow"),
                       {2.f + hero->Position().x, hero->Position().y}, combat::PlainShot(*archer->ctrl, 0));
    Wait(0.6f);
    // The shot starts two cells to the hero's right and must already be lodged in him here. The
    // damage is then dealt by hand with that arrow as its source, so the block has to send back an
    // arrow that is no longer in flight.
    ASSERT_TRUE(arrow->object->IsWithin(*hero->object));
    hero->ctrl->Block(true);
    hero->SetDamage({.dmg = 100, .source = archer->ctrl, .arrowSource = arrow});
    Wait(0.8f);
    EXPECT_LT(archer->HP, kMonsterHP - 15);
}

TEST_F(RareRules, ARuneRaisesTheSlainAsADarkServantWhoWastesAway) {
    Begin(NECROM);
    const Ref<Mob> rat = Real("rat", {3, 0});
    // The effect has to be on the rat before the killing blow, because it is the death that turns
    // it into a servant.
    rat->AddEffect(Debuff::Of(DebuffTypes::NecroRessurection, 0.4f, 0), false);
    Kill(rat);
    ASSERT_EQ(Count(player->Pets), 1);
    const Ref<Mob> servant = player->Pets.front()->Get<Mob>();
    EXPECT_EQ(servant->faction, hero->faction);
    EXPECT_EQ(servant->object->GetInChildren<Sprite>()->color, Color::kBlack);
    Wait(1);
    // About 26 percent is lost in the first second. At that rate 100 percent lasts a little under
    // 4 s, so the servant is gone by the next check at 4.5 s.
    EXPECT_NEAR(servant->HP_persent(), 74, 2);
    Wait(3.5f);
    EXPECT_THAT(player->Pets, testing::IsEmpty());
}

TEST_F(RareRules, ADrainedCorpseHealsItsFoes) {
    Begin(NECROM);
    const Ref<Mob> rat = Real("rat", {2, 0});
    rat->AddEffect(Debuff::Of(DebuffTypes::NecroLife, 1, 0), false);
    // A nearly empty hero leaves room for the healing to show. The gain must stay below the rat's
    // full health.
    hero->HP = 10;
    Kill(rat);
    EXPECT_GT(hero->HP, 10);
    EXPECT_LT(hero->HP, 10 + rat->HP_max());
}

TEST_F(RareRules, AFullPetrificationMeterTakesAThirdAndSlowsForAWhile) {
    Begin();
    const Ref<Mob> mob = Monster();
    const Asset<Debuff> gaze = Debuff::Of(DebuffTypes::Pertification, 5, 0.5f);
    mob->AddPetrification(gaze);
    EXPECT_EQ(mob->HP, kMonsterHP);
    for (int glance = 0; glance < 4; ++glance) mob->AddPetrification(gaze);
    // Taking a third from 1000 leaves 667; a loss half as large again, 500, leaves 500. Either
    // result is accepted.
    EXPECT_THAT(mob->HP, testing::AnyOf(testing::FloatNear(667, 1), testing::FloatNear(500, 1)));
    EXPECT_EQ(mob->ctrl->speed_modSlowly, 0.15f);
    Wait(0.7f);
    EXPECT_EQ(mob->ctrl->speed_modSlowly, 1);
}

TEST_F(RareRules, AKnockOutEndsAHeldSkill) {
    Begin(WIZARD);
    FakeRoom::Join(1);
    player->WizSpecial(true);
    ASSERT_TRUE(IsShown(player->darkFlame));
    // WizSpecial(false) is never called, so hiding the flame and restoring the speed must come
    // from OnDie itself.
    hero->OnDie();
    EXPECT_FALSE(IsShown(player->darkFlame));
    EXPECT_EQ(player->speed_mod, 1);
}

TEST_F(RareRules, OnlyItsOwnerStartsAndResolvesAMonstersThrust) {
    Begin();
    FakeRoom& room = FakeRoom::Join(2, 3);
    const int id = room.Create(1, "monsters/pikeman", hero->Position() + Vec2(0.7f, 0), 180);
    Wait(0.1f);
    const Ref<Controller> copy = Network::FindView(id)->Get<Controller>();
    // The stranger, 3, goes first. After the owner's accepted call the thrust clip could still be
    // playing and would hide whether the stranger's call was refused.
    for (const int sender : {3, 1}) {
        room.Call(sender, *copy, "AttackRPC", {ToInt(kHunterThrust)});
        Wait(0.1f);
        EXPECT_EQ(copy->anim->StateName() == "attackForward", sender == 1);
    }
    Wait(1);
    // The hero stands 0.7 away from the pikeman, yet keeps his full health: here the copy plays
    // the thrust without dealing its damage.
    EXPECT_EQ(hero->HP, kHeroHP);
}

TEST_F(RareRules, WornBonusesOfOneKindAddUpAndLeaveNothingBehind) {
    Begin();
    hero->Head = Asset<SO_ItemHead>::Make();
    hero->Head->effects = {ItemEffectOf<ItemEffectArmor>(ArmorEffect::_addEffect,
                                                         Buff::Of(BuffTypes::ItemEff_DamagePersent, 10, 0))};
    hero->EquipItem(hero->Head);
    hero->Weapon = Asset<SO_ItemWeapon>::Make();
    hero->Weapon->effects = {ItemEffectOf<ItemEffectWeapon>(
        WeaponEffects::_addEffect, Buff::Of(BuffTypes::ItemEff_DamagePersent, 5, 0))};
    hero->EquipItem(hero->Weapon);
    EXPECT_NEAR(hero->damageMod, 0.15f, 1e-5);
    // The exchange empties the slot before UnequipItem runs, so the item is passed in while
    // hero->Head is already null.
    hero->UnequipItem(std::exchange(hero->Head, nullptr));
    hero->UnequipItem(std::exchange(hero->Weapon, nullptr));
    EXPECT_NEAR(hero->damageMod, 0, 1e-5);
}

TEST_F(RareRules, ABurningMonsterAnswersAShotWithItsOwn) {
    Begin();
    const Ref<Mob> mob = Monster({4, 0});
    mob->attackDamage = 40;
    mob->ctrl->arrowGo = Scene::Template("projectiles/bone_arrow");
    mob->ctrl->AsAI()->fireEffect = true;
    combat::Launch(*player, Scene::Template("projectiles/arrow"), hero->Position(),
                   combat::PlainShot(*player, 1));
    Wait(1.5f);
    // The bound is half of the mob's attackDamage of 40, which leaves room for the hero's defence
    // to lessen the hit.
    EXPECT_LE(hero->HP, kHeroHP - 20);
}

TEST_F(RareRules, ARevivingDraughtRaisesAKnockedOutCompanion) {
    Begin();
    const Ref<Mob> pet = Real("hound", {1, 0});
    pet->faction = hero->faction;
    pet->ctrl->AsAI()->additional_behaviorsList.push_back(AIController::ADDITIONAL_BEHAVIORS::IMMORTAL);
    player->AddPet(pet->object, false);
    Kill(pet);
    ASSERT_FALSE(pet->alive);
    hero->AddEffect(Buff::Of(BuffTypes::Usable_ResAndHealPets, 5, 0), false);
    EXPECT_TRUE(pet->alive && pet->lockAsTarget);
    // The 5 given to the draught is the health the pet wakes with.
    EXPECT_EQ(pet->HP, 5);
    EXPECT_EQ(pet->ctrl->staing, 1);
}

TEST_F(RareRules, EveryArtifactGivesBackWhatItGave) {
    Begin();
    // An artifact must change at least one of these figures and restore them all exactly. One that
    // acts on some other value fails the first comparison until that value is added to the tuple.
    const auto figures = [this] {
        return std::tuple(hero->HP_max(), hero->ST_max(), hero->Damage(), hero->AttackSpeed(),
                          hero->FOV_normal(), hero->mirrorDamageMod, hero->art_moveSpeed,
                          hero->art_armorSpeedAnti, hero->art_spheresMod_hp, hero->art_itemDropChanceMod,
                          hero->art_Minimap);
    };
    const auto bare = figures();
    for (const Asset<SO_ItemTrash>& item : Catalogue::LoadAll<SO_ItemTrash>()) {
        if (!item->Artifact) continue;
        hero->EquipArtifact(item);
        EXPECT_NE(figures(), bare) << item->Name;
        hero->UnequipArtifact(item);
        EXPECT_EQ(figures(), bare) << item->Name;
    }
}

TEST_F(RareRules, ItemsLendAWarriorACrossbowAndStealth) {
    Begin();
    const Ref<Mob> mob = Monster({4, 0});
    // With critical hits ruled out, the bolt's damage is a fixed share of hero->Damage() and can
    // be compared closely.
    hero->criticalChance = 0;
    hero->Shield = Asset<SO_ItemShield>::Make();
    hero->Shield->type = SO_ItemShield::Types::CrossBow;
    hero->Shield->itemClass = ItemsClasses::Alternative;
    game.Run("pad b");
    Wait(1.2f);
    EXPECT_FALSE(player->shieldThrowTemp);
    EXPECT_NEAR(kMonsterHP - mob->HP, 0.51f * hero->Damage(), kRounding);

    const Asset<Buff> cloak = Buff::Of(BuffTypes::CustomSkill_Spec, 0, 0);
    cloak->_customSO = Catalogue::Load<SO_Skill>("skills/archer/spcArchHide");
    cloak->targetStat = CharacterStats::AGL;
    hero->_attAgility = 9;
    hero->AddEffect(cloak, false);
    game.Run("pad y");
    Wait(0.5f);
    EXPECT_TRUE(player->stealth);
    // With agility at 9 the expected speed is 0.35 + 0.12 = 0.47. Removing the cloak must also
    // lift this slowdown.
    EXPECT_NEAR(player->speed_mod, 0.35f + 4 * 0.03f, kRounding);
    hero->RemoveEffect(cloak);
    EXPECT_EQ(player->speed_mod, 1);
}

TEST_F(RareRules, SkillLinesTellWhatANewHeroAndTheContentDo) {
    Begin(WIZARD);
    EXPECT_EQ(hero->wizSpec3, 1);
    EXPECT_EQ(player->wizSpec2, 1);

    const auto base = [](const std::string& skill, int line) {
        return Catalogue::Load<SO_Skill>("skills/" + skill)->upgrades.at(line).valueDefault;
    };
    // The numbers shown in the skill lines are kept apart from the values that act in play. A rage
    // value of 0.1, for instance, needs a line default of 10 + 10 = 20, so the two must be changed
    // together.
    EXPECT_FLOAT_EQ(base("berserker/bersSpecAngry", 0), 10 + 100 * player->BersRage->value);
    EXPECT_FLOAT_EQ(base("berserker/bersSpecMad", 0), 20 + 100 * player->BersCombatMad->value);
    EXPECT_FLOAT_EQ(base("hunter/huntSpecSign", 0), 100 * player->hunterSignDebuff->value);
    EXPECT_FLOAT_EQ(base("hunter/huntArchStun", 1),
                    player->arrowGoSlowly->Get<ArrowController>()->debuffChance);
}

}  // namespace
}  // namespace gm
