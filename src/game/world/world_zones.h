#pragma once

#include "engine/core.h"
#include "engine/render/drawable.h"

namespace gm {

class Animator;

/// Refills the health of every creature in its trigger.
class HealthRegen : public Component {
public:
    /// Points a second.
    float speed = 0;
    FIELDS(speed)

    void OnTriggerStayed(Collider& other) override;
};

/// The same for stamina.
class ManaRegen : public Component {
public:
    float speed = 0;
    FIELDS(speed)

    void OnTriggerStayed(Collider& other) override;
};

/// A building whose roof fades while a hero is in its trigger.
class House : public Component {
public:
    /// Its sprites and tile maps fade, and those below it.
    Ref<SceneObject> roofGo;
    /// Whether creatures other than heroes are drawn on `changeCreaturesLayer` while inside.
    bool changeCreaturesLayerOnEnter = false;
    DrawingLayer changeCreaturesLayer = DrawingLayer::standing;
    FIELDS(roofGo, changeCreaturesLayerOnEnter, changeCreaturesLayer)
    REQUIRED(roofGo)

    float alpha = 1;
    bool hide = false;

    void OnTriggerEntered(Collider& other) override;
    void OnTriggerExited(Collider& other) override;
    void LateStep() override;

private:
    /// A creature's figure and the layer that it came from.
    struct MovedFigure {
        Ref<SortGroup> figure;
        DrawingLayer layer;
    };

    std::vector<MovedFigure> cachedLayers;
};

/// Calls a method of a script's object when a hero enters its trigger.
class TriggerEvent : public Component {
public:
    Ref<SceneObject> ScriptObj;
    std::string Event;
    bool once = true;
    /// The method gets the id of the hero's network view.
    bool SendGameObject = false;
    FIELDS(ScriptObj, Event, once, SendGameObject)
    REQUIRED(ScriptObj)

    void OnTriggerEntered(Collider& other) override;
};

/// Sets a gate's trigger "Switch" whenever a hero enters.
class CastleRain_OpenGateOnTriggerEnter : public Component {
public:
    Ref<Animator> gates_anim;
    FIELDS(gates_anim)
    REQUIRED(gates_anim)

    void OnTriggerEntered(Collider& other) override;
};

}  // namespace gm
