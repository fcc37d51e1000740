#pragma once

#include <memory>
#include <string>

#include "engine/input/action_set.h"
#include "engine/scene/component.h"

namespace gm {

// clang-format off
/// The place of each action in `PlayerActions`.
enum class AllButtons {
    Confirm, Cancel, NextSlot, PrevSlot, UseItem, NextRightMenu, Attack_Spd, Attack_Str, Attack_Spec,
    Run, Pause, Inventory, GetTarget, Roll, Left, Right, Up, Down,
};
// clang-format on

/// Everything that the player can bind a control to.
class PlayerActions : public ActionSet {
public:
    static std::unique_ptr<PlayerActions> CreateWithDefaultBindings();

    Action& Of(AllButtons button) { return Actions().at(std::size_t(button)); }

    // In the order of `AllButtons`.
    Action& Confirm = AddAction("Confirm");
    Action& Cancel = AddAction("Cancel");
    Action& NextSlot = AddAction("NextSlot");
    Action& PrevSlot = AddAction("PrevSlot");
    Action& UseItem = AddAction("UseItem");
    Action& NextRightMenu = AddAction("NextRightMenu");
    Action& Attack_Spd = AddAction("Attack_Spd");
    Action& Attack_Str = AddAction("Attack_Str");
    Action& Attack_Spec = AddAction("Attack_Spec");
    Action& Run = AddAction("Run");
    Action& Pause = AddAction("Pause");
    Action& Inventory = AddAction("Inventory");
    Action& GetTarget = AddAction("GetTarget");
    Action& Roll = AddAction("Roll");
    Action& Left = AddAction("Move Left");
    Action& Right = AddAction("Move Right");
    Action& Up = AddAction("Move Up");
    Action& Down = AddAction("Move Down");

    const TwoAxisAction Move{Left, Right, Down, Up};
};

/// Owns the live actions and keeps the player's bindings. Without an instance every query answers false.
class KeyBinding : public Component {
public:
    static inline Ref<KeyBinding> Instance;

    /// Null while the component is disabled.
    std::unique_ptr<PlayerActions> playerActions;
    /// The bindings as last loaded or saved.
    std::string saveData;

    void LoadBindings();
    void SaveBindings();
    /// Back to the defaults; what is stored changes only at the next save.
    void Button_RemoveBinding();
    METHODS(LoadBindings, SaveBindings, Button_RemoveBinding)

    // With `onlyGamepad` these answer false unless the last input came from a pad.
    static bool GetButton(AllButtons button, bool onlyGamepad = false);
    static bool GetButtonDown(AllButtons button, bool onlyGamepad = false);
    static bool GetButtonUp(AllButtons button, bool onlyGamepad = false);
    /// The value of `Move`; zero without an instance.
    static Vec2 GetMove();

    // The menus' shortcuts: face buttons, whatever is bound to them. A is also `Confirm`, B also Escape.
    static bool GetButtonUp_A();
    static bool GetButtonDown_A();
    static bool GetButtonUp_B(bool onlyGamepad = false);
    static bool GetButton_B(bool onlyGamepad = false);
    static bool GetButtonDown_B(bool onlyGamepad = false);
    static bool GetButtonUp_X();
    static bool GetButtonUp_Y();
    static bool GetButton_Y();
    static bool GetButtonDown_Y();

    void OnEnabled() override;
    void OnDisabled() override;
    void OnQuit() override;
};

}  // namespace gm
