#pragma once

#include "engine/core.h"

namespace gm {

class Creature;

/// Lets a blow or a shot use a usable object, such as a lever.
class ActivateOnAttack : public Component {
public:
    /// Looks for the usable behaviour among the parents first.
    bool IUO_parent = true;
    FIELDS(IUO_parent)

    void SetDamage(Ref<Creature> source);
};

}  // namespace gm
