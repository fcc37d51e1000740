#pragma once

#include "game/creatures/hero_kinds.h"

// Fair plays of the bots, by which the content's numbers are judged (docs/balance.md).
namespace gm {

inline constexpr int kCampaignBosses = 3;

/// The careful bot plays as a decent new player, the plain one as a newcomer.
enum class PlayStyle { Careful, Plain };

/// Plain data, so that a child process can hand it over.
struct TrialResult {
    /// Floors left alive, a boss's among them and detours not.
    int floors = 0;
    int bossesMet = 0;
    int bossesBeaten = 0;
    /// With the bag sold, if the hero died.
    int coins = 0;
    int levels = 0;
    float seconds = 0;
    /// The lowest share of health on the first floor, or in the boss's fight.
    float lowestHealth = 1;
    /// The time ran out with the hero alive.
    bool stuck = false;
};

/// A hero with nothing starts in the catacombs and plays until it dies, has left `floors` floors, or meets
/// the second boss.
TrialResult TryRun(CharacterClasses hero, int seed, int floors = 100, PlayStyle style = PlayStyle::Careful);
/// A hero with the profile that a player has at that depth fights the boss, counted from 0.
TrialResult TryBoss(CharacterClasses hero, int seed, int boss);

}  // namespace gm
