#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace gm {

/// Where a new object goes. What is left out stays as the original has it.
struct Placement {
    Ref<SceneObject> parent{};
    /// In the world. Without them, the original's local pose holds under the parent.
    std::optional<Vec2> position{};
    std::optional<float> rotation{};
    /// Runs on the finished copy before any *created*.
    std::function<void(SceneObject&)> prepare{};
};

/// The scene that is playing.
namespace Scene {

// Creating

/// The template with that key, or with that unique last segment; empty when there is none.
Ref<SceneObject> Template(std::string_view key);
/// Copies a template or a live object; the copy is named like it, plus "(Copy)". *Created* and *enabled* run
/// before the call returns, *start* later.
Ref<SceneObject> Create(Ref<SceneObject> original, const Placement& placement = {});
Ref<SceneObject> Create(Ref<SceneObject> original, Vec2 position, float rotation = 0);
Ref<SceneObject> CreateUnder(Ref<SceneObject> original, Ref<SceneObject> parent);
Ref<SceneObject> CreateEmpty(std::string name, Ref<SceneObject> parent = {});

/// The same for a component: its whole object is copied.
template <std::derived_from<Component> T>
Ref<T> Create(Ref<T> original, Vec2 position, float rotation = 0) {
    return Create(original->object, position, rotation)->template Get<T>();
}
template <std::derived_from<Component> T>
Ref<T> CreateUnder(Ref<T> original, Ref<SceneObject> parent) {
    return CreateUnder(original->object, parent)->template Get<T>();
}

// Searching: active objects only, in order of creation.

Ref<SceneObject> FindByName(std::string_view name);
Ref<SceneObject> FindByTag(std::string_view tag);
std::vector<Ref<SceneObject>> FindAllByTag(std::string_view tag);
Component* FindComponent(const TypeQuery& query);
std::vector<Component*> FindComponents(const TypeQuery& query);

template <class T>
Ref<T> Find() {
    return static_cast<T*>(FindComponent(QueryFor<T>()));
}
template <class T>
std::vector<Ref<T>> FindAll() {
    return SceneObject::RefsTo<T>(FindComponents(QueryFor<T>()));
}

/// Inactive ones too.
const std::vector<SceneObject*>& Roots();
/// Rises whenever an object stops being active or a component is destroyed: a list of live things that was
/// checked at the same count needs no new check.
std::uint64_t LossCount();

// Loading

/// Empty before the first scene.
const std::string& Name();
bool Exists(std::string_view name);
/// Asks for a scene, which replaces this one after the frame. False, with an error in the log, for an unknown
/// one. A later request replaces an earlier one.
bool Load(std::string_view name);
/// Reads the scene now, but holds its activation until a plain `Load` replaces the request.
bool LoadHeld(std::string_view name);
/// A scene was asked for and is not yet playing.
bool IsLoadPending();
/// The scene's objects are being destroyed, for a load or because the game quits.
bool IsUnloading();
/// Rises with every scene load.
int LoadCount();

}  // namespace Scene
}  // namespace gm
