#pragma once

#include <vector>

#include "game/combat/arrow_controller.h"
#include "game/combat/controller.h"
#include "game/creatures/character.h"
#include "game/ui/shown.h"

// What the actions of all classes share: finding victims, paying, and handing a blow on.
namespace gm::combat {

/// What a quick blow, shot or spell costs, whatever the fighter's `attackSTPrice`.
inline constexpr float kQuickPrice = 2;
/// Below this much stamina a quick attack is weakened.
inline constexpr float kExhausted = 1.5f;
/// What is left of a skill's bonus without the stamina for the attack.
inline constexpr float kTiredBonus = 0.65f;
/// A held skill stops the regeneration of stamina, and leaves it at this rate.
inline constexpr float kRegenAfterHold = 4;

// Finding

/// The object of every collider in the circle.
std::vector<Ref<SceneObject>> ObjectsInCircle(Vec2 centre, float radius, LayerMask layers = LayerMask::All());
/// The object's creature, if it is of another faction than the attacker's.
Ref<Creature> EnemyOn(const Controller& attacker, const SceneObject& object);
/// Only walls block this; `Controller::Sees` also stops at destructible ones.
bool HasWallSight(const Controller& attacker, Vec2 point);
bool IsBossController(const Ref<Controller>& controller);
/// Other peers have a copy of the object.
bool IsShared(const SceneObject& object);

// What a hero brings to a blow; other fighters get the neutral value.

float WeaponDamageOf(Controller& attacker);
float CriticalChanceOf(const Controller& attacker);
WeaponEffectList WeaponEffectsOf(const Controller& attacker);
float OffHandArmorOf(const Controller& attacker);
bool IsOfClass(const Controller& attacker, CharacterClasses heroClass);
/// `attackSTPrice`, less the discount of the off-hand item.
float SpellPriceOf(const Controller& caster);

// Acting

void Pay(Creature& creature, float stamina);
/// Heals or refreshes without regard to `canRegen`, and shows the text after a plus.
void GainHealth(Creature& creature, float amount, const std::string& text);
void GainStamina(Creature& creature, float amount, const std::string& text);
/// Gives the attacker's own stun to anyone but a boss.
void Stun(const Controller& attacker, Creature& victim);
void KnockAway(const Controller& attacker, Creature& victim, float strength);
/// Damages a container that traps may break; false when the object is none.
bool BreakFragile(SceneObject& object, float amount, bool notPlayerDamage = false);
/// A trap's hit on a container that traps may break; false when the object is none.
bool BreakFragileByTrap(SceneObject& object, float amount);
/// A weapon's blow on a container in reach, with splinters at `point`; false when the object is none.
bool StrikeContainer(Controller& attacker, SceneObject& object, Vec2 point, const WeaponEffectList& effects);
/// Works a lever, or whatever else answers attacks, if the attacker sees it.
void StrikeLever(const Controller& attacker, SceneObject& object);

/// A shot along the shooter's facing, of its side and from its hand, with no modifier.
Shot PlainShot(Controller& shooter, float dmg);
/// The same with the running attack's modifiers and the hero's critical chance and weapon effects.
Shot ModifiedShot(Controller& shooter, float dmg);
/// Creates a projectile and arms it.
Ref<ArrowController> Launch(Controller& shooter, Ref<SceneObject> original, Vec2 position, const Shot& shot);

// Showing. These do nothing for an object or template that is not set.

/// A copy that is destroyed after `seconds`.
Ref<SceneObject> ShowEffect(Ref<SceneObject> original, Vec2 position, float seconds, float rotation = 0);
/// A haptic impact and a camera shake.
void Jolt(float time, float strength);

}  // namespace gm::combat
