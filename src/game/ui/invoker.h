#pragma once

#include <functional>
#include <vector>

#include "engine/scene/component.h"

namespace gm {

using Invokable = std::function<void()>;

/// Runs callbacks after a delay in real time, so also while the game is paused. They end with the scene.
class Invoker : public Component {
public:
    /// The scene's service, made on first use.
    static Invoker& Instance();
    static void InvokeDelayed(Invokable func, float delaySeconds);

    float RealDeltaTime() const;

    void FrameStep() override;

private:
    struct InvokableItem {
        Invokable func;
        float executeAtTime = 0;
    };

    static inline Ref<Invoker> instance_;
    std::vector<InvokableItem> invokeList_;
};

}  // namespace gm
