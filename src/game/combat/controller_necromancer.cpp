/*
 * Runs the necromancer's summons, runes and breath, which all draw on the caster's stamina.
 * Necr_SpawnPet makes room within a limit set by skill level, then creates, sets up and registers
 * a summon; NecrSpecial and UpdateTick tell a short press from a long hold, which sacrifices the
 * weakest. A rune replaces the one before it and puts a seal of equal duration on the caster. The
 * breath is a routine that Necr_AttackSpd_Health starts and stops, and that calls back to it when
 * stamina or health gives out.
 */
#include "engine/animation/animator.h"
#include "engine/physics/physics.h"
#include "game/base/pet_ui_container.h"
#include "game/combat/hit_rules.h"
#include "game/combat/zones.h"
#include "game/core/game_manager.h"
#include "game/items/container.h"
#include "game/mobs/ai_controller.h"
#include "game/ui/sfx_controller.h"

namespace gm {
namespace {

using namespace combat;

constexpr float kSummonPrice = 14;
constexpr float kRunePrice = 12;
/// Holding the special for longer than this sacrifices a summon.
constexpr float kSacrificeHold = 0.75f;

constexpr float kBreathInterval = 0.35f;
constexpr float kBreathTickPrice = 1;
constexpr float kBreathReach = 4;
constexpr float kBreathWalkSpeed = 0.4f;
constexpr float kBreathFirstRamp = 0.4f;

/// One family of summons, and the skill levels at which it grows.
struct Legion {
    // Pointers to members, so one shared table can read the templates and the level of whichever
    // controller casts.
    std::vector<Ref<SceneObject>> Controller::*templates;
    float SkillLoadout::*level;
    std::vector<int> oneMoreAt;
    std::vector<int> nextTierAt;
};

const Legion& LegionOf(NecromSkillSpecial variant) {
    // Rows stand in the numeric order of NecromSkillSpecial, which indexes them. A family needs
    // one more template than nextTierAt has steps, because tier 0 comes before the first step; if
    // one is missing, at() throws when it is asked for.
    static const Legion kLegions[] = {
        {&Controller::Skeletons, &SkillLoadout::necrSpec1, {2, 4, 10, 18, 25}, {6, 15, 25}},
        {&Controller::SkeletonArchers, &SkillLoadout::necrSpec2, {5, 12, 20, 25}, {16, 25}},
        {&Controller::Zombies, &SkillLoadout::necrSpec3, {12, 20}, {4, 16, 25}},
    };
    return kLegions[ToInt(variant)];
}

int StepsReached(const std::vector<int>& steps, int level) {
    // Counts the steps at or below the level: {2, 4, 10, 18, 25} at level 10 gives 3.
    return static_cast<int>(std::ranges::count_if(steps, [level](int step) { return level >= step; }));
}

/// Only one summon of the top tier stands at a time.
Ref<SceneObject> ChooseSummon(const Controller& ctrl, const Legion& legion, int level) {
    const std::vector<Ref<SceneObject>>& templates = ctrl.*legion.templates;
    const int tier = StepsReached(legion.nextTierAt, level);
    // Skeletons at level 25 have reached tier 3, the top. If such a mob is already among the
    // summons, tier 2 rises instead.
    const bool taken = tier == Count(legion.nextTierAt) &&
                       Controller::ListContainsMob(ctrl.SpawnedMobs, templates.at(tier)->Get<Mob>());
    return templates.at(taken ? tier - 1 : tier);
}

void KillWeakest(const std::vector<Ref<SceneObject>>& summons) {
    Ref<Creature> weakest;
    for (const Ref<SceneObject>& summon : summons) {
        // Null entries and objects without a creature are passed over. On equal health the earlier
        // summon is chosen.
        const Ref<Creature> creature = summon ? summon->Get<Creature>() : nullptr;
        if (creature && (!weakest || creature->HP < weakest->HP)) weakest = creature;
    }
    if (weakest) weakest->SetDamage({.dmg = weakest->HP, .ignoreDefence = true});
}

/// Sets the summon up with what the hero's off-hand item gives to companions.
void Raise(Creature& summon, const Asset<Buff>& gift) {
    // A level gift goes on before Init, while the other kinds wait until after it because their
    // value comes from the summon's HP_max. A MaxPets gift is not put on the summon at all:
    // Necr_SpawnPet adds it to the limit.
    if (gift && gift->buffType == BuffTypes::Lvl_mod) summon.AddEffect(gift, true);
    summon.Init();
    if (!gift || gift->buffType == BuffTypes::Lvl_mod || gift->buffType == BuffTypes::MaxPets) return;
    // The item's buff is a shared definition, so the value goes on a copy.
    const Asset<Buff> scaled = gift.Copy();
    scaled->value = summon.HP_max() / 10;
    summon.AddEffect(scaled, true);
}

struct Rune {
    Ref<SceneObject> original;
    float lifetime;
    /// Of its zone's debuff, if it has a zone.
    float value;
};

// At skill level 10 the spawner rune lasts 9.5 seconds, the blood rune 13 with a value of 1.1, and
// the remaining one 12 with a value of 0.6.
Rune ChosenRune(const Controller& ctrl) {
    switch (ctrl.NecroSTR) {
        case NecromSkillStrength::necrStrSkeletonSpawner:
            return {ctrl.necroRune_Spawner, 4.5f + 0.5f * ctrl.necrStrAtck1, 0};
        case NecromSkillStrength::necrStrBlood:
            return {ctrl.necroRune_Blood, 8 + 0.5f * ctrl.necrStrAtck2, 1 + 0.01f * ctrl.necrStrAtck2};
        default:
            return {ctrl.necroRune_Ressurection, 7 + 0.5f * ctrl.necrStrAtck3,
                    0.4f + 0.02f * ctrl.necrStrAtck3};
    }
}

/// A necromancer at full health has nothing to feed, and drains less.
void Drain(Controller& ctrl, Creature& victim, float ramp) {
    Creature& self = *ctrl._creature;
    const float level = ctrl.necrSpAtck2;
    const float dmg =
        (self.Damage() + WeaponDamageOf(ctrl) * 0.5f) * ctrl.attackDamageMod * (1 + 0.03f * level) * ramp;
    // At full health the weapon effects are left out as well. Otherwise, with Damage() 20, a
    // weapon of 10, attackDamageMod 1, level 10 and a ramp of 0.4, the damage is 25 * 1.3 * 0.4 =
    // 13, and 16% of it, about 2.1, returns as health.
    if (self.HP >= self.HP_max()) return victim.SetDamage({.dmg = dmg * 0.7f, .source = ctrl});
    victim.SetDamage({.dmg = dmg, .source = ctrl, .effects = WeaponEffectsOf(ctrl)});
    self.AddHP(dmg * (0.06f + 0.01f * level));
}

/// Returns the ramp, which grows with every creature drained.
float BreatheOnce(Controller& ctrl, float ramp) {
    for (const RayHit& hit :
         Physics::RaycastAll(ctrl.Position(), ctrl.object->Front(), kBreathReach, ctrl.targets)) {
        SceneObject& found = *hit.collider->object;
        if (!ctrl.Sees(found.Position())) continue;
        if (const Ref<Creature> enemy = EnemyOn(ctrl, found)) {
            Drain(ctrl, *enemy, ramp);
            // Growth slows at 1 and again at 1.4, but has no upper bound. The next enemy on the
            // same ray already takes the raised ramp: 0.4 for the first, 0.55 for the second.
            ramp += ramp < 1 ? 0.15f : ramp < 1.4f ? 0.08f : 0.03f;
        } else if (const Ref<Container> container = found.Get<Container>()) {
            container->SetDamage(1, false, false);
        } else {
            StrikeLever(ctrl, found);
        }
    }
    SFXController::PlaySFX(ctrl._creature->FireCoroutineSound, ctrl.Position());
    return ramp;
}

}  // namespace

// Summons

void Controller::Necr_SpawnPet() {
    UpdateSpawnedMobsList();
    const Legion& legion = LegionOf(NecroSPEC);
    const int level = ToInt(this->*legion.level);
    const Asset<Buff> gift = Hero() && Hero()->Shield ? Hero()->Shield->newPetsBuff : nullptr;
    const int extra = gift && gift->buffType == BuffTypes::MaxPets ? ToInt(gift->value) : 0;
    // Skeletons at level 10 allow 1 + 3 = 4 summons, plus the value of a MaxPets gift. At the
    // limit the weakest dies to make room, so a full company does not refuse the cast.
    if (Count(SpawnedMobs) >= 1 + StepsReached(legion.oneMoreAt, level) + extra) KillWeakest(SpawnedMobs);

    const Ref<SceneObject> risen =
        Scene::Create(ChooseSummon(*this, legion, level), FindFreeSpot(0.5f, 0.3f), object->Rotation());
    const Ref<Creature> summon = risen->Get<Creature>();
    // Level and faction are set before Raise, so that they are in place when it calls Init.
    summon->lvl = level;
    summon->faction = _creature->faction;
    Raise(*summon, gift);

    const Ref<AIController> ai = risen->Get<AIController>();
    ai->followTarget = object;
    ai->firstTarget = true;
    ai->OverlapTargets(false);

    SpawnedMobs.push_back(risen);
    const Ref<GameManager> hub = GameManager::Instance;
    if (hub && hub->PetUI) hub->PetUI->AddCompanion(summon, summon->icon);
    UpdateSpawnedMobsList();
    risen->KeepAcrossScenes();
    // Stamina is not tested here. Cast::AsNecromancer asks for 16 before it calls, which is more
    // than the price taken.
    Pay(*_creature, kSummonPrice);

    Jolt(0.1f, 0.15f);
    SFXController::PlaySFX(summon->DeathSound);
    ShowEffect(summon->bloodParticle, risen->Position(), 1, risen->Rotation());
}

void Controller::NecrSpecial(bool press) {
    // Has to be read before the reset below: a release that follows a sacrifice triggers no
    // animation.
    if (!press && !specTimeDestroyed) anim->SetTrigger("WizHeal");
    specPressed = press;
    if (press) return;
    specTimeDestroyed = false;
    specTimePress = 0;
}

void Controller::UpdateTick() {
    if (!specPressed) return;
    specTimePress += Time::Delta();
    // specTimeDestroyed limits a press to one sacrifice, however long it is held. If there is no
    // summon at the front of the list, nothing is marked, and the release still triggers the
    // animation.
    if (specTimePress <= kSacrificeHold || specTimeDestroyed || SpawnedMobs.empty() || !SpawnedMobs.front())
        return;
    KillWeakest(SpawnedMobs);
    UpdateSpawnedMobsList();
    specTimeDestroyed = true;
}

// Runes

void Controller::Necr_StrAttack_RUNES() {
    _creature->ST >= kRunePrice ? Necr_CreateRune() : NoMana();
}

void Controller::Necr_CreateRune() {
    // The earlier rune goes first, whatever time it had left, so the caster keeps one at most.
    if (NecrCurrentRune) NecrCurrentRune->Destroy();
    Pay(*_creature, kRunePrice);
    const Rune rune = ChosenRune(*this);
    NecrCurrentRune = ShowEffect(rune.original, FindFreeSpot(1, 0.3f), rune.lifetime);
    if (const Ref<DeBuffZone> zone = NecrCurrentRune->Get<DeBuffZone>()) {
        // The value is written after Init, so it stands over whatever Init leaves in the effect.
        zone->Init();
        zone->effect->value = rune.value;
    }
    // Copied because its duration is set for this one rune; the seal then lasts as long as the
    // rune does.
    const Asset<Debuff> seal = mp_seal.Copy();
    seal->time = seal->timeReal = rune.lifetime;
    _creature->AddEffect(seal, true);
    SFXController::PlaySFX(_creature->WizShieldSound);
}

// Breath

void Controller::Necr_AttackSpd_Health(bool press) {
    // Repeats of the same state are dropped, so a second press does not restart the routine, and a
    // release after the breath has ended by itself does nothing.
    if (press == necrBreathActive) return;
    necrBreathActive = press;
    // A press without stamina still sets necrBreathActive but otherwise acts like a stop, so
    // another try needs a release first.
    const bool breathes = press && _creature->ST >= kBreathTickPrice;
    // The fire has to be shown before the routine starts, because Breathe ends once it finds it
    // hidden.
    SetShown(necroFire, breathes);
    anim->SetBool("WizSpecial", breathes);
    speed_mod = breathes ? kBreathWalkSpeed : 1;
    _creature->st_reg = breathes ? 0 : kRegenAfterHold;
    _necroHealRoutine.Stop();
    if (!breathes) return;
    Pay(*_creature, kQuickPrice);
    _necroHealRoutine = Run(Breathe(kBreathInterval));
}

Routine Controller::Breathe(float cooldown) {
    // A SpeedAttack() of 0.6 shortens 0.35 seconds to 0.28. From 3 upwards the result is no longer
    // positive, and the loop below then does not run.
    if (Hero() && Hero()->Weapon) cooldown *= 1 - Hero()->Weapon->SpeedAttack() / 3;
    float ramp = kBreathFirstRamp;
    bool able = _creature->HP > 0;
    if (!able) NoMana();
    while (able && cooldown > 0 && IsShown(necroFire)) {
        Pay(*_creature, kBreathTickPrice);
        ramp = BreatheOnce(*this, ramp);
        AWAIT(Seconds(cooldown));
        // Tested after the wait, since stamina and health may have changed meanwhile. The first
        // pass relies on the stamina test made at the press.
        able = _creature->ST >= kBreathTickPrice && _creature->HP > 0;
        if (!able) NoMana();
    }
    // However the loop ended, this puts the flag, fire, animation, speed and regeneration back
    // together.
    Necr_AttackSpd_Health(false);
}

}  // namespace gm
