// Buying attributes and skill levels during a run.

#include "game/progression/character_stats_manager.h"

#include "engine/animation/animator.h"
#include "engine/gui/gui.h"

#include "game/core/game_manager.h"
#include "game/core/help.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/items/item_effect_container.h"
#include "game/mobs/mob.h"
#include "game/player/player_controller.h"
#include "game/player/player_input_manager.h"
#include "game/progression/so_skill.h"
#include "game/ui/key_binding.h"
#include "game/ui/shown.h"

namespace gm {
namespace {

using HeroProgress::kAttributes;

// The price of the next skill level, per level already held and rounded down: level 1 costs 1,
// level 2 costs 3 and level 3 costs 4.
constexpr float kSkillCostPerLevel = 1.5f;
// Armour is divided by this to give the share of a blow taken away, so the 0.9 limit below is
// reached at 450.
constexpr float kArmorForFullShare = 500;
constexpr float kLargestArmorShare = 0.9f;

}  // namespace

REGISTER_COMPONENT(SkillContainer, Component)
REGISTER_COMPONENT(CharacterStatsManager, Component)

void OfferUpgrade(Button& button, bool usable) {
    button.interactable = usable;
    SetShown(button.object->Child("Plus"), usable);
}

int SkillContainer::Cost() const {
    return FloorToInt(kSkillCostPerLevel * static_cast<float>(skill->lvl));
}

bool SkillContainer::IsAllowed() const {
    const int building = HeroProgress::BuildingLevel(CSM->character->charClass);
    // A default skill can be raised to the free level even if the building is lower. For other
    // skills a building at 4 lets level 3 rise to 4 and then stops, unless the overall maximum
    // stops it sooner.
    const int cap = std::max(building, skill->_default ? HeroProgress::kFreeDefaultLevel : 0);
    return skill->lvl < std::min(cap, HeroProgress::kMaxSkillLevel);
}

// `SetCSM` has to come first, since the cap and the hero's points are read through the owner.
void SkillContainer::Initialize(const SO_Skill& definition) {
    // Each purchase refreshes all the slots, so an existing copy must stay or its pending levels
    // would be lost. `DropPurchases` clears it to force a new one.
    if (!skill) {
        skill = SO_Skill::CopySkill(definition);
        skill->ReloadSkill();
    }
    Icon->image = skill->icon;
    // A long name wraps before "(Lv. 1)", never inside it.
    const std::string level = Tr("main_lvl_short");
    Title->text = Replace(skill->Name(), level + " ", level + "\u00a0");
    Description->text = Trim(skill->UpgrageClear());
    Price->text = IsAllowed() ? ToText(Cost()) : "-";
    OfferUpgrade(*Upgrade, IsAllowed() && CSM->character->lvl >= Cost());
}

void SkillContainer::UpgradeSkill() {
    // The cost depends on the level, so it is taken before the raise: going from 2 to 3 costs 3,
    // while reading it afterwards would charge 4.
    const int cost = Cost();
    ++skill->lvl;
    CSM->Spend(cost);
}

void SkillContainer::Save() const {
    skill->SaveSkill();
}

void SkillContainer::ShowHelp() {
    CSM->help->HelpShow("skill_dsc_" + skill->nameID);
}

float CharacterStatsManager::ClearArmorPersent(float defence) {
    // Negative armour gives 0, not extra damage.
    return Clamp(defence / kArmorForFullShare, 0, kLargestArmorShare);
}

// A hero's armour is computed by `ArmorDefence`, a mob's is a plain field; null or another kind of
// creature gives 0.
float CharacterStatsManager::ArmorPersent(Ref<Creature> c) {
    if (c && c->AsHero()) return ClearArmorPersent(c->AsHero()->ArmorDefence());
    return c && c->AsMob() ? ClearArmorPersent(static_cast<float>(c->AsMob()->Armor)) : 0;
}

// Returns a reference into the hero, so callers raise or restore the attribute through it. An
// index outside the four throws.
int& CharacterStatsManager::BaseAttribute(int index) const {
    constexpr std::array values{&Character::_attEndurance, &Character::_attStrength, &Character::_attAgility,
                                &Character::_attIntelegence};
    return (*character).*values.at(index);
}

int CharacterStatsManager::HeroLevel() const {
    // The three skills that a new hero knows make level 1.
    int level = 1 - HeroProgress::kSlotCount;
    for (int i = 0; i < Count(kAttributes); ++i) level += BaseAttribute(i);
    for (const Ref<SkillContainer>& slot : SkillSlots()) level += slot->skill->lvl;
    return level;
}

void CharacterStatsManager::Initialize() {
    character = GameManager::LocalHero();
    // Without a hero or its controller the page keeps its former contents, as every step below
    // reads them.
    if (!character || !character->ctrl) return;
    Refresh();
    ResetSkillsContainer();
    FillSkillsContainer();
}

void CharacterStatsManager::Refresh() {
    // The skills come first because the level shown by `UpdateStats` is summed from their working
    // copies, which may not exist yet.
    UpdateSkills();
    UpdateStats();
    UpdateAttributes();
}

void CharacterStatsManager::UpdateSkills() {
    const PlayerInputManager& hud = *PlayerInputManager::Instance;
    const std::array colors{hud.warCol, hud.arhcCol, hud.wizCol, hud.huntCol, hud.bersCol, hud.necrCol};
    const SkillsDataBase::Skills& skills = SkillsDataBase::Load()->Of(character->charClass);
    for (int i = 0; i < HeroProgress::kSlotCount; ++i) {
        SkillContainer& slot = *SkillSlots()[i];
        slot.SetCSM(this);
        slot.IconBG->color = colors[ToInt(character->charClass)];
        // The variant that the player's controller gives for the slot decides which of the class's
        // skills fills it.
        slot.Initialize(*skills[HeroProgress::SkillIndex(i, character->Get<PlayerController>()->Variant(i))]);
    }
}

void CharacterStatsManager::UpgradeAttribute(int index) {
    if (!HasIndex(kAttributes, index)) return;
    // A reference, so the raise below changes the hero at once; the stored value stays as it was
    // until `ApplyUpgrades`, which is what lets a reset restore it.
    int& value = BaseAttribute(index);
    const int cost = HeroProgress::RaiseCost(value);
    if (character->lvl < cost || value >= HeroProgress::AttributeCap()) return;
    ++value;
    Spend(cost);
}

void CharacterStatsManager::Spend(int points) {
    character->lvl -= points;
    // Remembered so that dropping the purchases can give back the exact sum.
    pendingPoints_ += points;
    canReset = true;
    txt_PointsValue->Get<Animator>()->SetTrigger("Up");
    // A smaller pool can put other purchases out of reach, so the whole page is redrawn.
    Refresh();
}

// Makes the pending purchases permanent. Everything is stored before the two `LoadPrefs` calls, so
// that they come after the new values are in place.
void CharacterStatsManager::ApplyUpgrades() {
    Character& hero = *character;
    hero.UpdateXPmax();
    for (int i = 0; i < Count(kAttributes); ++i) {
        PrefStore::SetInt(HeroProgress::AttributeKey(hero.charClass, kAttributes[i]), BaseAttribute(i));
    }
    PrefStore::SetInt(HeroProgress::PointsKey(hero.charClass), hero.lvl);
    hero.realLvl = HeroLevel();
    PrefStore::SetInt(HeroProgress::LevelKey(hero.charClass), hero.realLvl);
    for (const Ref<SkillContainer>& slot : SkillSlots()) slot->Save();
    canReset = false;
    // With nothing pending, closing the page later refunds nothing.
    pendingPoints_ = 0;

    hero.ctrl->LoadPrefs();
    hero.LoadPrefs();
    Refresh();
}

void CharacterStatsManager::DropPurchases() {
    // Done before the early return below, so that the next opening takes new copies even if
    // nothing was bought.
    for (const Ref<SkillContainer>& slot : SkillSlots()) slot->skill = nullptr;
    // Read and cleared in one step, so a reset followed by closing the page pays back once. A pool
    // of 10 that spent 4 and then gained 2 stands at 8 and returns to 12.
    const int refund = std::exchange(pendingPoints_, 0);
    if (!std::exchange(canReset, false) || !character) return;
    for (int i = 0; i < Count(kAttributes); ++i) {
        // Attributes go back to their stored values, while the pool is corrected by the refund,
        // which keeps points gained in the meantime.
        BaseAttribute(i) =
            PrefStore::GetInt(HeroProgress::AttributeKey(character->charClass, kAttributes[i]));
    }
    // In co-op the game goes on, and a level gained meanwhile has stored the pool without these points.
    character->lvl = SaturatingAdd(character->lvl, refund);
    PrefStore::SetInt(HeroProgress::PointsKey(character->charClass), character->lvl);
}

void CharacterStatsManager::ResetUpgrades() {
    DropPurchases();
    // The slots have just lost their working copies; the refresh makes new ones before anything
    // reads them.
    if (character) Refresh();
}

void CharacterStatsManager::OnDisabled() {
    // Leaving the page without applying counts as a reset.
    DropPurchases();
    SetShown(help->TextBox, false);
}

void CharacterStatsManager::FrameStep() {
    const bool back = KeyBinding::GetButtonUp_B();
    // Back acts on one layer at a time: it closes an open help text before it can touch the
    // purchases or the page.
    if (IsShown(help->TextBox)) {
        if (back) help->HelpClose();
    } else if (canReset && GameManager::Instance->inputType == GameManager::InputTypes::GAMEPAD) {
        // On a gamepad with purchases pending, B resets and Y applies, so leaving takes another
        // press of B.
        if (!back && !KeyBinding::GetButtonUp_Y()) return;
        (back ? ButtonReset : ButtonApply)->Get<Button>()->Click();
        // The button just pressed is hidden once nothing is pending, so the focus moves to a
        // control that remains.
        Interface::SetFocus(defSelected);
    } else if (back) {
        // Straight back to play, without the bag's closing sound.
        Interface::SetFocus(nullptr);
        GameManager::Instance->ChangeState(GameManager::ScreenStates::GAME);
    }
}

}  // namespace gm
