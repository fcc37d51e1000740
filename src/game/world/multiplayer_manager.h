#pragma once

#include <string>

#include "engine/scene/component.h"

namespace gm {

/// Sees a co-op floor through the loss of its host, and takes the player back to the world map when the room
/// or the connection ends.
class MultiplayerManager : public Component {
public:
    static inline Ref<MultiplayerManager> Instance;

    /// Why the last run's connection ended, once; empty when it did not.
    static std::string TakeLostCause();

    void OnCreated() override;

private:
    void OnHostChanged();
    void ReturnToMap(const std::string& cause);
    Routine LeaveFloor();

    int host_ = 0;
    bool returning_ = false;
};

}  // namespace gm
