// The pet's upgrade page and the companion panel.

#include "engine/gui/gui.h"
#include "game/base/pet_ui_container.h"
#include "game/base/pet_ui_controller.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/mobs/mob.h"
#include "game/progression/character_stats_manager.h"
#include "game/progression/chose_chars_manager.h"
#include "game/progression/hero_screen_parts.h"

namespace gm {
namespace {

// The limit applies to the pet's whole level, which starts at 1, and not to a single stat. With
// the building at 2, a pet of level 19 can still be raised and one of level 20 cannot.
constexpr int kPetLevelsPerBuildingLevel = 10;

// A maximum of 0 gives an empty bar instead of a division by zero.
float ShareOf(float value, float maximum) {
    return maximum > 0 ? value / maximum : 0;
}

}  // namespace

REGISTER_COMPONENT(PetUI_controller, Component)
REGISTER_COMPONENT(PetUI_container, Component)
REGISTER_COMPONENT(PetUI_stats, Component)

void PetUI_controller::SelectPet(std::optional<PetsDB::Pets> kind) {
    curPet = kind;
    statsBlock->SetActive(kind.has_value());
    emptyBlock->SetActive(!kind);
    if (!kind) return;

    // LoadPet creates the pet if needed and writes its bonuses into it, so the values below
    // already include them. It may also refund levels above the limit, which is why it has to run
    // before the stat levels are read.
    const Ref<Mob> pet = PetsDB::Load()->LoadPet(*kind)->Get<Mob>();
    icon->image = pet->icon;
    lvl->text = ToText(pet->lvl);
    Title->text = Tr("mobName_" + pet->creatureID);

    // Indexed by PetsDB::Stat further down, so the order here has to follow that enum.
    const std::array values = {
        Tr("skillUI_hp0") + ": " + FixedText(pet->HP_max(), 1),
        Tr("itemStats_weaponDamage") + ": " + FixedText(pet->attackDamage, 2),
        Fill("{0}: {1}\n-{2}%", Tr("hiring_def"), pet->Armor,
             FixedText(100 * CharacterStatsManager::ArmorPersent(pet), 1)),
    };
    for (const PetsDB::Stat stat : PetsDB::kStats) {
        const int index = ToInt(stat);
        const int gain = PetsDB::kGainPerLevel[index] * PetsDB::StatLevel(*kind, stat);
        // The bonus for def has no percent sign because LoadPet adds it to the armor as points,
        // whereas hp and dmg are multiplied: a gain of 20 means 20 more armor, but 1.2 times the
        // health.
        stats[index]->title->text = values[index];
        stats[index]->bonus->text = "+" + ToText(gain) + (stat == PetsDB::Stat::def ? "" : "%");
    }
    CheckUPD();
}

void PetUI_controller::CheckUPD() {
    if (!curPet) return;
    // Points are shared between the stats, so buying one level can put the others out of reach;
    // that is why each row is judged anew.
    for (const PetsDB::Stat stat : PetsDB::kStats)
        stats[ToInt(stat)]->Show(PetsDB::StatLevel(*curPet, stat), PetsDB::kMaxLevel, CanRaise(stat));
}

bool PetUI_controller::CanRaise(PetsDB::Stat stat) const {
    return curPet && HeroProgress::Points() >= HeroProgress::RaiseCost(PetsDB::StatLevel(*curPet, stat)) &&
           PetsDB::Level(*curPet) < kPetLevelsPerBuildingLevel * PrefStore::GetInt(pref::kBldAnimals);
}

void PetUI_controller::Upd(int stat) {
    if (!curPet) return;
    // The buttons are enabled only for what the points pay for.
    if (HasIndex(stats, stat)) {
        // Read once, before the change: the price is that of the step from this level, and the new
        // level is derived from the same number.
        const int level = PetsDB::StatLevel(*curPet, PetsDB::Stat{stat});
        HeroProgress::AddPoints(-HeroProgress::RaiseCost(level));
        PrefStore::SetInt(PetsDB::StatKey(*curPet, PetsDB::Stat{stat}), level + 1);
        stats[stat]->PlayRaise();
    }
    ShowChange();
}

void PetUI_controller::ResetCurrentPet() {
    if (!curPet) return;
    // Takes each stat down to 0, which leaves the pet at level 1 and pays the points back through
    // Refund.
    for (const PetsDB::Stat stat : PetsDB::kStats)
        PetsDB::Refund(*curPet, stat, PetsDB::StatLevel(*curPet, stat));
    ShowChange();
}

void PetUI_controller::ShowChange() {
    // Selecting the same pet again runs LoadPet, so the live creature gets the new values along
    // with the page.
    SelectPet(curPet);
    Scene::Find<ChoseCharsManager>()->UpdateSkillPoints();
}

void PetUI_container::AddCompanion(Ref<Creature> creature, Asset<Picture> icon) {
    // The list of objects is never shortened, so a creature whose row was dropped does not get
    // another one.
    if (!creature || Contains(pets_go, creature->object)) return;
    pets.push_back(Scene::CreateUnder(rowTemplate, container));
    pets.back()->SetCreature(creature, icon);
    pets_go.push_back(creature->object);
}

void PetUI_container::OnDie(Ref<Creature> creature) {
    for (const Ref<PetUI_stats>& row : pets) {
        // An empty reference is the mark by which CheckComp recognises a row to drop.
        if (row && row->creature == creature) row->creature = nullptr;
    }
    CheckComp();
}

void PetUI_container::CheckComp() {
    for (const Ref<PetUI_stats>& row : pets) {
        // The row objects are destroyed before the list forgets them; the other way round they
        // would stay in the panel with nothing left here to remove them.
        if (row && !row->creature) row->object->Destroy();
    }
    std::erase_if(pets, [](const Ref<PetUI_stats>& row) { return !row || !row->creature; });
}

void PetUI_stats::SetCreature(Ref<Creature> companion, Asset<Picture> picture) {
    creature = companion;
    // The level is copied once and does not follow later changes, unlike the bars. The companion
    // must not be empty, which AddCompanion ensures.
    lvl->text = ToText(companion->lvl);
    icon->image = picture;
    icon->SetEnabled(static_cast<bool>(picture));
}

void PetUI_stats::PhysicsStep() {
    // A row can outlive its creature until CheckComp has dropped it.
    if (!creature) return;
    hp_bar->fill = ShareOf(creature->HP, creature->HP_max());
    mp_bar->fill = ShareOf(creature->ST, creature->ST_max());
}

}  // namespace gm
