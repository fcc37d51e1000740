#pragma once

#include "game/base/pets_db.h"

namespace gm {

class Image;
class Text;
class UpgradeRow;

/// The hero screen's page on which the class's points buy levels for its pet.
class PetUI_controller : public Component {
public:
    Ref<Image> icon;
    Ref<Text> lvl, Title;
    /// What is shown with a pet, and without one.
    Ref<SceneObject> statsBlock, emptyBlock;
    /// By `PetsDB::Stat`.
    std::array<Ref<UpgradeRow>, PetsDB::kStats.size()> stats;
    FIELDS(icon, lvl, Title, statsBlock, emptyBlock, stats)
    METHODS(Upd)
    REQUIRED(icon, lvl, Title, statsBlock, emptyBlock)

    /// Shows the pet that the current class takes along, or none.
    void CheckMyPet() { SelectPet(PetsDB::Selected()); }
    void SelectPet(std::optional<PetsDB::Pets> kind);
    /// Offers the levels that the points and the animals building allow.
    void CheckUPD();
    /// Buys a level of that stat.
    void Upd(int stat);
    void ResetCurrentPet();

private:
    bool CanRaise(PetsDB::Stat stat) const;
    void ShowChange();

    std::optional<PetsDB::Pets> curPet;
};

}  // namespace gm
