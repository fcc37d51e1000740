/*
 * Supplies the steps from which combat actions are put together: gather the objects in a circle,
 * pick out enemies, read the attacker's numbers, then hand on damage, a push, a stun or a cost.
 * The functions keep no state between calls and work on the controller, creature or object they
 * are given. Values that belong to a hero are read through `Hero()`, with a fallback for fighters
 * who have none. Shots are built in layers: ModifiedShot fills in more of a PlainShot, and Launch
 * passes the finished shot to a new projectile.
 */
#include "game/combat/hit_rules.h"

#include "engine/physics/physics.h"
#include "game/items/container.h"
#include "game/mobs/boss_ai.h"
#include "game/player/player_controller.h"
#include "game/ui/camera_controller.h"
#include "game/ui/popup_colors.h"
#include "game/ui/rumble.h"
#include "game/world/activate_on_attack.h"
#include "services/multiplayer/network_view.h"

namespace gm::combat {

// Duplicates are not removed, so an object with two colliders in the circle is listed twice.
std::vector<Ref<SceneObject>> ObjectsInCircle(Vec2 centre, float radius, LayerMask layers) {
    std::vector<Ref<SceneObject>> objects;
    for (const auto& collider : Physics::OverlapCircle(centre, radius, layers))
        objects.push_back(collider->object);
    return objects;
}

// Null stands both for no creature and for one of the same faction, which also rules out the
// attacker itself.
Ref<Creature> EnemyOn(const Controller& attacker, const SceneObject& object) {
    const Ref<Creature> creature = object.Get<Creature>();
    return creature && creature->faction != attacker._creature->faction ? creature : nullptr;
}

bool HasWallSight(const Controller& attacker, Vec2 point) {
    return !attacker.ObstacleToTarget(point, false);
}

bool IsBossController(const Ref<Controller>& controller) {
    return static_cast<bool>(controller.As<BossAI>());
}

bool IsShared(const SceneObject& object) {
    const Ref<NetworkView> view = object.Get<NetworkView>();
    return view && view->IsShared();
}

float WeaponDamageOf(Controller& attacker) {
    // An AI fighter gets 0 even if it has a hero, because AsPlayer is tested first.
    return attacker.AsPlayer() && attacker.Hero() ? attacker.Hero()->WeaponDamage() : 0;
}

float CriticalChanceOf(const Controller& attacker) {
    return attacker.Hero() ? attacker.Hero()->CriticalChance() : 1;
}

WeaponEffectList WeaponEffectsOf(const Controller& attacker) {
    const Ref<Character> hero = attacker.Hero();
    return hero && hero->Weapon ? hero->Weapon->effects : WeaponEffectList{};
}

float OffHandArmorOf(const Controller& attacker) {
    const Ref<Character> hero = attacker.Hero();
    return hero && hero->Shield ? static_cast<float>(hero->Shield->Armor) : 0;
}

bool IsOfClass(const Controller& attacker, CharacterClasses heroClass) {
    return attacker.Hero() && attacker.Hero()->charClass == heroClass;
}

// The discount is a share of the price: 10 with a `DamageDefence` of 0.2 comes to 8.
float SpellPriceOf(const Controller& caster) {
    const Ref<Character> hero = caster.Hero();
    const float price = caster._creature->attackSTPrice;
    return hero && hero->Shield ? price - price * hero->Shield->DamageDefence : price;
}

// Doesn't check that there is enough. Callers compare `ST` with the price beforehand, or look at
// it afterwards as Spin does.
void Pay(Creature& creature, float stamina) {
    creature.SetST_cur(creature.ST - stamina);
}

// The text is separate from the amount, so the caller must format the number it wants shown.
void GainHealth(Creature& creature, float amount, const std::string& text) {
    creature.SetHP_cur(creature.HP + amount);
    creature.ShowText("+" + text, popup_color::kGreen);
}

void GainStamina(Creature& creature, float amount, const std::string& text) {
    creature.SetST_cur(creature.ST + amount);
    creature.ShowText("+" + text, popup_color::kBlue);
}

void Stun(const Controller& attacker, Creature& victim) {
    // A victim that is no mob counts as no boss, so it can be stunned.
    const bool isBoss = victim.AsMob() && victim.AsMob()->IsBoss();
    if (!isBoss && attacker._creature->stuning) victim.AddEffect(attacker._creature->stuning, true);
}

void KnockAway(const Controller& attacker, Creature& victim, float strength) {
    // A creature without a controller can't be pushed and is passed over.
    if (victim.ctrl) victim.ctrl->PushMeFromPoint(attacker.Position(), strength);
}

namespace {

Ref<Container> FragileContainer(SceneObject& object) {
    const Ref<Container> container = object.Get<Container>();
    return container && container->canBeDestroyedByTrap ? container : nullptr;
}

}  // namespace

// True means that a fragile container was found, whatever the damage did to it. CutAllAround
// relies on false to go on and try the object as a lever.
bool BreakFragile(SceneObject& object, float amount, bool notPlayerDamage) {
    const Ref<Container> container = FragileContainer(object);
    if (container) container->SetDamage(amount, notPlayerDamage, false);
    return container != nullptr;
}

bool BreakFragileByTrap(SceneObject& object, float amount) {
    const Ref<Container> container = FragileContainer(object);
    if (container) container->SetTrapDamage(amount);
    return container != nullptr;
}

bool StrikeContainer(Controller& attacker, SceneObject& object, Vec2 point, const WeaponEffectList& effects) {
    const Ref<Container> container = object.Get<Container>();
    // A container behind a wall is reported like no container at all, and shows no splinters.
    if (!container || !HasWallSight(attacker, object.Position())) return false;
    ShowEffect(container->DamageParticles, point, 1);
    // The damage is a fixed 1, so the weapon counts here only through its `destroyContainers`
    // effect.
    container->SetDamage(1, static_cast<bool>(attacker.AsAI()),
                         Creature::WeaponEffects_Contains(effects, WeaponEffects::destroyContainers));
    return true;
}

void StrikeLever(const Controller& attacker, SceneObject& object) {
    const Ref<ActivateOnAttack> lever = object.Get<ActivateOnAttack>();
    // Uses Sees where StrikeContainer uses HasWallSight, so a destructible wall in between shields
    // a lever but not a container.
    if (lever && attacker.Sees(object.Position())) lever->SetDamage(attacker._creature);
}

Shot PlainShot(Controller& shooter, float dmg) {
    return {.direction = shooter.object->Front(),
            .parent = shooter._creature->faction,
            .dmg = dmg,
            .source = shooter};
}

// Starts from PlainShot, so a change to the direction, faction or source there reaches these shots
// too.
Shot ModifiedShot(Controller& shooter, float dmg) {
    Shot shot = PlainShot(shooter, dmg);
    shot.stunMod = shooter.attackStunningMod;
    shot.criticalChance = CriticalChanceOf(shooter);
    shot.criticalMod = shooter.stealthDamageMod;
    shot.effects = WeaponEffectsOf(shooter);
    return shot;
}

// The template must hold an ArrowController where GetInChildren finds it, since the result is used
// unchecked. The arrow is initialised before it is returned, so callers get it already armed.
Ref<ArrowController> Launch(Controller& shooter, Ref<SceneObject> original, Vec2 position, const Shot& shot) {
    const Ref<ArrowController> arrow =
        shooter.CreateProjectile(original, position)->GetInChildren<ArrowController>();
    arrow->Init(shot);
    return arrow;
}

// The result is empty when there is no template, and otherwise refers to an object that lasts only
// `seconds`, so callers should test it before use.
Ref<SceneObject> ShowEffect(Ref<SceneObject> original, Vec2 position, float seconds, float rotation) {
    if (!original) return {};
    const Ref<SceneObject> effect = Scene::Create(original, position, rotation);
    effect->Destroy(seconds);
    return effect;
}

// The haptic impact comes even when no camera controller exists; only the shake depends on one.
void Jolt(float time, float strength) {
    Rumble(Haptic::medium);
    if (CameraController::Instance) CameraController::Instance->Shake(time, strength, false);
}

}  // namespace gm::combat
