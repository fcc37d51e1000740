#pragma once

#include "engine/core.h"

namespace gm {

class Sound;

/// A coin or gem that flies to its counter in the camp and pays when it arrives.
class BaseCoinsUpper : public Component {
public:
    enum class MoneyType { gold, gems };

    MoneyType type = MoneyType::gold;
    int value = 1;
    std::vector<Asset<Sound>> goldSpawn;
    Asset<Sound> goldSFX;
    FIELDS(type, value, goldSpawn, goldSFX)

    /// Releases it from where it is.
    void Initialize();
    /// Pays, once, and removes it.
    void Destr();
    bool IsPaid() const { return paid_; }

    void FrameStep() override;

private:
    Ref<SceneObject> Counter() const;

    bool paid_ = false;
};

}  // namespace gm
