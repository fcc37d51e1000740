#pragma once

#include "engine/core.h"

namespace gm {

class Creature;

/// Sits on a fighter that waits to be hired.
class MercenaryController : public Component {
public:
    /// Makes the creature the local hero's companion.
    static void SetAsMercenary(Ref<Creature> hiringPet);
    /// The nearest multiple of `fraction`; halves go to the even one.
    static float RoundToFraction(float value, float fraction) { return Round(value / fraction) * fraction; }
};

}  // namespace gm
