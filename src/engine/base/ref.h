#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/base/fault.h"

namespace gm {

/// What a `Ref` can point to: scene objects and components.
class Tracked {
public:
    /// A slot in the table of living things, and which of the slot's tenants is meant.
    struct Ticket {
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;

        bool Valid() const { return generations_[slot] == generation; }
        bool operator==(const Ticket&) const = default;
    };

    Tracked();
    virtual ~Tracked();
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

    Ticket GetTicket() const { return ticket_; }
    /// Rises in order of creation: use it, never an address, as a key or to sort by.
    std::uint64_t Serial() const { return serial_; }

protected:
    /// Empties every handle to this.
    void Expire();

private:
    static const std::uint32_t* generations_;

    Ticket ticket_;
    std::uint64_t serial_;
};

/// A weak handle: it tests false once its target is destroyed, and following it then throws a fault.
/// `T` may be only declared where a `Ref<T>` is kept, tested or passed on.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), ticket_(target ? target->GetTicket() : Tracked::Ticket{}) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>) Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.Peek())) {}

    explicit operator bool() const { return ticket_.Valid(); }
    T* operator->() const {
        if (!ticket_.Valid()) ThrowEmptyHandle(__PRETTY_FUNCTION__);
        return target_;
    }
    T& operator*() const { return *operator->(); }
    /// Null when empty. Not to be kept beyond the frame.
    T* Peek() const { return ticket_.Valid() ? target_ : nullptr; }

    /// The same target as a subclass; empty when it is none.
    template <class U>
    Ref<U> As() const {
        return dynamic_cast<U*>(Peek());
    }

    /// All empty handles are equal.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Peek() == other.Peek();
    }
    bool operator==(const T* other) const { return Peek() == other; }

private:
    T* target_ = nullptr;
    Tracked::Ticket ticket_;
};

}  // namespace gm
