/*
 * Runs usable objects that rest after each use. `CooldownIUO` keeps the timer and swaps two sets
 * of scene objects, and the derived types supply the effect in `Act`. `OnUse` swaps the objects
 * first, then calls `Act`, then starts the rest, so `Act` can still change what the swap has
 * shown. An altar looks ready again when `Condition` is next asked after the rest, while a gadget
 * checks in its physics step. Acts that must happen once for all peers first test who owns the
 * target or who sent the use.
 */
#include "game/world/altars.h"

#include "engine/animation/animator.h"
#include "engine/render/particles.h"
#include "game/core/game_manager.h"
#include "game/core/object_layers.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/mobs/ai_controller.h"
#include "game/mobs/mob.h"
#include "game/player/player_controller.h"
#include "game/saving/saving_object.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

constexpr int kPlaceTries = 12;
constexpr int kUserLevelsPerSummonLevel = 4;
constexpr int kSummonArmor = 80;

void SetAllActive(const std::vector<Ref<SceneObject>>& objects, bool active) {
    for (const Ref<SceneObject>& object : objects) {
        if (object) object->SetActive(active);
    }
}

// A summon must leave no price, experience or drops behind, or each use of the altar would be a
// new source of them.
void MakeWorthless(Mob& mob) {
    mob.mobPrice = 0;
    mob.XP_price = 0;
    mob.dropItems.clear();
    mob.dropHeals.clear();
    mob.dropTrash.clear();
    mob.dropedGo.clear();
}

}  // namespace

// Asking has a side effect: the first call after the rest swaps the objects back and clears
// `used`. After a use at 100 with a `timeUseOffset` of 30, that is the first call later than 130.
bool CooldownIUO::Condition(Ref<Creature>) {
    if (used && HasRested()) {
        ShowReady();
        used = false;
    }
    return HasRested();
}

void CooldownIUO::OnUse() {
    // Two players may press at once, and the second keeps the button after the first one's use.
    if (used && !HasRested()) return;
    SetAllActive(disableOnUse, false);
    SetAllActive(enableOnUse, true);
    Act();
    StartRest();
}

void CooldownIUO::ShowReady() {
    SetAllActive(disableOnUse, true);
    SetAllActive(enableOnUse, false);
}

void CooldownIUO::StartRest() {
    used = true;
    _time = Time::Now() + timeUseOffset;
}

void CooldownIUO::DisableIUO() {
    SetAllActive(disableOnUse, false);
    for (const Ref<SceneObject>& shown : enableOnUse) {
        if (shown && !shown->GetInChildren<Particles>(Search::All)) shown->SetActive(true);
    }
    // The rest starts in full from now, whatever was left of an earlier one.
    StartRest();
}

bool CooldownIUO::ServesOwnCreature() const {
    return target && Network::IsMine(*target);
}

void UO_Altar::Act() {
    // This can only hide. An ornament is seen after a use only if something has switched it on
    // before, as `OnUse` does for those that are also in `enableOnUse`.
    for (const Ref<SceneObject>& ornament : randomEnableOnUse) {
        if (Random::Value() < chanceOnEnable) ornament->SetActive(false);
    }
    if (ServesOwnCreature()) target->AddEffect(effect, true);
}

void UO_Altar::ShowReady() {
    CooldownIUO::ShowReady();
    SetAllActive(randomEnableOnUse, false);
}

void UO_AltarSpawnCreature::Act() {
    const RandomCreature* row = ServesOwnCreature() ? ChooseRow() : nullptr;
    // No row means that this peer does not own the target, or that the depth allows none. `OnUse`
    // starts the rest in both cases.
    if (row == nullptr) return;
    for (const Ref<Mob>& kind : row->creatures) Summon(kind, row->time);
    // The row's time goes into a copy, so the asset keeps its own values.
    const Asset<Buff> timer = buff.Copy();
    timer->time = timer->timeReal = row->time;
    target->AddEffect(timer, true);
}

const RandomCreature* UO_AltarSpawnCreature::ChooseRow() const {
    const int depth = PrefStore::GetInt(pref::kCurDeep, 1);
    std::vector<const RandomCreature*> allowed;
    for (const RandomCreature& row : creatures) {
        // The bound is strict: a row with a `minFloor` of 5 is first allowed at depth 6. Without a
        // draw the last allowed row in list order wins, even if an earlier one has a higher
        // `minFloor`.
        if (row.minFloor < depth) allowed.push_back(&row);
    }
    if (allowed.empty()) return nullptr;
    return randomCreature ? Random::Pick(allowed) : allowed.back();
}

// Draws points around the target until its controller sees one. After twelve misses the target's
// own position serves, so there is always a place.
Vec2 UO_AltarSpawnCreature::FindPlace() const {
    for (int tries = 0; tries < kPlaceTries; ++tries) {
        const Vec2 place = target->Position() + Random::InUnitCircle() * rangeAroundTarget;
        if (target->ctrl->Sees(place)) return place;
    }
    return target->Position();
}

void UO_AltarSpawnCreature::Summon(Ref<Mob> kind, float seconds) {
    const Vec2 place = FindPlace();
    const Ref<Mob> mob = Network::Create(kind, place, static_cast<float>(Random::Int(0, 360)));
    if (const Ref<SavingObject> mark = mob->Get<SavingObject>()) mark->DestroyComponent();
    mob->InitializeSpawnedMob(seconds);
    // Its own set-up draws the level later, so the raise is kept for it too.
    mob->lvl += target->lvl / kUserLevelsPerSummonLevel;
    // A target of level 12 adds 3 here and 3 to `lvl`.
    mob->extraLvl += target->lvl / kUserLevelsPerSummonLevel;
    mob->Armor += kSummonArmor;
    mob->faction = creatureFaction;
    MakeWorthless(*mob);

    const Ref<AIController> ai = mob->Get<AIController>();
    using enum AIController::ADDITIONAL_BEHAVIORS;
    if (!ai->Has(IMMORTAL)) ai->additional_behaviorsList.push_back(IMMORTAL);
    // Only `Human` summons of a hero go on to become pets; all others are handed to the game
    // manager and end here.
    if (!target->AsHero() || creatureFaction != c::Factions::Human)
        return GameManager::Instance->AddMob(ai, true);
    // The hero ticks its companions; were the hub to as well, they would act twice in each step.
    ai->autoAddToGM = false;
    target->Get<PlayerController>()->AddPet(mob->object, false);
    mob->object->SetLayer(layer::kPets);
}

void GadgetIUO::PhysicsStep() {
    // This step replaces the base one, so a gadget gets no `OnStay`. `used` stays set until
    // `Condition` clears it.
    if (used && HasRested()) ShowReady();
}

void UO_ActivateComponent::Act() {
    ActivatedComponent->SetEnabled(true);
    After(timeActivatedOffset, [this] { DisableComponent(); });
}

void UO_ActivateComponent::DisableComponent() {
    // The component may have gone while the timer ran.
    if (ActivatedComponent) ActivatedComponent->SetEnabled(false);
}

void UO_AnimationLegacy::Act() {
    Get<ClipPlayer>()->PlayDefault();
}

bool UO_SpawnObject::Condition(Ref<Creature> creature) {
    // The base is asked first because its call also makes a rested gadget ready.
    return GadgetIUO::Condition(creature) && !SpawnedPrefabs.empty();
}

void UO_SpawnObject::Act() {
    // Every peer hears of the use, and would add an object of its own for all.
    if (SpawnedPrefabs.empty() || Network::Sender() != Network::LocalPlayer()) return;
    const Ref<SceneObject> original =
        RandomObject ? Random::Pick(SpawnedPrefabs) : SpawnedPrefabs[SpawnedPrefabs.size() < 2 ? 0 : 1];
    const Ref<SceneObject> made =
        Network::Create(original, SpawnObjectPosition->Position(), SpawnObjectPosition->Rotation());
    if (const Ref<AIController> ai = made->Get<AIController>()) GameManager::Instance->AddMob(ai, true);
}

REGISTER_COMPONENT(CooldownIUO, IUO)
REGISTER_COMPONENT(UO_Altar, CooldownIUO)
REGISTER_COMPONENT(UO_AltarSpawnCreature, CooldownIUO)
REGISTER_COMPONENT(GadgetIUO, CooldownIUO)
REGISTER_COMPONENT(UO_ActivateComponent, GadgetIUO)
REGISTER_COMPONENT(UO_AnimationLegacy, GadgetIUO)
REGISTER_COMPONENT(UO_SpawnObject, GadgetIUO)

}  // namespace gm
