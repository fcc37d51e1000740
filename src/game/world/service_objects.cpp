/*
 * Implements what a hero can use in the world: people who talk, trade or can be hired, and tables
 * that show the map or a tip. Condition tells whether some of them are available, and OnUse opens
 * the matching screen only for the player who used the object. The attentive ones turn towards
 * their target and back to a resting direction when it is gone. ShopTrigger works apart from this,
 * with trigger events that show a button and a frame step that reads the pad.
 */
#include "game/world/service_objects.h"

#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "game/base/dialogue_system.h"
#include "game/combat/controller.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/ui/key_binding.h"
#include "game/ui/shown.h"
#include "game/ui/ui_right_top_bar.h"
#include "game/world/npc.h"
#include "game/world/usable_object.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

/// How many tips the tables have shown in their order.
constexpr char kTipsShown[] = "tutIndx";
constexpr int kSellPadButton = 3;

// OnUse can also run here on behalf of another peer's player, whose screens must not open on this
// one.
bool IsUsedByAnother() {
    return Network::Sender() != Network::LocalPlayer();
}

bool IsLocalHero(const Collider& collider) {
    // The tag alone would also match the heroes of other players.
    return collider.object->Tag() == "Player" && Network::IsMine(collider);
}

}  // namespace

REGISTER_COMPONENT(AttentiveIUO, IUO)
REGISTER_COMPONENT(UO_Dialogue, AttentiveIUO)
REGISTER_COMPONENT(UO_Hiring, AttentiveIUO)
REGISTER_COMPONENT(UO_Shop, AttentiveIUO)
REGISTER_COMPONENT(UO_TableMap, IUO)
REGISTER_COMPONENT(UO_TableTutorial, IUO)
REGISTER_COMPONENT(ShopTrigger, Component)

void AttentiveIUO::Initialize() {
    ctrl = object->GetInParents<Controller>();
    defaulRotation = object->Front();
}

void AttentiveIUO::OnStay() {
    if (ctrl) ctrl->Rotate(target->Position() - ctrl->Position());
}

void AttentiveIUO::FrameStep() {
    // Scripts may overwrite defaulRotation, as the tutorial does when it moves its mentor.
    if (!target && ctrl && useDefRotation) ctrl->Rotate(defaulRotation);
}

void UO_Dialogue::Initialize() {
    AttentiveIUO::Initialize();
    npc = object->GetInParents<NPC>();
}

bool UO_Dialogue::Condition(Ref<Creature>) {
    // An index of -1, or one past the last node, means that there is nothing to say.
    return !npc->atFight && !DialogueSystem::IsShowing() && HasIndex(npc->Nodes, npc->dialogueIndex);
}

void UO_Dialogue::SetTarget() {
    DialogueSystem::Instance->target = npc;
}

void UO_Dialogue::OnUse() {
    if (IsUsedByAnother()) return;
    // A script opens the talk without the button, which must not open it a second time.
    GameManager::Instance->CheckIUO(UO);
    SetTarget();
    DialogueSystem::Instance->StartDialogue();
}

void UO_Dialogue::FrameStep() {
    AttentiveIUO::FrameStep();
    if (!npc) return;
    // The press that ended a talk must not begin the next on its way up.
    const bool confirming =
        KeyBinding::GetButton(AllButtons::Confirm) || KeyBinding::GetButtonUp(AllButtons::Confirm);
    // Remembers that a talk was impossible. Once it is possible again and Confirm is fully
    // released, the talk is offered a single time; while the button is still held, wasBusy_ stays
    // set and the offer waits.
    if (!Condition({})) {
        wasBusy_ = true;
    } else if (!confirming && std::exchange(wasBusy_, false)) {
        OfferToBystander();
    }
}

void UO_Dialogue::OfferToBystander() {
    const Ref<CircleCollider> reach = UO->Get<CircleCollider>();
    // A visible use button means that something is on offer already.
    if (!reach || IsShown(GameManager::Instance->UseButton)) return;
    for (const Ref<Collider>& other : Physics::OverlapCircle(reach->Position(), reach->Radius())) {
        // A hero who stood in reach all along causes no new entry event, so the handler is called
        // by hand.
        if (IsLocalHero(*other)) UO->OnTriggerEntered(*other);
    }
}

void UO_Dialogue::CloseDialogue() {
    if (DialogueSystem::Instance) DialogueSystem::Instance->CloseDialogWith(npc);
}

bool UO_Hiring::Condition(Ref<Creature> creature) {
    return creature && creature->AsHero() && creature->faction == c::Factions::Human;
}

void UO_Hiring::OnUse() {
    if (IsUsedByAnother()) return;
    GameManager::Instance->ShowGoldAndGems(true);
    GameManager::Instance->SelectHiringPet(ctrl->Get<Creature>());
}

void UO_Shop::Initialize() {
    AttentiveIUO::Initialize();
    npc = object->GetInParents<NPC>();
    // The shop may lie beside its NPC instead of below it, so the whole tree is searched next. If
    // that fails too, Condition turns everyone away.
    if (!npc) npc = object->Root()->GetInChildren<NPC>();
}

bool UO_Shop::Condition(Ref<Creature>) {
    return npc && npc->faction == c::Factions::Human;
}

void UO_Shop::OnUse() {
    if (!IsUsedByAnother()) GameManager::Instance->DisplaySell();
}

void UO_Shop::FrameStep() {
    // Without a customer the velocity is zeroed every frame, so that a push does not carry the
    // trader off.
    if (!target && ctrl) ctrl->Get<Body>()->velocity = {};
    AttentiveIUO::FrameStep();
}

void UO_TableMap::OnUse() {
    if (IsUsedByAnother()) return;
    UI_RightTopBar& bar = *GameManager::Instance->rightBar;
    bar.ClearMapFog();
    bar.ShowFullMap();
}

void UO_TableTutorial::Initialize() {
    useRandomText = tutorialID.empty() && customTxt_EN.empty() && !randomTutorials.empty();
    // Serves as the fallback for when the ordered tips have run out.
    if (useRandomText) tutorialID = Random::Pick(randomTutorials);
}

void UO_TableTutorial::OnUse() {
    if (IsUsedByAnother()) return;
    GameManager& hub = *GameManager::Instance;
    // The English text decides whether a table has words of its own, so it must be filled in for
    // the Russian one to show. A stored language of 0 picks English.
    if (!customTxt_EN.empty())
        return hub.HelpShowCustom(PrefStore::GetInt(pref::kLang) != 0 ? customTxt_RU : customTxt_EN);

    const int next = PrefStore::GetInt(kTipsShown);
    // The count is kept in the preferences and shared by all tables. At 2 the third tip is shown
    // and 3 is stored.
    if (!useRandomText || !HasIndex(randomTutorials, next)) return hub.HelpShow(tutorialID);
    hub.HelpShow(randomTutorials[next]);
    PrefStore::SetInt(kTipsShown, next + 1);
    // Keeps one table from advancing the shared count more than once.
    useRandomText = false;
}

void ShopTrigger::OnTriggerStayed(Collider& other) {
    if (!IsLocalHero(other)) return;
    ShopButton->SetActive(true);
    if (const auto trader = object->GetInParents<Controller>())
        trader->Rotate(other.Position() - trader->Position());
}

void ShopTrigger::OnTriggerExited(Collider& other) {
    if (IsLocalHero(other)) ShopButton->SetActive(false);
}

/// Not in the physics step, which misses some frames' presses.
void ShopTrigger::FrameStep() {
    const Ref<GameManager> hub = GameManager::Instance;
    // The button's own visibility serves as the sign that the hero is near. The screen test keeps
    // a press made in another screen from opening the sale.
    if (!ShopButton->ActiveSelf() || !hub || hub->screenState != GameManager::ScreenStates::GAME) return;
    if (Input::WasPressed(Binding::RawButton(kSellPadButton)) || Input::WasPressed(PadControl::y))
        hub->DisplaySell();
}

}  // namespace gm
