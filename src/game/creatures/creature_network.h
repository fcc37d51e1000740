#pragma once

#include "game/creatures/creature.h"
#include "game/mobs/mob.h"
#include "services/multiplayer/network_view.h"

namespace gm {

/// Keeps a creature's copies in step with its owner's, and takes to the owner what befalls a copy. Only the
/// owner has a hero's gear and buffs or steers a monster, so hits on heroes and all debuffs are its to work
/// out.
class CreatureNetworkController : public Component, public Streamed {
public:
    enum class Affliction { debuff, poison, petrification };

    REMOTE_METHODS(HeroTraitsRPC, CollectsCoinsRPC, MonsterTraitsRPC, HitRPC, AfflictRPC, CharmRPC)

    /// Empty unless the creature is another peer's.
    static Ref<CreatureNetworkController> OfCopy(const Creature& creature);

    /// Drops a hit whose source every peer has for itself, such as a trap: the owner's own will strike.
    void PassOn(const Hit& hit);
    void PassOn(Affliction how, const Debuff& debuff, bool pop = true);
    /// No seconds end the charm.
    void PassOnCharm(float seconds, const Controller& caster);

    void HeroTraitsRPC(float hpMax, float stMax, const std::vector<std::string>& pictures);
    /// Whether the hero gathers coins wherever they land, which others need to believe what it gathers.
    void CollectsCoinsRPC(bool on);
    void MonsterTraitsRPC(int level, Mob::MobUppers upper, c::Factions faction, float hpMax, float damage,
                          int armor, int price, int experience, float size);
    void HitRPC(float dmg, float critical, int sourceView, int arrowView, const std::vector<bool>& flags);
    void AfflictRPC(Affliction how, DebuffTypes type, float value, float time, bool pop);
    void CharmRPC(float seconds, int casterView);

    void OnCreated() override { creature_ = Get<Creature>(); }
    void SerializeState(NetworkStream& stream) override;

private:
    /// What seldom changes goes out reliably, when it does.
    void ShareTraits();

    Ref<Creature> creature_;
    Value::List sharedTraits_;
    bool sharedCollectsCoins_ = false;
};

}  // namespace gm
