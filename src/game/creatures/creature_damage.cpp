// How a creature takes hits. `DamageIntake` works each one out.

#include "engine/base/enum_names.h"
#include "game/core/game_manager.h"
#include "game/creatures/character.h"
#include "game/creatures/creature_network.h"
#include "game/creatures/creature_rig.h"
#include "game/creatures/damage_intake.h"
#include "game/mobs/boss_ai.h"
#include "game/player/player_input_manager.h"
#include "game/ui/camera_controller.h"
#include "game/ui/sfx_controller.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

// Seconds that `_defenceAfterDamage` stays set once DefenceAfterDamageCoroutine has raised it.
constexpr float kAfterHitWindow = 0.15f;
constexpr float kBurnInterval = 0.5f;
constexpr float kMaxStaggerPerHit = 6;
constexpr float kCriticalEmphasis = 1.5f;

// Entries without a buff are skipped. Kinds are compared, not the buffs themselves, so a different
// buff of the same kind also counts.
bool GrantsKindOf(const WeaponEffectList& effects, const Buff& buff) {
    return std::ranges::any_of(effects, [&](const Asset<ItemEffectWeapon>& entry) {
        return entry->effectBuff && entry->effectBuff->SameKind(buff);
    });
}

// Serves the log line only: whatever is neither the body nor the head piece is reported as the
// shield.
const char* SlotName(const Character& hero, const Asset<SO_ItemArmor>& piece) {
    if (piece == hero.Body) return "BODY";
    return piece == hero.Head ? "HEAD" : "SHIELD";
}

// Works for both forms of search: the type of `effect`, a bare kind or a whole entry, picks the
// static ArmorEffect_Contains that is called. The first piece that matches ends the walk.
// Creatures that are not heroes wear nothing here, so a null `hero` gives false.
template <class Effect>
bool AnyWornEffect(const Character* hero, Creature::EquipmentTypes except, const Effect& effect) {
    if (!hero) return false;
    for (const Asset<SO_ItemArmor>& piece : hero->WornArmor(except)) {
        if (!Creature::ArmorEffect_Contains(piece->effects, effect)) continue;
        Log::Info("ArmorContains : {}", SlotName(*hero, piece));
        return true;
    }
    return false;
}

// Logs the entries as it goes, up to and including the first match; `searched` is only the text
// for that log, while `matches` decides.
template <class Matches>
bool ListedArmorEffect(const ArmorEffectList& effects, const std::string& searched, Matches matches) {
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const Asset<ItemEffectArmor>& entry = effects[i];
        Log::Info("{} effect: {}, target: {}", i, searched, entry->Key());
        if (matches(*entry)) return true;
    }
    return false;
}

}  // namespace

void Creature::SetDamage(const Hit& hit) {
    // Its own death blast would hurt a creature that is dying, and tell every peer so.
    if (Immortal || !alive || dying || HP <= 0) return;
    // A creature that was made this frame can be hit before it starts.
    if (!ctrl) ctrl = Get<Controller>();
    // A copy stands for a creature that another peer owns. A hero's hit goes to that owner whole.
    // For other creatures the hit is worked out here, unless it is environmental and no controller
    // caused it.
    if (const auto copy = CreatureNetworkController::OfCopy(*this)) {
        if (AsHero()) return copy->PassOn(hit);
        // Poison and traps work on every peer, and must count once.
        if (hit.notPlayerDamage && !hit.source.As<Controller>()) return;
    }
    DamageIntake(*this, hit).Resolve();
}

// The HP and a boss's stagger change on peers without a camera too; the text, blood and sound
// after the check need one. A negative `dmg` heals. Stagger takes half the damage, capped before
// the critical factor: 20 damage gives min(10, 6) = 6, or 9 when critical.
void Creature::DamageReaction(float dmg, bool crit) {
    SetHP_cur(HP - dmg);
    const float emphasis = crit ? kCriticalEmphasis : 1;
    if (const Ref<BossAI> boss = ctrl.As<BossAI>()) {
        boss->AddDamageLimitValue(std::min(dmg * 0.5f, kMaxStaggerPerHit) * emphasis);
    }
    if (!CameraController::Instance || !CameraController::Instance->cam) return;
    if (dmg < 0) {
        ShowText("+" + FixedText(-dmg, 1), Color::kGreen, emphasis);
        return;
    }
    ShowText("-" + FixedText(dmg, 1), Color::kRed, emphasis);
    GetDamage();
}

// Runs after the HP has been lowered, which CreateBlood relies on to tell a fatal blow.
void Creature::GetDamage() {
    if (const Ref<CreatureRig> rig = object->GetInChildren<CreatureRig>()) rig->Hit();
    CreateBlood();
    // Hud() must be asked first: it is what looks the HUD up again after a change of floor, and
    // `PIM` is used only when it found one.
    if (AsHero() && Hud()) PIM->GetDamageScreen();
    SFXController::PlaySFX(GetDamageSound, Position());
}

Routine Creature::DefenceAfterDamageCoroutine() {
    _defenceAfterDamage = true;
    AWAIT(Seconds(kAfterHitWindow));
    _defenceAfterDamage = false;
}

Routine Creature::ImmortalCoroutine() {
    // Leaves at once if the creature is immortal already; otherwise the end of this short window
    // would also switch off an immortality that something else had set.
    if (Immortal) co_return;
    Immortal = true;
    // With an `immortalCD` of 0.2 a hero is spared for 0.2 seconds and any other creature for 0.1.
    AWAIT(Seconds(AsHero() ? immortalCD : immortalCD / 2));
    Immortal = false;
}

void Creature::WeaponEffect_FireDamage(float damage, int count) {
    tempFireCoroutine.Stop();
    tempFireCoroutine = Run(WE_FireCoroutine(damage, count));
}

// Waits before each burn, so three burns land 0.5, 1 and 1.5 seconds after the start. They go
// through SetDamage without a source: an immortal moment swallows one, and on a peer that holds
// only a copy of a monster they do nothing.
Routine Creature::WE_FireCoroutine(float damage, int count) {
    for (; count > 0; --count) {
        AWAIT(Seconds(kBurnInterval));
        SetDamage({.dmg = damage, .notPlayerDamage = true});
    }
}

// Deals no damage at once. The poison goes into the meter of AddPoison and takes hold only when
// that is full.
void Creature::WeaponEffect_PoisonDamage(float damage) {
    const Asset<Debuff> poison = Debuff::Of(DebuffTypes::Poison, damage, Debuff::kWeaponPoisonTime);
    poison->timeReal = Debuff::kWeaponPoisonTime;
    AddPoison(poison);
}

bool Creature::WeaponEffects_Contains(const WeaponEffectList& effects, WeaponEffects kind) {
    return std::ranges::any_of(effects,
                               [&](const Asset<ItemEffectWeapon>& entry) { return entry->effect == kind; });
}

bool Creature::WeaponEffect_Contains(const Buff& effect, EquipmentSlots slot) const {
    const Character* hero = AsHero();
    if (!hero) return false;
    // `slot` names the hand that is asking, so the shield hand looks at the main weapon and the
    // weapon hand looks at what the shield hand holds. Other slots give false.
    if (slot == EquipmentSlots::Shield) return hero->Weapon && GrantsKindOf(hero->Weapon->effects, effect);
    if (slot != EquipmentSlots::Weapon) return false;
    // A second weapon takes precedence: when there is one, the shield's `effectsWeapon` is not
    // looked at.
    if (hero->ShieldWeapon) return GrantsKindOf(hero->ShieldWeapon->effects, effect);
    return hero->Shield && GrantsKindOf(hero->Shield->effectsWeapon, effect);
}

bool Creature::WeaponEffect_Contains(WeaponEffects effect, [[maybe_unused]] EquipmentSlots slot) const {
    const Character* hero = AsHero();
    if (!hero || !hero->Weapon || !WeaponEffects_Contains(hero->Weapon->effects, effect)) return false;
    Log::Info("WEAPON EFFECT : {} is contains", EnumName(effect));
    return true;
}

bool Creature::ArmorEffect_Contains(ArmorEffect kind, EquipmentTypes except) const {
    return AnyWornEffect(AsHero(), except, kind);
}

bool Creature::ArmorEffect_Contains(const ItemEffectArmor& effect, EquipmentTypes except) const {
    return AnyWornEffect(AsHero(), except, effect);
}

bool Creature::ArmorEffect_Contains(const ArmorEffectList& effects, ArmorEffect ef) {
    // The kind `_addEffect` alone does not tell which buff is granted, hence the warning; the
    // search still runs and finds any such entry. The overload that takes an ItemEffectArmor tells
    // the buffs apart.
    if (ef == ArmorEffect::_addEffect) Log::Warning("HOW CAN I GET ADD EFFECT BUFF on armor???");
    return ListedArmorEffect(effects, EnumName(ef),
                             [&](const ItemEffectArmor& entry) { return entry.effect == ef; });
}

bool Creature::ArmorEffect_Contains(const ArmorEffectList& effects, const ItemEffectArmor& ef) {
    return ListedArmorEffect(effects, ef.Key(), [&](const ItemEffectArmor& entry) {
        return entry.effect == ef.effect &&
               (ef.effect != ArmorEffect::_addEffect || entry.effectBuff == ef.effectBuff);
    });
}

}  // namespace gm
