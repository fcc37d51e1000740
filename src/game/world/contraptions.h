#pragma once

#include "game/world/iuo.h"

namespace gm {

class SO_Item;
class Sprite;

/// Sends its user to another teleport of its group. Its object needs the tag "Portals".
class UO_RandomTeleport : public IUO {
public:
    enum class portalIndexes { Misc, Tube, TeleportRune, Portal_Blue, Portal_Red, Portal_Green };

    portalIndexes portalIndex = portalIndexes::Misc;
    /// Shown where the user arrives, that far in front of the other teleport.
    Ref<SceneObject> particles;
    float forwardOffset = 0;
    /// It fades on each use, and cannot be used until it has come back.
    bool useAlpha = false;
    bool DestroyIfAlone = true;
    /// A shot that flies in head-on comes out of another, weakened and on nobody's side.
    bool teleportArrows = false;
    FIELDS(portalIndex, particles, forwardOffset, useAlpha, DestroyIfAlone, teleportArrows)

    /// The others of its group.
    std::vector<Ref<UO_RandomTeleport>> teleports;
    bool canUse = false;

    void Initialize() override;
    bool Condition(Ref<Creature>) override { return canUse && !teleports.empty(); }
    void OnUse() override;
    void OnEnter(Ref<SceneObject> visitor) override;

private:
    void Link(Ref<UO_RandomTeleport> other);
    Ref<UO_RandomTeleport> Arrival() const;
    void RestartRecharge();
    Routine Recharge();

    Ref<Sprite> SR;
    RoutineHandle recharge_;
};

/// A lever that shows one of its objects after the other; a single one it switches on and off.
class UO_Switch : public IUO {
public:
    /// The lever's two positions.
    Ref<SceneObject> LeverAct, LeverDeact;
    std::vector<Ref<SceneObject>> objects;
    bool RandomDefaultIndex = false;
    bool RandomNextIndex = false;
    /// What the next use shows.
    int index = 0;
    FIELDS(LeverAct, LeverDeact, objects, RandomDefaultIndex, RandomNextIndex, index)
    REQUIRED(LeverAct, LeverDeact)

    void Initialize() override;
    bool Condition(Ref<Creature> creature) override;
    void OnUse() override;

private:
    int Count() const { return static_cast<int>(objects.size()); }
    void ShowOnly(int shown);
};

/// A holder that gives up its burning torch, and takes one from a hero's bag.
class UO_Torch : public IUO {
public:
    Ref<SceneObject> activeTorch;
    Asset<SO_Item> torchItem;
    float activateChance = 0.5f;
    /// It holds a torch.
    bool active = false;
    FIELDS(activeTorch, torchItem, activateChance, active)
    REQUIRED(activeTorch, torchItem)

    void Initialize() override;
    bool Condition(Ref<Creature> creature) override { return active || CarriesTorch(creature); }
    void OnUse() override;
    void DisableIUO() override { activeTorch->SetActive(false); }

private:
    bool CarriesTorch(Ref<Creature> creature) const;
    void TakeFromHero();
    void DropTorch();

    /// The torch came out of a hero's bag, so it is no new find.
    bool heldPlayersTorch_ = false;
};

}  // namespace gm
