#pragma once

#include "game/creatures/effect.h"

namespace gm {

class Character;
class Creature;

/// What each listed kind of effect does to a creature. `on` applies it; otherwise it is undone by its value.
namespace EffectCatalogue {

void Switch(Creature& creature, const IEffect& effect, bool on);
/// The kinds that act on heroes alone. Replacement and removal by kind do not undo these.
void SwitchForHero(Character& hero, const Buff& buff, bool on);
/// Whether the bonuses of several worn items of this kind count together.
bool AddsUp(BuffTypes kind);

/// Removal by kind: what the kind changes goes back to neutral, whatever raised it.
void Reset(Creature& creature, BuffTypes kind);
void Reset(Creature& creature, DebuffTypes kind);

}  // namespace EffectCatalogue
}  // namespace gm
