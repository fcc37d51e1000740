// Knock-outs, death, kill rewards and blood.

#include "engine/animation/animator.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "game/combat/zones.h"
#include "game/core/game_manager.h"
#include "game/creatures/character.h"
#include "game/items/container.h"
#include "game/mobs/boss_ai.h"
#include "game/mobs/mob.h"
#include "game/player/player_controller.h"
#include "game/ui/settings_manager.h"
#include "game/ui/sfx_controller.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

// Seconds that a knock-out lasts, unless StopPetsImmortal cuts it short.
constexpr float kKnockOutTime = 16;
/// The share of its maximum HP that a creature regains over a knock-out.
constexpr float kKnockOutHealing = 0.5f;
/// The share of the victim's maximum HP that each kind of kill reward gives.
constexpr float kKillRewardShare = 0.05f;
// Each counted kill adds 0.03 to `damageMod`, so the whole bonus from 15 kills is 0.45.
constexpr int kMaxMadnessKills = 15;
constexpr float kBurstLifetime = 1;
constexpr float kExplosionRadius = 1.5f;
constexpr float kExplosionLifetime = 1.5f;
constexpr float kLifeDrainRadius = 4;

/// Every monster that hunted the creature looks for somebody else.
void ShakeOffHunters(const Ref<SceneObject>& prey) {
    const Ref<GameManager> hub = GameManager::Instance;
    if (!hub) return;
    // Walks a copy of the list, so that the loop stays valid if a hunter's new search changes
    // `mobsAI`.
    for (const Ref<AIController>& hunter : std::vector(hub->mobsAI)) {
        if (!hunter || hunter->_target != prey) continue;
        // The old target is dropped before the new search. The prey has to be marked as knocked
        // out by then, which ImmortalPetCoroutine does first.
        hunter->_target = nullptr;
        hunter->OverlapTargets(false);
    }
    if (const Ref<BossAI> boss = hub->BossArena ? Scene::Find<BossAI>() : nullptr) {
        if (boss->_target == prey) boss->_target = nullptr;
        // A boss searches again even when it was hunting somebody else.
        boss->OverlapTargets(false);
    }
}

/// The more puddles there are, the sooner a new one dries.
float PuddleLifetime(int puddles) {
    // With 20 puddles a new one lasts 35 to 80 seconds, with 40 it lasts 15 to 25, and with 60
    // only 6 to 18.
    if (puddles < 35) return Random::Float(35, 80);
    return puddles < 50 ? Random::Float(15, 25) : Random::Float(6, 18);
}

// The caller must have checked `bloodGo` and the GameManager, as CreateBlood does; neither is
// tested here. `scatter` scales an offset of up to half a unit on each axis.
void SpillPuddle(const Creature& creature, float scatter) {
    const Vec2 offset{Random::Float(-0.5f, 0.5f), Random::Float(-0.5f, 0.5f)};
    const Ref<SceneObject> puddle =
        Scene::Create(creature.bloodGo, creature.Position() + offset * scatter, Random::Int(0, 360));
    // Both shades are drawn for every puddle, so that the rolls after it do not depend on who bled.
    const float dark = Random::Float(0, 0.5f);
    const float shade = Random::Float(0, 0.2f);
    Color& color = puddle->Get<Sprite>()->color;
    if (Mob::IsOfClass(creature, Mob::MobClassess::mutant)) {
        // Green stays between 0.5 and 1 while red and blue stay under 0.2, whatever colour the
        // template has. Other creatures only darken the template's own colour.
        color = {shade, 1 - dark, shade, Random::Float(0.75f, 1)};
        puddle->Get<PoisonTrigger>()->UsePoisoning = true;
    } else {
        color = {color.r - shade, color.g - shade, color.b - shade, Random::Float(0.6f, 1)};
    }
    const Ref<GameManager> hub = GameManager::Instance;
    // The count is taken before this puddle joins the list, so it does not shorten its own life.
    puddle->Destroy(PuddleLifetime(Count(hub->bloodsGo)));
    hub->UpdateBloodList();
    hub->bloodsGo.push_back(puddle);
}

// Runs while the corpse is still `dying`, so its own collider in the circle does no harm:
// SetDamage turns the hit away.
void Explode(Creature& corpse) {
    const Asset<Buff> buff = corpse.BuffsGet(BuffTypes::DieExplosion);
    if (buff && buff->OnUseGo) {
        Scene::Create(buff->OnUseGo, corpse.Position(), corpse.object->Rotation())
            ->Destroy(kExplosionLifetime);
    }
    // Every peer runs the death, and each hurts what it owns: its hits reach the others by its calls.
    for (const Ref<Collider>& collider : Physics::OverlapCircle(corpse.Position(), kExplosionRadius)) {
        const Ref<Creature> creature = collider->Get<Creature>();
        const Ref<Container> container = collider->Get<Container>();
        // If there is a creature, its ownership decides; a container is asked only when there is
        // none. A collider with neither is not owned and gets skipped.
        const bool owned = creature ? Network::IsMine(*creature) : container && Network::IsMine(*container);
        if (!owned || !corpse.ctrl->Sees(collider->Position())) continue;
        if (creature) {
            // Enemies take twice the corpse's damage and its own side a token 1: a corpse whose
            // Damage() is 3 deals 6 to a foe.
            creature->SetDamage({.dmg = creature->faction != corpse.faction ? 2 * corpse.Damage() : 1});
        } else {
            container->SetDamage(1, false, false);
        }
    }
}

void RaiseAsServant(const Creature& corpse) {
    // Several folders may have a template of the corpse's name.
    const std::string& key = corpse.object->TemplateKey();
    const Ref<SceneObject> original = Scene::Template(key.empty() ? corpse.object->name : key);
    if (!original) return;
    const Ref<Mob> servant =
        Scene::Create(original, corpse.Position(), corpse.object->Rotation())->Get<Mob>();
    if (!servant) return;
    // A servant is worth neither coins nor experience. Its side, its level and these prices are in
    // place before Init sets it up.
    servant->mobPrice = 0;
    servant->faction = c::Factions::Human;
    servant->XP_price = 0;
    servant->lvl = corpse.lvl;
    servant->Init();
    servant->uncheckInGM = true;
    // The servant wastes away at the rate that the corpse carried for it, set after Init.
    servant->hpDamagePerSecond = corpse.hpDamagePerSecond_temp;
    if (const Ref<Sprite> figure = servant->object->GetInChildren<Sprite>()) figure->color = Color::kBlack;
    if (const Ref<Character> hero = GameManager::LocalHero()) {
        hero->ctrl->AsPlayer()->AddPet(servant->object, true);
    }
}

// The pool is the corpse's maximum HP plus `necrBloodHpRes`, divided by the number of colliders in
// the circle rather than by the creatures healed. With 100 + 20 and six colliders, each creature
// of another faction in sight gets 20, however few of the six they are.
void ShareLife(const Creature& corpse) {
    const auto colliders = Physics::OverlapCircle(corpse.Position(), kLifeDrainRadius);
    for (const Ref<Collider>& collider : colliders) {
        const Ref<Creature> foe = collider->Get<Creature>();
        if (!foe || foe->faction == corpse.faction || !corpse.ctrl->Sees(foe->Position())) continue;
        foe->AddHP((corpse.HP_max() + corpse.necrBloodHpRes) / Count(colliders));
    }
}

}  // namespace

// A knock-out ends here: no reward, no burst of blood and no `Death` call. A creature that is
// already out has `alive` off, so a second call does nothing and its time is not extended.
void Creature::OnDie(Ref<Component> source, bool str, const WeaponEffectList& effects) {
    if (!alive || dying) return;
    if (IsOnlyKnockedOut()) {
        tempImPet.Stop();
        tempImPet = Run(ImmortalPetCoroutine());
        return;
    }
    // Only a source that is a Controller earns a reward; a death by poison or by Dismiss has none.
    if (const Ref<Controller> killer = source.As<Controller>()) RewardKiller(*killer, str, effects);
    CreateBloodBurst();
    SFXController::PlaySFX(DeathSound, Position());
    Network::Call(*this, Peers::all, "Death");
    // Cleared after the call, because OnDeath counts on `alive` being true still.
    alive = false;
}

void Creature::Death() {
    // Two peers may each see the last blow: the second "Death" finds the creature already gone.
    if (dying || !object->ActiveSelf() || object->IsDoomed()) return;
    // While this is set, SetDamage and OnDie return at once, so nothing that OnDeath sets off,
    // such as the explosion, can kill the creature again.
    dying = true;
    Guarded("a creature's death", [this] { OnDeath(); });
    dying = false;
}

void Creature::ClearAsTarget() {
    const Ref<GameManager> hub = GameManager::Instance;
    if (!hub) return;
    for (const Ref<Character>& hero : hub->playerList) {
        const Ref<PlayerController> player = hero ? hero->Get<PlayerController>() : nullptr;
        if (!player || player->playerTarget != this) continue;
        player->playerTarget = nullptr;
        // Other peers' heroes only lose the target. The local one picks a new one if automatic
        // targeting is on or it had locked its target.
        if (hero == hub->Player_Mine() &&
            (SettingsManager::IsOn(&SettingsManager::main_autoTarget) || player->lockTarget))
            player->UpdTarget();
    }
}

// Each step clears something that would stop the end. The IMMORTAL behaviour would turn OnDie into
// a knock-out; `Immortal` or a false `alive` would make SetDamage ignore the blow; a knock-out
// still running would revive the creature. The OnDie after the blow covers one that did not kill,
// and returns at once if it did.
void Creature::Dismiss(const Hit& finishingBlow) {
    if (const Ref<AIController> ai = Get<AIController>()) {
        std::erase(ai->additional_behaviorsList, AIController::ADDITIONAL_BEHAVIORS::IMMORTAL);
    }
    Immortal = false;
    alive = true;
    StopPetsImmortal();
    SetDamage(finishingBlow);
    OnDie();
    object->Destroy();
}

void Creature::RewardKiller(Controller& killer, bool str, const WeaponEffectList& effects) {
    Creature& winner = *killer._creature;
    // A twentieth of the victim's maximum: 200 HP give 10. The rewards stack, so a strength kill
    // with str1_Blood and a vamp_hp weapon heals 20.
    const float reward = kKillRewardShare * HP_max();
    killer.CheckBerserkerSpecials(HP_max());
    if (str && killer.warriorSkill_Strength == WarriorSkillsStrength::str1_Blood) winner.AddHP(reward);
    if (WeaponEffects_Contains(effects, WeaponEffects::vamp_hp)) winner.AddHP(reward);
    if (WeaponEffects_Contains(effects, WeaponEffects::vamp_mp)) {
        // The text rises from the victim, not the winner, and only when the killer is a player.
        if (killer.AsPlayer()) ShowText("+" + FixedText(reward, 1), Color::kBlue);
        winner.SetST_cur(winner.ST + reward);
    }
}

void Creature::CheckBerserkerSpecials(float victimHpMax) {
    // The cap holds back only the damage bonus; the healing below goes on for later kills.
    if (combatMadness && combatMadKilledCount < kMaxMadnessKills) {
        ++combatMadKilledCount;
        damageMod += 0.03f;
    }
    if (battleHPonKill) ctrl->BersSpecAddHP(victimHpMax);
}

// For a creature run by an AI, its IMMORTAL behaviour decides. A hero needs at least two players
// in the game: alone, it dies for real.
bool Creature::IsOnlyKnockedOut() const {
    if (const Ref<AIController> ai = ctrl.As<AIController>())
        return ai->Has(AIController::ADDITIONAL_BEHAVIORS::IMMORTAL);
    return ctrl.As<PlayerController>() && Network::PlayerCount() >= 2;
}

// A creature that is not `controlled` just waits out the time, without healing. A controlled one
// loses its control for that time and heals a little each physics step. StopPetsImmortal skips the
// ending, so whoever calls that must restore control and state.
Routine Creature::ImmortalPetCoroutine() {
    SetKnockedOut(true);
    if (ctrl->controlled) {
        SetHP_cur(1);
        // No release will be heard while it is out.
        ctrl->ReleaseHeldSkills();
        ctrl->ChangeControlled(false);
        ShakeOffHunters(object);
        for (float elapsed = 0; elapsed < kKnockOutTime; elapsed += Time::kPhysicsStep) {
            // Adds half of the maximum over the 16 seconds: with a maximum of 100 it climbs from 1
            // to about 51, or 3.125 a second.
            SetHP_cur(HP + HP_max() * Time::kPhysicsStep * kKnockOutHealing / kKnockOutTime);
            // Set anew on each step, so that anything else that clears the stun or lets it move is
            // overruled by the next one.
            ctrl->anim->SetBool("stun", true);
            ctrl->staing = 0;
            AWAIT(NextPhysicsStep());
        }
        ctrl->ChangeControlled(true);
    } else {
        AWAIT(Seconds(kKnockOutTime));
    }
    SetKnockedOut(false);
}

void Creature::SetKnockedOut(bool out) {
    // With `alive` off, SetDamage and OnDie ignore the creature, so it cannot be hurt while it is
    // out.
    lockAsTarget = alive = !out;
    if (stuningParticles) stuningParticles->SetActive(out);
    // Only the way back touches the animation here; ImmortalPetCoroutine is what turns the stun
    // on.
    if (!out) ctrl->anim->SetBool("stun", false);
    ctrl->staing = out ? 0 : 1;
}

void Creature::StopPetsImmortal() {
    tempImPet.Stop();
}

// Slime stands in when blood is switched off in the settings or the creature has no blood
// template. With neither template nothing appears.
void Creature::CreateBloodBurst() {
    const Ref<SceneObject> burst = bloodParticle && SettingsManager::IsOn(&SettingsManager::main_blood)
                                       ? bloodParticle
                                       : bloodSlimeParticle;
    if (burst) Scene::Create(burst, Position())->Destroy(kBurstLifetime);
}

void Creature::CreateBlood() {
    if (Random::Value() < 0.3f) CreateBloodBurst();
    // Undead leave no puddles, though they can still give the burst above.
    if (!bloodGo || !GameManager::Instance || Mob::IsOfClass(*this, Mob::MobClassess::undead)) return;
    // Mutants leave puddles even with blood switched off: theirs poison, so they are more than
    // decoration.
    if (!SettingsManager::IsOn(&SettingsManager::main_blood) &&
        !Mob::IsOfClass(*this, Mob::MobClassess::mutant))
        return;
    // A fatal blow doubles the number rolled and spreads the puddles up to 0.75 instead of 0.5 on
    // each axis.
    const bool fatal = HP <= 0;
    const int count = Random::Int(1, 4) * (fatal ? 2 : 1);
    for (int i = 0; i < count; ++i) SpillPuddle(*this, fatal ? 1.5f : 1.f);
}

void Creature::OnDeath_Root() {
    // The blast comes first, so a servant raised below is not there yet to be hit by it.
    if (explOnDie) Explode(*this);
    // Resurrection wins over the sharing of life when both are set.
    if (necroRessurection) {
        RaiseAsServant(*this);
    } else if (necroLife) {
        ShareLife(*this);
    }
}

}  // namespace gm
