// Who may send each of the game's remote calls. A peer's copy believes a call only from the player that could
// have done what it tells; see RemoteRules.

#include <algorithm>
#include <cctype>
#include <tuple>

#include "engine/gui/texts.h"
#include "engine/physics/collider.h"
#include "game/combat/arrow_controller.h"
#include "game/core/member_blows.h"
#include "game/creatures/character.h"
#include "game/creatures/creature.h"
#include "game/creatures/creature_network.h"
#include "game/creatures/effect.h"
#include "game/items/item_drop.h"
#include "game/items/so_item.h"
#include "game/mobs/mob.h"
#include "game/world/altars.h"
#include "game/world/uo_stairs.h"
#include "game/world/usable_object.h"
#include "services/multiplayer/network.h"
#include "services/multiplayer/remote_rules.h"

namespace gm {
namespace {

using enum RemoteSender;

/// How far a player's creature or shot may be from what it struck or touched: a blast, a chain to a
/// neighbour, a fast shot and the lag of the positions that owners stream. About a screen and a half.
constexpr float kReach = 12;
/// All the greed that a hero's worn pieces can add to each coin.
constexpr int kMostCoinBonus = 100;
/// The strongest push that the game makes: a boss's shove to its front.
constexpr float kStrongestPush = 7;
/// The camera shake that a blow of this player's hero makes.
constexpr float kLongestHitShake = 0.1f;
constexpr float kStrongestHitShake = 0.4f;

bool IsOwner(const Component& target, int sender) {
    const Ref<NetworkView> view = target.object->Get<NetworkView>();
    return view && view->Owner() == sender;
}

bool IsFighter(const SceneObject& object) {
    return object.Get<Creature>() || object.Get<ArrowController>();
}

/// Whether the place is within reach of the target's body (a long wall is struck at its end), or, for this
/// peer's own creature, of where it stood lately: the sender struck it where it saw it, late.
bool IsWithinReachOf(const Component& target, Vec2 place) {
    const Ref<NetworkView> own = target.object->Get<NetworkView>();
    if (own && own->IsMine() && own->WasLatelyWithin(place, kReach)) return true;
    if (SqrDistance(target.Position(), place) <= kReach * kReach) return true;
    return std::ranges::any_of(target.object->GetAllInChildren<Collider>(),
                               [&](const Ref<Collider>& collider) {
                                   const Bounds body = collider->GetBounds();
                                   const Vec2 closest(Clamp(place.x, body.min.x, body.max.x),
                                                      Clamp(place.y, body.min.y, body.max.y));
                                   return SqrDistance(closest, place) <= kReach * kReach;
                               });
}

bool IsPet(const SceneObject& object) {
    return object.TemplateKey().starts_with("pets/");
}

/// Whose acts the player's calls may tell of: the host's are all its creatures and shots, since it runs the
/// floor's monsters; a member's are its hero and pets alone, for it can make others wherever it likes.
bool ActsFor(int sender, const SceneObject& object) {
    if (sender == Network::HostPlayer()) return IsFighter(object);
    return object.Get<Character>() || (IsPet(object) && object.Get<Creature>());
}

/// Whether the player has a creature or a shot of its own near the target, such as the one that struck it.
/// One that has fallen or stuck here counts where it was: a late line brings its last acts after that.
bool ReachesIt(const Component& target, int sender, Arguments) {
    return std::ranges::any_of(Network::SharedViewsOf(sender), [&](const Ref<NetworkView>& view) {
        return ActsFor(sender, *view->object) && IsWithinReachOf(target, view->object->Position());
    });
}

template <class T>
std::optional<T> Argument(Arguments arguments, size_t index) {
    return index < arguments.size() ? arguments[index].As<T>() : std::nullopt;
}

/// The creature or shot that the view with the argument's id holds, when the sender owns it.
Ref<SceneObject> SendersOwn(Arguments arguments, size_t index, int sender) {
    const std::optional<int> id = Argument<int>(arguments, index);
    const Ref<NetworkView> view = id ? Network::FindView(*id) : nullptr;
    return view && view->IsShared() && view->Owner() == sender && IsFighter(*view->object) ? view->object
                                                                                           : nullptr;
}

/// What one blow of a creature can come to, beyond its damage: a strong or special attack, a skill's share.
constexpr float kStrongestBlowFactor = 4;

Ref<Character> HeroOf(int member) {
    for (const Ref<NetworkView>& view : Network::SharedViewsOf(member)) {
        if (const Ref<Character> hero = view->Get<Character>()) return hero;
    }
    return nullptr;
}

/// The heaviest blow that the player's fighters could deal the victim: its hero's, wherever it stands (its
/// reach is judged apart), or that of a creature of its own beside the victim.
float StrongestBlowOfPlayer(const Creature& victim, int sender) {
    const Ref<Character> hero = HeroOf(sender);
    float strongest = hero ? MemberBlows::StrongestOn(*hero, victim) : 0;
    for (const Ref<NetworkView>& view : Network::SharedViewsOf(sender)) {
        const Ref<Creature> creature = view->Get<Creature>();
        if (creature && !creature->AsHero() && IsWithinReachOf(victim, view->object->Position()))
            strongest = std::max(strongest, kStrongestBlowFactor * creature->Damage());
    }
    return strongest;
}

int ViewIdOf(const Component& target) {
    const Ref<NetworkView> view = target.object->Get<NetworkView>();
    return view ? view->Id() : 0;
}

/// The host runs the floor's monsters and is believed for their blows; a member's blow on a monster is no
/// heavier, nor its blows faster, than its hero and creatures could strike.
bool IsBlowItCouldStrike(const Creature& victim, int sender, Arguments arguments) {
    if (sender == Network::HostPlayer()) return true;
    const std::optional<float> damage = Argument<float>(arguments, 0);
    return damage &&
           MemberBlows::TakeBlow(sender, ViewIdOf(victim), *damage, StrongestBlowOfPlayer(victim, sender));
}

/// A hero's hurts are worked out by its own player, whom others tell of their hits; a monster's by whoever
/// hit it.
bool MayHurt(const Component& target, int sender, Arguments arguments) {
    const auto& creature = static_cast<const Creature&>(target);
    if (creature.AsHero()) return IsOwner(target, sender);
    return ReachesIt(target, sender, arguments) && IsBlowItCouldStrike(creature, sender, arguments);
}

/// The blow that kills a monster may be any player's, and its hurt has arrived before the death. A player
/// beside it may have seen it with less health than this peer, which heals it: a member that struck it lately
/// could hurt it to death anyway, when one blow of its could take what is left.
bool MayKill(const Component& target, int sender, Arguments arguments) {
    const auto& creature = static_cast<const Creature&>(target);
    if (IsOwner(target, sender)) return true;
    if (creature.AsHero()) return false;
    if (creature.HP < 1) return true;
    if (!ReachesIt(target, sender, arguments)) return false;
    return sender == Network::HostPlayer() || (MemberBlows::StruckLately(sender, ViewIdOf(target)) &&
                                               creature.HP <= StrongestBlowOfPlayer(creature, sender));
}

/// The strongest blow that the floor's monsters can deal here, for a shot whose shooter this peer does not
/// know, such as one that a monster fires back.
float StrongestMonsterBlow() {
    float strongest = 0;
    for (const Ref<Mob>& mob : Scene::FindAll<Mob>()) {
        if (!IsPet(*mob->object) && mob->faction != c::Factions::Human)
            strongest = std::max(strongest, mob->Damage());
    }
    return strongest;
}

/// What the blow of the monster, or of the shot, could come to at most; none for a hero's, a pet's or a
/// friend's, which never strike heroes.
std::optional<float> StrongestBlowOf(const SceneObject& source, const Creature& victim) {
    if (const Ref<ArrowController> shot = source.Get<ArrowController>()) {
        const Ref<Creature> shooter = shot->source ? shot->source->Get<Creature>() : nullptr;
        if (!shooter && shot->parent == victim.faction) return std::nullopt;
        if (!shooter) return kStrongestBlowFactor * StrongestMonsterBlow();
        return StrongestBlowOf(*shooter->object, victim);
    }
    const Ref<Creature> creature = source.Get<Creature>();
    if (!creature || creature->AsHero() || IsPet(source) || creature->faction == victim.faction)
        return std::nullopt;
    return kStrongestBlowFactor * creature->Damage();
}

/// A hit on a hero comes from the player whose monster or shot struck it, names that one, and is no stronger
/// than its blow can be.
bool IsStrikersHit(const Component& target, int sender, Arguments arguments) {
    const std::optional<float> damage = Argument<float>(arguments, 0);
    if (!damage) return false;
    const auto& victim = static_cast<const CreatureNetworkController&>(target);
    const Ref<Creature> hero = victim.Get<Creature>();
    if (!hero) return false;
    for (const size_t striker : {2, 3}) {
        const Ref<SceneObject> source = SendersOwn(arguments, striker, sender);
        if (!source || !IsWithinReachOf(target, source->Position())) continue;
        const std::optional<float> strongest = StrongestBlowOf(*source, *hero);
        if (strongest && *damage <= *strongest) return true;
    }
    return false;
}

/// The longest and strongest that a debuff of the kind comes: the catalogue's, and those that blows lay.
std::pair<float, float> MostOfKind(DebuffTypes type) {
    float longest = 0, strongest = 0;
    for (const Asset<Debuff>& debuff : Catalogue::LoadAll<Debuff>()) {
        if (debuff->debuffType != type) continue;
        longest = std::max(longest, debuff->time);
        strongest = std::max(strongest, debuff->value);
    }
    if (type == DebuffTypes::Poison) longest = std::max(longest, Debuff::kWeaponPoisonTime);
    if (type == DebuffTypes::Stun) longest = std::max(longest, Debuff::kMonsterStunTime);
    return {longest, strongest};
}

/// A debuff on a monster comes from near a hero or pet of the sender, whose skills lay them. One on a hero
/// comes from a monster of the sender's beside it, and lasts and weighs no more than that monster's could: a
/// poisoned blow weighs its damage.
bool IsAfflictionItCouldLay(const Component& target, int sender, Arguments arguments) {
    const Ref<Creature> victim = target.Get<Creature>();
    if (!victim || !victim->AsHero()) return ReachesIt(target, sender, arguments);
    const std::optional<DebuffTypes> type = Argument<DebuffTypes>(arguments, 1);
    const std::optional<float> value = Argument<float>(arguments, 2);
    const std::optional<float> time = Argument<float>(arguments, 3);
    if (!type || !value || !time) return false;
    const auto [longest, strongest] = MostOfKind(*type);
    if (*time > longest) return false;
    return std::ranges::any_of(Network::SharedViewsOf(sender), [&](const Ref<NetworkView>& view) {
        const std::optional<float> blow = StrongestBlowOf(*view->object, *victim);
        return blow && !view->Get<ArrowController>() && IsWithinReachOf(target, view->object->Position()) &&
               *value <= std::max(strongest, *blow);
    });
}

/// A charm is cast by the sender's own hero.
bool IsCastersCharm(const Component& target, int sender, Arguments arguments) {
    const Ref<SceneObject> caster = SendersOwn(arguments, 1, sender);
    return caster && caster->Get<Character>() && IsWithinReachOf(target, caster->Position());
}

/// A shove from near, no stronger than the game's own; a negative one would pull.
bool IsPushFromNearby(const Component& target, int sender, Arguments arguments) {
    const std::optional<Vec2> point = Argument<Vec2>(arguments, 0);
    const std::optional<float> strength = Argument<float>(arguments, 1);
    return point && strength && *strength >= 0 && *strength <= kStrongestPush &&
           IsWithinReachOf(target, *point) && ReachesIt(target, sender, arguments);
}

/// A coin is taken by a hero or pet that touched it, or gathered by a hero with the lodestone wherever it
/// lands; a thief that has fallen here may have taken it just before.
bool MayGatherCoin(const Component& target, int sender) {
    return std::ranges::any_of(Network::SharedViewsOf(sender), [&](const Ref<NetworkView>& view) {
        const Ref<Creature> creature = view->Get<Creature>();
        return creature && ActsFor(sender, *view->object) &&
               ((creature->AsHero() && creature->GetGoldNow) ||
                IsWithinReachOf(target, view->object->Position()));
    });
}

/// A member makes drops where its own play drops them, which no other peer can bear out: they pay the room
/// only when another player takes them.
bool IsMembersOwnDrop(const Component& drop, int sender) {
    return sender != Network::HostPlayer() && IsOwner(drop, sender);
}

/// Coins of the drop itself, or what selling its junk could fetch to the hero who touched it.
bool IsThisDropsGold(const Component& target, int sender, Arguments arguments) {
    if (IsMembersOwnDrop(target, sender)) return false;
    const auto& drop = static_cast<const ItemDrop&>(target);
    const std::optional<int> amount = Argument<int>(arguments, 0);
    if (!amount || *amount < 0) return false;
    if (const Asset<SO_ItemTrash> junk = drop.item.As<SO_ItemTrash>()) {
        return *amount <= ToInt(junk->Price() * ItemDrop::kJunkMaxShare) + 1 &&
               ReachesIt(target, sender, arguments);
    }
    return drop.effect == ItemDrop::DropEffect::ADD_GOLD && *amount <= drop.Value + kMostCoinBonus &&
           MayGatherCoin(target, sender);
}

bool IsGemTouched(const Component& target, int sender, Arguments arguments) {
    return !IsMembersOwnDrop(target, sender) &&
           static_cast<const ItemDrop&>(target).effect == ItemDrop::DropEffect::ADD_CRYSTALL &&
           ReachesIt(target, sender, arguments);
}

/// Its owner's traps and blasts strike it too, and need no creature of that player beside it.
bool MayBreak(const Component& target, int sender, Arguments arguments) {
    return IsOwner(target, sender) || ReachesIt(target, sender, arguments);
}

/// A drop goes when a hero took it, or once its coins were paid to one far off.
bool MayRemoveDrop(const Component& target, int sender, Arguments arguments) {
    return IsOwner(target, sender) || static_cast<const ItemDrop&>(target).Paid() ||
           ReachesIt(target, sender, arguments);
}

/// Only the stairs' own player is offered them: the host's hero leads the room to the next floor. A way off
/// the floor takes the whole room along, so only the floor's own, the host's, leads anywhere.
bool MayUse(const Component& target, int sender, Arguments) {
    const auto& usable = static_cast<const UsableObject&>(target);
    const bool stairs = usable._IUO.As<UO_Stairs>() != nullptr;
    if (!stairs && !usable._IUO.As<UO_Move_to_Location>()) return true;
    const Ref<NetworkView> view = target.object->Get<NetworkView>();
    return view && view->IsHosts() && (!stairs || sender == Network::HostPlayer());
}

/// A recipe names the item that it unlocks in every peer's profile: only a drop that its owner made a recipe
/// unlocks one, and only its own item.
bool IsThisDropsRecipe(const Component& target, int, Arguments arguments) {
    const auto& drop = static_cast<const ItemDrop&>(target);
    const std::optional<std::string> name = Argument<std::string>(arguments, 0);
    return drop.recipe && drop.item && name == drop.item->Name;
}

bool IsNumber(std::string_view text) {
    const auto digit = [](unsigned char c) { return std::isdigit(c) != 0; };
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
    return !whole.empty() && std::ranges::all_of(whole, digit) && std::ranges::all_of(fraction, digit) &&
           (point == std::string_view::npos || !fraction.empty());
}

/// The drops' popups only: a gain of coins, health or mana, or a gem in either language.
bool IsDropsPopup(const Component&, int, Arguments arguments) {
    constexpr size_t kLongestNumber = 16;
    const std::optional<std::string> text = Argument<std::string>(arguments, 2);
    if (!text) return false;
    if (*text == Texts::In(Language::english, "crystal") || *text == Texts::In(Language::russian, "crystal"))
        return true;
    std::string_view gain = *text;
    if (gain.ends_with("HP") || gain.ends_with("MP")) gain.remove_suffix(2);
    return gain.starts_with('+') && gain.size() <= kLongestNumber && IsNumber(gain.substr(1));
}

/// A blow of this player's hero, worked out by the player that it struck.
bool IsHitShake(const Component& target, int sender, Arguments arguments) {
    const std::optional<float> time = Argument<float>(arguments, 0);
    const std::optional<float> strength = Argument<float>(arguments, 1);
    return time && strength && *time >= 0 && *time <= kLongestHitShake && *strength >= 0 &&
           *strength <= kStrongestHitShake && ReachesIt(target, sender, arguments);
}

/// A guest asks once its hero is on the floor.
bool HasHero(const Component&, int sender, Arguments) {
    return std::ranges::any_of(Network::SharedViewsOf(sender), [](const Ref<NetworkView>& view) {
        return view->Get<Character>() != nullptr;
    });
}

const std::tuple<const char*, const char*, RemoteRule> kRules[] = {
    {"Creature", "DamageReaction", {anyMember, MayHurt}},
    {"Creature", "Death", {anyMember, MayKill}},
    {"Character", "InitializeStats", {owner}},
    {"Character", "ChangeFaction", {owner}},
    {"CreatureNetworkController", "HeroTraitsRPC", {owner}},
    {"CreatureNetworkController", "CollectsCoinsRPC", {owner}},
    {"CreatureNetworkController", "MonsterTraitsRPC", {owner}},
    // Whoever works out a hit or an effect tells the victim's owner, from near enough to have dealt it.
    {"CreatureNetworkController", "HitRPC", {anyMember, IsStrikersHit}},
    {"CreatureNetworkController", "AfflictRPC", {anyMember, IsAfflictionItCouldLay}},
    {"CreatureNetworkController", "CharmRPC", {anyMember, IsCastersCharm}},
    {"Controller", "AttackRPC", {owner}},
    {"Controller", "PushMeRPC", {anyMember, ReachesIt}},
    {"Controller", "PushMeFromPointRPC", {anyMember, IsPushFromNearby}},
    {"Controller", "LoadLoadout_RPC", {owner}},
    {"Controller", "BersRotateAttackLoopRPC", {owner}},
    {"PlayerController", "LoadDefaultRPC", {owner}},
    {"PlayerController", "Roll", {owner}},
    {"PlayerController", "ShakeCameraInstance", {anyMember, IsHitShake}},
    {"AIController", "CueRPC", {owner}},
    {"Mob", "AddToGM_RPC", {owner}},
    {"ArrowController", "InitRPC", {owner}},
    {"ArrowController", "EnterWallRPC", {owner}},
    {"ArrowController", "EnterCreatureRPC", {owner}},
    {"ArrowController", "EnterContainerRPC", {owner}},
    {"Container", "SetDamagePrivat", {anyMember, MayBreak}},
    // The drop's events come from the peer whose hero took it.
    {"ItemDrop", "ThrownRPC", {owner}},
    {"ItemDrop", "SetAsRecipe", {owner}},
    {"ItemDrop", "GetGoldEvent", {anyMember, IsThisDropsGold}},
    {"ItemDrop", "GetGemEvenet", {anyMember, IsGemTouched}},
    {"ItemDrop", "GetRecipe", {anyMember, IsThisDropsRecipe}},
    {"ItemDrop", "GetRecipeUsable", {anyMember, IsThisDropsRecipe}},
    {"ItemDrop", "DisableMe", {anyMember, MayRemoveDrop}},
    {"PopupTextManager", "CreatePopupRPC", {anyMember, IsDropsPopup}},
    {"UsableObject", "OnUseRPC", {anyMember, MayUse}},
    {"LocationManager_Camp", "CheckTrader", {host}},
    {"Fading", "FadeMe", {host}},
    // Each guest asks once its floor is built.
    {"GameManager", "CheckNewPlayers", {anyMember, HasHero}},
};

/// What the floors, the fights and the loot make for the whole room. Floors, towns and the places of
/// hand-made scenes are every peer's own.
constexpr const char* kSharedTemplates[] = {
    "Drop",    "altars",      "bosses", "containers",  "contraptions", "creatures",
    "effects", "gates",       "heroes", "mercenaries", "monsters",     "passages",
    "pets",    "projectiles", "rooms",  "scenery",     "spawners",     "summons",
};

/// Laid out by the host's floor and run by every peer against its own contacts.
constexpr const char* kHostsTemplates[] = {"traps"};

/// What a member's own play makes beside its hero: its pets and shots, the loot of its own boss and arena,
/// and the creatures that its items and the floor's altars call up.
constexpr const char* kMembersTemplates[] = {"pets", "projectiles", "Drop"};
/// How far from its hero a member's play makes things: a shot that a monster fires back, an altar's creature.
constexpr float kMakingReach = kReach;

bool Lists(const RandomCreature& row, std::string_view key) {
    return std::ranges::any_of(
        row.creatures, [&](const Ref<Mob>& kind) { return kind && kind->object->TemplateKey() == key; });
}

/// The creatures that items and the floor's altars call up for a hero.
bool IsCalledUp(std::string_view key) {
    for (const Asset<Buff>& buff : Catalogue::LoadAll<Buff>()) {
        if (buff->OnUseGo && buff->OnUseGo->TemplateKey() == key) return true;
    }
    return std::ranges::any_of(
        Scene::FindAll<UO_AltarSpawnCreature>(), [&](const Ref<UO_AltarSpawnCreature>& altar) {
            return std::ranges::any_of(altar->creatures,
                                       [&](const RandomCreature& row) { return Lists(row, key); });
        });
}

bool IsInMembersFolder(std::string_view key) {
    return std::ranges::find(kMembersTemplates, key.substr(0, key.find('/'))) != std::end(kMembersTemplates);
}

/// A member makes its one hero where it likes (it stands on the host's spot), and all else near that hero.
RemoteRules::CreateRefusal RefusedMemberCreate(const SceneObject& original, int member, Vec2 position) {
    const Ref<Character> hero = HeroOf(member);
    if (original.Get<Character>()) return {hero ? "a second hero" : nullptr};
    const std::string_view key = original.TemplateKey();
    if (!IsInMembersFolder(key) && !IsCalledUp(key)) return {"a template that only the host sends"};
    if (!hero) return {"made before its hero", true};
    if (SqrDistance(hero->Position(), position) > kMakingReach * kMakingReach)
        return {"made far from its hero", true};
    return {};
}

[[maybe_unused]] const bool kDeclared = [] {
    RemoteRules::DeclareMemberCreates(RefusedMemberCreate);
    for (const auto& [type, method, rule] : kRules) RemoteRules::Declare(type, method, rule);
    for (const char* kind : kSharedTemplates) RemoteRules::DeclareSharedTemplates(kind);
    for (const char* kind : kHostsTemplates) RemoteRules::DeclareHostsTemplates(kind);
    return true;
}();

}  // namespace
}  // namespace gm
