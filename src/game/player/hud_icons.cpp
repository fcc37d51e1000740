/*
 * Fills the HUD's icons: the class's three attacks, the quick slots and the row of active effects.
 * Each update reads the hero's present state when called, and nothing here watches for changes, so
 * a change shows only after the next call. Attacks and slots are overwritten in place, while the
 * row of effects is compared with `buffsObjects`, which holds the icons now on display.
 */
#include "engine/gui/gui.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/creatures/effect_icon.h"
#include "game/player/player_controller.h"
#include "game/player/player_input_manager.h"
#include "game/progression/hero_progress.h"
#include "game/progression/so_skill.h"
#include "game/ui/settings_keys.h"
#include "game/ui/settings_manager.h"

namespace gm {
namespace {

/// The children of a quick slot's button.
enum SlotPart { kLabel, kIcon, kCount, kHighlight, kFrame };

constexpr float kFilledSlotAlpha = 0.5f;
constexpr float kEmptySlotAlpha = 0.05f;
/// An empty slot's frame is faint like its background, or it stands over the world as a hollow box.
constexpr float kEmptyFrameAlpha = 0.3f;

Color& BackgroundOf(Image& icon) {
    // The background is the image on the icon's parent. It is returned by reference, so callers
    // can recolour it directly.
    return icon.object->Parent()->Get<Image>()->color;
}

const char* TrueOrFalse(bool value) {
    return value ? "True" : "False";
}

void ShowSlot(SceneObject& button, const Asset<SO_ItemUsable>& item, bool current) {
    // The children are fetched by position, so their order in the button must match SlotPart.
    button.Get<Image>()->color = Color::kWhite.WithAlpha(item ? kFilledSlotAlpha : kEmptySlotAlpha);
    button.Child(kLabel)->SetActive(static_cast<bool>(item));
    Image& icon = *button.Child(kIcon)->Get<Image>();
    icon.image = item ? item->Icon : nullptr;
    icon.color = item ? Color::kWhite : Color::kClear;
    button.Child(kCount)->Get<Text>()->text = item ? ToText(item->count) : "";
    // An empty slot is not highlighted, even when it is the current one.
    button.Child(kHighlight)->Get<Image>()->color = item && current ? Color::kWhite : Color::kClear;
    button.Child(kFrame)->Get<Image>()->color = Color::kWhite.WithAlpha(item ? 1 : kEmptyFrameAlpha);
}

bool IsPassive(const Asset<IEffect>& effect) {
    // Only a buff without a running time counts; other kinds of effect are never passive.
    return effect.As<Buff>() && effect->time <= 0;
}

/// Those that consist of a buff alone are left out: the buff has an icon of its own.
template <class Effect>
void AddOwnEffects(std::vector<Asset<ItemEffect>>& list, const std::vector<Asset<Effect>>& effects) {
    for (const Asset<Effect>& entry : effects) {
        // Each effect type has an enum of its own, and decltype finds the right one, so one
        // template serves armour, weapons and shields.
        if (entry && entry->effect != decltype(Effect::effect)::_addEffect) list.push_back(entry);
    }
}

std::vector<Asset<ItemEffect>> WornEffects(const Character& hero) {
    std::vector<Asset<ItemEffect>> list;
    for (const Asset<SO_ItemTrash>& artifact : {hero.Art1, hero.Art2, hero.Art3}) {
        // Artifact effects are taken whole, without the filter used for the other items.
        if (artifact) list.insert(list.end(), artifact->ArtEffects.begin(), artifact->ArtEffects.end());
    }
    if (hero.Head) AddOwnEffects(list, hero.Head->effects);
    if (hero.Body) AddOwnEffects(list, hero.Body->effects);
    if (hero.Weapon) AddOwnEffects(list, hero.Weapon->effects);
    if (hero.Shield) {
        AddOwnEffects(list, hero.Shield->effects);
        // A shield has a second list. Nothing is merged, so an effect found on two items appears
        // twice.
        AddOwnEffects(list, hero.Shield->effectsWeapon);
    }
    return list;
}

}  // namespace

void PlayerInputManager::UpdateSkillsIcons() {
    const Ref<Character> hero = GameManager::LocalHero();
    if (!initialized || !hero) return;
    const int heroClass = ToInt(hero->charClass);
    const PlayerController& fighter = *hero->Get<PlayerController>();

    // These three arrays are indexed by the hero's class, so their order must follow the class
    // enum, and a new class needs an entry in each.
    const std::array skillsIcons{&warriorSkills, &archerSkills, &wizardSkills,
                                 &hunterSkills,  &bersSkills,   &necrSkills};
    const std::array colors{warCol, arhcCol, wizCol, huntCol, bersCol, necrCol};
    const std::array emblems{pointBgWar, pointBgArch, pointBgWiz, pointBgHunt, pointBgBers, pointBgNecr};
    // Here the index is the slot: speed, strength, special. The arrays of granted skills, icons
    // and small icons must keep the same order.
    const std::array granted{fighter.customSkill_Spd, fighter.customSkill_Str, fighter.customSkill_Spec};
    const std::array icons{SpeedAttack, StrengthAttack, SpecialAttack};
    const std::array smallIcons{SpeedAttackMin, StrengthAttackMin, SpecialAttackMin};

    Log::Info("SpeedAttack active: {}, skillsIcons.Length: {}",
              TrueOrFalse(SpeedAttack->object->ActiveSelf()), Count(skillsIcons));
    Log::Info("skillsIcons[0].Length: {}, ctrl: {}", Count(*skillsIcons[0]),
              TrueOrFalse(static_cast<bool>(hero->ctrl)));

    // Every class colour takes the strength button's opacity.
    const Color classColor = colors[heroClass].WithAlpha(BackgroundOf(*StrengthAttack).a);
    pointBg->image = emblems[heroClass];
    for (int slot = 0; slot < Count(icons); ++slot) {
        // A granted skill's icon takes precedence; otherwise slot and chosen variant together pick
        // one from the class's list.
        icons[slot]->image =
            granted[slot] ? granted[slot]->icon
                          : skillsIcons[heroClass]->at(HeroProgress::SkillIndex(slot, fighter.Variant(slot)));
        BackgroundOf(*icons[slot]) = classColor;
        smallIcons[slot]->image = icons[slot]->image;
        BackgroundOf(*smallIcons[slot]) = classColor;
    }
}

void PlayerInputManager::UpdateSlots() {
    const Ref<Character> hero = GameManager::LocalHero();
    // Without a hero the stored pocket count decides how many slots are visible, and all of them
    // are drawn empty.
    const int shown = hero ? hero->usablesSize : PrefStore::GetInt(pref::kBldPockets);
    const bool gamepad = PrefStore::GetInt(pref::kInput) == ToInt(GameManager::InputTypes::GAMEPAD);
    for (int slot = 0; slot < Count(usSlots); ++slot) {
        SceneObject& button = *usSlots[slot]->object;
        button.SetActive(slot < shown);
        // The hero's list may be shorter than the number of visible slots; the rest are shown as
        // empty.
        const bool exists = hero && HasIndex(hero->usables, slot);
        // The current slot is marked only for gamepad input.
        ShowSlot(button, exists ? hero->usables[slot] : nullptr, gamepad && slot == curUsableIndex);
    }
}

Ref<EffectIcon> PlayerInputManager::AddEffectIcon() {
    // The new icon goes under the row's parent and into the list together, so that a later update
    // can find and remove it.
    return buffsObjects.emplace_back(Scene::CreateUnder(Buff, buffsParent)->Get<EffectIcon>());
}

/// Icons that stay keep their places; those of worn items are made anew at the row's end.
void PlayerInputManager::UpdateBuffsList() {
    Ref<Character> hero = GameManager::LocalHero();
    if (!hero) hero = Scene::Find<Character>();
    if (!hero) return;
    const bool hidePassive = SettingsManager::IsOn(&SettingsManager::main_hidePassEffs);
    const auto belongs = [&](const Asset<IEffect>& effect) {
        // An effect keeps its icon while the hero still has it, unless it is passive and the
        // setting hides those.
        return Contains(hero->buffsList, effect) && !(hidePassive && IsPassive(effect));
    };

    // Icons of worn items match nothing in the hero's buff list, so they go at each call and the
    // last loop makes them again. Without this they would pile up.
    std::erase_if(buffsObjects, [&](const Ref<EffectIcon>& icon) {
        if (belongs(icon->effect)) return false;
        icon->object->SetActive(false);
        icon->object->Destroy();
        return true;
    });
    for (const Asset<IEffect>& effect : hero->buffsList) {
        const auto showsIt = [&](const Ref<EffectIcon>& icon) { return icon->effect == effect; };
        // Runs after the removal, so an effect whose icon has stayed gets no second one.
        if (belongs(effect) && std::ranges::none_of(buffsObjects, showsIt)) AddEffectIcon()->Init(effect);
    }
    // The setting hides the effects of worn items along with the passive buffs.
    if (hidePassive) return;
    for (const Asset<ItemEffect>& effect : WornEffects(*hero)) AddEffectIcon()->Init(*effect);
}

}  // namespace gm
