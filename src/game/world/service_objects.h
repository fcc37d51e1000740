#pragma once

#include "game/world/iuo.h"

// The usable objects that open a screen. In a room it opens only for the player who used the object.
namespace gm {

class Controller;
class NPC;

/// A point on a creature, which turns to a hero in range and back again when left alone.
class AttentiveIUO : public IUO {
public:
    /// Whether it turns back.
    bool useDefRotation = true;
    FIELDS(useDefRotation)

    Ref<Controller> ctrl;
    /// The direction that it rests in.
    Vec2 defaulRotation{};

    void Initialize() override;
    void OnStay() override;
    void FrameStep() override;
};

/// The talk point of an NPC.
class UO_Dialogue : public AttentiveIUO {
public:
    Ref<NPC> npc;

    /// Makes this NPC the window's speaker without opening it.
    void SetTarget();
    void CloseDialogue();

    void Initialize() override;
    bool Condition(Ref<Creature> creature) override;
    void OnUse() override;
    void OnExit() override { CloseDialogue(); }
    void FrameStep() override;

private:
    /// The use button comes only to a hero who steps up; this brings it to one who is there already.
    void OfferToBystander();

    bool wasBusy_ = false;
};

/// The hiring point of a mercenary.
class UO_Hiring : public AttentiveIUO {
public:
    bool Condition(Ref<Creature> creature) override;
    void OnUse() override;
};

/// The trader's counter. A trader who has turned hostile does not trade.
class UO_Shop : public AttentiveIUO {
public:
    Ref<NPC> npc;

    void Initialize() override;
    bool Condition(Ref<Creature> creature) override;
    void OnUse() override;
    void FrameStep() override;
};

/// Uncovers the floor's map and shows all of it.
class UO_TableMap : public IUO {
public:
    void OnUse() override;
};

/// Shows a tip: its own text, the one that `tutorialID` names, or else one of `randomTutorials`.
class UO_TableTutorial : public IUO {
public:
    /// Text keys.
    std::string tutorialID;
    std::vector<std::string> randomTutorials;
    std::string customTxt_RU, customTxt_EN;
    FIELDS(tutorialID, randomTutorials, customTxt_RU, customTxt_EN)

    /// Its first use will show the next tip that the profile has not seen yet.
    bool useRandomText = false;

    void Initialize() override;
    void OnUse() override;
};

/// The older trader zone, with a sell button of its own.
class ShopTrigger : public Component {
public:
    Ref<SceneObject> ShopButton;
    FIELDS(ShopButton)
    REQUIRED(ShopButton)

    void FrameStep() override;
    void OnTriggerStayed(Collider& other) override;
    void OnTriggerExited(Collider& other) override;
};

}  // namespace gm
