/*
 * Moves creature state between peers along two routes. `SerializeState` streams the figures that
 * change all the time, while remote calls carry seldom-changing traits from the owner to the
 * copies, and hits, debuffs and charms from a copy to the owner. The `PassOn` methods and
 * `PassOnCharm` each call an RPC method of the same class, which the owner's instance then runs.
 * Every RPC method checks either that the sender owns the creature or that this peer does before
 * it changes anything. Other objects cross as view ids, with 0 for none.
 */
#include "game/creatures/creature_network.h"

#include "engine/animation/animator.h"
#include "engine/render/picture.h"
#include "engine/render/sprite.h"
#include "game/combat/arrow_controller.h"
#include "game/creatures/character.h"
#include "game/creatures/member_creature_traits.h"
#include "game/mobs/ai_controller.h"
#include "game/ui/shown.h"
#include "game/world/altars.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

// The order is part of the message: `PassOn` writes the flags by this table and `HitRPC` reads
// them back by index. The length check there notices an added flag but not two that have changed
// places.
constexpr bool Hit::*kHitFlags[] = {&Hit::notPlayerDamage, &Hit::strAttack, &Hit::ignoreShield,
                                    &Hit::ignoreDefence, &Hit::reflected};
// The index ties a picture in `HeroTraitsRPC` to its sprite, so sender and receiver need the same
// order.
constexpr Ref<Sprite> Character::*kWornSprites[] = {&Character::HeadSprite, &Character::BodySprite,
                                                    &Character::LeftHandSprite, &Character::RightHandSprite};

// What a peer says is held to these.
constexpr float kLargestFigure = 1e6f;
constexpr int kHighestLevel = 10'000;
// In seconds. `AfflictRPC` and `CharmRPC` cut longer times to this, so 900 becomes 600.
constexpr float kLongestDebuff = 600;
constexpr float kSmallestSize = 0.1f;
constexpr float kLargestSize = 5;

/// 0 for something that the other peers do not have.
int SharedViewId(const Ref<Component>& component) {
    const Ref<NetworkView> view = component ? component->Get<NetworkView>() : nullptr;
    return view && view->IsShared() ? view->Id() : 0;
}

// The reverse of `SharedViewId`. The id comes from another peer, and one that leads to no shared
// view gives null, which callers must handle.
template <class T>
Ref<T> OnView(int id) {
    const Ref<NetworkView> view = Network::FindView(id);
    return view && view->IsShared() ? view->Get<T>() : nullptr;
}

// The list is passed on as the arguments of `HeroTraitsRPC`, so its order and types must match
// that method's parameters.
Value::List TraitsOf(const Character& hero) {
    std::vector<std::string> pictures;
    for (const auto sprite : kWornSprites) {
        const Asset<Picture>& picture = (hero.*sprite)->image;
        // A sprite without a picture still adds an entry, an empty key. Leaving it out would shift
        // the later pictures and fail the receiver's length check.
        pictures.push_back(picture ? picture->Key() : "");
    }
    return {hero.HP_max(), hero.ST_max(), pictures};
}

// The nine values must match the parameters of `MonsterTraitsRPC` in order and type. One axis of
// the scale is enough, because the receiver applies it to both.
Value::List TraitsOf(const Mob& mob) {
    return {mob.lvl,      mob.upper,        mob.faction,
            mob.HP_max(), mob.attackDamage, mob.Armor,
            mob.mobPrice, mob.XP_price,     mob.object->LocalScale().x};
}

/// The catalogue's debuff of that kind, for its icon and what it creates.
Asset<Debuff> CopyOfKind(DebuffTypes type) {
    for (const Asset<Debuff>& debuff : Catalogue::LoadAll<Debuff>("debuffs/")) {
        // A copy is needed because `AfflictRPC` writes its own value and time into the result.
        if (debuff->debuffType == type) return debuff.Copy();
    }
    // A kind that the catalogue lacks still gives a usable debuff, whose value and time
    // `AfflictRPC` fills in.
    return Debuff::Of(type, 0, 0);
}

}  // namespace

REGISTER_COMPONENT(CreatureNetworkController, Component)

Ref<CreatureNetworkController> CreatureNetworkController::OfCopy(const Creature& creature) {
    return Network::IsMine(creature) ? nullptr : creature.Get<CreatureNetworkController>();
}

// From the owner

void CreatureNetworkController::SerializeState(NetworkStream& stream) {
    if (!creature_ || !creature_->initialed) return;
    Creature& creature = *creature_;
    // The writes here and the reads below must keep the same order: HP, ST for heroes alone,
    // alive, stunned. Traits are compared once for each write.
    if (stream.IsWriting()) {
        ShareTraits();
        stream.Write(creature.HP);
        if (creature.AsHero()) stream.Write(creature.ST);
        stream.Write(creature.alive);
        return stream.Write(IsShown(creature.stuningParticles));
    }
    float amount = 0;
    bool flag = false;
    if (stream.Read(amount)) creature.SetHP_cur(amount);
    if (creature.AsHero() && stream.Read(amount)) creature.SetST_cur(amount);
    // A knock-out is its owner's: a pet that is out there is left alone here too. A monster's death comes as
    // a call.
    const bool mayBeOut = creature.AsHero() || creature.IsOnlyKnockedOut();
    // The read stands first so that the value leaves the stream even for a creature that cannot be
    // knocked out; otherwise the stun flag below would be read from its place. The flag means
    // alive, hence the negation, and nothing is called while both sides agree.
    if (stream.Read(flag) && mayBeOut && flag != creature.alive) creature.SetKnockedOut(!flag);
    if (!stream.Read(flag)) return;
    SetShown(creature.stuningParticles, flag);
    creature.ctrl->anim->SetBool("stun", flag);
}

// Compares the present traits with those last sent and calls the others only on a difference. The
// remembered list starts empty, so the first pass always sends. The coin flag starts as false, so
// a hero that has not yet gathered coins this way sends nothing for it.
void CreatureNetworkController::ShareTraits() {
    const Character* hero = creature_->AsHero();
    if (!hero && !creature_->AsMob()) return;
    if (hero && hero->GetGoldNow != sharedCollectsCoins_) {
        sharedCollectsCoins_ = hero->GetGoldNow;
        Network::Call(*this, Peers::others, "CollectsCoinsRPC", sharedCollectsCoins_);
    }
    Value::List traits = hero ? TraitsOf(*hero) : TraitsOf(*creature_->AsMob());
    if (traits == sharedTraits_) return;
    sharedTraits_ = std::move(traits);
    Network::CallWith(*object, Peers::others, hero ? "HeroTraitsRPC" : "MonsterTraitsRPC", sharedTraits_);
}

void CreatureNetworkController::HeroTraitsRPC(float hpMax, float stMax,
                                              const std::vector<std::string>& pictures) {
    Character* hero = creature_ ? creature_->AsHero() : nullptr;
    // The length check also guards the loop below, which uses the index of each picture in
    // `kWornSprites`.
    if (!hero || !Network::SenderOwns(*this) || pictures.size() != std::size(kWornSprites)) return;
    // The maximum is moved through its modifier by the difference: with `HP_max()` at 100 and 130
    // received, `hpMod` grows by 30. Assigning the received figure to the modifier would count the
    // hero's base twice. The lower bound of 1 keeps a zero or negative maximum out.
    hero->hpMod += Clamp(hpMax, 1, kLargestFigure) - hero->HP_max();
    hero->mpMod += Clamp(stMax, 0, kLargestFigure) - hero->ST_max();
    for (size_t i = 0; i < pictures.size(); ++i) {
        (hero->*kWornSprites[i])->image = Catalogue::Load<Picture>(pictures[i]);
    }
}

void CreatureNetworkController::CollectsCoinsRPC(bool on) {
    Character* hero = creature_ ? creature_->AsHero() : nullptr;
    if (hero && Network::SenderOwns(*this)) hero->GetGoldNow = on;
}

namespace {

/// The sides that a member's creature may fight for: its hero's, and that of each of the floor's altars that
/// calls it up.
std::vector<c::Factions> SidesOf(int player, std::string_view key) {
    // The list can hold the same side twice, and it stays empty if the player has no shared hero
    // and no altar calls up this kind.
    std::vector<c::Factions> sides;
    for (const Ref<NetworkView>& view : Network::SharedViewsOf(player)) {
        if (const Ref<Character> hero = view->Get<Character>()) sides.push_back(hero->faction);
    }
    for (const Ref<UO_AltarSpawnCreature>& altar : Scene::FindAll<UO_AltarSpawnCreature>()) {
        // An altar counts if any row of its creatures names this template key, so its side is open
        // to the kinds it calls up and not to others.
        const bool calls = std::ranges::any_of(altar->creatures, [&](const RandomCreature& row) {
            return std::ranges::any_of(row.creatures, [&](const Ref<Mob>& kind) {
                return kind && kind->object->TemplateKey() == key;
            });
        });
        if (calls) sides.push_back(altar->creatureFaction);
    }
    return sides;
}

}  // namespace

// Takes over the owner's figures in steps whose order matters: limit them, note whether the
// monster is unhurt, apply the upper, write the figures, then set HP against the new maximum.
void CreatureNetworkController::MonsterTraitsRPC(int level, Mob::MobUppers upper, c::Factions faction,
                                                 float hpMax, float damage, int armor, int price,
                                                 int experience, float size) {
    Mob* mob = creature_ ? creature_->AsMob() : nullptr;
    if (!mob || !Network::SenderOwns(*this)) return;
    MemberCreatureTraits traits{.level = Clamp(level, 0, kHighestLevel),
                                .faction = faction,
                                .hpMax = Clamp(hpMax, 0, kLargestFigure),
                                .damage = Clamp(damage, 0, kLargestFigure),
                                .armor = Clamp(armor, 0, ToInt(kLargestFigure)),
                                .price = Clamp(price, 0, ToInt(kLargestFigure)),
                                .experience = Clamp(experience, 0, ToInt(kLargestFigure))};
    // The host runs the floor's monsters; a member's own creature is only what its play could make.
    const int sender = Network::Sender();
    // The template is found by this object's own key, not by anything in the message, so a sender
    // cannot choose what its figures are measured against.
    const Ref<SceneObject> original = Scene::Template(object->TemplateKey());
    const Ref<Mob> template_ = original ? original->Get<Mob>() : nullptr;
    if (sender != Network::HostPlayer() && template_)
        traits.HoldTo(*template_, SidesOf(sender, object->TemplateKey()), mob->faction);
    // This must be asked before the maximum changes. A monster at 50 of 50 that gets a maximum of
    // 80 goes to 80, while one at 30 of 50 stays at 30. One that is not yet initialised counts as
    // unhurt.
    const bool unhurt = !mob->initialed || mob->HP >= mob->HP_max();
    // `_endValue` leaves the present upper in place. `UseUppers` runs before the assignments
    // below, so the received figures have the last word over anything it sets.
    if (upper != Mob::MobUppers::_endValue) mob->upper = upper;
    if (mob->upper != Mob::MobUppers::normal && mob->Get<AIController>()) mob->UseUppers();
    mob->faction = traits.faction;
    mob->lvl = traits.level;
    // The modifier is taken off so that base and modifier add up to the received figure: 120 with
    // an `hpMod` of 20 gives a base of 100.
    mob->hpMax = traits.hpMax - mob->hpMod;
    mob->attackDamage = traits.damage;
    mob->Armor = traits.armor;
    mob->mobPrice = traits.price;
    mob->XP_price = traits.experience;
    mob->object->SetLocalScale(Vec2(Clamp(size, kSmallestSize, kLargestSize)));
    mob->SetHP_cur(unhurt ? mob->HP_max() : mob->HP);
    mob->RollOwnShareOfLoot();
}

// To the owner

void CreatureNetworkController::PassOn(const Hit& hit) {
    const int source = SharedViewId(hit.source);
    const int arrow = SharedViewId(hit.arrowSource);
    // One known id is enough: an arrow that is shared still carries the hit when its shooter is
    // not, and the source then arrives as 0.
    if (source == 0 && arrow == 0) return;
    Value::List flags;
    for (const auto flag : kHitFlags) flags.emplace_back(hit.*flag);
    // `HitRPC` rebuilds the hit from these values alone; its other fields keep their defaults.
    Network::Call(*this, Peers::owner, "HitRPC", hit.dmg, hit.critical, source, arrow, flags);
}

void CreatureNetworkController::HitRPC(float dmg, float critical, int sourceView, int arrowView,
                                       const std::vector<bool>& flags) {
    if (!creature_ || !creature_->AsHero() || !Network::IsMine(*this) || flags.size() != std::size(kHitFlags))
        return;
    // Negative damage becomes 0. A source that has gone by the time the call arrives is left null,
    // a case that `DamageIntake` handles by skipping direction, range and whatever concerns the
    // attacker.
    Hit hit{.dmg = Clamp(dmg, 0, kLargestFigure),
            .critical = critical,
            .source = OnView<Controller>(sourceView),
            .arrowSource = OnView<ArrowController>(arrowView)};
    for (size_t i = 0; i < flags.size(); ++i) hit.*kHitFlags[i] = flags[i];
    creature_->SetDamage(hit);
}

// Only the kind and its numbers travel; the owner takes the rest of the debuff from its own
// catalogue through `CopyOfKind`.
void CreatureNetworkController::PassOn(Affliction how, const Debuff& debuff, bool pop) {
    Network::Call(*this, Peers::owner, "AfflictRPC", how, debuff.debuffType, debuff.value, debuff.time, pop);
}

void CreatureNetworkController::AfflictRPC(Affliction how, DebuffTypes type, float value, float time,
                                           bool pop) {
    if (!creature_ || !creature_->initialed || !object->IsActive() || !Network::IsMine(*this)) return;
    const Asset<Debuff> debuff = CopyOfKind(type);
    debuff->value = Clamp(value, 0, kLargestFigure);
    // No time would mean for ever.
    debuff->time = Clamp(time, Time::kPhysicsStep, kLongestDebuff);
    // `pop` matters for a plain debuff alone; the other two routes do not take it.
    switch (how) {
        case Affliction::debuff: return creature_->AddEffect(debuff, pop);
        case Affliction::poison: return creature_->AddPoison(debuff);
        case Affliction::petrification: return creature_->AddPetrification(debuff);
    }
}

void CreatureNetworkController::PassOnCharm(float seconds, const Controller& caster) {
    // The view sent is that of the caster's creature, and `CharmRPC` looks for a `Character` on
    // it, so a caster that is not a hero has no effect there.
    Network::Call(*this, Peers::owner, "CharmRPC", seconds, SharedViewId(caster._creature));
}

void CreatureNetworkController::CharmRPC(float seconds, int casterView) {
    const Ref<AIController> ai = Get<AIController>();
    const Ref<Character> caster = OnView<Character>(casterView);
    // The caster must be found even to end a charm, since this check comes before the choice
    // below.
    if (!ai || !ai->IsRunning() || !Network::IsMine(*this) || !caster) return;
    seconds > 0 ? ai->Control({}, std::min(seconds, kLongestDebuff), caster->object) : ai->ControllOff();
}

}  // namespace gm
