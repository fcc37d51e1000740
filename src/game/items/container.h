#pragma once

#include <vector>

#include "engine/core.h"

namespace gm {

class Debuff;
class GameManager;
class NPC;
class Picture;
class SO_Item;
class Sound;
class Sprite;

/// The picture of a container whose hit points are at or below `hp`.
struct DamageSprites {
    int hp = 0;
    Asset<Picture> sprite;
    FIELDS(hp, sprite)
};

/// A breakable thing. It rolls its loot when it starts, and keeps that hidden until it breaks.
class Container : public Component {
public:
    // Loot (container_loot.cpp)

    /// The worth of its loot, which grows with the depth when it starts.
    float price = 0;
    std::vector<Ref<SceneObject>> coinsDrop;
    std::vector<Asset<SO_Item>> itemsList;
    int maxCoins = 5;
    /// Usable items and junk.
    int maxTrashDrop = 2;
    /// Equipment, and whatever exceeds `maxTrashDrop`.
    int maxOtherDrop = 1;
    /// Shifts the roll from coins to items.
    float itemDropMod = 0;
    /// Every item that is picked drops, whatever its price.
    bool itemDrop100persent = false;
    /// Put the rolled items on display.
    std::vector<Ref<Sprite>> ShowItemsSRs;
    /// The hidden drops.
    std::vector<Ref<SceneObject>> droped;

    void GenerateLoot();

    // Hits and breaking (container.cpp)

    float hp = 0;
    /// In falling order: the last that applies shows.
    std::vector<DamageSprites> damageSprites;
    bool playDamageAnimation = true;
    /// What attacks create where they strike it.
    Ref<SceneObject> DamageParticles;
    /// Created on breaking; the first lasts a second, the other stays as debris.
    Ref<SceneObject> DestroyedParticles, DestroyedParticles2;
    Asset<Sound> DestroySound;
    /// What breaking releases: objects or monsters.
    Ref<SceneObject> DestroyedSpawnObjects;
    float destrSpawnObj_chance = 1;
    int destrSpawnObj_count = 0;
    float destrSpawnObj_range = 0;
    /// Breaking poisons every creature within this range.
    float explRange = 0;
    Asset<Debuff> AttackDebuff;
    bool DestroyParent = false;
    /// A hidden cache, which rolls and charges leave alone.
    bool hide = false;
    bool coffin = false;
    /// Lets the shots of whoever stands next to it pass.
    bool canBarricadeArch = false;
    bool canBeDestroyedByTrap = true;
    /// Turns hostile when the container goes away.
    Ref<NPC> Master;
    /// It stands in the map editor, and does nothing.
    bool EDITOR_OBJECT = false;

    FIELDS(price, coinsDrop, itemsList, maxCoins, maxTrashDrop, maxOtherDrop, itemDropMod, itemDrop100persent,
           ShowItemsSRs, hp, damageSprites, playDamageAnimation, DamageParticles, DestroyedParticles,
           DestroyedParticles2, DestroySound, DestroyedSpawnObjects, destrSpawnObj_chance,
           destrSpawnObj_count, destrSpawnObj_range, explRange, AttackDebuff, DestroyParent, hide, coffin,
           canBarricadeArch, canBeDestroyedByTrap, Master, EDITOR_OBJECT)
    REMOTE_METHODS(SetDamagePrivat)

    /// Has every peer apply the hit. `containerDestrEffect` triples the damage.
    void SetDamage(float dmg, bool notPlayerDamage, bool containerDestrEffect);
    void SetDamagePrivat(float dmg, bool notPlayerDamage, bool containerDestrEffect);
    /// A trap's hit. Every peer runs the floor's traps against its own contacts, and only the container's
    /// owner counts what they do to it, so that a trap's hit counts once and no peer breaks it alone.
    void SetTrapDamage(float dmg);

    void OnStart() override;
    void OnDestroyed() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLayerChanged() override;

    /// The layers on which a running container lies: a search for containers, which runs for most of a
    /// crowd in every step, need look at no others.
    static LayerMask Layers();

private:
    void ShowRolledItems();
    void ShowDamage();
    Routine Shake(float time, float str);
    void Break();
    void PoisonBystanders();
    void CountForAchievements();
    void LeaveEffect(Ref<SceneObject> effect, float seconds) const;
    void Release();

    Ref<GameManager> GM;
    RoutineHandle shaking_;
    bool broken_ = false;
    /// Where it is counted among the running ones; none is -1.
    int countedOn_ = -1;
};

}  // namespace gm
