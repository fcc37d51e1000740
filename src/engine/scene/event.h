#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace gm {

/// The calls that content binds to an event: one text, or a list of them.
///
///     GameManager.ButtonLeave     the nearest such component: on this object, above it, or else in the scene
///     Panel/Title:Show(2)         the components of the object at that path; "." is this object
///     Dialog:SetActive(false)     objects themselves answer SetActive and Destroy
///     Door:Animator.SetTrigger(Open)   one component of that object; components also answer SetEnabled
///
/// A call without an argument of its own gets the event's.
class BoundCalls {
public:
    void Read(const Node& node, ReadContext& context);
    void Remap(const CopyMap& twins);
    bool HasBoundCalls() const { return !calls_.empty(); }

protected:
    void CallBound(const Value& argument) const;

private:
    struct Call {
        /// The target; for a call to the nearest component, where the search starts.
        Ref<SceneObject> object;
        const ComponentClass* type = nullptr;
        bool nearest = false;
        std::string method;
        Value argument;

        static Call Parse(const Node& node, ReadContext& context);
        void Check(const Node& place) const;
        void Make(const Value& eventArgument) const;
    };

    std::vector<Call> calls_;
};

/// A field that content binds calls to and code listens to. It carries at most one value.
template <class... Args>
class Event : public BoundCalls {
public:
    /// The listener falls silent once `owner` is destroyed.
    void Listen(Ref<Component> owner, std::function<void(Args...)> listener) {
        std::erase_if(listeners_, [](const Listener& old) { return !old.owner; });
        listeners_.push_back({owner, std::move(listener)});
    }

    void Raise(Args... args) const {
        const std::vector<Listener> listeners = listeners_;
        CallBound(Value(args...));
        for (const Listener& listener : listeners) {
            if (listener.owner) Guarded(listener.owner->Class().name, [&] { listener.call(args...); });
        }
    }

    /// A copy keeps the bound calls only.
    void Remap(const CopyMap& twins) {
        BoundCalls::Remap(twins);
        listeners_.clear();
    }

private:
    struct Listener {
        Ref<Component> owner;
        std::function<void(Args...)> call;
    };

    std::vector<Listener> listeners_;
};

}  // namespace gm
