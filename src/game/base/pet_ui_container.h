#pragma once

#include "engine/core.h"

namespace gm {

class Creature;
class Image;
class Picture;
class Text;

/// One companion's row: its icon, level and bars.
class PetUI_stats : public Component {
public:
    Ref<Image> icon, hp_bar, mp_bar;
    Ref<Text> lvl;
    FIELDS(icon, hp_bar, mp_bar, lvl)
    REQUIRED(icon, hp_bar, mp_bar, lvl)

    Ref<Creature> creature;

    void SetCreature(Ref<Creature> companion, Asset<Picture> picture);

    void PhysicsStep() override;
};

/// The panel that lists the hero's companions.
class PetUI_container : public Component {
public:
    Ref<PetUI_stats> rowTemplate;
    Ref<SceneObject> container;
    FIELDS(rowTemplate, container)
    REQUIRED(rowTemplate, container)

    std::vector<Ref<PetUI_stats>> pets;

    /// A creature gets one row, once.
    void AddCompanion(Ref<Creature> creature, Asset<Picture> icon);
    void OnDie(Ref<Creature> creature);
    /// Drops the rows of creatures that are gone.
    void CheckComp();

private:
    std::vector<Ref<SceneObject>> pets_go;
};

}  // namespace gm
