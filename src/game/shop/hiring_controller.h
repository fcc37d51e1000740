#pragma once

#include "engine/core.h"

namespace gm {

class Creature;

/// The card that offers a mercenary or a pet.
class HiringController : public Component {
public:
    void ShowPetStats(Ref<Creature> creature);
};

}  // namespace gm
