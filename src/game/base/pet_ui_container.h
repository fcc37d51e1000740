#pragma once

#include "engine/core.h"

namespace gm {

class Creature;
class Picture;

/// The panel that lists the hero's companions.
class PetUI_container : public Component {
public:
    void AddCompanion(Ref<Creature> creature, Asset<Picture> icon);
    void OnDie(Ref<Creature> creature);
    void CheckComp();
};

}  // namespace gm
