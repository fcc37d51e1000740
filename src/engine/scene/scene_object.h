#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/type_query.h"
#include "engine/base/value.h"

namespace gm {

class Component;
struct ComponentClass;

/// Where something lies in the world.
struct Pose {
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};
    float depth = 0;
    /// The unit vector along `rotation`.
    Vec2 front{1, 0};

    Vec2 ToWorld(Vec2 local) const {
        const float x = local.x * scale.x;
        const float y = local.y * scale.y;
        return {position.x + front.x * x - front.y * y, position.y + front.y * x + front.x * y};
    }
    Vec2 ToLocal(Vec2 world) const;
};

/// Whether a search also looks at inactive objects.
enum class Search { Active, All };

/// A node of a scene or of a template: a name, a pose, components and ordered children.
/// `Scene::Create` makes one.
class SceneObject final : public Tracked {
public:
    ~SceneObject() override;

    std::string name;

    const std::string& Tag() const { return tag_; }
    void SetTag(std::string_view tag);
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    /// The names from the root down, for messages.
    std::string Path() const;
    /// Part of a template: its fields can be read, but it gets no callback and no search finds it.
    bool IsTemplate() const { return isTemplate_; }
    /// The key of the template that this root was made from, or is; empty for any other object.
    const std::string& TemplateKey() const { return templateKey_; }

    // Life

    /// Its own flag; `IsActive` also needs those of all its parents.
    bool ActiveSelf() const { return activeSelf_; }
    bool IsActive() const { return active_; }
    /// Takes effect, with all its callbacks, before the call returns.
    void SetActive(bool active);
    /// At the end of the frame, or of the one in which `delay` game seconds have passed.
    void Destroy(float delay = 0);
    /// Destruction is due at the end of this frame.
    bool IsDoomed() const { return doomed_; }
    /// Lets a root outlive scene loads, with its routines.
    void KeepAcrossScenes(bool keep = true) { keptAcrossScenes_ = keep; }

    // Pose

    const Pose& WorldPose() const {
        if (poseStale_) RefreshPose();
        return world_;
    }
    Vec2 Position() const { return WorldPose().position; }
    /// In 0..360.
    float Rotation() const { return WorldPose().rotation; }
    /// The drawing depth.
    float Depth() const { return WorldPose().depth; }
    /// Local +x and local +y, in the world.
    Vec2 Front() const { return WorldPose().front; }
    Vec2 Up() const { return {-Front().y, Front().x}; }
    void SetPosition(Vec2 position);
    void SetRotation(float degrees);
    void SetDepth(float depth);

    Vec2 LocalPosition() const { return localPosition_; }
    float LocalRotation() const { return localRotation_; }
    Vec2 LocalScale() const { return localScale_; }
    float LocalDepth() const { return localDepth_; }
    void SetLocalPosition(Vec2 position);
    void SetLocalRotation(float degrees);
    void SetLocalScale(Vec2 scale);
    void SetLocalDepth(float depth);
    /// Asks the memory ahead for what `Layer` and `WorldPose` read, on a walk over many objects.
    void PrefetchPose() const {
        __builtin_prefetch(&poseStale_);
        __builtin_prefetch(&layer_);
        __builtin_prefetch(&world_.front);
    }

    // Tree

    Ref<SceneObject> Parent() const { return parent_; }
    Ref<SceneObject> Root();
    /// Becomes the last child, or a root. It stays where it is in the world unless `keepWorldPose` is off.
    void SetParent(Ref<SceneObject> parent, bool keepWorldPose = true);
    /// Whether this is `ancestor` or lies below it.
    bool IsWithin(const SceneObject& ancestor) const;
    /// Walk a copy if the walk can add or move children.
    const std::vector<SceneObject*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    /// Empty when there is no such child.
    Ref<SceneObject> Child(int index) const;
    /// By name, or by names joined with "/"; inactive ones too.
    Ref<SceneObject> Child(std::string_view path) const;
    void DestroyChildren();
    /// Clamped to the siblings there are.
    void SetSiblingIndex(int index);

    // Components. Searches cover subclasses; those in children and parents start with the object itself.

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    /// Rises whenever a component is added or taken away.
    std::uint32_t ComponentChanges() const { return componentChanges_; }
    template <class T>
    Ref<T> Get() const {
        return static_cast<T*>(FindOwn(QueryFor<T>()));
    }
    template <class T>
    Ref<T> GetInChildren(Search search = Search::Active) const {
        return static_cast<T*>(FindBelow(QueryFor<T>(), search));
    }
    template <class T>
    Ref<T> GetInParents() const {
        return static_cast<T*>(FindAbove(QueryFor<T>()));
    }
    template <class T>
    std::vector<Ref<T>> GetAll() const {
        return RefsTo<T>(ListOwn(QueryFor<T>()));
    }
    template <class T>
    std::vector<Ref<T>> GetAllInChildren(Search search = Search::Active) const {
        return RefsTo<T>(ListBelow(QueryFor<T>(), search));
    }
    /// On an active object, *created* and *enabled* run before the call returns.
    template <class T>
    Ref<T> Add() {
        return static_cast<T*>(&Add(typeid(T)));
    }
    Component& Add(const std::type_info& type);
    Component* FindOwn(const TypeQuery& query) const;

    /// Calls the method on each component that lists it in METHODS; false when none does.
    bool Send(std::string_view method, const Value& argument = {});

    template <class T>
    static std::vector<Ref<T>> RefsTo(const std::vector<Component*>& components) {
        std::vector<Ref<T>> refs;
        refs.reserve(components.size());
        for (Component* component : components) refs.emplace_back(static_cast<T*>(component));
        return refs;
    }

private:
    friend class World;
    friend class Component;
    friend class TemplateBuilder;

    explicit SceneObject(std::string objectName);

    Component* FindBelow(const TypeQuery& query, Search search) const;
    Component* FindAbove(const TypeQuery& query) const;
    std::vector<Component*> ListOwn(const TypeQuery& query) const;
    std::vector<Component*> ListBelow(const TypeQuery& query, Search search) const;
    void CollectBelow(const TypeQuery& query, Search search, std::vector<Component*>& found) const;
    /// Adds a component without any callback.
    Component& Attach(const ComponentClass& type);
    /// Becomes the last child without any callback.
    void LinkTo(SceneObject* parent);
    void Unlink();
    std::vector<SceneObject*>& Siblings() const;
    void RefreshActive();
    void RefreshPose() const;
    void MarkMoved();
    const std::vector<Component*>& MoveListeners();
    void NotifyParentChanged();

    // What a move's walk down a tree reads of each object comes first, then what working out a pose reads:
    // such walks meet most objects cold.
    std::vector<SceneObject*> children_;
    mutable bool poseStale_ = true;
    /// Also true of a copy or a scene until the world adopts it.
    bool isTemplate_ = true;
    bool activeSelf_ = true;
    bool active_ = false;
    bool doomed_ = false;
    bool ending_ = false;
    bool keptAcrossScenes_ = false;
    std::uint32_t componentChanges_ = 0;
    std::uint32_t moveListenersFrom_ = 0;
    /// The components that hear of moves, as of `moveListenersFrom_` changes: moves are far more common than
    /// changes, and few components listen.
    std::vector<Component*> moveListeners_;
    SceneObject* parent_ = nullptr;
    int layer_ = 0;
    Vec2 localPosition_;
    float localRotation_ = 0;
    Vec2 localScale_{1, 1};
    float localDepth_ = 0;
    mutable Pose world_;

    std::vector<std::unique_ptr<Component>> components_;
    /// The classes of `components_`, side by side, so that a search of them reads no component it passes
    /// over.
    std::vector<const ComponentClass*> classes_;
    std::string tag_;
    std::string templateKey_;
};

}  // namespace gm
