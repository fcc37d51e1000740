#pragma once

#include <gmock/gmock.h>

#include "game/core/game_manager.h"
#include "game/creatures/character.h"
#include "game/mobs/mob.h"
#include "game/player/player_controller.h"
#include "playtest/playtest.h"

namespace gm {

/// The real game on a floor with a hero. Set preferences first, then call `Start`. A fault fails the test.
class FloorTest : public testing::Test {
protected:
    using InputTypes = GameManager::InputTypes;

    /// Starts the engine, so that preferences can be set.
    FloorTest() { game.Game(); }

    /// Opens the scene and waits until it has faded in. On the test floor the hero is then alone, facing
    /// east.
    void Start(CharacterClasses heroClass = CharacterClasses::WARRIOR, InputTypes input = InputTypes::GAMEPAD,
               const std::string& scene = "test_floor");
    /// Creates a template that far from the hero, and lets it start.
    Ref<SceneObject> Place(std::string_view key, Vec2 offset);
    Ref<Mob> PlaceDummy(Vec2 offset, float hp = 30);
    /// In real time, so also while the game is paused.
    void Wait(float seconds);

    /// Opens the preference store.
    void SetUp() override { game.Game(); }
    void TearDown() override;

    Playtest game;
    Ref<GameManager> hub;
    Ref<Character> hero;
    Ref<PlayerController> player;
};

}  // namespace gm
