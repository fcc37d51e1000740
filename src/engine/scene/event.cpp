/*
 * Turns the texts that content binds to an event into calls, and makes them when the event is
 * raised. `Read` parses each text into a target, an optional component class, a method and an
 * optional argument, and queues a check when the context has a list for later work. `Remap` points
 * the targets at their twins in a copy. `CallBound` makes the calls in their listed order, and a
 * call to the nearest component searches afresh each time.
 */
#include "engine/scene/event.h"

#include "engine/base/strings.h"
#include "engine/scene/scene.h"

namespace gm {
namespace {

Component* OwnOfClass(const SceneObject& object, const ComponentClass& type) {
    for (const auto& component : object.Components()) {
        if (component->Class().Extends(type)) return component.get();
    }
    return nullptr;
}

/// Active objects are searched first; a closed screen's component answers when no other does.
Component* FirstBelow(std::span<SceneObject* const> objects, const ComponentClass& type, Search search) {
    // Depth first: an object's own components, then everything below it, then its next sibling. An
    // inactive object skipped here takes its children with it.
    for (const SceneObject* object : objects) {
        if (search == Search::Active && !object->IsActive()) continue;
        if (Component* own = OwnOfClass(*object, type)) return own;
        if (Component* below = FirstBelow(object->Children(), type, search)) return below;
    }
    return nullptr;
}

Component* Nearest(const SceneObject& start, const ComponentClass& type) {
    for (const SceneObject* object = &start; object; object = object->Parent().Peek()) {
        if (Component* own = OwnOfClass(*object, type)) return own;
    }
    Component* active = FirstBelow(Scene::Roots(), type, Search::Active);
    return active ? active : FirstBelow(Scene::Roots(), type, Search::All);
}

bool Flag(const Value& argument) {
    const std::optional<bool> flag = argument.As<bool>();
    if (!flag) throw Fault("expected true or false");
    return *flag;
}

}  // namespace

BoundCalls::Call BoundCalls::Call::Parse(const Node& node, ReadContext& context) {
    Call call;
    std::string_view text = Trim(node.AsText());
    // The argument is cut off first, so that a ':' or '.' inside it is not taken for a separator.
    if (const std::size_t open = text.find('('); open != std::string_view::npos) {
        if (!text.ends_with(')')) node.Fail("the argument lacks its ')'");
        call.argument = Value::Parse(text.substr(open + 1, text.size() - open - 2));
        text = text.substr(0, open);
    }
    const std::size_t colon = text.find(':');
    call.object =
        colon == std::string_view::npos ? context.self : &context.Resolve(text.substr(0, colon), node);
    // Without a colon, `npos + 1` wraps to 0 and nothing is removed. In `Door:Animator.SetTrigger`
    // the colon is at 4, so 5 characters go and `Animator.SetTrigger` is left to split at the dot.
    text.remove_prefix(colon + 1);
    if (const std::size_t dot = text.find('.'); dot != std::string_view::npos) {
        call.type = ComponentClass::Named(text.substr(0, dot));
        if (!call.type) node.Fail(fmt::format("unknown component '{}'", text.substr(0, dot)));
        call.nearest = colon == std::string_view::npos;
    }
    call.method = LastSegment(text, '.');
    return call;
}

void BoundCalls::Call::Check(const Node& place) const {
    if (!object) place.Fail("the call has no target");
    if (type && !nearest && !OwnOfClass(*object, *type))
        place.Fail(fmt::format("{} has no {}", object->Path(), type->name));
    // `Make` handles these names itself, so no class has to list them.
    if (type ? method == "SetEnabled" : method == "SetActive" || method == "Destroy") return;

    // Which component is nearest is settled only when the call is made, so the named class is
    // asked here. A derived class on the starting object may still supply the method.
    const Method* found = nearest ? type->FindMethod(method) : nullptr;
    for (const auto& component : object->Components()) {
        if (!found && (!type || component->Class().Extends(*type)))
            found = component->Class().FindMethod(method);
    }
    if (!found)
        place.Fail(
            fmt::format("{} has no method '{}'", type ? std::string(type->name) : object->Path(), method));
    // A call without its own argument gets the event's value, which is not known yet.
    if (!argument.IsNone() && !found->accepts({&argument, 1}))
        place.Fail(fmt::format("{} does not take that argument", method));
}

void BoundCalls::Call::Make(const Value& eventArgument) const {
    // The target was destroyed after the check: the call does nothing and raises no fault.
    if (!object) return;
    const Value& value = argument.IsNone() ? eventArgument : argument;
    if (!type) {
        if (method == "SetActive") return object->SetActive(Flag(value));
        if (method == "Destroy") return object->Destroy();
        if (!object->Send(method, value)) throw Fault(object->Path() + " does not answer");
        return;
    }
    Component* target = nearest ? Nearest(*object, *type) : OwnOfClass(*object, *type);
    if (!target) throw Fault(fmt::format("there is no {} for {}", type->name, object->Path()));
    if (method == "SetEnabled") return target->SetEnabled(Flag(value));
    if (!target->CallByName(method, value)) throw Fault(fmt::format("{} does not answer", type->name));
}

void BoundCalls::Read(const Node& node, ReadContext& context) {
    calls_.clear();
    for (const Node& item : node.IsScalar() ? std::span(&node, 1) : std::span(node.Items())) {
        const Call& call = calls_.emplace_back(Call::Parse(item, context));
        // The lambda copies the call, because `calls_` may reallocate as it grows. Of the node it
        // keeps only a pointer, so the node must outlive the queued check.
        if (context.later) context.later->push_back([call, place = &item] { call.Check(*place); });
    }
}

void BoundCalls::Remap(const CopyMap& twins) {
    for (Call& call : calls_) call.object = twins(call.object);
}

void BoundCalls::CallBound(const Value& argument) const {
    for (const Call& call : calls_) Guarded(call.method, [&] { call.Make(argument); });
}

}  // namespace gm
