#pragma once

#include <deque>
#include <string_view>
#include <utility>

#include "engine/scene/component.h"

namespace gm {

/// Who runs a remote call. A buffered call also reaches players who join before the scene ends.
enum class Peers { all, others, owner, allBuffered, othersBuffered };

/// One component's share of a view's state. The owner writes it and the other peers read it.
class NetworkStream {
public:
    NetworkStream() = default;
    explicit NetworkStream(Value::List received) : values(std::move(received)), writing(false) {}

    bool IsWriting() const { return writing; }
    void Write(Value value) { values.push_back(std::move(value)); }
    /// False, leaving `out` alone, when the next value is missing or of another type; reading then stops.
    template <class T>
    bool Read(T& out) {
        const std::optional<T> value = next < values.size() ? values[next].As<T>() : std::nullopt;
        next = value ? next + 1 : values.size();
        if (value) out = *value;
        return value.has_value();
    }
    const Value::List& Values() const { return values; }

private:
    Value::List values;
    size_t next = 0;
    bool writing = true;
};

/// A second base class for a component whose state streams through the view on its object.
class Streamed {
public:
    virtual void SerializeState(NetworkStream& stream) = 0;

protected:
    ~Streamed() = default;
};

/// Gives an object an owner and an identity among the peers. A scene's views belong to the host, those of
/// `Network::Create` to their creator. Any other view is this peer's own, and its calls stay here.
class NetworkView : public Component {
public:
    /// The copies follow their owner from scene to scene and go when it leaves, instead of passing to the
    /// host.
    bool endsWithOwner = false;
    FIELDS(endsWithOwner)

    /// What `Network::FindView` takes. Never 0.
    int Id();
    int Owner() const;
    bool IsMine() const;
    bool IsHosts() const;
    /// Whether the other peers have a copy.
    bool IsShared() const { return shared; }
    /// How long this peer remembers where its own objects were: a round trip over a late line that stalls
    /// each way, from its stream reaching the others to their blow coming back, takes about four seconds.
    static constexpr float kRememberedSeconds = 5;
    /// Whether this peer's own object stood within reach of the place lately: the others see it late, and
    /// strike it where they saw it.
    bool WasLatelyWithin(Vec2 place, float reach) const;

private:
    friend class NetworkSystem;
    friend class BodySync;

    void RememberPlace(Vec2 place);

    int id = 0;
    /// 0 for a scene's view.
    int creator = 0;
    bool shared = false;
    Value lastStreamed;
    /// The places that it streamed lately, with when.
    std::deque<std::pair<float, Vec2>> lately;
};

/// Keeps the pose of the other peers' copies in step with the owner's.
class BodySync : public Component, public Streamed {
public:
    void SerializeState(NetworkStream& stream) override;
    void FrameStep() override;

private:
    Vec2 position;
    float rotation = 0;
    bool following = false;
};

}  // namespace gm
