/*
 * Shows a panel of cards and carries out the choice made on it. `ShowUI` opens it and stops time
 * unless the game is connected; `SelectSkill` plays the card's closing animation, and a routine
 * then hides the panel and restores time. `SelectStartClass` closes the panel the same way, then
 * records the class and its building in the preferences and replaces the hero if the class is not
 * the warrior.
 */
#include "game/ui/passive_skills_ui.h"

#include "engine/animation/animator.h"
#include "engine/gui/gui.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/generation/generation.h"
#include "game/generation/generation_manager.h"
#include "game/items/inventory_manager.h"

namespace gm {

REGISTER_COMPONENT(PassiveSkillsUI, Component)

namespace {

constexpr char kWarriorsBuilding[] = "bld_war";

/// By card, with the building that opens the class.
constexpr std::pair<CharacterClasses, const char*> kStartClasses[] = {
    {CharacterClasses::WARRIOR, kWarriorsBuilding},
    {CharacterClasses::WIZARD, "bld_wzrd"},
    {CharacterClasses::ARCHER, "bld_arch"},
};

void Undress(const Character& hero, InventoryManager& inventory) {
    if (hero.Weapon) inventory.UnequipItem(EquipmentSlots::Weapon);
    if (hero.Shield) inventory.UnequipItem(EquipmentSlots::Shield);
    if (hero.Body) inventory.UnequipItem(EquipmentSlots::Body);
    if (hero.Head) inventory.UnequipItem(EquipmentSlots::Head);
}

/// The new hero takes over the old one's place, bag and experience.
void SwapHero(GameManager& hub, CharacterClasses heroClass) {
    const Ref<Character> old = hub.Player_Mine();
    // What the old hero wears comes off before its inventory is handed on below.
    if (hub.Inventory) Undress(*old, *hub.Inventory);
    const Ref<SceneObject> original = GenerationManager::Instance->GEN->characters.at(ToInt(heroClass));
    const Ref<Character> hero =
        Scene::Create(original, old->Position(), old->object->Rotation())->Get<Character>();
    hero->inventory = old->inventory;
    // Set before `UpdateXPmax`, so that the call sees the level taken over.
    hero->lvl = old->lvl;
    hero->UpdateXPmax();
    hero->xp_cur = old->xp_cur;
    old->object->Destroy();
}

}  // namespace

void PassiveSkillsUI::OnCreated() {
    Instance = this;
    ShowContent(false);
}

void PassiveSkillsUI::ShowContent(bool show) {
    for (const Ref<SceneObject>& part : Content) part->SetActive(show);
}

void PassiveSkillsUI::ShowUI() {
    // The parts are switched together, so the first one tells whether the panel is open; a second
    // call then does nothing.
    if (Content.empty() || Content.front()->ActiveSelf()) return;
    anim->SetEnabled(true);
    anim->SetTrigger("Show");
    ShowContent(true);
    if (!GameManager::Instance || !GameManager::Instance->isConnected) Time::SetScale(0);
    Interface::SetFocus(DefaultSelection);
}

void PassiveSkillsUI::SelectSkill(int index) {
    anim->SetTrigger("Hide_" + ToText(index));
    // A further choice during the wait restarts the second instead of leaving two routines to
    // close the panel.
    DisableTemp.Stop();
    DisableTemp = Run(CloseAfterClip());
}

Routine PassiveSkillsUI::CloseAfterClip() {
    // Counted in real seconds, as the time scale may be 0 while the panel is open.
    AWAIT(RealSeconds(1));
    ShowContent(false);
    Time::SetScale(1);
    Interface::SetFocus(nullptr);
}

void PassiveSkillsUI::SelectStartClass(int index) {
    SelectSkill(index);
    // An index without a class still closes the panel but changes nothing else.
    if (!HasIndex(kStartClasses, index)) return;
    const auto& [heroClass, building] = kStartClasses[index];
    const bool staysWarrior = heroClass == CharacterClasses::WARRIOR;
    // A new guild has one hall: that of the warriors gives way to the chosen class's.
    if (!staysWarrior && PrefStore::GetInt(kWarriorsBuilding) == 1) PrefStore::SetInt(kWarriorsBuilding, 0);
    // Raises only a building below 1, so a higher stored value stays.
    if (PrefStore::GetInt(building) < 1) PrefStore::SetInt(building, 1);
    PrefStore::SetInt(pref::kCurChar, ToInt(heroClass));
    if (!staysWarrior) SwapHero(*GameManager::Instance, heroClass);
}

}  // namespace gm
