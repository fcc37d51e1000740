/*
 * Turns a placeholder into one random variant that the current depth allows. Initialize runs at
 * creation or on a later call, then takes one of two paths: it spawns a template and removes the
 * placeholder, or keeps one child and destroys the others.
 */
#include "game/items/random_chest.h"

#include "engine/core.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "services/multiplayer/network.h"

namespace gm {

REGISTER_COMPONENT(RandomChest, Component)

void RandomChest::OnCreated() {
    if (autoInitOnAwake) Initialize();
}

void RandomChest::Initialize() {
    if (std::exchange(resolved, true)) return;
    // A stored depth of 3 with a `defValue` of -5 gives -2, which is raised to 0, so rows with a
    // `minDeep` of 0 still qualify.
    const int level = std::max(0, PrefStore::GetInt(pref::kCurDeep, 1) + defValue);
    if (objectInChilds) {
        KeepOneChild(level);
    } else {
        CreateVariant(level);
    }
}

void RandomChest::CreateVariant(int level) {
    std::erase_if(objects, [level](const GenerationObject& row) { return row.minDeep > level; });
    if (objects.empty()) return;
    // Only the host spawns the variant, while every peer that gets this far removes its own
    // placeholder.
    if (Network::IsHost()) Network::Create(Random::OneOf(objects).obj, Position(), object->Rotation());
    object->Destroy();
}

void RandomChest::KeepOneChild(int level) {
    const std::vector<SceneObject*> children = object->Children();
    std::vector<SceneObject*> allowed;
    for (int i = 0; i < Count(children); ++i) {
        // A child without a row in `objects` has no least depth, so it is allowed everywhere.
        if (!HasIndex(objects, i) || objects[i].minDeep <= level) allowed.push_back(children[i]);
    }
    SceneObject* kept = allowed.empty() ? nullptr : Random::OneOf(allowed);
    for (SceneObject* child : children) {
        child->SetActive(child == kept);
        if (child != kept) child->Destroy();
    }
    if (kept == nullptr || !resetRotation) return;
    // With the placeholder at 90 and a part at 120, the part is set to 30.
    for (SceneObject* part : kept->Children()) part->SetRotation(part->Rotation() - object->Rotation());
}

}  // namespace gm
