// Who may send each of the game's remote calls. A peer's copy believes a call only from the player that could
// have done what it tells; see RemoteRules.

#include <tuple>

#include "game/creatures/creature.h"
#include "game/items/item_drop.h"
#include "game/world/uo_stairs.h"
#include "game/world/usable_object.h"
#include "services/multiplayer/network.h"
#include "services/multiplayer/remote_rules.h"

namespace gm {
namespace {

using enum RemoteSender;

bool IsOwner(const Component& target, int sender) {
    const Ref<NetworkView> view = target.object->Get<NetworkView>();
    return view && view->Owner() == sender;
}

/// A hero's hurts are worked out by its own player, whom others tell of their hits; a monster's by whoever
/// hit it.
bool MayHurt(const Component& target, int sender, Arguments) {
    return !static_cast<const Creature&>(target).AsHero() || IsOwner(target, sender);
}

/// The blow that kills a monster may be any player's, and its hurt has arrived before the death.
bool MayKill(const Component& target, int sender, Arguments) {
    const auto& creature = static_cast<const Creature&>(target);
    return IsOwner(target, sender) || (!creature.AsHero() && creature.HP < 1);
}

/// Only the host's hero is offered the stairs, and it leads the room to the next floor.
bool MayUse(const Component& target, int sender, Arguments) {
    const auto& usable = static_cast<const UsableObject&>(target);
    return !usable._IUO.As<UO_Stairs>() || sender == Network::HostPlayer();
}

/// A recipe names the item that it unlocks in every peer's profile: only a drop that its owner made a recipe
/// unlocks one, and its own item where this peer knows it.
bool IsThisDropsRecipe(const Component& target, int, Arguments arguments) {
    const auto& drop = static_cast<const ItemDrop&>(target);
    const std::optional<std::string> name = arguments.empty() ? std::nullopt : arguments[0].As<std::string>();
    return drop.recipe && (!drop.item || name == drop.item->Name);
}

const std::tuple<const char*, const char*, RemoteRule> kRules[] = {
    {"Creature", "DamageReaction", {anyMember, MayHurt}},
    {"Creature", "Death", {anyMember, MayKill}},
    {"Character", "InitializeStats", {owner}},
    {"Character", "ChangeFaction", {owner}},
    {"CreatureNetworkController", "HeroTraitsRPC", {owner}},
    {"CreatureNetworkController", "MonsterTraitsRPC", {owner}},
    // Whoever works out a hit or an effect tells the victim's owner.
    {"CreatureNetworkController", "HitRPC", {anyMember}},
    {"CreatureNetworkController", "AfflictRPC", {anyMember}},
    {"CreatureNetworkController", "CharmRPC", {anyMember}},
    {"Controller", "AttackRPC", {owner}},
    {"Controller", "PushMeRPC", {anyMember}},
    {"Controller", "PushMeFromPointRPC", {anyMember}},
    {"Controller", "LoadLoadout_RPC", {owner}},
    {"Controller", "BersRotateAttackLoopRPC", {owner}},
    {"PlayerController", "LoadDefaultRPC", {owner}},
    {"PlayerController", "ShowRollRPC", {owner}},
    {"PlayerController", "ShakeCameraInstance", {anyMember}},
    {"AIController", "CueRPC", {owner}},
    {"Mob", "AddToGM_RPC", {owner}},
    {"ArrowController", "InitRPC", {owner}},
    {"ArrowController", "EnterWallRPC", {owner}},
    {"ArrowController", "EnterCreatureRPC", {owner}},
    {"ArrowController", "EnterContainerRPC", {owner}},
    {"Container", "SetDamagePrivat", {anyMember}},
    // The drop's events come from the peer whose hero took it.
    {"ItemDrop", "ThrownRPC", {owner}},
    {"ItemDrop", "SetAsRecipe", {owner}},
    {"ItemDrop", "GetGoldEvent", {anyMember}},
    {"ItemDrop", "GetGemEvenet", {anyMember}},
    {"ItemDrop", "GetRecipe", {anyMember, IsThisDropsRecipe}},
    {"ItemDrop", "GetRecipeUsable", {anyMember, IsThisDropsRecipe}},
    {"ItemDrop", "DisableMe", {anyMember}},
    {"PopupTextManager", "CreatePopupRPC", {anyMember}},
    {"UsableObject", "OnUseRPC", {anyMember, MayUse}},
    {"LocationManager_Camp", "CheckTrader", {host}},
    {"Fading", "FadeMe", {host}},
    // Each guest asks once its floor is built.
    {"GameManager", "CheckNewPlayers", {anyMember}},
};

[[maybe_unused]] const bool kDeclared = [] {
    for (const auto& [type, method, rule] : kRules) RemoteRules::Declare(type, method, rule);
    return true;
}();

}  // namespace
}  // namespace gm
