#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/scene.h"

namespace gm {

/// Owns the live objects, keeps their indexes and gives their components the life-cycle callbacks.
class World {
public:
    static World& Get();

    // Coming

    /// An object that belongs to no scene yet.
    static std::unique_ptr<SceneObject> NewObject(std::string name);
    static std::unique_ptr<SceneObject> Copy(const SceneObject& original);
    /// Puts an object with all below it into the scene, without any callback.
    SceneObject& Adopt(std::unique_ptr<SceneObject> object, SceneObject* parent);
    /// Adopts the children of a built scene as roots.
    std::vector<SceneObject*> AdoptChildren(SceneObject& holder);
    void Index(Component& component);
    void IndexTag(SceneObject& object, const std::string& oldTag);

    // Living

    /// Brings the objects' active states in line with their flags, and then gives the callbacks.
    void RefreshActive(std::span<SceneObject* const> objects);
    /// Gives the component whichever of *created*, *enabled* and *disabled* its state calls for.
    void RefreshRunning(Component& component);
    void RunStarts();
    void RunPhysicsSteps() { RunSteps(physicsSteppers_, &Component::PhysicsStep); }
    void RunFrameSteps() { RunSteps(frameSteppers_, &Component::FrameStep); }
    void RunLateSteps() { RunSteps(lateSteppers_, &Component::LateStep); }
    /// To every running component, in tree order.
    void Broadcast(const std::function<void(Component&)>& notice);

    // Going

    void DestroyLater(SceneObject& object, float delay);
    void DestroyLater(Component& component, float delay);
    void DestroyDoomed();
    /// Destroys the scene's roots, and whatever their destroy hooks create.
    void Unload(bool alsoKept);
    bool IsUnloading() const { return unloading_; }

    // Searching

    std::vector<SceneObject*>& Roots() { return roots_; }
    std::span<const Ref<SceneObject>> Tagged(std::string_view tag) const;
    /// Active ones in order of creation, `limit` at most.
    std::vector<Component*> Find(const TypeQuery& query, std::size_t limit);
    static std::uint64_t LossCount() { return losses_; }

private:
    using Components = std::vector<Ref<Component>>;

    template <class T>
    struct Doomed {
        Ref<T> target;
        double due;
    };

    static std::unique_ptr<SceneObject> CopyTree(const SceneObject& original, CopyMap& twins,
                                                 std::vector<std::pair<const Component*, Component*>>& pairs);
    void IndexTree(SceneObject& object);
    static void UpdateActiveFlags(SceneObject& object, Components& changed);
    static void CollectComponents(const SceneObject& object, Components& components);
    void Create(Component& component);
    void RunSteps(const Components& steppers, void (Component::*step)());
    void End(Component& component);
    void DestroyNow(const std::vector<Ref<SceneObject>>& objects);
    void DestroyNow(Component& component);
    void Prune();
    /// The indexes of the classes seen so far that answer the query.
    const std::vector<std::size_t>& MatchingClasses(const TypeQuery& query);
    /// Empty while the class's answer is unknown and none of its components is alive to ask.
    std::optional<bool> Answer(std::size_t index, const TypeQuery& query) const;

    /// A class's answer to a query never changes, so a search need only walk the lists of the classes that
    /// answered yes.
    struct QueryClasses {
        /// How many of `seenClasses_` have been sorted in.
        std::size_t seen = 0;
        std::vector<std::size_t> matching;
        std::vector<std::size_t> unasked;
    };

    inline static std::uint64_t losses_ = 0;
    std::vector<SceneObject*> roots_;
    std::map<std::string, std::vector<Ref<SceneObject>>, std::less<>> byTag_;
    /// By class index.
    std::vector<Components> byClass_;
    std::vector<bool> classHasGaps_;
    /// By class index; null until the class's first component comes.
    std::vector<const ComponentClass*> classOf_;
    /// Class indexes in the order of their first components.
    std::vector<std::size_t> seenClasses_;
    /// By query id.
    std::vector<QueryClasses> byQuery_;
    Components toStart_;
    Components physicsSteppers_;
    Components frameSteppers_;
    Components lateSteppers_;
    std::vector<Doomed<SceneObject>> doomedObjects_;
    std::vector<Doomed<Component>> doomedComponents_;
    bool unloading_ = false;
};

/// Tells the created components of one object.
template <class Notice>
void NotifyComponents(const SceneObject& object, Notice notice) {
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        Component& component = *object.Components()[i];
        if (component.WasCreated()) (component.*notice)();
    }
}

}  // namespace gm
