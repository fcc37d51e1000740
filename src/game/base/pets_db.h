#pragma once

#include <array>
#include <optional>

#include "engine/core.h"
#include "game/progression/hero_progress.h"

namespace gm {

/// The pets that a hero can own. Everything here is about the current hero class.
class PetsDB : public Component {
public:
    enum class Pets { dog, lynx, golem, _MAX };
    enum class Stat { hp, dmg, def };

    static constexpr int kKindCount = static_cast<int>(Pets::_MAX);
    static constexpr std::array kStats = {Stat::hp, Stat::dmg, Stat::def};
    static constexpr int kMaxLevel = 50;
    /// What a pet's ownership key holds: not owned, owned, or owned and the one that goes into runs.
    static constexpr int kNotOwned = 0;
    static constexpr int kOwned = -1;
    static constexpr int kSelected = 1;
    /// What a level of each stat adds: percent of health, percent of damage, points of armour.
    static constexpr std::array kGainPerLevel = {7, 12, 5};

    static inline Ref<PetsDB> Instance;

    /// The templates, by kind.
    std::array<Ref<SceneObject>, kKindCount> AllPets;
    FIELDS(AllPets)

    /// The instance, made from its template when there is none.
    static Ref<PetsDB> Load();

    Ref<SceneObject> GetPet(Pets kind) const { return AllPets.at(ToInt(kind)); }
    /// The pet of that kind, which is created on first use.
    Ref<SceneObject> CreatePet(Pets kind);
    /// The same, with its stored levels applied.
    Ref<SceneObject> LoadPet(Pets kind);

    // What is stored

    /// 0: not owned; negative: owned; positive: owned and taken into runs.
    static int Ownership(Pets kind);
    static std::optional<Pets> Selected();
    /// Takes that pet into runs, or none; the one taken so far stays owned.
    static void Select(std::optional<Pets> kind);
    /// The key of that class's ownership of the kind, such as "dog0"; the keys of its stats add a suffix.
    static std::string PetKey(Pets kind, CharacterClasses heroClass);
    static std::string StatKey(Pets kind, Stat stat);
    static int StatLevel(Pets kind, Stat stat);
    static int Level(Pets kind);
    /// Lowers a stat by that many levels and gives their price back.
    static void Refund(Pets kind, Stat stat, int levels);

    void OnCreated() override { Instance = this; }

private:
    std::array<std::array<Ref<SceneObject>, kKindCount>, kClassCount> pets;
};

}  // namespace gm
