/*
 * Offers creation, search and scene requests as free functions over the state that `World` and
 * `SceneLoader` hold. Each way of creating an object ends in `Place`, which puts it into the world
 * and then activates it. Searches pass over inactive objects. `Load` only records a request in the
 * shared loader and leaves the playing scene alone, while `LoadHeld` also builds the requested
 * scene at once and marks it as held.
 */
#include "engine/scene/scene.h"

#include "engine/base/log.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/template_builder.h"
#include "engine/scene/world.h"

namespace gm {
namespace {

// The order matters. The object is adopted first, so that a world position is applied under its
// final parent. `prepare` then sees the finished pose, and `RefreshActive` comes last, so that
// `prepare` can still set fields before *created* runs.
Ref<SceneObject> Place(std::unique_ptr<SceneObject> made, const Placement& placement) {
    if (placement.parent && placement.parent->IsTemplate())
        throw Fault("nothing can be created inside a template");
    SceneObject* const object[] = {&World::Get().Adopt(std::move(made), placement.parent.Peek())};
    if (placement.position) object[0]->SetPosition(*placement.position);
    if (placement.rotation) object[0]->SetRotation(*placement.rotation);
    if (placement.prepare) placement.prepare(*object[0]);
    if (placement.parent) NotifyComponents(*placement.parent, &Component::OnChildrenChanged);
    World::Get().RefreshActive(object);
    return object[0];
}

// An inactive object hides its whole subtree, even children that bear the name. A parent is tried
// before its children.
SceneObject* FirstNamed(const std::vector<SceneObject*>& objects, std::string_view name) {
    for (SceneObject* object : objects) {
        if (!object->IsActive()) continue;
        if (object->name == name) return object;
        if (SceneObject* below = FirstNamed(object->Children(), name)) return below;
    }
    return nullptr;
}

std::string SceneKey(std::string_view name) {
    return Templates::KeyOf(Templates::kScenes, name, Node());
}

}  // namespace

SceneLoader& SceneLoader::Get() {
    static SceneLoader loader;
    return loader;
}

Ref<SceneObject> Scene::Template(std::string_view key) {
    return Templates::Find(Templates::KeyOf(Templates::kTemplates, key, Node()));
}

Ref<SceneObject> Scene::Create(Ref<SceneObject> original, const Placement& placement) {
    std::unique_ptr<SceneObject> copy = World::Copy(*original);
    copy->name += "(Copy)";
    return Place(std::move(copy), placement);
}

Ref<SceneObject> Scene::Create(Ref<SceneObject> original, Vec2 position, float rotation) {
    return Create(original, {.position = position, .rotation = rotation});
}

Ref<SceneObject> Scene::CreateUnder(Ref<SceneObject> original, Ref<SceneObject> parent) {
    return Create(original, {.parent = parent});
}

Ref<SceneObject> Scene::CreateEmpty(std::string name, Ref<SceneObject> parent) {
    return Place(World::NewObject(std::move(name)), {.parent = parent});
}

Ref<SceneObject> Scene::FindByName(std::string_view name) {
    return FirstNamed(Roots(), name);
}

Ref<SceneObject> Scene::FindByTag(std::string_view tag) {
    for (const Ref<SceneObject>& object : World::Get().Tagged(tag)) {
        // The tag list can hold references whose object is gone, hence the test for empty before
        // `IsActive`.
        if (object && object->IsActive()) return object;
    }
    return nullptr;
}

std::vector<Ref<SceneObject>> Scene::FindAllByTag(std::string_view tag) {
    std::vector<Ref<SceneObject>> found;
    for (const Ref<SceneObject>& object : World::Get().Tagged(tag)) {
        if (object && object->IsActive()) found.push_back(object);
    }
    return found;
}

Component* Scene::FindComponent(const TypeQuery& query) {
    const std::vector<Component*> first = World::Get().Find(query, 1);
    return first.empty() ? nullptr : first.front();
}

std::vector<Component*> Scene::FindComponents(const TypeQuery& query) {
    return World::Get().Find(query, SIZE_MAX);
}

const std::vector<SceneObject*>& Scene::Roots() {
    return World::Get().Roots();
}

std::uint64_t Scene::LossCount() {
    return World::LossCount();
}

const std::string& Scene::Name() {
    return SceneLoader::Get().playing;
}

bool Scene::Exists(std::string_view name) {
    const std::string key = SceneKey(name);
    // A scene marked `abstract` is in the catalogue but cannot be loaded, so it counts as unknown.
    return !key.empty() && !Catalogue::File(Templates::kScenes, key)["abstract"].BoolOr(false);
}

bool Scene::Load(std::string_view name) {
    // An unknown name returns before the loader is touched, so an earlier request stays in force.
    if (!Exists(name)) {
        Log::Error("there is no scene '{}'", name);
        return false;
    }
    SceneLoader& loader = SceneLoader::Get();
    loader.requested = SceneKey(name);
    // What an earlier `LoadHeld` built is dropped, even for the same scene, so that `built` cannot
    // belong to a replaced request.
    loader.built.reset();
    loader.held = false;
    return true;
}

bool Scene::LoadHeld(std::string_view name) {
    // `Load` must come first: it clears `built` and `held`, which are set below.
    if (!Load(name)) return false;
    SceneLoader& loader = SceneLoader::Get();
    loader.built = Templates::BuildScene(loader.requested);
    loader.held = true;
    return true;
}

bool Scene::IsLoadPending() {
    // A held scene counts as pending too, since its request stays set.
    return !SceneLoader::Get().requested.empty();
}

bool Scene::IsUnloading() {
    return World::Get().IsUnloading();
}

int Scene::LoadCount() {
    return SceneLoader::Get().loadCount;
}

}  // namespace gm
