#pragma once

// What a room member's hero could really strike, for judging the blows that the member tells of.

namespace gm {

class Character;
class Creature;

namespace MemberBlows {

/// The heaviest single blow that a hero of this one's class can strike at the top of its play, whatever it
/// says of its own attributes, items and skills.
float StrongestOf(const Character& hero);

/// The heaviest blow that the hero can strike on the victim as it stands: its class's, or the share of the
/// victim's health that a shield's blow takes, or what a reaper's takes of a victim nearly dead.
float StrongestOn(const Character& hero, const Creature& victim);

/// Whether a blow of that amount by the player on the victim fits what its hero could deal there and lately,
/// and if so counts it. A player's blows on one creature come no faster than a few of its heaviest at once
/// and then so many a second.
bool TakeBlow(int player, int victimView, float damage, float strongest);

/// Whether the player's blows struck the victim lately.
bool StruckLately(int player, int victimView);

}  // namespace MemberBlows
}  // namespace gm
