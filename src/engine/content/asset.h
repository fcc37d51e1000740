#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/base/fault.h"

namespace gm {

/// What the catalogue hands out: a picture, a sound, an animator's states, a definition.
class Resource : public std::enable_shared_from_this<Resource> {
public:
    virtual ~Resource() = default;

    /// The full catalogue key; a copy keeps its original's.
    const std::string& Key() const { return key_; }
    void SetKey(std::string key) { key_ = std::move(key); }

private:
    std::string key_;
};

/// A sharing handle to a resource, or to a run-time copy of a definition. Following an empty one throws a
/// fault. `T` may be only declared where an `Asset<T>` is kept, tested or passed on.
template <class T>
class Asset {
public:
    Asset() = default;
    Asset(std::nullptr_t) {}
    /// From a resource that some asset already holds, `this` for one.
    Asset(T* target) : owner_(target ? target->shared_from_this() : nullptr), target_(target) {}
    template <class U>
    requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>) Asset(const Asset<U>& other)
        : Asset(static_cast<T*>(other.Peek())) {}

    /// A new resource that is in no catalogue.
    template <class... Args>
    static Asset Make(Args&&... args) {
        const auto made = std::make_shared<T>(std::forward<Args>(args)...);
        return Asset(made.get());
    }

    explicit operator bool() const { return target_ != nullptr; }
    T* operator->() const {
        if (!target_) ThrowEmptyHandle(__PRETTY_FUNCTION__);
        return target_;
    }
    T& operator*() const { return *operator->(); }
    T* Peek() const { return target_; }

    /// The same resource as a subclass; empty when it is none.
    template <class U>
    Asset<U> As() const {
        return dynamic_cast<U*>(target_);
    }

    /// A run-time copy of a definition, of its real class, made by its copy constructor.
    Asset Copy() const {
        const auto copy = (*this)->Clone();
        return Asset(static_cast<T*>(copy.get()));
    }

    template <class U>
    bool operator==(const Asset<U>& other) const {
        return target_ == other.Peek();
    }
    bool operator==(const T* other) const { return target_ == other; }

private:
    std::shared_ptr<Resource> owner_;
    T* target_ = nullptr;
};

}  // namespace gm
