/*
 * Keeps the table of component classes and passes a component's own requests on to the world and
 * the scheduler. Registration merely stores a class; the first lookup by name or type completes
 * it, bases before the classes built on them, merging inherited methods and collecting fields.
 * Matching a component against a query is answered from a cache kept in its class.
 */
#include "engine/scene/component.h"

#include <map>
#include <typeindex>

#include "engine/base/strings.h"
#include "engine/scene/scheduler.h"
#include "engine/scene/world.h"

namespace gm {
namespace {

struct Registry {
    // Owns the classes. Map nodes do not move when others are added, so `byName` and `base` can
    // point at them.
    std::map<std::type_index, ComponentClass> byType;
    std::unordered_map<std::string_view, ComponentClass*> byName;
    int completed = 0;
};

Registry& Classes() {
    // Built on the first call, so static initialisers of other source files can register in any
    // order.
    static Registry registry;
    return registry;
}

ComponentClass& Registered(const std::type_info& type) {
    const auto found = Classes().byType.find(type);
    if (found == Classes().byType.end())
        throw Fault(fmt::format("{} lacks its REGISTER_COMPONENT", ClassName(type)));
    return found->second;
}

void CollectFields(const ComponentClass& type, Component& sample, FieldTable& table) {
    // Bases go first, so inherited fields come before the class's own.
    if (type.base) CollectFields(*type.base, sample, table);
    if (type.collectFields) type.collectFields(&sample, table);
}

MethodTable Combined(MethodTable (*own)(), const MethodTable* inherited) {
    // Own methods precede inherited ones and `FindIn` takes the first match, so a name listed by
    // both a class and its base resolves to the class's own.
    MethodTable table = own ? own() : MethodTable();
    if (inherited) table.insert(table.end(), inherited->begin(), inherited->end());
    return table;
}

/// Classes register in any order, so what they inherit is looked up on first use.
const ComponentClass& Completed(ComponentClass& type) {
    if (type.index != 0) return type;
    // The base is completed before this class gets its number: if C extends B and B extends A,
    // asking for C first numbers them A 1, B 2, C 3. The base's tables then already hold the whole
    // chain.
    if (*type.baseType != typeid(Component)) type.base = &Completed(Registered(*type.baseType));
    type.index = ++Classes().completed;
    type.methods = Combined(type.ownMethods, type.base ? &type.base->methods : nullptr);
    type.remoteMethods = Combined(type.ownRemoteMethods, type.base ? &type.base->remoteMethods : nullptr);
    // The sample lives only for this statement. An abstract class has no `make` and keeps an empty
    // table, but its fields still reach derived classes through `CollectFields`.
    if (type.make) CollectFields(type, *std::unique_ptr<Component>(type.make()), type.fields);
    return type;
}

const Method* FindIn(const MethodTable& table, std::string_view name) {
    const auto found = std::ranges::find(table, name, &Method::name);
    return found == table.end() ? nullptr : &*found;
}

}  // namespace

const ComponentClass* ComponentClass::Named(std::string_view name) {
    const auto found = Classes().byName.find(name);
    return found == Classes().byName.end() ? nullptr : &Completed(*found->second);
}

std::vector<const ComponentClass*> ComponentClass::All() {
    std::vector<const ComponentClass*> all;
    for (const auto& [name, type] : Classes().byName) all.push_back(&Completed(*type));
    return all;
}

const ComponentClass& ComponentClass::Of(const std::type_info& type) {
    return Completed(Registered(type));
}

bool ComponentClass::Add(ComponentClass info) {
    const std::type_info& type = *info.type;
    ComponentClass& added = Classes().byType.emplace(type, std::move(info)).first->second;
    // False when the name is already taken; the earlier entry then stays.
    return Classes().byName.emplace(added.name, &added).second;
}

bool ComponentClass::Extends(const ComponentClass& other) const {
    return this == &other || (base && base->Extends(other));
}

const Method* ComponentClass::FindMethod(std::string_view method) const {
    return FindIn(methods, method);
}

const Method* ComponentClass::FindRemoteMethod(std::string_view method) const {
    return FindIn(remoteMethods, method);
}

bool Component::FirstAnswer(const TypeQuery& query) const {
    std::vector<signed char>& answers = class_->answers;
    // New entries start at 0, not asked yet: id 5 on an empty list grows it to six.
    if (static_cast<std::size_t>(query.id) >= answers.size()) answers.resize(query.id + 1);
    signed char& answer = answers[query.id];
    // Tested on this one component but kept for its whole class, so a query's test may depend only
    // on the class.
    if (answer == 0) answer = query.test(*this) ? 1 : -1;
    return answer > 0;
}

void Component::SetEnabled(bool enabled) {
    // Before creation only the flag changes; setting the same value again does nothing.
    if (std::exchange(enabled_, enabled) != enabled && created_) World::Get().RefreshRunning(*this);
}

void Component::DestroyComponent(float delay) {
    if (object->IsTemplate()) throw Fault("the template " + object->Path() + " cannot lose a component");
    World::Get().DestroyLater(*this, delay);
}

RoutineHandle Component::Run(Routine routine) {
    return Scheduler::Get().Start(*this, std::move(routine));
}

void Component::StopAllRoutines() {
    Scheduler::Get().StopAll(*this);
    Guarded(class_->name, [&] { OnRoutinesStopped(); });
}

void Component::After(float seconds, std::function<void()> call, std::string_view label) {
    Scheduler::Get().Delay(*this, seconds, std::move(call), label);
}

void Component::CancelDelayed(std::string_view label) {
    Scheduler::Get().CancelDelayed(*this, label);
}

bool Component::CallByName(std::string_view name, const Value& argument) {
    const Method* method = class_->FindMethod(name);
    if (!method) return false;
    Guarded(class_->name, [&] {
        // At most one argument is passed on, whatever the parameter count.
        const Arguments arguments(&argument, method->parameterCount > 0 ? 1 : 0);
        if (!method->accepts(arguments)) throw Fault(fmt::format("{} does not take that argument", name));
        method->invoke(*this, arguments);
    });
    // True means that the name was listed, even if the call itself faulted.
    return true;
}

const Value& detail::ArgumentAt(Arguments arguments, std::size_t index) {
    // Static, because a reference to it is returned.
    static const Value kNone;
    return index < arguments.size() ? arguments[index] : kNone;
}

void detail::RunOn(Component& target, Routine routine) {
    target.Run(std::move(routine));
}

}  // namespace gm
