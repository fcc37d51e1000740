// A monster's level, modifier and size.

#include <optional>

#include "engine/render/sprite.h"
#include "game/core/game_manager.h"
#include "game/core/object_layers.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/creature_rig.h"
#include "game/generation/generation.h"
#include "game/mobs/ai_controller.h"
#include "game/mobs/mob.h"
#include "game/ui/settings_manager.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

using enum AIController::BEHAVIORS;
using Upper = Mob::MobUppers;

// What each level adds, as a share.
constexpr float kHealthPerLevel = 0.045f;
constexpr float kDamagePerLevel = 0.04f;
constexpr float kPricePerLevel = 0.06f;
constexpr float kExperiencePerLevel = 0.04f;
constexpr float kSizePerLevel = 0.004f;
// Whole division: level 14 adds no slot, level 15 adds one and level 30 two.
constexpr int kLevelsPerLootSlot = 15;
constexpr int kMostLootSlots = 40;

constexpr float kLevelLiftChance = 0.75f;
constexpr float kStandsStillChance = 0.3f;

constexpr int kModifiersFromLevel = 10;
constexpr float kModifierChance = 0.085f;
/// A further chance for a monster far above the level it was made for.
constexpr float kVeteranModifierChance = 0.15f;
// With a `normalLvl` of 2, a monster counts as a veteran from level 41.
constexpr int kVeteranLevelFactor = 20;
constexpr float kFollowerModifierShare = 0.1f;
constexpr float kModifierReward = 1.5f;

/// The factors of a modifier.
struct Modifier {
    float health = 1, damage = 1, speed = 1, animation = 1, size = 1;
    std::optional<Color> tint{};
};

// The values follow the field order of `Modifier`: health, damage, speed, animation, size, tint. A
// modifier without a tint leaves the sprites' colours alone, and `default` changes nothing.
Modifier FactorsOf(Upper upper) {
    switch (upper) {
        case Upper::ghostly: return {1.25f, 1, 1.25f, 1.2f, 1.2f, Color{1, 1, 1, 0.32f}};
        case Upper::big: return {1.2f, 1.15f, 0.9f, 0.8f, 1.45f};
        case Upper::poison_1: return {0.8f, 1, 0.9f, 0.85f, 1.12f, Color{0.6f, 1, 0.75f}};
        case Upper::poison_2: return {0.7f, 1.15f, 0.95f, 0.95f, 1.2f, Color{0.45f, 1, 0.55f}};
        case Upper::mad: return {0.7f, 1.3f, 1.4f, 1.25f, 1.25f, Color{1, 0.7f, 0.75f}};
        case Upper::vampire: return {0.8f, 1.05f, 1.3f, 1.2f, 1.15f, Color{1, 0.6f, 0.85f, 0.9f}};
        case Upper::strong: return {1.2f, 1.25f, 0.8f, 0.85f, 1.4f};
        case Upper::demonic: return {1.2f, 1, 1.25f, 1.2f, 1.15f, Color{1, 0.5f, 0.55f}};
        default: return {};
    }
}

// Refuses a modifier whose main trait the monster already has, and keeps some from the hero's
// side. `big`, `mad` and `strong` suit everyone.
bool ModifierSuits(const Mob& mob, const AIController& ai) {
    const bool hostile = mob.faction != c::Factions::Human;
    switch (mob.upper) {
        case Upper::ghostly: return hostile && !ai.Has(NO_BODY);
        case Upper::poison_1: return ai.IsMelee() && !ai.Has(POISON_ATTACK);
        case Upper::poison_2: return hostile && ai.IsMelee() && !ai.Has(POISON_ATTACK);
        case Upper::vampire: return ai.IsMelee() && !ai.Has(VAMPIRE);
        case Upper::demonic: return mob.mobClass != Mob::MobClassess::demon;
        default: return true;
    }
}

// The cases fall through on purpose: `strong` also receives what `big` grants, and `poison_2` what
// `poison_1` grants, so their order matters.
void GrantTraits(Mob& mob, AIController& ai) {
    switch (mob.upper) {
        case Upper::ghostly: mob.object->SetLayer(layer::kMonNoBody); return ai.AddBehavior(NO_BODY);
        case Upper::strong:
            ai.AddBehavior(MELEE_ATTACK_DEBUFF);
            ai.AttackDebuff = mob.stuning;
            [[fallthrough]];
        case Upper::big:
            if (ai.Has(COMBAT_DISTANCE)) ai.AddBehavior(STRENGTH_DISTANCE);
            return ai.AddBehavior(STRENGTH_ATTACK);
        case Upper::poison_2:
            if (mob.mobClass == Mob::MobClassess::animal || mob.mobClass == Mob::MobClassess::mutant) {
                // The monster names itself as what it spawns on death.
                ai.AddBehavior(SPAWN_SELF_ON_DIE);
                ai.spawnedGo = mob.object;
            }
            [[fallthrough]];
        case Upper::poison_1: return ai.AddBehavior(POISON_ATTACK);
        case Upper::vampire: return ai.AddBehavior(VAMPIRE);
        case Upper::demonic:
            mob.mobClass = Mob::MobClassess::demon;
            mob.hpMax = mob.HP_max() + 20;
            mob.attackDamage += 2;
            mob.Armor += 50;
            return;
        default: return;
    }
}

/// A modified monster grows with the floors that the run has left behind.
void GrowWithRun(Mob& mob) {
    // At depth 9 this adds 9 health and 3 damage, and a monster with `FullHP` and a `normalLvl` of
    // 4 gains roughly 2 to 6 levels. The damage bonus reaches its cap of 10 at depth 30.
    const float depth = static_cast<float>(PrefStore::GetInt(pref::kRealDeep));
    mob.hpMax = mob.HP_max() + depth;
    if (depth >= 4) mob.attackDamage += Clamp(depth / 3, 0.5f, 10);
    if (depth >= 5 && mob.FullHP) mob.lvl += ToInt(Random::Float(0.5f * mob.normalLvl, 1.5f * mob.normalLvl));
}

// Size 1 becomes about 1.16 at level 40. The bounds rise with the level: size 1.45 at level 100
// would give 2.03 and is held at 1.6.
float SizeAt(int level, float size) {
    size *= 1 + kSizePerLevel * level;
    if (level < 40) return Clamp(size, 0.8f, 1.3f);
    return level < 120 ? Clamp(size, 1, 1.6f) : Clamp(size, 1.2f, 2);
}

}  // namespace

void Mob::Init() {
    if (!GameManager::Instance) return;
    // A copy is told its level by the owner.
    const bool mine = Network::IsMine(*this);
    // The level comes first because the bonuses scale with it, and the loot comes after them
    // because `GenerateLoot` spends the `mobPrice` and `maxLoot` that they raise.
    if (mine && autoSetLvl) lvl = Generation::GetRandomMobLvl() + extraLvl;
    if (mine && useLevelBonuses) ApplyLevel();
    Creature::Init();
    if (mine) GenerateLoot();
    EnableShadows(SettingsManager::IsOn(&SettingsManager::vid_shadows));
}

void Mob::ApplyLevel() {
    if (lvl <= 0) {
        lvl = 1;
    } else if (FullHP && lvl < normalLvl && Random::Value() < kLevelLiftChance) {
        lvl = normalLvl;
    }
    const Ref<AIController> ai = Get<AIController>();
    // The modifier goes before the growth: `GrowWithRun` may raise `lvl`, and `GrowWithLevel` must
    // see the final value. The size factor also has to be in place before `SizeAt` limits the
    // scale.
    if (ai) ChooseModifier(*ai);
    GrowWithLevel();
    // Checked after the modifier, so a monster that has just become `ghostly` and gained `NO_BODY`
    // stops walking as well.
    if (ai && (Random::Value() < kStandsStillChance || ai->Has(NO_BODY)))
        std::erase(ai->behaviorsList, WALKABLE);
}

void Mob::ChooseModifier(const AIController& ai) {
    const bool veteran = lvl > kVeteranLevelFactor * normalLvl;
    // A veteran gets two independent chances, together about 22% (1 - 0.85 * 0.915). Only the rank
    // `normal` rolls, and `UseUppers` raises that rank, so a modified monster does not roll again.
    const bool rolls =
        mobPriority == MobPriority::normal && lvl >= kModifiersFromLevel &&
        ((veteran && Random::Value() < kVeteranModifierChance) || Random::Value() < kModifierChance) &&
        !ai.Has(ESCAPE_APPROACHING);
    if (rolls) {
        // A monster that follows a target must pass a second roll, which leaves it a tenth of the
        // usual chance.
        if (!ai.followTarget || Random::Value() < kFollowerModifierShare) GetUpper();
    } else if (upper != Upper::normal) {
        UseUppers();
    }
}

void Mob::GetUpper() {
    // A second set-up must not rename a modifier whose traits it cannot take back.
    if (upperWasUsed) return;
    // Counting from 1 leaves out `normal`. A draw that does not suit is not repeated; the monster
    // then stays unmodified.
    upper = static_cast<Upper>(Random::Int(1, static_cast<int>(Upper::_endValue)));
    UseUppers();
}

// Multiplies the current values, so a second call compounds them. At level 20 health grows by 1.9,
// damage and experience by 1.8 and the price by 2.2.
void Mob::GrowWithLevel() {
    const float level = static_cast<float>(lvl);
    hpMax = HP_max() * (1 + kHealthPerLevel * level);
    attackDamage *= 1 + kDamagePerLevel * level;
    mobPrice = ToInt((1 + kPricePerLevel * level) * mobPrice);
    XP_price = ToInt((1 + kExperiencePerLevel * level) * XP_price);

    // With `maxLoot` 6 at level 30 there are 8 slots; an elite gets 14 and a boss 28.
    const float lootFactor = IsBoss() ? 3.5f : mobPriority == MobPriority::elite ? 1.8f : 1;
    maxLoot = Clamp(RoundToInt((maxLoot + lvl / kLevelsPerLootSlot) * lootFactor), 0, kMostLootSlots);
    if (IsBoss() || !autoSetScale) return;
    // The random factor comes after the limits, so the result may pass them slightly: 1.3 can
    // become about 1.33. The scale is uniform and taken from x alone.
    object->SetLocalScale(Vec2(SizeAt(lvl, object->LocalScale().x) * Random::Float(0.93f, 1.025f)));
}

// Needs an `AIController` on the object, as it is used without a check.
void Mob::UseUppers() {
    if (upperWasUsed) return;
    AIController& ai = *Get<AIController>();
    if (!ModifierSuits(*this, ai)) {
        upper = Upper::normal;
        return;
    }
    // Set only once the modifier is accepted, so a refused one leaves the monster open to a later
    // draw.
    upperWasUsed = true;
    Log::Info("CREATED UPPER MOB {} : {}", object->name, EnumName(upper));

    const Modifier factors = FactorsOf(upper);
    hpMax = HP_max() * factors.health;
    attackDamage *= factors.damage;
    ai.speed_move *= factors.speed;
    ai.animSpeed *= factors.animation;
    object->SetLocalScale(Vec2(object->LocalScale().x * factors.size));
    if (factors.tint) Tint(*factors.tint);
    // Traits and run growth follow the factors, so their flat bonuses, such as the 20 health of
    // `demonic`, are not multiplied by them.
    GrantTraits(*this, ai);
    GrowWithRun(*this);
    if (FullHP) SetHP_cur(HP_max());

    mobPriority = MobPriority::upper;
    // The level bonus in `GrowWithLevel` later multiplies this raised reward, so the two factors
    // combine.
    mobPrice = ToInt(kModifierReward * mobPrice);
    XP_price = ToInt(kModifierReward * XP_price);
}

void Mob::Tint(Color color) {
    // Without a rig the sprites under the monster's own object are coloured. The colour replaces
    // the old one, alpha included.
    const Ref<CreatureRig> rig = object->GetInChildren<CreatureRig>(Search::All);
    const Ref<SceneObject> figure = rig ? rig->figure : object;
    for (const Ref<Sprite>& sprite : figure->GetAllInChildren<Sprite>()) sprite->color = color;
}

}  // namespace gm
