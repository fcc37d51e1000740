#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/base/value.h"
#include "engine/scene/routine.h"

/// In the public part of a component: the methods that buttons, clips, messages and delayed calls may name.
/// Their parameters are what `Value` holds. One that returns a `Routine` is run. Overloads cannot be listed:
/// trailing std::optional parameters may be left out by the caller instead.
#define METHODS(...) GM_METHOD_LIST(Methods, __VA_ARGS__)
/// The methods that peers may call: a list of its own, of the same form.
#define REMOTE_METHODS(...) GM_METHOD_LIST(RemoteMethods, __VA_ARGS__)

#define GM_METHOD_LIST(List, ...)                                              \
    void Owns##List();                                                         \
    template <class Self>                                                      \
    static ::gm::MethodTable List##Of() {                                      \
        return {GM_RESCAN(GM_RESCAN(GM_RESCAN(GM_EACH_METHOD(__VA_ARGS__))))}; \
    }
#define GM_EACH_METHOD(name, ...)                                                     \
    ::gm::MethodTraits<decltype(&Self::name)>::template Describe<&Self::name>(#name), \
        __VA_OPT__(GM_EACH_AGAIN GM_NO_ARGS(__VA_ARGS__))
#define GM_EACH_AGAIN() GM_EACH_METHOD
#define GM_NO_ARGS ()
#define GM_RESCAN(...) GM_RESCAN4(GM_RESCAN4(GM_RESCAN4(GM_RESCAN4(GM_RESCAN4(GM_RESCAN4(__VA_ARGS__))))))
#define GM_RESCAN4(...) GM_RESCAN1(GM_RESCAN1(GM_RESCAN1(GM_RESCAN1(GM_RESCAN1(GM_RESCAN1(__VA_ARGS__))))))
#define GM_RESCAN1(...) __VA_ARGS__

namespace gm {

class Component;
using Arguments = std::span<const Value>;

/// A method that can be called by name.
struct Method {
    std::string_view name;
    std::size_t parameterCount;
    /// Whether the arguments are of the right number and types, with finite numbers and known enum values.
    bool (*accepts)(Arguments arguments);
    /// The arguments must be accepted.
    void (*invoke)(Component& target, Arguments arguments);
};
using MethodTable = std::vector<Method>;

namespace detail {

/// A missing argument is none.
const Value& ArgumentAt(Arguments arguments, std::size_t index);
void RunOn(Component& target, Routine routine);

template <class T>
T Argument(Arguments arguments, std::size_t index) {
    T value{};
    ArgumentAt(arguments, index).Into(value);
    return value;
}

template <class... Parameters>
bool Accepts(Arguments arguments) {
    [[maybe_unused]] std::size_t index = 0;
    [[maybe_unused]] const auto fits = [&](auto value) { return ArgumentAt(arguments, index++).Into(value); };
    return arguments.size() <= sizeof...(Parameters) && (fits(Parameters{}) && ...);
}

template <class Class, class Result, class... Parameters>
struct MethodShape {
    template <auto Member, std::size_t... Indices>
    static void Invoke(Component& target, [[maybe_unused]] Arguments arguments) {
        Class& self = static_cast<Class&>(target);
        if constexpr (std::is_same_v<Result, Routine>) {
            RunOn(target, (self.*Member)(Argument<Parameters>(arguments, Indices)...));
        } else {
            (self.*Member)(Argument<Parameters>(arguments, Indices)...);
        }
    }
    template <auto Member, std::size_t... Indices>
    static constexpr Method DescribeWith(const char* name, std::index_sequence<Indices...>) {
        return {name, sizeof...(Parameters), Accepts<Parameters...>, Invoke<Member, Indices...>};
    }
    template <auto Member>
    static consteval Method Describe(const char* name) {
        return DescribeWith<Member>(name, std::index_sequence_for<Parameters...>());
    }
};

}  // namespace detail

template <class Member>
struct MethodTraits;
template <class Class, class Result, class... Parameters>
struct MethodTraits<Result (Class::*)(Parameters...)>
    : detail::MethodShape<Class, Result, std::decay_t<Parameters>...> {};
template <class Class, class Result, class... Parameters>
struct MethodTraits<Result (Class::*)(Parameters...) const> : MethodTraits<Result (Class::*)(Parameters...)> {
};

}  // namespace gm
