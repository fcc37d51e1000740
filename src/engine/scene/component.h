#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/content/class_info.h"
#include "engine/scene/methods.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"

namespace gm {

class Collider;
class Component;

/// What the engine knows of a registered component class.
struct ComponentClass : ClassInfo {
    Component* (*make)() = nullptr;
    MethodTable (*ownMethods)() = nullptr;
    MethodTable (*ownRemoteMethods)() = nullptr;

    // The callbacks that the class overrides; the engine spares the others the call.
    bool hasFrameStep = false;
    bool hasPhysicsStep = false;
    bool hasLateStep = false;
    bool hasOnMoved = false;
    bool hasTriggerCallback = false;
    bool hasTriggerStay = false;
    bool hasContactCallback = false;
    bool hasContactStay = false;

    // Filled in on first use, with what the bases have.
    FieldTable fields{};
    MethodTable methods{};
    MethodTable remoteMethods{};
    const ComponentClass* base = nullptr;
    int index = 0;
    /// By query id: 1 yes, -1 no, 0 not asked yet.
    mutable std::vector<signed char> answers{};

    /// Null for an unknown name.
    static const ComponentClass* Named(std::string_view name);
    static std::vector<const ComponentClass*> All();
    static const ComponentClass& Of(const std::type_info& type);
    static bool Add(ComponentClass info);

    bool Extends(const ComponentClass& other) const;
    /// The most derived class answers. Null when none lists it.
    const Method* FindMethod(std::string_view method) const;
    const Method* FindRemoteMethod(std::string_view method) const;
};

/// A piece of behaviour or data on a scene object. A subclass lists its FIELDS and METHODS, and its .cpp
/// holds a REGISTER_COMPONENT. Its constructor does nothing: templates are made of the same classes.
class Component : public Tracked {
public:
    /// The object that this sits on.
    Ref<SceneObject> object;

    const ComponentClass& Class() const { return *class_; }
    /// Runs for each component in every search of an object's components, and is mostly known already.
    bool Matches(const TypeQuery& query) const {
        const std::vector<signed char>& answers = class_->answers;
        const auto at = static_cast<std::size_t>(query.id);
        return at < answers.size() && answers[at] != 0 ? answers[at] > 0 : FirstAnswer(query);
    }

    /// Its own switch (`enabled` in content); `IsRunning` also needs the object to be active.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsRunning() const { return running_; }
    /// Whether *created* has run.
    bool WasCreated() const { return created_; }
    /// Destroys this component alone, at the end of the frame or after a delay in game seconds.
    void DestroyComponent(float delay = 0);

    // Shorthands for the object's own.
    Vec2 Position() const { return object->Position(); }
    template <class T>
    Ref<T> Get() const {
        return object->Get<T>();
    }

    // Routines end when the object is deactivated, and never start on an inactive one.

    /// Runs the routine at once up to its first wait.
    RoutineHandle Run(Routine routine);
    void StopAllRoutines();

    // Delayed calls count game seconds. They outlive `StopAllRoutines` and deactivation, but not the
    // component.

    /// `label` is what `CancelDelayed` knows the call by.
    void After(float seconds, std::function<void()> call, std::string_view label = "");
    void CancelDelayed(std::string_view label);

    /// Calls a method of METHODS, as a callback of its own; false when none is listed under that name.
    /// A method without parameters ignores the argument.
    bool CallByName(std::string_view method, const Value& argument = {});

    // Callbacks, called by the engine. A fault inside one is logged and ends that call alone.

    /// When the object is first active, also for a disabled component. All fields are set by then.
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    /// Once, before the first step.
    virtual void OnStart() {}
    virtual void PhysicsStep() {}
    virtual void FrameStep() {}
    virtual void LateStep() {}
    virtual void OnDisabled() {}
    /// Only if *created* ran. Handles to the object still hold.
    virtual void OnDestroyed() {}
    /// After `StopAllRoutines` and after deactivation: for flags that a routine would have cleared.
    virtual void OnRoutinesStopped() {}

    virtual void OnFocusChanged([[maybe_unused]] bool focused) {}
    /// The application went to the background or came back.
    virtual void OnPauseChanged([[maybe_unused]] bool paused) {}
    virtual void OnQuit() {}
    /// To every running component, also those that outlive the scene: before anything is destroyed, and
    /// after the new scene's *created*.
    virtual void OnSceneUnloading() {}
    virtual void OnSceneLoaded() {}

    // These reach disabled components too.
    virtual void OnTriggerEntered([[maybe_unused]] Collider& other) {}
    virtual void OnTriggerStayed([[maybe_unused]] Collider& other) {}
    virtual void OnTriggerExited([[maybe_unused]] Collider& other) {}
    virtual void OnContactBegan([[maybe_unused]] Collider& other) {}
    virtual void OnContactStayed([[maybe_unused]] Collider& other) {}
    virtual void OnContactEnded([[maybe_unused]] Collider& other) {}
    virtual void OnVisibilityChanged([[maybe_unused]] bool visible) {}

    // For the engine's own components, once created. They must not change the tree.

    /// The world pose went stale. It comes again only after the pose was read.
    virtual void OnMoved() {}
    virtual void OnLayerChanged() {}
    /// This object or one above it got another parent.
    virtual void OnParentChanged() {}
    /// A child came, went or changed its place.
    virtual void OnChildrenChanged() {}
    /// A clip wrote to one of the FIELDS.
    virtual void OnFieldAnimated([[maybe_unused]] const Field& field) {}

private:
    friend class World;
    friend class SceneObject;

    /// Works out and keeps the class's answer.
    bool FirstAnswer(const TypeQuery& query) const;

    friend class Scheduler;
    friend class TemplateBuilder;

    const ComponentClass* class_ = nullptr;
    int routineCount_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool running_ = false;
    bool started_ = false;
    bool ended_ = false;
};

#define GM_OVERRIDES(T, callback)                                         \
    !requires {                                                           \
        { &T::callback } -> std::same_as<decltype(&Component::callback)>; \
    }

template <class T, class Base>
bool RegisterComponent(const char* name) {
    ComponentClass info{DescribeClass<T, Base, Component>(name)};
    if constexpr (!std::is_abstract_v<T>) info.make = []() -> Component* { return new T(); };
    if constexpr (requires {
                      { &T::OwnsMethods } -> std::same_as<void (T::*)()>;
                  }) {
        info.ownMethods = T::template MethodsOf<T>;
    }
    if constexpr (requires {
                      { &T::OwnsRemoteMethods } -> std::same_as<void (T::*)()>;
                  }) {
        info.ownRemoteMethods = T::template RemoteMethodsOf<T>;
    }
    info.hasFrameStep = GM_OVERRIDES(T, FrameStep);
    info.hasPhysicsStep = GM_OVERRIDES(T, PhysicsStep);
    info.hasLateStep = GM_OVERRIDES(T, LateStep);
    info.hasOnMoved = GM_OVERRIDES(T, OnMoved);
    info.hasTriggerStay = GM_OVERRIDES(T, OnTriggerStayed);
    info.hasTriggerCallback =
        info.hasTriggerStay || GM_OVERRIDES(T, OnTriggerEntered) || GM_OVERRIDES(T, OnTriggerExited);
    info.hasContactStay = GM_OVERRIDES(T, OnContactStayed);
    info.hasContactCallback =
        info.hasContactStay || GM_OVERRIDES(T, OnContactBegan) || GM_OVERRIDES(T, OnContactEnded);
    return ComponentClass::Add(std::move(info));
}

#undef GM_OVERRIDES

}  // namespace gm

/// In one .cpp of every component class, inside namespace gm, with the types of all its fields complete.
/// `Base` is its direct base class.
#define REGISTER_COMPONENT(Class, Base) \
    [[maybe_unused]] static const bool kKnows##Class = ::gm::RegisterComponent<Class, Base>(#Class);
