/*
 * Decides whether a mercenary found in the dungeon stays there, and turns a hired one into the
 * local player's pet. CheckStay asks ReasonToLeave for an objection; with one, the mercenary is
 * destroyed and a miss is stored, and without one, Settle fits its level and price to the floor.
 * SavingObject is switched off during the check and on again only by SetAsMercenary.
 */
#include "game/mobs/mercenary_controller.h"

#include <numbers>

#include "engine/physics/physics.h"
#include "game/core/game_manager.h"
#include "game/core/object_layers.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/player/player_controller.h"
#include "game/saving/dungeon_saving.h"
#include "game/saving/saving_object.h"
#include "game/world/usable_object.h"

namespace gm {
namespace {

constexpr float kCheckDelay = 0.1f;
/// On the early floors, a mercenary who was missed this often stays whatever the roll.
constexpr int kMissesForCertainty = 4;
constexpr float kLevelStep = 5;
constexpr float kPriceStep = 250;

// Falls back on the "Player" tag while there is no local hero, and may still return null.
Ref<PlayerController> LocalEmployer() {
    if (const Ref<Character> hero = GameManager::LocalHero()) return hero->Get<PlayerController>();
    const Ref<SceneObject> tagged = Scene::FindByTag("Player");
    return tagged ? tagged->Get<PlayerController>() : nullptr;
}

int RoundToStep(int value, float step) {
    return ToInt(MercenaryController::RoundToFraction(static_cast<float>(value), step));
}

}  // namespace

// Needs a local employer, and a hired creature with a circle collider, a body and a SavingObject;
// only the prompt may be absent.
void MercenaryController::SetAsMercenary(Ref<Creature> hiringPet) {
    SceneObject& hired = *hiringPet->object;
    LocalEmployer()->AddPet(&hired, false);
    hired.SetLayer(layer::kPets);
    // It weighed enough to keep its place; now it weighs its area, and the hero can push past.
    const float radius = hired.Get<CircleCollider>()->Radius();
    // A radius of 0.5 gives a mass of about 0.79.
    hired.Get<Body>()->mass = std::numbers::pi_v<float> * radius * radius;
    if (const Ref<UsableObject> prompt = hired.GetInChildren<UsableObject>())
        prompt->object->SetActive(false);
    hired.Get<SavingObject>()->active = true;
}

Routine MercenaryController::CheckStay() {
    AWAIT(Seconds(kCheckDelay));
    Creature& creature = *Get<Creature>();
    Log::Info("{} has fullHP: {}", object->name, creature.FullHP);
    // One that a snapshot restored stays as it is.
    if (!creature.FullHP) co_return;
    Get<SavingObject>()->active = false;

    // Kept in the preferences under the creature's ID, so misses add up from one check to the
    // next. Every reason to leave counts as a miss, not just a lost roll, and a stay sets the
    // count back to 0.
    const std::string missesKey = "mercenary_" + creature.creatureID;
    if (const std::optional<std::string> reason = ReasonToLeave(creature, PrefStore::GetInt(missesKey))) {
        Log::Info("{} is destroyed because {}", object->name, *reason);
        PrefStore::AddInt(missesKey);
        object->Destroy();
    } else {
        PrefStore::SetInt(missesKey, 0);
        Settle(creature);
    }
}

std::optional<std::string> MercenaryController::ReasonToLeave(const Creature& creature, int misses) const {
    // BossAI_Paladin stores 1 here when it is defeated, if the value was still 0.
    const int unlocked = PrefStore::GetInt(EnumName(Locations::waterDung));
    if (unlocked < 1) return "it's too early (WD lvl: " + ToText(unlocked) + ")";
    const Ref<PlayerController> employer = LocalEmployer();
    if (employer && employer->HasPet(creature.creatureID)) return "already exist";

    // The deeper of the two records counts, and each is taken as 1 when nothing is stored.
    const int depth = std::max(PrefStore::GetInt(pref::kCurDeep, 1), PrefStore::GetInt(pref::kRealDeep, 1));
    if (depth >= minFloor) {
        if (!IsLucky(chanceAfterMinFloor)) return "haven't luck (after min floor)";
    } else if (!IsLucky(chanceBeforeMinFloor) && misses < kMissesForCertainty) {
        return "haven't luck (before min floor)";
    }
    if (DungeonSaving::HaveSave() || DungeonSaving::HaveStaticSave()) return "a snapshot is waiting";
    return std::nullopt;
}

bool MercenaryController::IsLucky(float chance) const {
    const float roll = Random::Value();
    Log::Info("{} chance: {} (need: {}, so: {})", object->name, roll, chance, roll <= chance);
    // The roll may equal the chance, so 0.3 against 0.3 is lucky.
    return roll <= chance;
}

void MercenaryController::Settle(Creature& creature) {
    creature.lvl = RoundToStep(GameManager::Instance->curDungLvl, kLevelStep);
    creature.Init();
    // Rounded after Init, so a price that Init changes still ends up on a step.
    creature.mobPrice = RoundToStep(creature.mobPrice, kPriceStep);
    object->SetLocalScale({1, 1});
}

REGISTER_COMPONENT(MercenaryController, Component)

}  // namespace gm
