/*
 * Turns a hero's stored progress, equipment and attributes into fighting values, and runs the
 * hero's experience, effects and death. OnCreated adds building bonuses and has the owning peer
 * send the stored stats, which InitializeStats then writes on the receiving peers. The stat
 * getters compute their results on each call, so a change of weapon, shield or attribute shows at
 * once. Experience collects in xp_mod, from which a routine fills the bar frame by frame and
 * raises the level, and each new level goes back to PrefStore.
 */
#include "game/creatures/character.h"

#include "engine/animation/animation_set.h"
#include "engine/gui/texts.h"
#include "engine/render/picture.h"
#include "engine/render/sprite.h"
#include "game/base/camp_calendar.h"
#include "game/base/camp_keys.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/effect_catalogue.h"
#include "game/mobs/ai_controller.h"
#include "game/mobs/mob.h"
#include "game/player/player_controller.h"
#include "game/progression/hero_progress.h"
#include "game/ui/camera_controller.h"
#include "game/ui/settings_manager.h"
#include "game/ui/sfx_controller.h"
#include "services/games/games_service.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

constexpr float kBonusPerBuildingLevel = 0.03f;
constexpr float kArmorPerBuildingLevel = 1.5f;
constexpr float kFirstLevelXP = 150;
constexpr float kXPFillFrames = 30;
constexpr float kBareBlockDefence = 0.7f;
constexpr float kStenchRadius = 3;
constexpr float kCriticalPerBuildingLevel = 0.5f;
constexpr int kMaxQuickSlots = 5;
constexpr float kAchievementStat = 200;

/// The experience that each level adds to the bar, up to a level.
struct XPBand {
    int lastLevel;
    float perLevel;
};
// Keep the bands sorted by lastLevel, because XPPerLevel takes the first one that reaches the
// level.
constexpr XPBand kXPBands[] = {{10, 50},  {15, 80},  {20, 105}, {30, 120},
                               {40, 140}, {50, 160}, {60, 175}, {70, 200}};
constexpr float kXPPerLevelBeyondBands = 250;

struct LevelAchievement {
    int level;
    const char* key;
};
constexpr LevelAchievement kLevelAchievements[] = {{50, "achievement_devourer_of_hearts"},
                                                   {100, "achievement_devourer_of_souls"},
                                                   {200, "achievement_devourer_of_worlds"}};

float XPPerLevel(int level) {
    for (const XPBand& band : kXPBands) {
        if (level <= band.lastLevel) return band.perLevel;
    }
    return kXPPerLevelBeyondBands;
}

// Levels 4 to 6 all give the giant bag, and a level outside the table falls back to the small one.
InventorySize BagSize(int boatLevel) {
    using enum InventorySize;
    constexpr InventorySize kSizes[] = {small, middle, large, veryLarge, giant, giant, giant};
    return HasIndex(kSizes, boatLevel) ? kSizes[boatLevel] : small;
}

// Each building level adds 3 percent of the base value, so level 5 gives a factor of 1.15.
float BuildingFactor(const char* key) {
    return 1 + kBonusPerBuildingLevel * PrefStore::GetInt(key);
}

/// A quiver, or a berserker's second weapon, adds its rating to the weapon's damage.
float OffHandDamage(const Character& hero) {
    // For other classes the item in the Shield slot adds nothing here and serves only for
    // blocking.
    const bool counts =
        hero.charClass == CharacterClasses::BERSERKER || hero.charClass == CharacterClasses::ARCHER;
    return counts && hero.Shield ? hero.Shield->Armor : 0;
}

}  // namespace

int Character::Attribute(CharacterStats stat) const {
    switch (stat) {
        case CharacterStats::STR: return Att_Strength();
        case CharacterStats::AGL: return Att_Agility();
        case CharacterStats::END: return Att_Endurance();
        case CharacterStats::INT: return Att_Intelegence();
        case CharacterStats::_null: break;
    }
    return 0;
}

bool Character::IsMagicClass() const {
    return charClass == CharacterClasses::WIZARD || charClass == CharacterClasses::NECROM;
}

bool Character::IsAgileClass() const {
    return charClass == CharacterClasses::ARCHER || charClass == CharacterClasses::HUNTER;
}

// With 20 strength a berserker gains 15 damage and the other classes gain 10.
float Character::Damage() const {
    return Creature::Damage() + (charClass == CharacterClasses::BERSERKER ? 0.75f : 0.5f) * Att_Strength();
}

// damageMod is a fraction that scales weapon and off hand together: 30 from the weapon, 10 from a
// quiver and a damageMod of 0.2 give 48.
float Character::WeaponDamage() const {
    return ((Weapon ? Weapon->Damage() : 0) + OffHandDamage(*this)) * (1 + damageMod);
}

// Uses the weapon's middle damage and leaves damageMod out, so the result does not move with
// temporary damage changes.
float Character::WeaponDamageNormalized() const {
    return (Weapon ? Weapon->MiddleDamage() : 0) + OffHandDamage(*this);
}

float Character::CriticalChance() const {
    return criticalChance + (Weapon ? Weapon->CriticalChance : 0);
}

// Starts at 1 for a bare-handed hero; 10 agility adds 0.6 for an archer or hunter and 0.4 for the
// others.
float Character::AttackSpeed() const {
    return 1 + (Weapon ? Weapon->SpeedAttack() / 3 : 0) + (IsAgileClass() ? 0.06f : 0.04f) * Att_Agility();
}

float Character::BlockDefence() const {
    return Shield ? Shield->DamageDefence : kBareBlockDefence;
}

// Intelligence counts in full for magic classes and by half for the rest. armorMod already
// includes the defence building's bonus from OnCreated, so don't add that again here.
float Character::ArmorDefence() const {
    float armor = (IsMagicClass() ? 1.f : 0.5f) * Att_Intelegence() + armorMod;
    for (const Asset<SO_ItemArmor>& piece : WornArmor()) armor += piece->Armor;
    return armor;
}

// ViewMod weighs twice as much here as in FOV_mod: a value of 10 adds 1 to this result and 0.5 to
// the other.
float Character::FOV_normal() const {
    return (Head ? Head->FOW_main : 4) + (torch ? 0.4f : 0) + ViewMod / 10.f;
}

float Character::FOV_mod() const {
    return (Head ? Head->FOW_mod : 4.65f) + (torch ? 0.3f : 0) + ViewMod / 20.f;
}

void Character::OnCreated() {
    defAttackDamage = attackDamage;
    invSize = BagSize(PrefStore::GetInt(pref::kBldBoat));
    armorMod += kArmorPerBuildingLevel * PrefStore::GetInt(pref::kBldDefence);
    criticalChance += kCriticalPerBuildingLevel * PrefStore::GetInt(pref::kBldCritChance);
    // XP_Bonus is read as a percentage of the normal gain: 120 adds 20 to xpMod, which AddXP turns
    // into 20 percent more experience.
    xpMod += XP_Bonus(PrefStore::GetInt(pref::kDailyXP)) - 100;
    // The defence bonus must be in armorMod by now, because armorMod is sent along and
    // InitializeStats overwrites the field with the sent value.
    SendStoredStats();
    usablesSize = Clamp(PrefStore::GetInt(pref::kBldPockets), 0, kMaxQuickSlots);
    usables.assign(usablesSize, nullptr);
    UpdateXPmax();

    if (HP_max() >= kAchievementStat) GamesService::UnlockOnce("iron_health", "iron1");
    if (ST_max() >= kAchievementStat) GamesService::UnlockOnce("iron_stamina", "iron2");
    if (attackDamage >= kAchievementStat) GamesService::UnlockOnce("iron_fist", "iron3");
}

// Only the owner sends, since the numbers come from its own PrefStore. hpMax and stMax are scaled
// from their current values, so sending again after InitializeStats would raise them twice; damage
// starts from the untouched defAttackDamage instead.
void Character::SendStoredStats() {
    if (!Network::IsMine(*this)) return;
    using enum HeroProgress::Attribute;
    const auto stored = [&](HeroProgress::Attribute attribute) {
        // Attributes travel as single bytes, so only values from 0 to 255 arrive unchanged.
        return static_cast<std::uint8_t>(PrefStore::GetInt(HeroProgress::AttributeKey(charClass, attribute)));
    };
    const std::uint8_t end = stored(endurance), str = stored(strength);
    const std::uint8_t agl = stored(agility), ing = stored(intelegence);
    const int points = PrefStore::GetInt(HeroProgress::PointsKey(charClass));
    const float hp = BuildingFactor(pref::kBldHsptl) * ToInt(hpMax);
    const float st = BuildingFactor(pref::kBldCrit) * stMax;
    const float damage = BuildingFactor(pref::kBldFght) * defAttackDamage;
    Network::Call(*this, Peers::all, "InitializeStats", end, str, agl, ing, points, hp, st, damage, armorMod);
}

void Character::InitializeStats(std::uint8_t end, std::uint8_t str, std::uint8_t agl, std::uint8_t ing,
                                int points, float hp, float st, float damage, float defence) {
    // Any peer can receive this call, so stats are accepted only from the one that owns this hero.
    if (!Network::SenderOwns(*this)) return;
    _attEndurance = end;
    _attStrength = str;
    _attAgility = agl;
    _attIntelegence = ing;
    lvl = points;
    hpMax = hp;
    stMax = st;
    attackDamage = damage;
    armorMod = defence;
}

void Character::OnStart() {
    Init();
    realLvl = HeroProgress::Level();
    LoadItems();
    EquipCheckDefaults();
    CC = CameraController::Instance;
}

void Character::FrameStep() {
    if (ctrl && ctrl->controlled) UpdateTick();
}

void Character::PhysicsStep() {
    if (!ctrl || !ctrl->controlled) return;
    // The camera may not exist yet when the hero is created, so its colour pass is looked up on
    // each physics step until found, and it starts switched off.
    if (!contrStretch && CameraController::Instance) {
        contrStretch = CameraController::Instance->Get<ColorCast>();
        if (contrStretch) contrStretch->SetEnabled(false);
    }
    // The stench goes with the poison screen: both need the camera's colour pass.
    if (!contrStretch) return;
    contrStretch->SetEnabled(HasDebuffDamage() && SettingsManager::IsOn(&SettingsManager::vid_efPoisn));
    if (zombieStench) SpreadStench();
}

// The camera outlives the hero, and would stay sickly green.
void Character::OnDestroyed() {
    if (contrStretch) contrStretch->SetEnabled(false);
}

void Character::SpreadStench() {
    // The debuff is loaded on first use and then kept, as this runs on every physics step while
    // the stench lasts.
    if (!zombieStenchDebuff) zombieStenchDebuff = Catalogue::Load<Debuff>("ZombieStenchDebuff");
    using enum Mob::MobClassess;
    for (const Ref<Mob>& mob : NearestMobs(kStenchRadius)) {
        const bool breathes =
            mob->mobClass != undead && mob->mobClass != mutant && mob->mobClass != mechanism;
        if (breathes && !mob->BuffsContains(zombieStenchDebuff, true))
            mob->AddEffect(zombieStenchDebuff, true);
    }
}

// Returns the mobs strictly within the distance, in the order of mobsAI and not sorted by
// nearness. Each controller's minions come before its own object. Squared lengths are compared, so
// for a distance of 3 a mob at a squared distance of 9 is left out.
std::vector<Ref<Mob>> Character::NearestMobs(float distance) const {
    std::vector<Ref<Mob>> near;
    if (!GameManager::Instance) return near;
    const auto consider = [&](const Ref<SceneObject>& candidate) {
        if (!candidate || SqrDistance(candidate->Position(), Position()) >= distance * distance) return;
        if (const Ref<Mob> mob = candidate->Get<Mob>()) near.push_back(mob);
    };
    for (const Ref<AIController>& ai : GameManager::Instance->mobsAI) {
        if (!ai) continue;
        for (const Ref<SceneObject>& minion : ai->spawnList) consider(minion);
        consider(ai->object);
    }
    return near;
}

// The band's rate applies to the whole level number, so the bar jumps at a band's edge: level 10
// needs 50 * 10 + 150 = 650 and level 11 needs 80 * 11 + 150 = 1030.
void Character::UpdateXPmax() {
    xp_cur = 0;
    xp_max = XPPerLevel(lvl) * lvl + kFirstLevelXP;
}

void Character::AddXP(int value) {
    if (value < 1) return;
    const int gained = ToInt(value * (1 + xpMod / 100));
    ShowText("+" + ToText(gained) + "XP", Color::kYellow, 1.2f);
    // xp_mod still holds what a running fill has not yet added, so restarting the routine loses
    // nothing: 15 left over plus 60 gained is spread again over 30 frames, at 2.5 each.
    xp_mod += gained;
    xpFill.Stop();
    xpFill = Run(FillXP());
}

Routine Character::FillXP() {
    const float step = xp_mod / kXPFillFrames;
    while (xp_mod > 0) {
        // Rounding can leave a crumb after the last full step; it must not count as another.
        xp_cur += std::min(step, xp_mod);
        xp_mod = std::max(xp_mod - step, 0.f);
        // The bar must be exceeded, not just reached. LevelUp empties it, and whatever remains in
        // xp_mod goes on filling the next one, so at most one level is gained per frame.
        if (xp_cur > xp_max) LevelUp();
        AWAIT(NextFrame());
    }
}

void Character::LevelUp() {
    SFXController::PlaySFX(LevelUpSFX);
    lvl = SaturatingAdd(lvl, 1);
    // All thresholds are checked on every level-up, so a hero who passed 50 while signed out still
    // gets that achievement at a later level once signed in.
    for (const auto& [level, key] : kLevelAchievements) {
        if (lvl < level || !GamesService::IsSignedIn() || PrefStore::HasKey(key)) continue;
        GamesService::ReportProgress(key, 100, [marker = key](bool) { PrefStore::SetInt(marker, 1); });
    }
    ShowText(Tr("LEVEL_UP"), Color::kYellow, Random::Float(1.3f, 1.5f));
    // Must follow the raise of lvl, from which the new bar's length is computed.
    UpdateXPmax();
    PrefStore::SetInt(HeroProgress::PointsKey(charClass), lvl);
    PrefStore::AddInt(pref::kLvlUp);
}

void Character::AddHP(float value) {
    if (ctrl->healParticles) Scene::Create(ctrl->healParticles, Position())->Destroy(1);
    Creature::AddHP(value);
    SFXController::PlaySFX(WizHealSound);
}

void Character::CheckControlled(Ref<AIController> mob) {
    // Losing some other mob must not end the control of the current one.
    if (ctrl->controlledMob != mob) return;
    ctrl->controlledMob = nullptr;
    RemoveEffect(BuffTypes::Control);
}

void Character::ChangeFaction(c::Factions side) {
    faction = side;
    const Ref<PlayerController> player = Get<PlayerController>();
    if (player->HasPets()) player->ChangePetsFaction(side);
}

// Buffs also switch something on for the hero through EffectCatalogue, and RemoveEffect switches
// it off again, so both overrides must stay paired. Other effects go straight to Creature.
void Character::UseEffect(Asset<IEffect> effect, bool pop) {
    if (const Asset<Buff> buff = effect.As<Buff>()) EffectCatalogue::SwitchForHero(*this, *buff, true);
    Creature::UseEffect(effect, pop);
}

void Character::RemoveEffect(Asset<IEffect> effect) {
    if (const Asset<Buff> buff = effect.As<Buff>()) EffectCatalogue::SwitchForHero(*this, *buff, false);
    Creature::RemoveEffect(effect);
}

// Acts only when the hero plays alone; with more players it returns before touching anything. The
// class specials are switched off before the dungeon is reloaded.
void Character::OnDeath() {
    if (Network::PlayerCount() > 1) return;
    Immortal = false;
    ctrl->ArchSpecial(false);
    ctrl->WizSpecial(false);
    StopAllRoutines();
    if (GameManager::Instance) GameManager::Instance->ReloadDungeon();
}

REGISTER_COMPONENT(Character, Creature)

}  // namespace gm
