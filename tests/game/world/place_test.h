#pragma once

#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/world/iuo.h"
#include "support/floor_test.h"

namespace gm {

/// A floor on which the hero is put beside things and presses the use button.
class PlaceTest : public FloorTest {
protected:
    void Enter(const std::string& scene = "test_floor") {
        Start(CharacterClasses::WARRIOR, InputTypes::PC, scene);
    }

    void MoveTo(Vec2 position) {
        hero->object->SetPosition(position);
        Wait(0.1f);
    }
    void Use() { game.Run("key E\nwait 0.1"); }
    void Use(const SceneObject& thing, Vec2 side = {0, -0.6f}) {
        MoveTo(thing.Position() + side);
        Use();
    }

    /// Waits for a floor scene that is on its way, and for its fade.
    void ArriveIn(const std::string& scene) {
        game.Run("wait scene " + scene + "\nwait 0.1\nwait ready PauseButton");
        hub = GameManager::Instance;
    }

    bool IsHurt() const { return hero->HP < hero->HP_max(); }
};

}  // namespace gm
