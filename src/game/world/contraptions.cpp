/*
 * Runs teleports, levers and torch holders. Teleports with the same `portalIndex` link up in
 * `Initialize`; later `OnUse` sends a creature to a partner and `OnEnter` an arrow. With
 * `useAlpha` the sprite's opacity is also the clock: `Recharge` keeps `canUse` false at both ends
 * until the sprite has come back far enough. A lever keeps in `index` what its next use shows, and
 * a torch holder trades its torch with the local player's hero.
 */
#include "game/world/contraptions.h"

#include <ranges>

#include "engine/gui/gui.h"
#include "engine/physics/body.h"
#include "engine/render/sprite.h"
#include "game/combat/hit_rules.h"
#include "game/items/item_drop.h"
#include "game/ui/popup_text_manager.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

constexpr Color kDrained{0.5f, 0.5f, 0.5f, 0.2f};
/// The share of the way back to white that a frame covers, and the opacity at which it works again.
constexpr float kRechargeStep = 0.0015f;
constexpr float kChargedOpacity = 0.7f;
constexpr float kArrivalEffectSeconds = 3;
constexpr float kHeadOnAngle = 140;
constexpr float kArrowExitSpeed = 12;

constexpr float kTorchThrow = 0.1f;
constexpr Color kTorchTextColor{1, 0, 1, 1};
constexpr float kTorchTextSize = 1.3f;

}  // namespace

void UO_RandomTeleport::Initialize() {
    SR = object->GetInChildren<Sprite>();
    canUse = true;
    // Last to first: the order from which a partner is drawn.
    const std::vector<Ref<SceneObject>> portals = Scene::FindAllByTag("Portals");
    for (const Ref<SceneObject>& portal : std::views::reverse(portals)) {
        const Ref<UO_RandomTeleport> other = portal->Get<UO_RandomTeleport>();
        if (!other || other == this || other->portalIndex != portalIndex) continue;
        // Linking both ways lets a teleport that starts later join the lists of those before it.
        // When both ends run this, `Link` ignores the repeat.
        Link(other);
        other->Link(this);
    }
    // `canUse` is true at this point, so a drained sprite here means that no partner has been
    // found yet.
    if (useAlpha) SR->color = Condition(nullptr) ? Color::kWhite : kDrained;
    if (teleports.empty() && DestroyIfAlone) object->Destroy();
}

Ref<UO_RandomTeleport> UO_RandomTeleport::Arrival() const {
    // A lone partner is taken without a draw.
    return teleports.size() == 1 ? teleports.front() : Random::Pick(teleports);
}

void UO_RandomTeleport::Link(Ref<UO_RandomTeleport> other) {
    if (!Contains(teleports, other)) teleports.push_back(other);
}

void UO_RandomTeleport::OnUse() {
    if (!target || teleports.empty()) return;
    // The partner is drawn once, so that the place, the effect and the recharge all concern the
    // same one.
    UO_RandomTeleport& arrival = *Arrival();
    const Vec2 place = arrival.Position() + arrival.object->Front() * forwardOffset;
    // Only the peer that owns the creature moves it; the effect and the fades are not bound to
    // that peer.
    if (Network::IsMine(*target)) target->object->SetPosition(place);
    arrival.RestartRecharge();
    combat::ShowEffect(particles, place, kArrivalEffectSeconds);
    RestartRecharge();
}

void UO_RandomTeleport::RestartRecharge() {
    // A routine still running from an earlier use must end first, or two would lighten the same
    // sprite at once. Without `useAlpha` none starts, and `canUse` stays true.
    recharge_.Stop();
    if (useAlpha) recharge_ = Run(Recharge());
}

Routine UO_RandomTeleport::Recharge() {
    canUse = false;
    SR->color = kDrained;
    // Each frame covers a fixed share of what is left, so the return slows down. From an opacity
    // of 0.2 it takes about 654 frames to reach 0.7, some 11 seconds at 60 frames a second, and
    // longer at a lower rate.
    while (SR->color.a < kChargedOpacity) {
        SR->color = Lerp(SR->color, Color::kWhite, kRechargeStep);
        AWAIT(NextFrame());
    }
    canUse = true;
}

void UO_RandomTeleport::OnEnter(Ref<SceneObject> visitor) {
    const Ref<ArrowController> arrow = visitor->Get<ArrowController>();
    const Ref<Body> body = visitor->Get<Body>();
    // `canUse` is not asked, so arrows also pass while the teleport fades, and they start no fade
    // themselves.
    if (!teleportArrows || teleports.empty() || !arrow || !body || body->velocity == Vec2{}) return;
    const float angle = AngleBetween(visitor->Front(), object->Front());
    Log::Info("ANGLE: {}", angle);
    // Two fronts that face each other are 180 degrees apart, so an arrow may be up to 40 degrees
    // off a head-on course.
    if (angle <= kHeadOnAngle) return;
    const SceneObject& exit = *Arrival()->object;
    visitor->SetPosition(exit.Position());
    // With the exit's rotation the arrow's angle to the exit is 0, so the exit does not send it
    // straight back.
    visitor->SetRotation(exit.Rotation());
    arrow->dmg /= 2;
    arrow->parent = c::Factions::_NoFaction;
    body->velocity = exit.Front() * (kArrowExitSpeed * arrow->speedMod);
}

void UO_Switch::Initialize() {
    if (RandomDefaultIndex && Count() > 1) index = Random::Int(0, Count());
    // No object has the index -1, so this hides them all until the first use.
    ShowOnly(-1);
    LeverAct->SetActive(true);
    LeverDeact->SetActive(false);
}

bool UO_Switch::Condition(Ref<Creature> creature) {
    return creature && creature->AsHero();
}

void UO_Switch::OnUse() {
    // With three objects the uses show 0, 1, 2 and then 0 again, as the 3 left by the third use
    // wraps here. With a single object `index` alternates between 0 and -1, which shows and hides
    // it.
    if (index >= Count()) index = 0;
    ShowOnly(index);
    if (Count() == 1) {
        index = index == 0 ? -1 : 0;
    } else {
        index = RandomNextIndex ? Random::Int(0, Count()) : index + 1;
    }
    LeverAct->SetActive(!LeverAct->ActiveSelf());
    LeverDeact->SetActive(!LeverDeact->ActiveSelf());
}

void UO_Switch::ShowOnly(int shown) {
    for (int i = 0; i < Count(); ++i) SetShown(objects[i], i == shown);
}

void UO_Torch::Initialize() {
    // The draw can only light the holder; one that is set to `active` stays so whatever the
    // chance.
    if (Random::Value() < activateChance) active = true;
    activeTorch->SetActive(active);
}

bool UO_Torch::CarriesTorch(Ref<Creature> creature) const {
    return creature && creature->AsHero() && creature->AsHero()->InventoryContainsItem(torchItem);
}

void UO_Torch::OnUse() {
    // Like any item, the torch is there for each player alone.
    if (Network::Sender() != Network::LocalPlayer()) return;
    if (active) return DropTorch();
    // The bag is checked again, since the torch may have left it after `Condition` was asked.
    if (CarriesTorch(target)) TakeFromHero();
}

void UO_Torch::TakeFromHero() {
    target->AsHero()->RemoveItem(torchItem);
    activeTorch->SetActive(true);
    active = heldPlayersTorch_ = true;
    Scene::Find<PopupTextManager>()->CreatePopupText_WorldPosition(Position(), Tr("uo_torchOn"),
                                                                   kTorchTextColor, kTorchTextSize);
}

void UO_Torch::DropTorch() {
    activeTorch->SetActive(false);
    active = false;
    // A drop is made for each use: picking one up destroys it.
    const Ref<ItemDrop> torchDrop = torchItem->CreateDrop(Position())->Get<ItemDrop>();
    // A holder that was lit from the start has this false, so its torch counts as a new find.
    torchDrop->isPlayerDrop = heldPlayersTorch_;
    torchDrop->object->SetActive(true);
    torchDrop->Init(kTorchThrow);
}

REGISTER_COMPONENT(UO_RandomTeleport, IUO)
REGISTER_COMPONENT(UO_Switch, IUO)
REGISTER_COMPONENT(UO_Torch, IUO)

}  // namespace gm
