/*
 * Keeps a creature's vital values: health, stamina, poison and petrification. `Init` finds the
 * components and services and must have run before `UpdateTick` does anything. Each frame,
 * `UpdateTick` then regenerates or drains the values, deals debuff damage and checks for death.
 * The limits are worked out anew on each call from base values, modifiers and, for a hero,
 * attributes; the setters clamp to them.
 */
#include "game/creatures/creature.h"

#include "engine/animation/animator.h"
#include "engine/audio/sound.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/picture.h"
#include "game/core/game_manager.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/mobs/mob.h"
#include "game/player/player_controller.h"
#include "game/player/player_input_manager.h"
#include "game/player/touch_controls.h"
#include "game/ui/camera_controller.h"
#include "game/ui/popup_text_manager.h"
#include "game/ui/shown.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

// Also the mark by which `AttachVisuals` sees that the effect is already there.
constexpr char kShieldEffectName[] = "ShieldEffect";
constexpr Vec2 kStunStarsOffset{0, 0.15f};
/// The share of `hpDamagePerSecond` that a raised creature really loses.
constexpr float kDecayFactor = 0.65f;
constexpr float kDebuffDamageInterval = 1;

/// Each class draws half as much again from the attribute that it lives by.
float Favoured(int attribute, bool favoured) {
    return attribute * (favoured ? 1.5f : 1.f);
}

template <class Service>
Ref<Service> FromHub() {
    // Searches the scene by tag, so callers keep the result in a member.
    const Ref<SceneObject> hub = Scene::FindByTag("GameController");
    return hub ? hub->Get<Service>() : nullptr;
}

}  // namespace

void Creature::OnEnabled() {
    StopAllRoutines();
}

void Creature::OnStart() {
    Init();
}

void Creature::OnDisabled() {
    ++losses_;
}

void Creature::OnRoutinesStopped() {
    // A routine that is cut short can't leave the flag set.
    _defenceAfterDamage = false;
}

void Creature::Init() {
    // While `PIM` is empty, a further call runs everything again, so the steps below must bear
    // repeating.
    if (initialed && PIM) return;
    ctrl = Get<Controller>();
    coll = Get<CircleCollider>();
    Popup = FromHub<PopupTextManager>();
    if (FullHP) {
        SetHP_cur(HP_max());
        SetST_cur(ST_max());
    }
    if (AsHero()) {
        LoadPrefs();
        PIM = FromHub<PlayerInputManager>();
        _light = object->GetInChildren<Light>();
    }
    AttachVisuals();
    SetShown(ctrl->wizShield, false);
    if (const Ref<Animator> animator = Get<Animator>()) {
        animator->SetFloat("speed", ctrl->animSpeed);
        animator->SetFloat("speedAttack", 1);
    }
    // Without "(Copy)" it bears its template's name.
    object->name = object->name.substr(0, object->name.find('('));
    initialed = true;
}

void Creature::AttachVisuals() {
    const Ref<SceneObject> visual = object->Child(0);
    if (!visual) return;
    const bool boss = AsMob() && AsMob()->IsBoss();
    if (stuningParticles && stuningParticles->IsTemplate()) {
        // The member changes from the template to its copy, so a second call creates no other.
        // Bosses get none.
        stuningParticles = boss ? nullptr : Scene::CreateUnder(stuningParticles, visual);
        if (stuningParticles) stuningParticles->SetLocalPosition(kStunStarsOffset);
    }
    SetShown(stuningParticles, false);
    if (ShieldEffectPrefab && !visual->Child(kShieldEffectName)) {
        Scene::CreateUnder(ShieldEffectPrefab, visual)->name = kShieldEffectName;
    }
}

void Creature::LoadPrefs() {
    warSpec1 = PrefStore::GetInt("skill_block");
    warSpec2 = PrefStore::GetInt("skill_blockIron");
    // The value under `blockWalkable` serves as the default for the first key.
    warSpec3 = PrefStore::GetInt("skill_blockWalkable", PrefStore::GetInt("blockWalkable"));
    wizSpec3 = PrefStore::GetInt("skill_wizShield");
}

Ref<PlayerInputManager> Creature::Hud() {
    if (!PIM) PIM = FromHub<PlayerInputManager>();
    return PIM;
}

float Creature::Damage() const {
    // The share raises only `attackDamage`; the flat bonus comes on top unscaled: 10 with a share
    // of 0.5 and a bonus of 3 gives 3 + 15 = 18.
    return damageMod_Value + attackDamage * (1 + damageMod);
}

float Creature::HP_max() const {
    const Character* hero = AsHero();
    if (!hero) return hpMax + hpMod;
    // With `hpMax` 100, `hpMod` 20 and 10 endurance, a warrior has 135 and the other classes have
    // 130.
    return hpMax + hpMod + Favoured(hero->Att_Endurance(), hero->charClass == CharacterClasses::WARRIOR);
}

float Creature::ST_max() const {
    const Character* hero = AsHero();
    if (!hero) return stMax + mpMod;
    // For magic classes the off-hand item's `Armor` counts as stamina.
    const int book = hero->IsMagicClass() && hero->Shield ? hero->Shield->Armor : 0;
    return stMax + mpMod + book + Favoured(hero->Att_Intelegence(), hero->IsMagicClass());
}

float Creature::HP_persent() const {
    return HP / HP_max() * 100;
}

float Creature::HP_reg() const {
    const Character* hero = AsHero();
    if (!hero) return hp_reg;
    return hp_reg + hero->Att_Endurance() * (hero->charClass == CharacterClasses::WARRIOR ? 0.02f : 0.01f);
}

float Creature::ST_reg() const {
    const Character* hero = AsHero();
    if (!hero) return st_reg;
    return st_reg + hero->Att_Intelegence() * (hero->IsMagicClass() ? 0.03f : 0.02f);
}

float Creature::PoisonMaxFull() const {
    const Character* hero = AsHero();
    // Level 6 and 10 agility give 2 + 15 = 17 to an agile class, and 2 + 10 = 12 to the others.
    const float bonus = hero ? hero->realLvl / 3.f + Favoured(hero->Att_Agility(), hero->IsAgileClass()) : 0;
    return PoisonMax + buff_poisonResist + bonus;
}

float Creature::PertificationMaxFull() const {
    const Character* hero = AsHero();
    if (!hero) return PertificationMax + buff_stoneResist;
    const float strength = Favoured(hero->Att_Strength(), hero->charClass == CharacterClasses::BERSERKER);
    return PertificationMax + buff_stoneResist + hero->realLvl / 3.f + strength;
}

Vec2 Creature::Direction() const {
    return ctrl->Direction();
}

void Creature::SetHP_cur(float value) {
    // When the maximum falls, `HP` follows only at the next call.
    HP = Clamp(value, 0, HP_max());
}

void Creature::SetST_cur(float value) {
    ST = Clamp(value, 0, ST_max());
}

void Creature::SetPoisonCur(float value) {
    pois = Clamp(value, 0, PoisonMaxFull());
}

void Creature::SetPertificationCur(float value) {
    pert = Clamp(value, 0, PertificationMaxFull());
}

void Creature::AddHP(float value) {
    if (!canRegen) return;
    SetHP_cur(HP + value);
    // Shows the requested amount, even if the clamp let in less.
    ShowText(FixedText(value, 1), Color::kGreen);
}

void Creature::ShowText(const std::string& text, Color color, float size, Vec2 lift) {
    const Ref<CameraController> camera = CameraController::Instance;
    if (!camera || !camera->cam || !Popups()) return;
    // `lift` is added after the conversion, so it is in screen units.
    Popup->CreatePopupText(camera->cam->WorldToScreen(Position()) + lift, text, color, size);
}

Ref<PopupTextManager> Creature::Popups() {
    if (!Popup) Popup = FromHub<PopupTextManager>();
    return Popup;
}

void Creature::UpdateTick() {
    // The steps below use `ctrl` unchecked, which `Init` sets.
    if (!GameManager::Instance || !initialed || !alive) return;
    Popups();
    const float dt = Time::Delta();
    TickHealth(dt);
    if (HP <= 0) OnDie();
    TickDebuffDamage(dt);
    if (pert > 0) SetPertificationCur(pert - dt);
    TickStamina(dt);
    UpdateBuffs();
}

void Creature::TickHealth(float dt) {
    // Natural regeneration pauses while `hpDamagePerSecond` drains the creature.
    if (hpDamagePerSecond == 0 && canRegen && HP < HP_max()) SetHP_cur(HP + dt * (HP_reg() + hpReg_mod));
    const bool hollowBlock = ctrl->warriorSkill_Special == WarriorSkillsSpecial::spec3_hollowBlock;
    // Comes on top of regeneration and doesn't ask for `canRegen`: with `warSpec3` at 3, blocking
    // restores 0.8 per second.
    if (hollowBlock && AsHero() && ctrl->anim->GetBool("Block"))
        SetHP_cur(HP + dt * (0.5f + 0.1f * warSpec3));
    // The loss is a share of the maximum: 100 health at 0.02 loses 100 * 0.02 * 0.65 = 1.3 per
    // second.
    if (hpDamagePerSecond > 0) SetHP_cur(HP - dt * HP_max() * hpDamagePerSecond * kDecayFactor);
}

void Creature::TickDebuffDamage(float dt) {
    if (debuffDamage <= 0) {
        // Poison fades by one per second, but only while no debuff deals damage.
        if (pois > 0) SetPoisonCur(pois - dt);
        return;
    }
    // Damage comes in separate hits an interval apart, whatever the frame rate.
    if (Time::Now() <= nextPoison) return;
    const float amount = debuffDamage * poisonDamageMod;
    // Mutants and townsfolk thrive on it.
    const bool harmed = AsHero() || (AsMob() && AsMob()->mobClass != Mob::MobClassess::mutant);
    SetDamage({.dmg = harmed ? amount : -amount,
               .notPlayerDamage = !ctrl->AsPlayer(),
               .ignoreShield = true,
               .ignoreDefence = true,
               .fromDebuff = HP <= 2 * amount});
    nextPoison = Time::Now() + kDebuffDamageInterval;
}

// The first state that applies decides, and `stReg_mod` counts only when none does. A negative
// factor turns regeneration into a drain: at 2 per second, blocking still restores 0.6, the
// wizard's shield costs 0.6, and stealth or running costs 1.
float Creature::StaminaFactor() const {
    if (!AsHero()) return 1;
    if (ctrl->anim->GetBool("Block")) return 0.3f;
    if (IsShown(ctrl->wizShield)) return -0.3f;
    if (ctrl->stealth || ctrl->run) return -0.5f;
    return 1 + stReg_mod;
}

void Creature::TickStamina(float dt) {
    SetST_cur(ST + dt * ST_reg() * StaminaFactor());
    if (ST > 0 || !AsHero()) return;
    // Whether the shield is shown is also what `StaminaFactor` tests, so hiding it ends its drain.
    SetShown(ctrl->wizShield, false);
    if (ctrl->stealth) ctrl->ChangeAlpha();
    const Ref<PlayerController> player = ctrl->AsPlayer();
    if (player && player->RP) {
        player->RP->panelPress = false;
        player->RP->disableOnNoMana = true;
    }
}

REGISTER_COMPONENT(Creature, Component)

}  // namespace gm
