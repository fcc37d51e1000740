// A creature's list of effects, the instant kinds and the two meters. `EffectCatalogue` has the listed kinds.

#include "engine/animation/animator.h"
#include "engine/gui/texts.h"
#include "game/combat/arrow_controller.h"
#include "game/creatures/character.h"
#include "game/creatures/creature_network.h"
#include "game/creatures/effect_catalogue.h"
#include "game/mobs/ai_controller.h"
#include "game/mobs/mob.h"
#include "game/player/player_controller.h"
#include "game/player/player_input_manager.h"
#include "game/ui/popup_text_manager.h"

namespace gm {
namespace {

using Affliction = CreatureNetworkController::Affliction;

constexpr float kEffectNameSize = 1.2f;
constexpr Color kDebuffNameColor{1, 0.1f, 0.4f};
// A stun is refused this often, and only for a wearer of stoneForce armour.
constexpr float kStunRefusalChance = 0.3f;
/// The share of its HP that a creature loses as it turns to stone.
constexpr float kPetrificationDamage = 0.33334f;

// The cast fails for an effect of the other family, so a buff is never taken for a debuff whose
// kind has the same number.
bool Is(const IEffect& effect, BuffTypes kind) {
    const auto* buff = dynamic_cast<const Buff*>(&effect);
    return buff && buff->buffType == kind;
}

bool Is(const IEffect& effect, DebuffTypes kind) {
    const auto* debuff = dynamic_cast<const Debuff*>(&effect);
    return debuff && debuff->debuffType == kind;
}

// Gives the first entry that passes, or null. The BuffsGet overloads rest on it, and their callers
// test for null.
template <class Test>
Asset<IEffect> FindEntry(const std::vector<Asset<IEffect>>& list, Test test) {
    const auto found = std::ranges::find_if(list, [&](const Asset<IEffect>& entry) { return test(*entry); });
    return found == list.end() ? nullptr : *found;
}

// A hero heals through AddHP, which shows the amount and does nothing while `canRegen` is off;
// other creatures have their HP set directly and ignore that flag. A hero's pets are healed along
// with it.
void HealFully(Creature& creature) {
    if (Character* hero = creature.AsHero()) {
        hero->AddHP(hero->HP_max() - ToInt(hero->HP));
        hero->ctrl->HealPets();
    } else {
        creature.SetHP_cur(creature.HP_max());
    }
    creature.SetST_cur(creature.ST_max());
    creature.RemoveEffect(DebuffTypes::Poison);
}

void CureAilments(Creature& creature) {
    using enum DebuffTypes;
    // Only these five kinds are cured. Each is reset whether or not it is listed.
    for (const DebuffTypes kind : {HunterSign, Slowly, Poison, Stun, Bleeding}) creature.RemoveEffect(kind);
}

void ThrowKnife(Creature& creature, const Buff& buff) {
    creature.SetST_cur(creature.ST - 1);
    creature.ctrl->anim->SetTrigger("GetDamage");
    // Two thirds of the hero's attribute join the buff's value: an attribute of 6 and a value of 5
    // make 9 damage. Other creatures throw for the bare value.
    const float bonus = creature.AsHero() ? creature.AsHero()->Attribute(buff.targetStat) / 1.5f : 0;
    const Vec2 front = creature.object->Front();
    Scene::Create(buff.OnUseGo, creature.Position() + front * 0.3f)
        ->Get<ArrowController>()
        ->Init({.direction = front,
                .parent = creature.faction,
                .dmg = buff.value + bonus,
                .source = creature.ctrl});
}

void GainLevelShare(Creature& creature, float percent) {
    creature.ctrl->anim->SetTrigger("GetDamage");
    // `percent` is a share of `xp_max`: 25 with an `xp_max` of 200 gives 50 points. Creatures that
    // are not heroes only play the animation.
    if (Character* hero = creature.AsHero()) hero->AddXP(ToInt(hero->xp_max * percent / 100));
}

void Burn(Creature& creature, float damage) {
    // Two percent of the maximum HP comes on top of the value: 150 HP and a value of 4 make 7
    // damage.
    Hit hit{.dmg = creature.HP_max() * 0.02f + damage, .notPlayerDamage = true};
    // About three times in ten the hit also carries a damageFire weapon effect.
    if (Random::Value() >= 0.7f) {
        hit.effects.push_back(Asset<ItemEffectWeapon>::Make());
        hit.effects.back()->effect = WeaponEffects::damageFire;
    }
    creature.SetDamage(hit);
}

}  // namespace

void Creature::AddEffect(Asset<IEffect> effect, bool pop) {
    if (!effect) return;
    // A creature that was made this frame can get effects before it starts.
    if (!ctrl) ctrl = Get<Controller>();
    if (const auto copy = CreatureNetworkController::OfCopy(*this)) {
        // Only debuffs are passed on to the owner. A copy of a monster then carries on and applies
        // the effect here as well, while a copy of a hero stops.
        if (const Asset<Debuff> debuff = effect.As<Debuff>()) copy->PassOn(Affliction::debuff, *debuff, pop);
        // Nothing counts a remote hero's effects down.
        if (AsHero()) return;
    }
    // Instant kinds leave before anything touches the list: they have no entry to replace and
    // nothing to undo.
    if (UseInstantEffect(*effect)) return;
    NormalizeEffects(*effect);
    // The roll is made only for a stun, and the armour is searched only when the roll succeeds.
    if (Is(*effect, DebuffTypes::Stun) && Random::Value() < kStunRefusalChance &&
        ArmorEffect_Contains(ArmorEffect::stoneForce, EquipmentTypes::_none)) {
        return;
    }
    // The copy keeps the running `timeReal` and the cleared `Passive` flag out of the shared
    // definition, which an item in a bag may still be using.
    const Asset<IEffect> entry = effect.Copy();
    if (const Asset<Buff> buff = entry.As<Buff>()) buff->Passive = false;
    if (!buffsList.empty() && BuffsContains(entry, true)) {
        RemoveEffect(entry);
        if (AsHero() && Hud()) PIM->UpdateBuffsList();
    }
    UseEffect(entry, pop);
}

// True means that the effect is used up and must not be listed; false sends AddEffect on to the
// list.
bool Creature::UseInstantEffect(const IEffect& effect) {
    if (Is(effect, DebuffTypes::JustDamage_Fire)) {
        Burn(*this, effect.value);
        return true;
    }
    const auto* buff = dynamic_cast<const Buff*>(&effect);
    if (!buff) return false;
    // Shows the nominal value, not what was gained: a potion of 20 taken at 95 of 100 HP is still
    // shown as 20.
    const auto showGain = [&](Color color) {
        if (Popups())
            Popup->CreatePopupText_WorldPosition(Position(), "+" + FixedText(buff->value, 1), color);
    };
    switch (buff->buffType) {
        case BuffTypes::HP_add:
            SetHP_cur(HP + buff->value);
            showGain(Color::kGreen);
            break;
        case BuffTypes::MP_add:
            SetST_cur(ST + buff->value);
            showGain(Color::kBlue);
            break;
        case BuffTypes::HealMe: HealFully(*this); break;
        case BuffTypes::Antidot: CureAilments(*this); break;
        case BuffTypes::ThrowKnife: ThrowKnife(*this, *buff); break;
        case BuffTypes::XP_valuePersent: GainLevelShare(*this, buff->value); break;
        case BuffTypes::Usable_ResAndHealPets: ReviveAndHealPets(buff->value); break;
        default: return false;
    }
    return true;
}

void Creature::ReviveAndHealPets(float hp) {
    const Ref<PlayerController> player = ctrl->AsPlayer();
    if (!player) return;
    // Remembered so that the pets which LoadPets brings in can be told from those that were there
    // already.
    const std::vector<Ref<SceneObject>> before = player->Pets;
    player->HealPets(hp);
    player->LoadPets();
    for (const Ref<SceneObject>& petObject : player->Pets) {
        const Ref<Creature> pet = petObject ? petObject->Get<Creature>() : nullptr;
        if (!pet) continue;
        // Asked before the routine is stopped, since the answer decides below whether the pet's HP
        // is set.
        const bool knockedOut = pet->tempImPet.IsRunning();
        if (knockedOut) {
            pet->StopPetsImmortal();
            // The stopped routine will not reach its own ending, so its last two steps are made up
            // for here.
            pet->ctrl->ChangeControlled(true);
            pet->SetKnockedOut(false);
        }
        // Woken and newly loaded pets get exactly `hp`; the others were served by HealPets above.
        if (knockedOut || !Contains(before, petObject)) pet->SetHP_cur(hp);
    }
}

// Undoes the listed entry by the entry's own value, not the new one. For a kind that adds its
// value, 5 followed by 8 then ends at 8 and not at 13.
void Creature::NormalizeEffects(const IEffect& effect) {
    // Not the hero's own removal: the hero-only bonuses of two items add up under one entry.
    if (const Asset<IEffect> entry = BuffsGet(effect)) Creature::RemoveEffect(entry);
}

void Creature::UseEffect(Asset<IEffect> effect, bool pop) {
    if (pop) ShowEffectName(*effect);
    const Ref<AIController> ai = ctrl.As<AIController>();
    // A monster that attacks with poison already gets nothing from this buff, and it is not listed
    // either.
    if (Is(*effect, BuffTypes::PoisonDamage) && ai && ai->Has(AIController::BEHAVIORS::POISON_ATTACK)) return;
    EffectCatalogue::Switch(*this, *effect, true);
    // CantRegen is switched on but never listed, so no timer ends it: it lasts until somebody
    // removes it. Both removals that can meet it return early for the same reason.
    if (Is(*effect, DebuffTypes::CantRegen)) return;
    // The running time starts from the full `time`, whatever the definition held. UpdateBuffs
    // counts it down.
    effect->timeReal = effect->time;
    buffsList.push_back(effect);
    RefreshEffectHud();
}

void Creature::ShowEffectName(const IEffect& effect) {
    if (dynamic_cast<const Debuff*>(&effect)) {
        // A debuff's name is always handed to ShowText, whereas a buff's name appears only while
        // the game runs at normal speed.
        ShowText(effect.KindTitle(), kDebuffNameColor, kEffectNameSize);
    } else if (Time::Scale() == 1 && Popups()) {
        Popup->CreatePopupText_WorldPosition(Position(), effect.KindTitle(), Color::kCyan, kEffectNameSize);
    }
}

void Creature::RefreshEffectHud() {
    if (!AsHero() || !Hud()) return;
    PIM->UpdateBuffsList();
    PIM->UpdateBarsSize();
}

// `effect` is held by value on purpose: UpdateBuffs passes a reference into `buffsList`, and the
// entry behind it is erased before this method ends.
void Creature::RemoveEffect(Asset<IEffect> effect) {
    if (!effect) return;
    EffectCatalogue::Switch(*this, *effect, false);
    if (Is(*effect, DebuffTypes::CantRegen)) return;
    RemoveEffectType(*effect);
    RefreshEffectHud();
}

void Creature::RemoveEffect(BuffTypes kind) {
    Log::Info("Removing effect by type..");
    EffectCatalogue::Reset(*this, kind);
    RemoveFirst(buffsList, BuffsGet(kind));
    if (AsHero() && Hud()) PIM->UpdateBuffsList();
}

void Creature::RemoveEffect(DebuffTypes kind) {
    EffectCatalogue::Reset(*this, kind);
    if (kind == DebuffTypes::CantRegen) return;
    RemoveFirst(buffsList, BuffsGet(kind));
    if (AsHero() && Hud()) PIM->UpdateBuffsList();
}

void Creature::RemoveEffectType(const IEffect& effect) {
    RemoveFirst(buffsList, BuffsGet(effect));
}

void Creature::UpdateBuffs() {
    for (const Asset<IEffect>& entry : buffsList) {
        // A `time` of zero means no time limit: the entry stays until something removes it.
        if (entry->time == 0) continue;
        if (entry->timeReal > 0) {
            // The entry goes on the tick after its time has run out: 1 second at 0.4 a tick leaves
            // 0.6, 0.2 and -0.2, and the fourth tick removes it.
            entry->timeReal -= Time::Delta();
            continue;
        }
        // Undoing an effect can change the list in any way, so the walk starts over.
        RemoveEffect(entry);
        UpdateBuffs();
        if (Hud()) PIM->UpdateBuffsList();
        return;
    }
}

bool Creature::BuffsContains(Asset<IEffect> effect, bool checkPassive) const {
    if (!effect) return false;
    const Asset<Buff> buff = effect.As<Buff>();
    const auto flag = [](bool passive) { return passive ? "True" : "False"; };
    for (const Asset<IEffect>& entry : buffsList) {
        const Asset<Buff> listed = entry.As<Buff>();
        if (buff) {
            Log::Info("effect: {}, is Passive: {}", EnumName(buff->buffType), flag(buff->Passive));
            if (listed)
                Log::Info("eff in buffsList: {}, is Passive: {}", EnumName(listed->buffType),
                          flag(listed->Passive));
        }
        if (!entry->SameKind(*effect)) continue;
        // For a debuff the kind alone is enough. For a buff with `checkPassive` the flags must
        // agree too, and since AddEffect clears the flag on its copies, a passive definition finds
        // no match among them.
        if (!buff || !checkPassive || listed->Passive == buff->Passive) return true;
    }
    return false;
}

bool Creature::BuffsContainsType(BuffTypes kind) const {
    return static_cast<bool>(BuffsGet(kind));
}

bool Creature::BuffsContainsType(DebuffTypes kind) const {
    return static_cast<bool>(BuffsGet(kind));
}

Asset<Buff> Creature::BuffsGet(BuffTypes kind) const {
    return FindEntry(buffsList, [&](const IEffect& entry) { return Is(entry, kind); }).As<Buff>();
}

Asset<Debuff> Creature::BuffsGet(DebuffTypes kind) const {
    return FindEntry(buffsList, [&](const IEffect& entry) { return Is(entry, kind); }).As<Debuff>();
}

Asset<IEffect> Creature::BuffsGet(const IEffect& effect) const {
    return FindEntry(buffsList, [&](const IEffect& entry) { return entry.SameKind(effect); });
}

// Returns the item's own definition, not a copy, so the caller must not change it. Null for
// creatures that are not heroes.
Asset<Buff> Creature::InventoryGetBuffs(BuffTypes kind) const {
    if (!AsHero()) return nullptr;
    for (const Asset<SO_Item>& item : AsHero()->inventory) {
        const Asset<SO_ItemUsable> usable = item.As<SO_ItemUsable>();
        if (usable && usable->passive && usable->effect && usable->effect->buffType == kind)
            return usable->effect;
    }
    return nullptr;
}

void Creature::AddPoison(Asset<Debuff> poison) {
    // Elementals are immune, and a creature that already suffers damage over time, from poison or
    // bleeding, does not fill the meter.
    if (!poison || Mob::IsOfClass(*this, Mob::MobClassess::elemental) || debuffDamage != 0) return;
    if (const auto copy = CreatureNetworkController::OfCopy(*this))
        return copy->PassOn(Affliction::poison, *poison);
    // A dose adds its value divided by its time: a value of 10 over 5 seconds adds 2, so a meter
    // of 10 fills with the fifth dose. `time` must not be zero.
    SetPoisonCur(pois + poison->value / poison->time);
    if (pois < PoisonMaxFull()) return;
    AddEffect(poison, true);
    // Emptied once the debuff is applied, so that the next poisoning has to build up from nothing.
    pois = 0;
    if (!Mob::IsOfClass(*this, Mob::MobClassess::mutant)) ShowMeterFull("PoisonedCaps");
}

void Creature::AddPetrification(Asset<Debuff> effect) {
    // While the petrification is listed, further doses are ignored and the meter stays where it
    // is.
    if (!effect || Mob::IsOfClass(*this, Mob::MobClassess::elemental) || BuffsContains(effect, true)) return;
    if (const auto copy = CreatureNetworkController::OfCopy(*this)) {
        return copy->PassOn(Affliction::petrification, *effect);
    }
    // Unlike poison, the whole value goes into the meter, whatever the effect's time.
    SetPertificationCur(pert + effect->value);
    if (pert < PertificationMaxFull()) return;
    AddEffect(effect, true);
    // Takes a third of the current HP, not of the maximum: about 30 from 90. It is an ordinary
    // hit, so an immortal creature does not lose it.
    SetDamage({.dmg = kPetrificationDamage * HP, .notPlayerDamage = true, .ignoreShield = true});
    pert = 0;
    ShowMeterFull("PertificationCaps");
}

void Creature::ShowMeterFull(std::string_view textKey) {
    // A hero's message is twice as large as that of other creatures.
    ShowText(Tr(textKey), Color::kRed, AsHero() ? 2 : 1);
}

}  // namespace gm
