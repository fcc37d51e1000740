/*
 * Looks after the creatures that follow a controller, its summons in SpawnedMobs and its pets in
 * Pets. Lists are pruned before the companion UI is refreshed or companions are placed, since
 * placing relies on every entry being set. Placement is a random search for a spot that the owner
 * can see, with the owner's own position as the last resort. Healing and effects go through a
 * combined copy of both lists.
 */
#include "game/base/pet_ui_container.h"
#include "game/combat/controller.h"
#include "game/core/game_manager.h"
#include "game/mobs/ai_controller.h"
#include "game/mobs/mob.h"

namespace gm {
namespace {

// Bounds the search, so a walled-in owner costs a fixed number of Sees tests at most.
constexpr int kPlacementTries = 26;
constexpr float kReplacementAhead = 1;
constexpr float kReplacementStep = 0.5f;

/// Summons, then pets.
std::vector<Ref<Creature>> CompanionsOf(const Controller& owner) {
    // A new list, so callers can go on looping even if healing or an effect changes SpawnedMobs or
    // Pets on the way.
    std::vector<Ref<Creature>> creatures;
    for (const auto* list : {&owner.SpawnedMobs, &owner.Pets}) {
        for (const Ref<SceneObject>& companion : *list) {
            if (companion && companion->Get<Creature>()) creatures.push_back(companion->Get<Creature>());
        }
    }
    return creatures;
}

void Prune(std::vector<Ref<SceneObject>>& companions) {
    // An inactive companion is destroyed and dropped, so deactivating one is enough to lose it for
    // good at the next update.
    std::erase_if(companions, [](const Ref<SceneObject>& companion) {
        if (companion && companion->IsActive()) return false;
        if (companion) companion->Destroy();
        return true;
    });
}

std::string PointText(Vec2 point) {
    return fmt::format("({}, {})", point.x, point.y);
}

}  // namespace

std::optional<Vec2> Controller::TryFreeSpot(float ahead, float step) const {
    Vec2 spot = Position() + object->Front() * ahead;
    for (int i = 0; i < kPlacementTries; ++i) {
        // Each try moves on from the last spot, not from the start, so the search drifts further
        // out. With a step of 0.5, the 26 tries can reach at most 13 from the start on each axis.
        spot.x += Random::Float(-step, step);
        spot.y += Random::Float(-step, step);
        if (Sees(spot)) return spot;
    }
    return {};
}

// Never fails: when no try succeeds the caller gets the owner's own position.
Vec2 Controller::FindFreeSpot(float ahead, float step) const {
    return TryFreeSpot(ahead, step).value_or(Position());
}

void Controller::UpdateSpawnedMobsList() {
    // Pruning needs no GameManager, so it is done before the early return.
    Prune(SpawnedMobs);
    Prune(Pets);
    const Ref<GameManager> hub = GameManager::Instance;
    if (!hub) return;
    if (hub->PetUI) hub->PetUI->CheckComp();
    hub->CheckPetsUiRightButton();
}

void Controller::SetSpawnedMobsPositions(bool addToUI) {
    const Ref<GameManager> hub = GameManager::Instance;
    if (hub && !hub->PetUI) hub->PetUI = hub->object->GetInChildren<PetUI_container>(Search::All);
    // Must run before the loop, which dereferences the entries without testing them.
    UpdateSpawnedMobsList();
    for (const auto* list : {&SpawnedMobs, &Pets}) {
        const bool pets = list == &Pets;
        for (int i = Count(*list) - 1; i >= 0; --i) {
            const Ref<Creature> companion = (*list)[i]->Get<Creature>();
            if (pets) Log::Info("Try set position ({})", companion->object->name);
            if (pets)
                Log::Info("default pos: {}", PointText(Position() + object->Front() * kReplacementAhead));
            const std::optional<Vec2> spot = TryFreeSpot(kReplacementAhead, kReplacementStep);
            if (pets && !spot) Log::Info("fails too much");
            companion->object->SetPosition(spot.value_or(Position()));
            // Called after the move, so the AI is set up with the companion already in its new
            // place.
            if (const Ref<AIController> ai = companion->Get<AIController>()) ai->InitPetAfterLoad();
            if (pets) Log::Info("result pos: {}", PointText(companion->object->Position()));
            if (addToUI && hub && hub->PetUI) hub->PetUI->AddCompanion(companion, companion->icon);
        }
    }
}

void Controller::HealPets(std::optional<float> value) {
    // Without a value each pet gets just what it lacks: one at 30 of 100 receives 70.
    for (const Ref<Creature>& pet : CompanionsOf(*this)) pet->AddHP(value.value_or(pet->HP_max() - pet->HP));
}

void Controller::AddEffect_Pets(Asset<IEffect> effect) {
    for (const Ref<Creature>& pet : CompanionsOf(*this)) pet->AddEffect(effect, true);
}

void Controller::RemoveEffect_Pets(Asset<IEffect> effect) {
    for (const Ref<Creature>& pet : CompanionsOf(*this)) pet->RemoveEffect(effect);
}

void Controller::Pets_OverlapTargets() {
    for (const Ref<Creature>& pet : CompanionsOf(*this)) pet->Get<AIController>()->OverlapTargets(false);
}

bool Controller::ListContainsMob(const std::vector<Ref<SceneObject>>& list, Ref<Mob> mob) {
    return std::ranges::any_of(list, [&](const Ref<SceneObject>& entry) {
        const Ref<Creature> creature = entry ? entry->Get<Creature>() : nullptr;
        // Compares IDs, not references, so another object with the same creatureID counts as a
        // match. The mob must not be null.
        return creature && creature->creatureID == mob->creatureID;
    });
}

}  // namespace gm
