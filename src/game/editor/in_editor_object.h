#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace gm {

/// Something that exists only in the editor; anywhere else it removes itself.
class InEditor_Object : public Component {
public:
    /// It has been placed on the map, or loaded with it.
    virtual void EditorEnable() {}

    void OnStart() override;
};

/// Where the hero starts. A map has one fixed marker, or any number of random ones.
class InEditor_SpawnPosition : public InEditor_Object {
public:
    bool RandomSpawnPosition = false;
    FIELDS(RandomSpawnPosition)

    /// Those on the map, oldest first.
    static std::vector<Ref<InEditor_SpawnPosition>> Markers();

    void EditorEnable() override;

private:
    static inline std::vector<Ref<InEditor_SpawnPosition>> InstanceS;
};

/// Keeps a copy of one of the game's things from moving, breaking and being used while it is edited.
void MakeInert(SceneObject& thing);

/// Destroys an object so that its parent, queries and searches have lost it at once.
void Discard(SceneObject& object);
/// Discards all children but the first `childCount`.
void DestroyChildsAfter(SceneObject& holder, int childCount);

}  // namespace gm
