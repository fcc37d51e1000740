#pragma once

#include "engine/scene/component.h"
#include "game/core/shared_enums.h"

namespace gm {

class Generation;

/// Brings a floor into being when its scene opens: from a snapshot, from a layout, or as it was made by hand.
/// It sits on one object with the floor's builder.
class GenerationManager : public Component {
public:
    static inline Ref<GenerationManager> Instance;

    c::MapTypes mapType = c::MapTypes::CATACOMBS;
    /// The hero's spot on a floor without a layout, or on a restored one; (0, 0) unless `useCustomCP` is set.
    bool useCustomCP = false;
    Vec2 customCharacterPosition;

    // Layout
    c::MapSizes width = c::MapSizes::small;
    c::MapSizes height = c::MapSizes::small;
    /// The extra margin of caves and lairs.
    int offset = 0;
    int roomsCount = 5;
    int failsMax = 30;
    /// Free cells between rooms.
    int roomsOffset = 1;
    int maxMobsDefault = 30;

    /// The camera's bounds in an arena.
    Vec2 minPosition, maxPosition;
    /// The floor's ambient light, unless it is clear.
    Color cameraAmbient = Color::kClear;

    FIELDS(mapType, useCustomCP, customCharacterPosition, width, height, offset, roomsCount, failsMax,
           roomsOffset, maxMobsDefault, minPosition, maxPosition, cameraAmbient)

    Ref<Generation> GEN;
    /// The floor stands; a co-op guest's does only once the host's grid has come.
    bool WasGenerated = false;

    Cell Size() const { return {ToInt(width), ToInt(height)}; }
    /// Puts the hero, and with `useCustomCP` the camera, on the custom spot.
    void CustomPosition();

    void OnCreated() override;
    /// The floor is built here, when every object of the scene is created and none has started.
    void OnSceneLoaded() override;

private:
    void GenerateFunction();
    bool ShouldRestore() const;
    bool RestoreFloor();
    void GenerateByMapType();
    void GenerateCaveOrRooms();
};

}  // namespace gm
