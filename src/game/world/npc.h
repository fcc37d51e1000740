#pragma once

#include "game/creatures/creature.h"

namespace gm {

class DialogueNode;

/// A peaceful creature that talks, drives its own AI and dies without loot.
class NPC : public Creature {
public:
    /// While it fights it will not talk.
    bool atFight = false;
    /// The name of its dialogue, and the node that opens it; empty or negative for none.
    std::string Dialogue;
    int dialogueIndex = 0;
    std::vector<Asset<DialogueNode>> Nodes;
    /// What scripts switch on when it fights.
    Ref<SceneObject> RangeObj, WeaponRightHandSprite;
    FIELDS(atFight, Dialogue, dialogueIndex, Nodes, RangeObj, WeaponRightHandSprite)

    void OnCreated() override;
    void FrameStep() override;
    void PhysicsStep() override;

protected:
    void OnDeath() override;
};

}  // namespace gm
