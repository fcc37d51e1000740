/*
 * Checks a hero's derived stats, stored progress, experience, behaviour in a network room, and the
 * bag with its worn equipment. Hero and Bag are two names for one fixture, so the tests differ in
 * suite name but share the same setup. Preferences and catalogue changes go in before Begin() or
 * Start(), because the hero takes them up as it is created; fields set afterwards act on the
 * living hero. Room tests replace the network with FakeRoom and choose the sender of each message
 * by number.
 */
#include "engine/gui/gui.h"
#include "game/creatures/creature_test.h"
#include "game/items/items_data_base.h"
#include "game/player/player_input_manager.h"
#include "services/multiplayer/network.h"
#include "support/fake_room.h"

namespace gm {
namespace {

using Hero = CreatureTest;
using Bag = CreatureTest;

/// The lines that the game logs while it lives.
class HeardLines {
public:
    // Searches everything heard since construction, so a check that a line is absent has to come
    // before the call that logs it.
    bool Contain(std::string_view part) const {
        return std::ranges::any_of(
            lines_, [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

private:
    // Must stay declared before listener_: members are destroyed in reverse order, so the listener
    // that writes here goes first. The listener also captures this, so the object has to stay
    // where it was made.
    std::vector<std::string> lines_;
    Log::Listener listener_{[this](Log::Level, std::string_view line) { lines_.emplace_back(line); }};
};

// Potions stack by what they are: the bag tests give equal names to items meant to stack and
// distinct names to those meant to take separate places.
Asset<SO_ItemUsable> Potion(const std::string& name) {
    auto potion = Asset<SO_ItemUsable>::Make();
    potion->Name = name;
    return potion;
}

TEST_F(Hero, EachClassDrawsOnItsOwnAttribute) {
    Begin();
    hero->_attEndurance = 8;
    hero->Att_Endurance_Mod = 2;
    hero->_attStrength = 20;
    hero->_attAgility = 30;
    hero->_attIntelegence = 40;
    hero->realLvl = 6;
    hero->attackDamage = 4;
    hero->damageMod = 0.5f;
    hero->Shield = Asset<SO_ItemShield>::Make();
    hero->Shield->Armor = 20;
    hero->Weapon = Asset<SO_ItemWeapon>::Make();
    // Equal minimum and maximum leave no random spread in the weapon's damage.
    hero->Weapon->_damageMin = hero->Weapon->_damageMax = 10;
    hero->Weapon->_speedAttack = 3;

    using enum CharacterClasses;
    // HP, ST, their regeneration, the two meters, damage, weapon damage, attack speed, armour.
    const std::pair<CharacterClasses, std::vector<float>> cases[] = {
        {WARRIOR, {215, 240, 0.2, 3.8, 42, 30, 16, 15, 2.4, 40}},
        {ARCHER, {210, 240, 0.1, 3.8, 57, 30, 16, 45, 3, 40}},
        {WIZARD, {210, 280, 0.1, 4.2, 42, 30, 16, 15, 2.4, 60}},
        {HUNTER, {210, 240, 0.1, 3.8, 57, 30, 16, 15, 3, 40}},
        {BERSERKER, {210, 240, 0.1, 3.8, 42, 40, 21, 45, 2.4, 40}},
        {NECROM, {210, 280, 0.1, 4.2, 42, 30, 16, 15, 2.4, 60}},
    };
    // One hero is recast without reloading, so every difference comes from charClass alone. WIZARD
    // and NECROM share a row, and HUNTER differs from ARCHER only in weapon damage, 15 against 45.
    for (const auto& [heroClass, expected] : cases) {
        hero->charClass = heroClass;
        // The order must match the columns of the table, because the comparison goes by position.
        const std::vector stats{hero->HP_max(),      hero->ST_max(),        hero->HP_reg(),
                                hero->ST_reg(),      hero->PoisonMaxFull(), hero->PertificationMaxFull(),
                                hero->Damage(),      hero->WeaponDamage(),  hero->AttackSpeed(),
                                hero->ArmorDefence()};
        EXPECT_THAT(stats, testing::Pointwise(testing::FloatNear(1e-3), expected)) << EnumName(heroClass);
    }
}

TEST_F(Hero, StartsWithStoredProgressAndBuildings) {
    for (const auto& [key, value] : {std::pair{"WARRIOR_endurance", 260},
                                     {"curPoints0", 11},
                                     {"bld_hsptl", 10},
                                     {"bld_defence", 4},
                                     {"bld_boat", 6},
                                     {"bld_pockets", 2},
                                     {"blockWalkable", 2}}) {
        PrefStore::SetInt(key, value);
    }
    Start(CharacterClasses::WARRIOR);
    // Read from the template, so a change of the warrior's base health does not break the test.
    const float base = Scene::Template("heroes/warrior")->Get<Character>()->hpMax;
    EXPECT_NEAR(hero->HP, base * 1.3f + 4 * 1.5f, 1e-3);
    EXPECT_EQ(hero->ArmorDefence(), 6);
    EXPECT_EQ(hero->xp_max, 1030);
    // Without stored buildings the bag holds 15, as the stacking test shows.
    EXPECT_EQ(hero->BagCapacity(), 35);
    EXPECT_EQ(Count(hero->usables), 2);

    EXPECT_EQ(hero->warSpec3, 2);
    // The stats screen stores the skill under its full name.
    PrefStore::SetInt("skill_blockWalkable", 7);
    // blockWalkable still holds 2, so reading 7 shows that the full name wins when both keys are
    // stored.
    hero->LoadPrefs();
    EXPECT_EQ(hero->warSpec3, 7);
}

TEST_F(Hero, AProfileCanHoldNoMoreThanFiveQuickSlots) {
    // Far beyond the limit, so the stored number must be capped before it sizes the slot list.
    PrefStore::SetInt("bld_pockets", 100'000'000);
    Begin();
    EXPECT_EQ(Count(hero->usables), 5);
}

TEST_F(Hero, AnXPGainFillsInExactlyWhatWasGained) {
    Begin();
    hero->xpMod = 0;
    float expected = hero->xp_cur;
    // Together below the first level's need, so no level-up takes a share.
    for (const int gained : {1, 7, 11, 13, 29, 31}) {
        hero->AddXP(gained);
        Wait(1);
        expected += gained;
        EXPECT_NEAR(hero->xp_cur, expected, 1e-3) << gained;
        // xp_mod is a different field from the xpMod set above; it must be back at 0, so that
        // nothing carries over into the next gain.
        EXPECT_EQ(hero->xp_mod, 0) << gained;
    }
}

TEST_F(Hero, LevelsUpAndStoresThePoint) {
    Begin();
    // A bonus in percent: 10 becomes 13.3, and the whole 13 is credited.
    hero->xpMod = 33;
    hero->AddXP(10);
    Wait(1);
    EXPECT_NEAR(hero->xp_cur, 13, 1e-3);
    // Steps of 10 pass 150 with the fourteenth; the surplus of that step is dropped.
    hero->xpMod = 0;
    // 300 makes 30 steps. From 13, fourteen steps reach 153 and raise the level, the extra 3 are
    // lost, and the other sixteen leave 160.
    hero->AddXP(300);
    Wait(1);
    EXPECT_EQ(hero->lvl, 1);
    EXPECT_NEAR(hero->xp_cur, 160, 1e-3);
    EXPECT_EQ(PrefStore::GetInt("curPoints0"), 1);
    EXPECT_EQ(PrefStore::GetInt("LvlUp"), 1);

    // Growth is not one straight line: levels 50 to 70 add 6000 together, while the single step
    // from 70 to 71 adds 3750.
    for (const auto& [level, needed] :
         {std::pair{1, 200}, {10, 650}, {16, 1830}, {50, 8150}, {70, 14150}, {71, 17900}}) {
        hero->lvl = level;
        hero->UpdateXPmax();
        EXPECT_EQ(hero->xp_max, needed) << level;
    }
}

// Player 2 owns the guest hero, and player 3 sends the same kinds of message with values that
// would show if they were accepted.
TEST_F(Hero, InARoomOnlyTheOwnerSetsItsStatsAndTellsItsHurts) {
    Begin();
    FakeRoom& room = FakeRoom::Join(1, 3);
    hub->isConnected = true;
    const int viewId = room.Create(2, "heroes/archer", hero->Position() + Vec2(2, 0));
    Wait(0.1f);
    const Ref<Character> guest = Network::FindView(viewId)->Get<Character>();
    const auto sendStats = [&](int from, float hp) {
        // Health is the sixth of the nine values.
        room.Call(from, *guest, "InitializeStats", {0, 0, 0, 0, 0, hp, 30.f, 4.f, 0.f});
    };
    const auto stream = [&](int from, float hp) {
        // The second inner list carries health and then stamina, which is where the 7 checked at
        // the end comes from.
        room.Deliver(from, NetworkMessage::Kind::stream,
                     {viewId, Value::List{Value::List{}, Value::List{hp, 7.f}}});
    };
    sendStats(2, 80);
    // Sent after the owner's message, so an accepted forgery would overwrite the 80 with 1 instead
    // of being covered up.
    sendStats(3, 1);
    stream(2, 70);
    stream(3, 1);
    Wait(0.1f);
    // Others' hits reach the owner, which alone works out the hurt.
    room.Call(3, *guest, "DamageReaction", {50.f, false});
    // Player 3's hit of 50 must leave no trace before the owner's hit of 5 is sent; otherwise the
    // later red pulse would prove nothing.
    ASSERT_EQ(hub->PIM->RedScreen->color.a, 0);
    room.Call(2, *guest, "DamageReaction", {5.f, false});
    Wait(0.1f);
    EXPECT_GT(hub->PIM->RedScreen->color.a, 0) << "the red pulse follows any hero's hurt";
    EXPECT_EQ(guest->hpMax, 80);
    // 70 from the owner's stream less the owner's hit of 5; player 3's 50 and 1 play no part.
    EXPECT_EQ(guest->HP, 65);
    EXPECT_EQ(guest->ST, 7);
}

TEST_F(Hero, AnotherPlayersHeroAtNoHealthHereLeavesThisPlayersRunAlone) {
    Begin();
    FakeRoom& room = FakeRoom::Join(1, 3);
    hub->isConnected = true;
    const int viewId = room.Create(2, "heroes/archer", hero->Position() + Vec2(2, 0));
    Wait(0.1f);
    // Zero health arrives through the stream and not through a hit, so the guest's state changes
    // here without any blow to the local hero.
    room.Deliver(2, NetworkMessage::Kind::stream,
                 {viewId, Value::List{Value::List{}, Value::List{0.f, 7.f}}});
    Wait(1);
    EXPECT_FALSE(hub->deathOnce);
    EXPECT_TRUE(hero->alive);
}

TEST_F(Hero, InARoomItIsKnockedOutInsteadOfDying) {
    Begin();
    FakeRoom::Join(1);
    hero->HP = 1;
    hero->SetDamage({.dmg = 100});
    EXPECT_FALSE(hero->alive);
    // Speeds up game time, so the knockout passes quickly in the test.
    Time::SetScale(10);
    game.WaitUntil([&] { return hero->alive; }, "the hero to get up", 5);
    EXPECT_TRUE(player->controlled);
    EXPECT_NEAR(hero->HP, 101, 1);
}

TEST_F(Bag, StacksFillQuickSlotsAndAFullBagTakesOnlyWhatStacks) {
    PrefStore::SetInt("bld_pockets", 1);
    Begin();
    const Asset<SO_ItemUsable> potion = Potion("potion");
    // A stack holds three, so four potions make stacks of 3 and 1, and the first also takes the
    // only quick slot.
    for (int i = 0; i < 4; ++i) hero->AddItem(potion, nullptr, false);
    // The two potion stacks leave 13 of 15 places, so seven of these twenty are refused. The next
    // potion still fits, as it joins the second stack.
    for (int i = 0; i < 20; ++i) hero->AddItem(Potion("other" + ToText(i)), nullptr, false);
    hero->AddItem(potion, nullptr, false);
    ASSERT_EQ(Count(hero->inventory), 15);
    // The slot and the bag share one object, so a change of count shows in both.
    EXPECT_EQ(hero->usables[0], hero->inventory[0]);
    EXPECT_EQ(hero->usables[0]->count, 3);
    EXPECT_EQ(hero->inventory[1].As<SO_ItemUsable>()->count, 2);
    // The bag counts on its own copies; the item handed in stays at 1.
    EXPECT_EQ(potion->count, 1);

    // Removal empties the first stack and its quick slot. The second stack of 2 remains in the bag
    // but does not move into the slot.
    for (int i = 0; i < 3; ++i) hero->RemoveItem(potion);
    EXPECT_FALSE(hero->usables[0]);
    EXPECT_TRUE(hero->InventoryContainsItem(potion));
}

TEST_F(Bag, ABuffStaysUntilTheLastItemThatCarriesItComesOff) {
    Begin();
    const auto tough =
        ItemEffectOf<ItemEffectArmor>(ArmorEffect::_addEffect, Catalogue::Load<Buff>("buffs/toughness"));
    hero->Head = Asset<SO_ItemHead>::Make();
    hero->Head->effects = {tough};
    hero->EquipItem(hero->Head);
    hero->Body = Asset<SO_ItemBody>::Make();
    hero->Body->effects = {tough};
    hero->EquipItem(hero->Body);
    // The slot is cleared before the call, so the search for another carrier finds only the body
    // armour. The bonus stays at a single value, not doubled for two carriers.
    hero->UnequipItem(std::exchange(hero->Head, nullptr));
    EXPECT_EQ(hero->hpMod, tough->effectBuff->value);
    // Here the item is still in its slot during the call, and must not count as another carrier of
    // its own buff.
    hero->UnequipItem(hero->Body);
    EXPECT_EQ(hero->hpMod, 0);
}

TEST_F(Bag, ArmourQueriesWalkEachWornListEntryByEntry) {
    Begin();
    const HeardLines log;
    const auto entry = [](ArmorEffect kind, const char* key, Asset<Buff> buff = {}) {
        auto effect = ItemEffectOf<ItemEffectArmor>(kind, std::move(buff));
        effect->SetKey(key);
        return effect;
    };
    const Asset<Buff> tough = Catalogue::Load<Buff>("buffs/toughness");
    hero->Body = Asset<SO_ItemBody>::Make();
    // The sought effect is second, so the log has to show entry 0 being passed over before entry 1
    // matches.
    hero->Body->effects = {entry(ArmorEffect::asceticism, "calm"), entry(ArmorEffect::stoneForce, "stone")};
    EXPECT_TRUE(hero->ArmorEffect_Contains(ArmorEffect::stoneForce, Creature::EquipmentTypes::_none));
    EXPECT_TRUE(log.Contain("0 effect: stoneForce, target: calm"));
    EXPECT_TRUE(log.Contain("1 effect: stoneForce, target: stone"));
    EXPECT_TRUE(log.Contain("ArmorContains : BODY"));
    // Naming Body leaves that slot out of the search, so the effect worn there is not found.
    EXPECT_FALSE(hero->ArmorEffect_Contains(ArmorEffect::stoneForce, Creature::EquipmentTypes::Body));

    // Checked before the next query, which logs this very line. Asking for _addEffect by kind
    // alone is answered with false, since the buff is needed to tell such effects apart.
    EXPECT_FALSE(log.Contain("HOW CAN I GET ADD EFFECT BUFF on armor???"));
    EXPECT_FALSE(Creature::ArmorEffect_Contains(ArmorEffectList{}, ArmorEffect::_addEffect));
    EXPECT_TRUE(log.Contain("HOW CAN I GET ADD EFFECT BUFF on armor???"));

    const ArmorEffectList granting = {entry(ArmorEffect::_addEffect, "worn", tough)};
    // The keys differ but the buff is the same, so the match goes by buff; the query with another
    // buff below fails.
    EXPECT_TRUE(Creature::ArmorEffect_Contains(granting, *entry(ArmorEffect::_addEffect, "sought", tough)));
    EXPECT_TRUE(log.Contain("0 effect: sought, target: worn"));
    const auto otherBuff = entry(ArmorEffect::_addEffect, "other", Catalogue::Load<Buff>("buffs/murderer"));
    EXPECT_FALSE(Creature::ArmorEffect_Contains(granting, *otherBuff));
}

TEST_F(Bag, TheWeaponKindQueryAsksTheWornWeaponWhateverTheSlot) {
    Begin();
    const HeardLines log;
    EXPECT_FALSE(hero->WeaponEffect_Contains(WeaponEffects::damageFire, EquipmentSlots::Weapon));
    hero->Weapon = Asset<SO_ItemWeapon>::Make();
    hero->Weapon->effects = {ItemEffectOf<ItemEffectWeapon>(WeaponEffects::damageFire)};
    EXPECT_FALSE(hero->WeaponEffect_Contains(WeaponEffects::vamp_hp, EquipmentSlots::Weapon));
    // Neither the bare hand nor the wrong effect logs anything; only a match does.
    EXPECT_FALSE(log.Contain("WEAPON EFFECT"));
    // The slot asked about is Shield, yet the effect is found on the worn weapon.
    EXPECT_TRUE(hero->WeaponEffect_Contains(WeaponEffects::damageFire, EquipmentSlots::Shield));
    EXPECT_TRUE(log.Contain("WEAPON EFFECT : damageFire is contains"));
    EXPECT_FALSE(Monster()->WeaponEffect_Contains(WeaponEffects::damageFire, EquipmentSlots::Weapon));
}

TEST_F(Bag, ASecondWeaponTakesAllItsOwnBuffsAlong) {
    Begin(CharacterClasses::BERSERKER);
    const auto effect = [](const char* buff) {
        return ItemEffectOf<ItemEffectWeapon>(WeaponEffects::_addEffect, Catalogue::Load<Buff>(buff));
    };
    hero->Weapon = Asset<SO_ItemWeapon>::Make();
    hero->Weapon->effects = {effect("buffs/devouring")};
    hero->ShieldWeapon = Asset<SO_ItemWeapon>::Make();
    // The shared buff sits in the middle, so keeping it for the main weapon must not end the
    // removal before the last one.
    hero->ShieldWeapon->effects = {effect("buffs/murderer"), effect("buffs/devouring"),
                                   effect("buffs/detonation")};
    hero->Shield = Asset<SO_ItemShield>::Make();
    // The shield is built from the second weapon, and taking off this shield is what removes that
    // weapon's buffs.
    hero->Shield->Init(*hero->ShieldWeapon);
    hero->EquipItem(hero->Weapon);
    hero->EquipItem(hero->ShieldWeapon);
    hero->UnequipItem(hero->Shield);
    EXPECT_FALSE(hero->eff_murderer || hero->eff_bum);
    EXPECT_TRUE(hero->eff_devouring);
}

TEST_F(Bag, TheStartKitIsTakenAndItsRunsAreSpent) {
    // Changes the template itself, so the lists must be filled before Begin() hands out the kit.
    ItemsDataBase& catalogue = *Scene::Template("ItemsDB")->Get<ItemsDataBase>();
    catalogue.usableItems = {Potion("kit_potion")};
    catalogue.passiveItems = {Potion("kit_charm")};
    catalogue.passiveItems[0]->passive = catalogue.passiveItems[0]->destroyOnUsePassive = true;
    catalogue.passiveItems[0]->effect = Catalogue::Load<Buff>("buffs/greed");
    catalogue.equipmentWeapon_WARRIOR = {Asset<SO_ItemWeapon>::Make()};
    catalogue.equipmentWeapon_WARRIOR[0]->Name = "kit_sword";
    catalogue.equipmentHead = {Asset<SO_ItemHead>::Make()};
    catalogue.equipmentHead[0]->Name = "kit_helmet";
    // For equipment the value is 100 plus the runs left: the sword's 101 allows one run and drops
    // to 100, while the helmet's 100 allows none and it is not worn.
    for (const auto& [key, value] :
         {std::pair{"kit_potion", 4}, {"kit_charm", 2}, {"kit_sword", 101}, {"kit_helmet", 100}}) {
        PrefStore::SetInt(key, value);
    }
    Begin();
    // Only the potions remain in the bag: the charm is used up on pickup and leaves its buff
    // behind.
    ASSERT_EQ(Count(hero->inventory), 1);
    // Four are stored but a stack holds three. The stored number stays at 4 here, unlike the
    // charm's, which drops from 2 to 1.
    EXPECT_EQ(hero->inventory[0].As<SO_ItemUsable>()->count, 3);
    EXPECT_TRUE(hero->BuffsContainsType(BuffTypes::ItemEff_AddGoldPrice));
    EXPECT_TRUE(hero->Weapon && !hero->Head);
    EXPECT_EQ(PrefStore::GetInt("kit_potion"), 4);
    EXPECT_EQ(PrefStore::GetInt("kit_charm"), 1);
    EXPECT_EQ(PrefStore::GetInt("kit_sword"), 100);
}

}  // namespace
}  // namespace gm
