#pragma once

#include "engine/core.h"

namespace gm {

class Creature;

/// Sits on a fighter that waits to be hired, and decides soon after it was placed whether it stays.
class MercenaryController : public Component {
public:
    /// The depth from which the second chance to stay holds.
    int minFloor = 5;
    float chanceBeforeMinFloor = 0.05f;
    float chanceAfterMinFloor = 0.3f;
    FIELDS(minFloor, chanceBeforeMinFloor, chanceAfterMinFloor)

    /// Makes the creature the local hero's companion.
    static void SetAsMercenary(Ref<Creature> hiringPet);
    /// The nearest multiple of `fraction`; halves go to the even one.
    static float RoundToFraction(float value, float fraction) { return Round(value / fraction) * fraction; }

    void OnStart() override { Run(CheckStay()); }

private:
    Routine CheckStay();
    /// Nothing when it may stay.
    std::optional<std::string> ReasonToLeave(const Creature& creature, int misses) const;
    bool IsLucky(float chance) const;
    void Settle(Creature& creature);
};

}  // namespace gm
