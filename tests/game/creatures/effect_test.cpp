/*
 * Checks which fields an effect changes while it is on a creature and what is left once it is
 * gone. StateOf copies the fields into a map by name, ExpectChange compares two such maps, and
 * kRows and kByKind hold the differences allowed for each kind. Two tests sweep the catalogue with
 * these tables, one removing each effect by object, the other by kind. The other tests follow
 * single effects, such as through expiry, replacement, a stun or poison. A new kind needs a row in
 * kRows, or the first sweep fails.
 */
#include <map>

#include "engine/audio/sound.h"
#include "engine/gui/text.h"
#include "engine/gui/texts.h"
#include "engine/render/sprite.h"
#include "engine/scene/template_builder.h"
#include "game/creatures/creature_test.h"
#include "game/progression/so_skill.h"
#include "game/ui/camera_controller.h"
#include "game/ui/popup_text_manager.h"

namespace gm {
namespace {

using Effects = CreatureTest;
using State = std::map<std::string, float>;

/// Everything that a listed effect can change.
State StateOf(Character& hero) {
    const PlayerController& ctrl = *hero.ctrl->AsPlayer();
    // Flags and counts are stored as floats so that one comparison serves them all. The three
    // skill stats share one number, a decimal place each: 2 is a change in Spd, 10 in Str and 400
    // in Spec.
    State state{
        {"speed", ctrl.speed_modSlowly},
        {"staing", ctrl.staing},
        {"stun", ctrl.anim->GetBool("stun")},
        {"grey", hero.BodySprite->grey},
        {"lamp", static_cast<bool>(hero._lightAlternative)},
        {"pets", std::ranges::count_if(ctrl.Pets, [](const auto& pet) { return pet && pet->IsActive(); })},
        {"skillStats", ToInt(ctrl.customSkill_Spd_stat) + 10 * ToInt(ctrl.customSkill_Str_stat) +
                           100 * ToInt(ctrl.customSkill_Spec_stat)}};
    // Takes the names as one text and the values as a pack, and pairs them by position. The fold
    // over the comma runs from left to right, so index stays in step with the values. Each name
    // must begin with the five characters of "hero.", which substr(5) cuts off, and no expression
    // may hold a comma of its own.
    const auto add = [&](const char* names, auto... values) {
        const std::vector<std::string> keys = Split(names, ',');
        int index = 0;
        ((state[std::string(Trim(keys[index++])).substr(5)] = values), ...);
    };
#define ADD(...) add(#__VA_ARGS__, __VA_ARGS__)
    // A field that is not in this list can change without any test here noticing. HP and ST are
    // left out, so kinds that only heal or refill show no change.
    ADD(hero.hpReg_mod, hero.stReg_mod, hero.hpMod, hero.mpMod, hero.damageMod, hero.damageMod_Value,
        hero.xpMod, hero.debuffDamage, hero.debuffGetDamageMod, hero.defenceMod, hero.necrBloodHpRes,
        hero.armorMod, hero.damageResist, hero.maxDefence, hero.rageDamageMod, hero.combatMadness,
        hero.battleHPonKill, hero.necroLife, hero.necroRessurection, hero.hpDamagePerSecond_temp,
        hero.explOnDie, hero.zombieStench, hero.getGoldModEffect, hero.rangeMod, hero.buff_itemsPriceMod,
        hero.buff_poisonResist, hero.buff_stoneResist, hero.coinsPrice, hero.GetGoldNow, hero.hp_reg,
        hero.torch, hero.canRegen, hero.lvl, hero.inv_mod, hero.eff_ignoreShield, hero.eff_devouring,
        hero.eff_murderer, hero.eff_paralysis, hero.eff_bum, hero.eff_speedOutOfBattle,
        hero.eff_speedInBattle, hero.eff_arrow_protection, hero.eff_arrow_mirror, hero.eff_bloodsucker);
#undef ADD
    return state;
}

void ExpectChange(const State& before, const State& after, const State& change) {
    // A field that change does not name must stay as it was, so this also catches side effects.
    // The numbers are differences between the two states, not final values.
    for (const auto& [name, value] : before) {
        EXPECT_NEAR(after.at(name) - value, change.contains(name) ? change.at(name) : 0, 1e-4) << name;
    }
    // The loop above looks only at names found in before, so a misspelt name in a row would be
    // passed over without this check.
    for (const auto& entry : change) EXPECT_TRUE(before.contains(entry.first)) << entry.first;
}

// An undone effect gives every field back when it is removed, a kept one leaves its change behind,
// and an instant one never enters buffsList, so there is nothing to remove.
enum class Fate { undone, kept, instant };

struct Row {
    /// With a value of 20.
    State change{};
    Fate fate = Fate::undone;
};

const Row kInstant{{}, Fate::instant};

// Keyed by KindName. Kinds that count in percent turn the 20 into 0.2. Slowly shows 19 because a
// speed factor of 1 becomes 20, and Stun shows -1 because staing goes from 1 to 0. An empty row
// still makes a claim: no field in StateOf moves.
const std::map<std::string, Row> kRows = {
    {"HP_reg", {{{"hpReg_mod", 20}}}},
    {"ST_reg", {{{"stReg_mod", 20}}}},
    {"HP_mod", {{{"hpMod", 20}}}},
    {"ST_mod", {{{"mpMod", 20}}}},
    {"damageMod", {{{"damageMod", 0.2}}}},
    {"HP_add", kInstant},
    {"MP_add", kInstant},
    {"XP_mod", {{{"xpMod", 20}}}},
    {"Ressurection", {}},
    {"FullDefence", {{{"maxDefence", 1}}}},
    {"Rage", {{{"rageDamageMod", 1}, {"defenceMod", 20.1}, {"damageMod", 20.1}, {"mpMod", -15}}}},
    {"BattleMad", {{{"combatMadness", 1}, {"debuffGetDamageMod", 0.2}, {"damageMod", 20.2}, {"mpMod", -15}}}},
    {"RaptureOfBattle", {{{"battleHPonKill", 1}, {"mpMod", -20}}}},
    {"HealMe", kInstant},
    {"DieExplosion", {{{"explOnDie", 1}}}},
    {"PoisonDamage", {}},
    {"Lvl_mod", {{{"lvl", 5}}, Fate::kept}},
    {"MaxPets", {}},
    {"Control", {}},
    {"Antidot", kInstant},
    {"Gold_mod", {{{"getGoldModEffect", 20}}}},
    {"Gold_GetMe", {{{"GetGoldNow", 1}}}},
    {"AddInvSlots", {{{"inv_mod", 20}}, Fate::kept}},
    {"ThrowKnife", kInstant},
    {"GetWeapon_Torch", {{{"torch", 1}}}},
    {"ArmorDefence_Mod", {{{"armorMod", 20}}}},
    {"DamageMirror", {}},
    {"DamageModMulti", {{{"damageMod", 0.2}}}},
    {"UndeadStunOnAttack", {}},
    {"PushOnEnemyAttack", {}},
    {"LifeAura", {{{"hp_reg", 20}}}},
    {"Blood", {{{"hpMod", -10}, {"mpMod", 10}, {"damageMod", 0.1}}}},
    {"XP_Mod_Temp", {{{"damageMod", 0.2}}}},
    {"XP_And_Armor_Temp", {{{"armorMod", 30}, {"xpMod", 0.2}}}},
    {"Light", {{{"lamp", 1}}}},
    {"WeaponEff_IgnoreShield", {{{"eff_ignoreShield", 1}}}},
    {"WeaponEff_Devouring", {{{"eff_devouring", 1}}}},
    {"WeaponEff_Murderer", {{{"eff_murderer", 1}}}},
    {"WeaponEff_Range", {{{"rangeMod", 0.2}}}},
    {"WeaponEff_Paralysis", {{{"eff_paralysis", 1}}}},
    {"WeaponEff_Bum", {{{"eff_bum", 1}}}},
    {"WeaponEff_Duel", {{{"armorMod", 20}}}},
    {"WeaponEff_AddDamageValue", {{{"damageMod_Value", 20}}}},
    {"ItemEff_STmod", {{{"mpMod", 20}}}},
    {"ItemEff_HPmod", {{{"hpMod", 20}}}},
    {"ItemEff_DamageMod", {{{"damageMod_Value", 20}}}},
    {"ItemEff_SpeedMod_OutOfBattle", {{{"eff_speedOutOfBattle", 1}}}},
    {"ItemEff_SpeedMod_InBattle", {{{"eff_speedInBattle", 1}}}},
    {"ItemEff_DefencePersent", {{{"damageResist", 20}}}},
    {"ItemEff_DamagePersent", {{{"damageMod", 0.2}}}},
    {"ItemEff_ArrowsDefence", {{{"eff_arrow_protection", 1}}}},
    {"ItemEff_ArrowsMirror", {{{"eff_arrow_mirror", 1}}}},
    {"ItemEff_Bloodsucker", {{{"eff_bloodsucker", 1}}}},
    {"XP_valuePersent", kInstant},
    {"Usable_ResAndHealPets", kInstant},
    {"Usable_SummonCreatureByStat", {{{"pets", 1}}}},
    {"ItemEff_AddItemsPrice", {{{"buff_itemsPriceMod", 20}}}},
    {"ItemEff_XPmod", {{{"xpMod", 0.2}}}},
    {"ItemEff_AddGoldPrice", {{{"coinsPrice", 20}}}},
    {"ItemEff_Stench", {{{"zombieStench", 1}}}},
    {"PoisonDefence", {{{"buff_poisonResist", 20}}}},
    {"StoneDefence", {{{"buff_stoneResist", 20}}}},
    {"CustomSkill_Spd", {{{"skillStats", 2}}}},
    {"CustomSkill_Str", {{{"skillStats", 10}}}},
    {"CustomSkill_Spec", {{{"skillStats", 400}}}},

    {"Poison", {{{"debuffDamage", 20}}}},
    {"ItemBroken", {}},
    {"Slowly", {{{"speed", 19}}}},
    {"Stun", {{{"staing", -1}, {"stun", 1}}}},
    {"HunterSign", {{{"hpReg_mod", -2}, {"debuffGetDamageMod", 20}}}},
    {"Pertification", {{{"speed", -0.85}, {"grey", 1}}}},
    {"NecroLife", {{{"necroLife", 1}, {"necrBloodHpRes", 20}}}},
    {"NecroRessurection", {{{"necroRessurection", 1}, {"hpDamagePerSecond_temp", 20}}}},
    {"MP_Seal", {{{"mpMod", -12}}}},
    {"Bleeding", {{{"debuffDamage", 20}}}},
    {"CantRegen", {{{"canRegen", -1}}}},
    {"JustDamage_Physical", {}},
    {"JustDamage_Fire", kInstant},
    {"ZombieStenchDebuff", {{{"speed", -0.2}, {"defenceMod", -0.2}}}},
};

TEST_F(Effects, EveryKindDoesItsWorkAndIsUndone) {
    Begin();
    // The HunterSign row expects hpReg_mod to fall by 2, which is this regeneration cancelled out,
    // so the two numbers must change together.
    hero->hp_reg = 2;
    auto effects = Catalogue::LoadAll<IEffect>("buffs/");
    for (const auto& debuff : Catalogue::LoadAll<IEffect>("debuffs/")) effects.push_back(debuff);
    std::map<std::string, int> seen;
    for (const Asset<IEffect>& definition : effects) {
        SCOPED_TRACE(definition->Key());
        EXPECT_TRUE(definition->icon);
        EXPECT_NE(definition->KindTitle(), "");
        // The value and the skill are set on a copy, so that the catalogue's own definition stays
        // as it was for the tests that load it later.
        const Asset<IEffect> effect = definition.Copy();
        effect->value = 20;
        if (const Asset<Buff> buff = effect.As<Buff>())
            buff->_customSO = Catalogue::LoadAll<SO_Skill>().at(0);
        const auto found = kRows.find(effect->KindName());
        if (found == kRows.end()) {
            // Reports the kind and goes on, so that one run names all the kinds that lack a row.
            ADD_FAILURE() << "the kind " << effect->KindName() << " has no row of what it changes in kRows";
            continue;
        }
        const Row& row = found->second;
        ++seen[effect->KindName()];

        // Taken anew for each effect, because kept kinds such as Lvl_mod, which adds 5 levels,
        // move the starting point for the next.
        const State before = StateOf(*hero);
        hero->AddEffect(effect, true);
        ExpectChange(before, StateOf(*hero), row.change);
        // The right side is a bool, so one listed effect or none is expected. CantRegen changes
        // canRegen and is undone like the others, yet it is not put in the list.
        EXPECT_EQ(Count(hero->buffsList), row.fate != Fate::instant && effect->KindName() != "CantRegen");
        if (row.fate == Fate::instant) continue;
        hero->RemoveEffect(effect);
        ExpectChange(before, StateOf(*hero), row.fate == Fate::kept ? row.change : State{});
        EXPECT_TRUE(hero->buffsList.empty());
    }
    // A buff and a debuff share the name Control.
    EXPECT_EQ(seen.size(), EnumEntries<BuffTypes>().size() + EnumEntries<DebuffTypes>().size() - 1);
    // Nothing is compared after this; the frames only let run on whatever the effects have
    // started.
    Wait(2);
}

/// With 5 in the shared modifiers and a value of 20: what removal by kind alone leaves, against before.
const std::map<std::string, State> kByKind = {
    {"HP_reg", {{"hpReg_mod", -5}}},
    {"ST_reg", {{"stReg_mod", -5}}},
    {"HP_mod", {{"hpMod", -5}}},
    {"ST_mod", {{"mpMod", -5}}},
    {"damageMod", {{"damageMod", -0.5}}},
    {"XP_mod", {{"xpMod", -5}}},
    {"Ressurection", {}},
    {"FullDefence", {}},
    {"Rage", {{"rageDamageMod", 1}, {"defenceMod", 20.1}, {"damageMod", 20.1}, {"mpMod", -15}}},
    {"BattleMad", {{"combatMadness", 1}, {"debuffGetDamageMod", 0.2}, {"damageMod", 20.2}, {"mpMod", -15}}},
    {"RaptureOfBattle", {{"battleHPonKill", 1}, {"mpMod", -20}}},
    {"DieExplosion", {}},
    {"PoisonDamage", {}},
    {"Lvl_mod", {{"lvl", 5}}},
    {"MaxPets", {}},
    {"Control", {}},
    {"Gold_mod", {{"getGoldModEffect", -5}}},
    {"Gold_GetMe", {}},
    {"AddInvSlots", {{"inv_mod", 20}}},
    {"GetWeapon_Torch", {}},
    {"ArmorDefence_Mod", {{"armorMod", -5}}},
    {"DamageMirror", {}},
    {"DamageModMulti", {{"damageMod", 0.2}}},
    {"UndeadStunOnAttack", {}},
    {"PushOnEnemyAttack", {}},
    {"LifeAura", {{"hp_reg", 20}}},
    {"Blood", {{"hpMod", -10}, {"mpMod", 10}, {"damageMod", 0.1}}},
    {"XP_Mod_Temp", {{"damageMod", 0.2}, {"xpMod", -5}}},
    {"XP_And_Armor_Temp", {{"armorMod", -5}, {"damageMod", -0.5}, {"xpMod", 0.2}}},
    {"Light", {}},
    {"WeaponEff_IgnoreShield", {{"eff_ignoreShield", 1}}},
    {"WeaponEff_Devouring", {{"eff_devouring", 1}}},
    {"WeaponEff_Murderer", {{"eff_murderer", 1}}},
    {"WeaponEff_Range", {{"rangeMod", 0.2}}},
    {"WeaponEff_Paralysis", {{"eff_paralysis", 1}}},
    {"WeaponEff_Bum", {{"eff_bum", 1}}},
    {"WeaponEff_Duel", {{"armorMod", 20}}},
    {"WeaponEff_AddDamageValue", {{"damageMod_Value", 20}}},
    {"ItemEff_STmod", {{"mpMod", -5}}},
    {"ItemEff_HPmod", {{"hpMod", -5}}},
    {"ItemEff_DamageMod", {{"damageMod_Value", 20}}},
    {"ItemEff_SpeedMod_OutOfBattle", {{"eff_speedOutOfBattle", 1}}},
    {"ItemEff_SpeedMod_InBattle", {{"eff_speedInBattle", 1}}},
    {"ItemEff_DefencePersent", {{"damageResist", 20}}},
    {"ItemEff_DamagePersent", {{"damageMod", 0.2}}},
    {"ItemEff_ArrowsDefence", {{"eff_arrow_protection", 1}}},
    {"ItemEff_ArrowsMirror", {{"eff_arrow_mirror", 1}}},
    {"ItemEff_Bloodsucker", {{"eff_bloodsucker", 1}}},
    {"Usable_SummonCreatureByStat", {{"pets", 1}}},
    {"ItemEff_AddItemsPrice", {{"buff_itemsPriceMod", 20}}},
    {"ItemEff_XPmod", {{"xpMod", 0.2}}},
    {"ItemEff_AddGoldPrice", {{"coinsPrice", 20}}},
    {"ItemEff_Stench", {{"zombieStench", 1}}},
    {"PoisonDefence", {{"buff_poisonResist", 20}}},
    {"StoneDefence", {{"buff_stoneResist", 20}}},
    {"CustomSkill_Spd", {{"skillStats", 2}}},
    {"CustomSkill_Str", {{"skillStats", 10}}},
    {"CustomSkill_Spec", {{"skillStats", 400}}},
    {"Poison", {{"debuffDamage", -5}}},
    {"ItemBroken", {}},
    {"Slowly", {}},
    // A stun that is listed is lifted whole: the animator alone would leave the creature frozen.
    {"Stun", {}},
    {"HunterSign", {{"hpReg_mod", -5}, {"debuffGetDamageMod", -0.5}}},
    {"Pertification", {}},
    {"NecroLife", {}},
    {"NecroRessurection", {}},
    {"MP_Seal", {}},
    {"Bleeding", {{"debuffDamage", -5}}},
    {"CantRegen", {}},
    {"JustDamage_Physical", {}},
    {"ZombieStenchDebuff", {{"defenceMod", -0.5}}},
};

TEST_F(Effects, RemovalByKindResetsWhatEachKindSetsOrLeavesIt) {
    Begin();
    auto effects = Catalogue::LoadAll<IEffect>("buffs/");
    for (const auto& debuff : Catalogue::LoadAll<IEffect>("debuffs/")) effects.push_back(debuff);
    for (const Asset<IEffect>& definition : effects) {
        // The kinds passed over here are the instant ones, which leave nothing to remove.
        if (!kByKind.contains(definition->KindName())) continue;
        SCOPED_TRACE(definition->KindName());
        // Starting from 5 and not 0 tells a reset from a subtraction. HP_mod raises hpMod from 5
        // to 25; taking the 20 off would give 5 again, while the reset gives 0, which the table
        // shows as -5. The modifiers that count in fractions start from 0.5 for the same reason.
        hero->hpReg_mod = hero->stReg_mod = hero->hpMod = hero->mpMod = 5;
        hero->xpMod = hero->getGoldModEffect = hero->armorMod = hero->debuffDamage = 5;
        hero->damageMod = hero->debuffGetDamageMod = hero->defenceMod = 0.5f;
        hero->HP = 100;
        // The rage that its row leaves would feed on the bleeding's first hit.
        hero->rageDamageMod = false;
        const Asset<IEffect> effect = definition.Copy();
        effect->value = 20;
        if (const Asset<Buff> buff = effect.As<Buff>())
            buff->_customSO = Catalogue::LoadAll<SO_Skill>().at(0);
        const State before = StateOf(*hero);
        hero->AddEffect(effect, false);
        // Picks the overload that gets only the kind and not the effect, so the removal cannot go
        // by this very object. The buff and the debuff named Control share one row.
        if (const Asset<Buff> buff = effect.As<Buff>()) {
            hero->RemoveEffect(buff->buffType);
        } else {
            hero->RemoveEffect(effect.As<Debuff>()->debuffType);
        }
        ExpectChange(before, StateOf(*hero), kByKind.at(definition->KindName()));
        // What a kind leaves behind does not change the next kind's own changes.
        hero->buffsList.clear();
    }
}

TEST_F(Effects, AMonsterWhoseEffectRanOutKeepsItsSetUp) {
    Begin();
    const Ref<Mob> mob = Monster();
    Wait(0.05f);
    mob->AddEffect(Buff::Of(BuffTypes::HP_reg, 1, 0.2f), false);
    Wait(0.5f);
    EXPECT_TRUE(mob->buffsList.empty());
    EXPECT_TRUE(mob->PIM);
    // A mark that a second full set-up would overwrite.
    mob->HP = 10;
    // It took the HUD from the hub as the effect ran out, and so counts as set up.
    mob->Init();
    EXPECT_EQ(mob->HP, 10);
}

TEST_F(Effects, InstantKindsActAtOnce) {
    Begin();
    hero->HP = hero->ST = 50;
    hero->AddEffect(Buff::Of(BuffTypes::HP_add, 20, 0), false);
    // 50 and 500 would make 550, but stamina stops at its maximum of 200.
    hero->AddEffect(Buff::Of(BuffTypes::MP_add, 500, 0), false);
    hero->AddEffect(Buff::Of(BuffTypes::XP_valuePersent, 20, 0), false);
    EXPECT_EQ(hero->HP, 70);
    EXPECT_EQ(hero->ST, 200);
    EXPECT_NEAR(hero->xp_cur + hero->xp_mod, 30, 0.01);

    hero->AddEffect(Debuff::Of(DebuffTypes::Poison, 1, 5), false);
    // HealMe has a value of 0 and still fills the HP up to 200, so the value is not the amount
    // healed. It also ends the poison.
    hero->AddEffect(Buff::Of(BuffTypes::HealMe, 0, 0), false);
    EXPECT_EQ(hero->HP, kHeroHP);
    EXPECT_FALSE(hero->HasDebuffDamage());
}

TEST_F(Effects, ReplacingRestartsTheTimerAndExpiryUndoesHeroOnlyKinds) {
    Begin();
    hero->AddEffect(Buff::Of(BuffTypes::HP_mod, 10, 1), false);
    hero->AddEffect(Buff::Of(BuffTypes::ItemEff_DefencePersent, 30, 0.5f), false);
    // A time of 0 means no expiry: this is the one effect still listed at the end.
    hero->AddEffect(Buff::Of(BuffTypes::Gold_mod, 5, 0), false);
    Wait(0.8f);
    EXPECT_EQ(hero->damageResist, 0);
    hero->AddEffect(Buff::Of(BuffTypes::HP_mod, 25, 1), false);
    // 1.6 seconds after the start, the first HP_mod would have run out at 1.0. The 25 shows that
    // its timer is gone and that the new value replaced the 10, as a sum would be 35.
    Wait(0.8f);
    EXPECT_EQ(hero->hpMod, 25);
    Wait(0.4f);
    EXPECT_EQ(hero->hpMod, 0);
    EXPECT_EQ(Count(hero->buffsList), 1);
}

TEST_F(Effects, ADebuffsNameRisesHalfAUnitAboveWhereItsDamageWouldShow) {
    Begin();
    // Two fresh services scatter their first texts alike, so only the lift tells them apart.
    const auto service = [] {
        const std::unique_ptr<SceneObject> made =
            Templates::Build(Node::Parse("Canvas: {}\nPopupTextManager: {canvas: .}", "popups"));
        return Scene::Create(made.get())->Get<PopupTextManager>();
    };
    const Ref<PopupTextManager> named = service(), plain = service();
    // The hero's text goes to one service, and the other shows a text at the hero's own place for
    // comparison. Both are fresh, so each uses slot 0 of its pool, and the difference between the
    // two positions is the lift alone.
    hero->Popup = named;
    hero->AddEffect(Debuff::Of(DebuffTypes::Slowly, 0.5f, 2), true);
    plain->CreatePopupText(CameraController::Instance->cam->WorldToScreen(hero->Position()), "", Color::kRed);
    const Ref<Text> label = named->popupPool[0]->GetInChildren<Text>(Search::All);
    EXPECT_EQ(label->text, Tr("itemUsableTypes_Slowly"));
    EXPECT_EQ(label->color, (Color{1, 0.1f, 0.4f}));
    const Vec2 lift = named->popupPool[0]->Position() - plain->popupPool[0]->Position();
    EXPECT_NEAR(lift.x, 0, 1e-4);
    EXPECT_NEAR(lift.y, 0.5f, 1e-4);
}

TEST_F(Effects, ATimedApplicationListsTheEffectItselfAndUndoesItWhenItsTimeIsUp) {
    Begin();
    const Asset<Buff> bonus = Buff::Of(BuffTypes::HP_mod, 10, 1);
    hero->Run(hero->BuffCoroutine(bonus));
    // The bonus is there before a frame has passed, so the routine runs up to its first wait as
    // soon as it is started.
    EXPECT_EQ(hero->hpMod, 10);
    // Compares the object itself: a copy in the list would fail here.
    EXPECT_EQ(hero->BuffsGet(BuffTypes::HP_mod), bonus);
    Wait(0.9f);
    EXPECT_EQ(hero->hpMod, 10);
    Wait(0.2f);
    EXPECT_EQ(hero->hpMod, 0);
    EXPECT_FALSE(hero->BuffsContainsType(BuffTypes::HP_mod));
}

TEST_F(Effects, AnAntidoteFreesAStunnedHero) {
    Begin();
    const Asset<Buff> antidote = Catalogue::Load<Buff>("buffs/antidote");
    // A staing of 0.25 without a stun in the list must not be touched. Only after a real stun does
    // the antidote set it to 1.
    hero->ctrl->staing = 0.25f;
    hero->AddEffect(antidote, false);
    EXPECT_EQ(hero->ctrl->staing, 0.25f);

    const Asset<Sound> stunned = Catalogue::Load<Sound>("combat/stun");
    EXPECT_EQ(stunned->TimesPlayed(), 0) << "a creature is not heard as stunned as it is made";
    hero->AddEffect(hero->stuning, false);
    EXPECT_TRUE(hero->stuningParticles->ActiveSelf());
    EXPECT_EQ(stunned->TimesPlayed(), 1);
    hero->AddEffect(antidote, false);
    EXPECT_EQ(hero->ctrl->staing, 1);
    EXPECT_FALSE(hero->stuningParticles->ActiveSelf());
}

TEST_F(Effects, AFullPoisonMeterHurtsOnceASecondButFeedsMutants) {
    Begin();
    // One ordinary monster, one that poison heals and one that it leaves alone, all given the same
    // three doses. They start at 500 of 1000 HP so that the mutant has room to gain.
    const Ref<Mob> victim = Monster({2, 0}), mutant = Monster({0, 2}), elemental = Monster({-2, 0});
    mutant->mobClass = Mob::MobClassess::mutant;
    elemental->mobClass = Mob::MobClassess::elemental;
    Wait(0.05f);
    const Asset<Debuff> poison = Debuff::Of(DebuffTypes::Poison, 10, 2.5f);
    for (const Ref<Mob>& mob : {victim, mutant, elemental}) {
        mob->HP = 500;
        mob->AddPoison(poison);
        mob->AddPoison(poison);
        // Two doses do not fill the meter, so nothing hurts yet; the third sets the poison off.
        EXPECT_FALSE(mob->HasDebuffDamage());
        mob->AddPoison(poison);
    }
    // Longer than the 2.5 seconds of the poison, so all its ticks are over.
    Wait(4);
    // Three ticks, each with a 1% chance of half as much again.
    EXPECT_NEAR(victim->HP, 465, 5.01);
    // Three ticks of 10 give 530, and each critical one adds 5 more. The range from 530 to 540
    // allows up to two of them, and the victim's range mirrors it from 470 down to 460.
    EXPECT_NEAR(mutant->HP, 535, 5.01);
    EXPECT_EQ(elemental->HP, 500);
}

}  // namespace
}  // namespace gm
