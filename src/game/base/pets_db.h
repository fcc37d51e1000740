#pragma once

#include "engine/core.h"

namespace gm {

/// The pets that a hero can own.
class PetsDB : public Component {
public:
    enum class Pets { dog, lynx, golem, _MAX };

    static inline Ref<PetsDB> Instance;

    /// The templates, by kind.
    std::vector<Ref<SceneObject>> AllPets;
    FIELDS(AllPets)

    /// The instance, made from its template when there is none.
    static Ref<PetsDB> Load() {
        if (const auto original = Scene::Template("PetsDB"); original && !Instance) Scene::Create(original);
        return Instance;
    }
    /// The current class's pet of that kind, with its stored levels.
    Ref<SceneObject> LoadPet(Pets kind);

    void OnCreated() override { Instance = this; }
};

}  // namespace gm
