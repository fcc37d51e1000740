#pragma once

#include "engine/core.h"

// For the parts of a screen that a scene may lack.
namespace gm {

inline void SetShown(Ref<SceneObject> part, bool shown) {
    if (part) part->SetActive(shown);
}
inline bool IsShown(Ref<SceneObject> part) {
    return part && part->ActiveSelf();
}

template <std::derived_from<Component> T>
void SetShown(Ref<T> part, bool shown) {
    if (part) part->object->SetActive(shown);
}
template <std::derived_from<Component> T>
bool IsShown(Ref<T> part) {
    return part && part->object->ActiveSelf();
}

}  // namespace gm
