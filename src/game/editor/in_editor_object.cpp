/*
 * Holds the helpers for objects that live in the editor: spawn markers that enforce their own
 * number, copies made inert, and immediate removal. A marker joins a static list when it is
 * enabled and discards those it cannot stand beside.
 */
#include "game/editor/in_editor_object.h"

#include "engine/core.h"
#include "engine/navigation/path_agent.h"
#include "engine/physics/body.h"
#include "game/editor/editor_options.h"
#include "game/editor/in_editor_manager.h"
#include "game/items/container.h"
#include "game/mobs/mob.h"
#include "game/world/usable_object.h"

namespace gm {

REGISTER_COMPONENT(InEditor_Object, Component)
REGISTER_COMPONENT(InEditor_SpawnPosition, InEditor_Object)

void InEditor_Object::OnStart() {
    // Without a manager this is not the editor, so the object goes.
    if (!InEditor_Manager::Instance) object->Destroy();
}

// The static list may still hold markers that are gone, so it is pruned on each call. The result
// is a copy, which lets EditorEnable discard markers while it loops.
std::vector<Ref<InEditor_SpawnPosition>> InEditor_SpawnPosition::Markers() {
    std::erase_if(InstanceS, [](const auto& marker) { return !marker || marker->object->IsDoomed(); });
    return InstanceS;
}

void InEditor_SpawnPosition::EditorEnable() {
    for (const Ref<InEditor_SpawnPosition>& other : Markers()) {
        // Two random markers may coexist; any other pair may not, so a fixed one removes all the
        // others.
        if (!RandomSpawnPosition || !other->RandomSpawnPosition) Discard(*other->object);
    }
    // Joins after the loop, as a fixed marker would otherwise discard itself.
    InstanceS.emplace_back(this);
}

void MakeInert(SceneObject& thing) {
    for (const auto& body : thing.GetAllInChildren<Body>()) body->type = BodyType::Kinematic;
    for (const auto& container : thing.GetAllInChildren<Container>()) container->EDITOR_OBJECT = true;
    for (const auto& usable : thing.GetAllInChildren<UsableObject>()) usable->EDITOR_OBJECT = true;
    if (const auto agent = thing.GetInChildren<PathAgent>()) agent->SetEnabled(false);
    if (const auto mob = thing.GetInChildren<Mob>()) {
        mob->EnableShadows(EditorOptions::Current.autoupdateShadows);
        // Its start would roll a level, and with it a size that the map then stored.
        mob->SetEnabled(false);
        // Cleared so that the placed mob does not count as set up.
        mob->initialed = false;
    }
}

void Discard(SceneObject& object) {
    object.SetActive(false);
    object.SetParent({});
    object.Destroy();
}

// Ends only because Discard detaches at once; with Destroy alone the count might not fall. Working
// from the back keeps the first children in order.
void DestroyChildsAfter(SceneObject& holder, int childCount) {
    while (holder.ChildCount() > childCount) Discard(*holder.Children().back());
}

}  // namespace gm
