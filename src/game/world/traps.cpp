/*
 * Times the traps and deals what they do. Contact handlers look for a Creature on whatever they
 * touched: a creature takes damage, while other things go to combat::BreakFragileByTrap. Both
 * kinds of glyph share one path: a creature that sets one off starts Activate, which brightens the
 * sprite over physics steps, gathers what then lies in the circle, hands it to the subclass's
 * Discharge and removes the glyph. Clocks are points in game time compared with Time::Now().
 * Damage is dealt without asking who owns the victim, but debuffs and teleport moves wait for
 * Network::IsMine.
 */
#include "game/world/traps.h"

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite.h"
#include "game/combat/hit_rules.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/ui/sfx_controller.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

// A volley takes one arrow per point, so an arrow comes round again six volleys later. With two
// points the pool holds 12, and the seventh volley reuses the arrows of the first.
constexpr size_t kArrowsPerPoint = 6;
/// A glyph goes off once its red channel has brightened to this.
constexpr float kDischargeBrightness = 0.7f;
constexpr float kEffectSeconds = 1.2f;

/// A hit made of a share of the victim's full health and a share of the trap's own damage.
struct HitScale {
    float ofHealth, ofDamage, limit;

    float On(const Creature& victim, float damage) const {
        // With kFloorHit and a damage of 0.3, a victim of 100 full health takes 5 + 0.3 = 5.3, and
        // one of 300 would take 15.3 but is held to 10. The boss scale brings 1000 health to the
        // same 5.3.
        return Clamp(victim.HP_max() * ofHealth + damage * ofDamage, 0.f, limit);
    }
};

constexpr HitScale kFloorHit{0.05f, 1, 10}, kFloorHitOnBoss{0.005f, 1, 10};
constexpr HitScale kSpikesHit{0.08f, 0.9f, 40}, kSpikesHitOnBoss{0.02f, 0.5f, 40};

bool IsBoss(const Creature& creature) {
    return combat::IsBossController(creature.Get<Controller>());
}

/// Only on the peer that owns the victim, whose own copy of the trap catches it too.
void LayDebuff(Creature& victim, const Asset<Debuff>& debuff) {
    if (debuff && Network::IsMine(victim)) victim.AddEffect(debuff, true);
}

}  // namespace

void TrapArrow::OnCreated() {
    timeNext += Time::Now();
    // Made asleep, or each would sound its launch.
    const auto asleep = [](SceneObject& arrow) { arrow.SetActive(false); };
    // Without points the pool stays empty. The volley loop then has no pass either, so it never
    // indexes the pool or divides by its size.
    while (arrowsPool.size() < kArrowsPerPoint * arrowPositions.size())
        arrowsPool.push_back(Scene::Create(Arrow, {.prepare = asleep}));
}

void TrapArrow::PhysicsStep() {
    if (timeOffset <= 0 || Time::Now() <= timeNext) return;
    for (const Ref<SceneObject>& point : arrowPositions) {
        SceneObject& arrow = *arrowsPool[poolIndex];
        arrow.SetPosition(point->Position());
        arrow.SetRotation(point->Rotation());
        // Comes after the placing, so that an arrow that wakes here starts at its point and not
        // where it last lay.
        arrow.SetActive(true);
        poolIndex = (poolIndex + 1) % arrowsPool.size();
    }
    // Counted from now and not from the planned time, so a late volley moves the later ones back
    // as well.
    timeNext = Time::Now() + timeOffset;
}

void TrapDamageContinus::OnTriggerStayed(Collider& other) {
    if (Time::Now() <= currentTime) return;
    // The interval is spent before the contact is looked at, so a thing that is not a creature
    // uses it up too.
    currentTime = Time::Now() + timeCD;
    if (const Ref<Creature> victim = other.Get<Creature>()) {
        const HitScale& scale = IsBoss(*victim) ? kFloorHitOnBoss : kFloorHit;
        victim->SetDamage({.dmg = scale.On(*victim, damage), .notPlayerDamage = true});
    } else {
        // Small damage counts in full and larger damage by a third: 0.3 stays 0.3, while 6 becomes
        // 2.
        combat::BreakFragileByTrap(*other.object, damage < 1 ? damage : damage / 3);
    }
}

void TrapEnableDisable::PhysicsStep() {
    if (Time::Now() <= time) return;
    ActivatedGo->SetActive(!ActivatedGo->IsActive());
    // Read after the switch, so the new state picks the duration. Adding to the planned time keeps
    // the rhythm: a switch due at 10 that runs at 10.02, with 2 seconds enabled, still puts the
    // next at 12.
    time += ActivatedGo->IsActive() ? timeEnabled : timeDisabled;
}

void TrapSpikesTrigger::OnStart() {
    if (!animator) return;
    parent = object->GetInParents<Animator>();
    // Held still until StartParent, so that spikes with random delays fall out of step with one
    // another.
    parent->SetEnabled(false);
    After(customTimeOffset != 0 ? customTimeOffset : Random::Float(0.5f, 2), [this] { StartParent(); });
}

void TrapSpikesTrigger::StartParent() {
    parent->SetEnabled(true);
    parent->SetInt("Index", customType != -1 ? customType : Random::Int(0, 2));
    parent->speed = customSpeed;
}

void TrapSpikesTrigger::OnTriggerEntered(Collider& other) {
    const Ref<Creature> victim = other.Get<Creature>();
    if (!victim) {
        combat::BreakFragileByTrap(*other.object, 1);
        return;
    }
    // The source is a Controller and the victim a Creature, so the two are compared by the object
    // that carries them.
    if (ParentDamageSource && ParentDamageSource->object == victim->object) return;
    // At a damage of 1, a victim of 100 full health takes 8 + 0.9 = 8.9, and a boss of the same
    // health 2 + 0.5 = 2.5.
    const HitScale& scale = IsBoss(*victim) ? kSpikesHitOnBoss : kSpikesHit;
    victim->SetDamage(
        {.dmg = scale.On(*victim, damage), .notPlayerDamage = true, .source = ParentDamageSource});
    LayDebuff(*victim, debuff);
}

void GlyphTrap::OnTriggerEntered(Collider& other) {
    const Ref<Creature> creature = other.Get<Creature>();
    if (activated || !creature || !IsSetOffBy(*creature)) return;
    // Set before the routine starts, so that a second creature that enters while the glyph
    // brightens does not start another discharge.
    activated = true;
    Run(Activate());
}

Routine GlyphTrap::Activate() {
    SFXController::PlaySFX(ActivateSound, Position());
    const Ref<Sprite> SR = Get<Sprite>();
    while (SR->color.r < kDischargeBrightness) {
        // Closes the same share of the remaining gap to white in each step: with a share of 0.1, a
        // red of 0.4 goes to 0.46 and then 0.514. The speed must be above 0, or a dim glyph never
        // reaches the threshold.
        SR->color = Lerp(SR->color, Color::kWhite, activateSpeed * Time::kPhysicsStep);
        AWAIT(NextPhysicsStep());
    }
    // Gathered only now, so whoever has left the circle escapes and whoever has come in since is
    // caught.
    Discharge(combat::ObjectsInCircle(Position(), radius, targets));
    SFXController::PlaySFX(DestroySound, Position());
    Vanish(*object);
}

void GlyphTrap::ScaleByDepth() {
    const float depth = static_cast<float>(PrefStore::GetInt(pref::kRealDeep));
    // Adds a whole number: at depth 10 a factor of 1.05 gives 10.5, which is cut to 10.
    damage += std::trunc(Random::Float(0.8f, 1.2f) * depth);
}

void GlyphTrap::Strike(SceneObject& victim) const {
    if (const Ref<Creature> creature = victim.Get<Creature>()) {
        creature->SetDamage({.dmg = damage, .notPlayerDamage = true, .strAttack = true});
    } else {
        combat::BreakFragileByTrap(victim, 1);
    }
}

void GlyphTrap::Vanish(SceneObject& glyph) const {
    combat::ShowEffect(DestroyParticles, glyph.Position(), kEffectSeconds);
    glyph.Destroy();
}

void TrapRune::Discharge(const std::vector<Ref<SceneObject>>& caught) {
    for (const Ref<SceneObject>& victim : caught) {
        // A rune without damage only lays its debuffs and leaves containers whole.
        if (damage != 0) Strike(*victim);
        if (const Ref<Creature> creature = victim->Get<Creature>()) Curse(*creature);
    }
}

void TrapRune::Curse(Creature& victim) const {
    // With one debuff or none there is nothing to draw, and the loop below covers both cases.
    if (RandomEffect && effects.size() > 1) return LayDebuff(victim, Random::Pick(effects));
    for (const Asset<Debuff>& debuff : effects) LayDebuff(victim, debuff);
}

void TrapTeleport::OnStart() {
    ScaleByDepth();
    TT = Scene::FindAll<TrapTeleport>();
    // Takes itself out, so that it never throws a victim onto its own place.
    std::erase(TT, Ref<TrapTeleport>(this));
}

bool TrapTeleport::IsSetOffBy(const Creature& creature) const {
    return creature.AsHero() != nullptr;
}

void TrapTeleport::Discharge(const std::vector<Ref<SceneObject>>& caught) {
    // Glyphs that have gone off since the start are dropped first, since the number left decides
    // between throwing and striking.
    std::erase_if(TT, [](const Ref<TrapTeleport>& trap) { return !trap; });
    Ref<TrapTeleport> destination;
    for (const Ref<SceneObject>& victim : caught) {
        if (TT.empty()) {
            Strike(*victim);
        } else if (victim->Get<Creature>()) {
            // A lone destination is taken without a draw.
            destination = TT.size() == 1 ? TT.front() : Random::Pick(TT);
            if (Network::IsMine(*victim)) victim->SetPosition(destination->Position());
            SFXController::PlaySFX(DestroySound, Position());
            combat::ShowEffect(UseParticles, destination->Position(), kEffectSeconds);
        }
    }
    // Holds the last draw, or nothing if no creature was moved. Only that one destination vanishes
    // along with this glyph.
    if (destination) Vanish(*destination->object);
}

REGISTER_COMPONENT(TrapArrow, Component)
REGISTER_COMPONENT(TrapDamageContinus, Component)
REGISTER_COMPONENT(TrapEnableDisable, Component)
REGISTER_COMPONENT(TrapSpikesTrigger, Component)
REGISTER_COMPONENT(GlyphTrap, Component)
REGISTER_COMPONENT(TrapRune, GlyphTrap)
REGISTER_COMPONENT(TrapTeleport, GlyphTrap)

}  // namespace gm
