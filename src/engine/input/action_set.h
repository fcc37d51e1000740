#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"

namespace gm {

/// Something the player can do, and the controls that do it.
class Action {
public:
    explicit Action(std::string name) : name(std::move(name)) {}

    const std::string& Name() const { return name; }
    bool IsHeld() const { return held; }
    bool WasPressed() const { return pressed; }
    bool WasReleased() const { return released; }
    /// From 0 to 1; only sticks and triggers give anything in between.
    float Strength() const { return strength; }

    void AddDefaultBindings(const std::vector<Binding>& added);
    const std::vector<Binding>& AllBindings() const { return bindings; }
    /// Those usable with the current devices, for display.
    std::vector<Binding> Bindings() const;

private:
    friend class ActionSet;

    /// Returns the binding that was pressed in this frame, if any.
    const Binding* Update();

    std::string name;
    std::vector<Binding> bindings;
    std::vector<Binding> defaults;
    float strength = 0;
    bool held = false;
    bool pressed = false;
    bool released = false;
    bool sawPress = false;
};

/// A direction made of four actions.
struct TwoAxisAction {
    const Action& left;
    const Action& right;
    const Action& down;
    const Action& up;

    /// Never longer than 1.
    Vec2 Value() const;
    bool IsHeld() const { return Value() != Vec2(0, 0); }
};

/// Named actions that the player can rebind. A set follows the devices for as long as it lives.
class ActionSet {
public:
    ActionSet();
    ~ActionSet();
    ActionSet(const ActionSet&) = delete;
    ActionSet& operator=(const ActionSet&) = delete;

    Action& AddAction(std::string name) { return actions.emplace_back(std::move(name)); }
    std::deque<Action>& Actions() { return actions; }
    const std::deque<Action>& Actions() const { return actions; }
    bool WasLastDrivenByPad() const { return drivenByPad; }

    void ResetToDefaults();
    std::string Save() const;
    /// Changes nothing and returns false when the text cannot be read.
    bool Load(std::string_view text);

    /// Binds the next key or pad control pressed to `action`, in place of `replaced` when that is given,
    /// and takes it from every other action. Escape cancels.
    void ListenForBinding(Action& action, std::optional<Binding> replaced = {});
    bool IsListening(const Action& action) const { return listener == &action; }
    void StopListening();
    /// Listening drops old bindings to stay within this number.
    std::size_t maxBindings = 4;

    /// The engine calls this once a frame, after reading the devices.
    static void UpdateAll();

private:
    void Bind(Action& action, Binding found, std::optional<Binding> replaced);

    std::deque<Action> actions;
    const Action* listener = nullptr;
    bool drivenByPad = false;
};

}  // namespace gm
