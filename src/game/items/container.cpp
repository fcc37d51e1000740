// A container's hits and its breaking.

#include "game/items/container.h"

#include <array>

#include "engine/audio/sound.h"
#include "engine/gui/texts.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "game/core/game_manager.h"
#include "game/core/pref_store.h"
#include "game/items/loot_rules.h"
#include "game/items/so_item.h"
#include "game/mobs/ai_controller.h"
#include "game/mobs/mob.h"
#include "game/ui/camera_controller.h"
#include "game/ui/popup_text_manager.h"
#include "game/ui/rumble.h"
#include "game/ui/settings_manager.h"
#include "game/ui/sfx_controller.h"
#include "game/world/iuo.h"
#include "game/world/npc.h"
#include "game/world/usable_object.h"
#include "services/games/games_service.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

// Caps the budget that OnStart derives from the price: 10000 at level 5 with a factor of 1 would
// give 50000 and is cut to 30000.
constexpr float kMaxBudget = 30000;
constexpr float kBreakerFactor = 3;
constexpr float kBurstSeconds = 1;
constexpr float kDebrisSeconds = 50;
constexpr int kBrokenForAchievement = 50;
constexpr Color kHiddenCacheColor{0.6f, 0.1f, 0.8f};

// Adds a monster to the manager's lists. The early return keeps one that is already there from
// being entered twice.
void EnlistReleasedMonster(GameManager& hub, Ref<AIController> ai) {
    if (Contains(hub.mobsAI, ai)) return;
    hub.mobsAI.push_back(ai);
    if (const Ref<Mob> mob = ai->Get<Mob>()) mob->uncheckInGM = true;
    hub.mobsGoAlt.push_back(ai->object);
}

/// How many running containers lie on each layer.
std::array<int, kLayerCount>& RunningOn() {
    // Being local and static, the counts are set to zero on first use, whichever container or
    // search comes first.
    static std::array<int, kLayerCount> counts{};
    return counts;
}

}  // namespace

LayerMask Container::Layers() {
    LayerMask layers;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        if (RunningOn()[layer] > 0) layers = layers | LayerMask::Of({layer});
    }
    return layers;
}

void Container::OnEnabled() {
    // The layer is remembered because OnDisabled must lower the same count that was raised here,
    // even if the object has changed layers in between.
    countedOn_ = object->Layer();
    ++RunningOn()[countedOn_];
}

void Container::OnDisabled() {
    // The exchange leaves -1 behind, so a repeated call cannot lower a count twice.
    if (countedOn_ >= 0) --RunningOn()[std::exchange(countedOn_, -1)];
}

// Moves the count across: OnDisabled uses the remembered layer, OnEnabled reads the current one. A
// container that is not counted is left alone and is entered when it is enabled.
void Container::OnLayerChanged() {
    if (countedOn_ < 0) return;
    OnDisabled();
    OnEnabled();
}

void Container::OnStart() {
    if (EDITOR_OBJECT || !GameManager::Instance) return;
    GM = GameManager::Instance;
    // Must come before GenerateLoot, which spends the price as its budget. A price of 100 at level
    // 3 with a factor of 1.2 becomes 360.
    price = Clamp(price * Random::Float(0.5f, 1.5f) * GM->curDungLvl, 0, kMaxBudget);
    GenerateLoot();
}

void Container::SetDamage(float dmg, bool notPlayerDamage, bool containerDestrEffect) {
    if (EDITOR_OBJECT || broken_) return;
    Network::Call(*this, Peers::allBuffered, "SetDamagePrivat", dmg, notPlayerDamage, containerDestrEffect);
}

void Container::SetTrapDamage(float dmg) {
    if (Network::IsMine(*this)) SetDamage(dmg, true, false);
}

void Container::SetDamagePrivat(float dmg, bool notPlayerDamage, bool containerDestrEffect) {
    // SetDamage tests this before sending, but hits already on their way still arrive after the
    // break, and a second Break would repeat its effects.
    if (broken_) return;
    if (!notPlayerDamage && playDamageAnimation) {
        Rumble(Haptic::light);
        if (CameraController::Instance) CameraController::Instance->Shake(0.04f, 0.03f);
    }
    // With 10 hit points left, a hit of 4 leaves 6, while the same hit with containerDestrEffect
    // takes 12 and breaks it. Exactly 0 breaks it too.
    hp -= containerDestrEffect ? dmg * kBreakerFactor : dmg;
    hp > 0 ? ShowDamage() : Break();
}

void Container::ShowDamage() {
    // A running shake is not restarted: a second one could take a displaced position for its
    // resting place and leave the container there.
    if (playDamageAnimation && !shaking_.IsRunning()) shaking_ = Run(Shake(0.06f, 0.12f));
    const Ref<Sprite> picture = object->GetInChildren<Sprite>();
    // There is no early exit, so later stages overwrite earlier ones. With stages at 60 and 30, 40
    // hit points show the first; 25 match both and end on the second.
    for (const DamageSprites& stage : damageSprites) {
        if (picture && stage.hp >= hp) picture->image = stage.sprite;
    }
}

Routine Container::Shake(float time, float str) {
    const float end = Time::Now() + time;
    const Vec2 rest = Position();
    do {
        // The offset lasts only until the end of the frame, and the container is back at rest
        // before the next one. Stopping between rounds therefore leaves it in place.
        object->SetPosition(rest + Scatter(str));
        AWAIT(FrameEnd());
        object->SetPosition(rest);
        AWAIT(NextFrame());
    } while (!broken_ && Time::Now() < end);
}

void Container::Break() {
    // Set before anything else, so that further hits are ignored and a running Shake ends.
    broken_ = true;
    SFXController::PlaySFX(DestroySound, Position());
    if (explRange > 0) PoisonBystanders();
    // Hands over the hidden drops that LootRoll gathered; the list must not be relied on
    // afterwards.
    if (GM) GM->CreateLoot(std::move(droped), Position());
    CountForAchievements();
    LeaveEffect(DestroyedParticles, kBurstSeconds);
    LeaveEffect(DestroyedParticles2, kDebrisSeconds);
    if (DestroyedSpawnObjects && Random::Value() < destrSpawnObj_chance) Release();
    Network::Destroy(DestroyParent && object->Parent() ? object->Parent() : object);
}

void Container::PoisonBystanders() {
    for (const Ref<Collider>& collider : Physics::OverlapCircle(Position(), explRange)) {
        const Ref<Creature> creature = collider->Get<Creature>();
        // The break runs on every peer, so each one poisons only the creatures it owns.
        if (creature && Network::IsMine(*creature)) creature->AddPoison(AttackDebuff);
    }
}

void Container::CountForAchievements() {
    if (coffin) {
        const int coffins = PrefStore::AddInt("coffins");
        Log::Info("COFFINS: {}", coffins);
        // Tested on every coffin from the threshold on, so a player who was signed out at that
        // moment still gets the progress with a later coffin.
        if (coffins >= kBrokenForAchievement && GamesService::IsSignedIn()) {
            GamesService::ReportProgress("coffins", 100);
        }
    }
    if (!hide) return;
    const Ref<PopupTextManager> popups = GM ? GM->Get<PopupTextManager>() : nullptr;
    if (const Ref<Camera> camera = Camera::Main(); camera && popups) {
        popups->CreatePopupText(camera->WorldToScreen(Position()), Tr("hidenObject"), kHiddenCacheColor,
                                1.25f);
    }
    // Counts the cache even when no camera or popup manager was there to show the text.
    if (PrefStore::AddInt("hiddenDesr") >= kBrokenForAchievement) GamesService::UnlockOnce("miner", "miner");
}

void Container::LeaveEffect(Ref<SceneObject> effect, float seconds) const {
    if (effect && SettingsManager::IsOn(&SettingsManager::vid_otherEffects)) {
        Scene::Create(effect, Position())->Destroy(seconds);
    }
}

void Container::Release() {
    for (int i = 0; i < destrSpawnObj_count; ++i) {
        const Vec2 place = Position() + Scatter(destrSpawnObj_range);
        const float turn = object->Rotation() + destrSpawnObj_range * Random::Int(0, 360);
        const Ref<SceneObject> released = Scene::Create(DestroyedSpawnObjects, place, turn);
        // Things without an AIController vanish after 13 to 16 seconds, the upper bound being
        // exclusive; monsters stay and join the manager's lists.
        if (const Ref<AIController> ai = released->Get<AIController>(); !ai) {
            released->Destroy(Random::Int(13, 17));
        } else if (GM) {
            EnlistReleasedMonster(*GM, ai);
        }
    }
}

// GM is set only by OnStart in a running game, so editor objects leave their Master untouched.
void Container::OnDestroyed() {
    if (!GM || !Master) return;
    Master->faction = c::Factions::HumanNoFriendly;
    if (const Ref<AIController> ai = Master->Get<AIController>()) ai->OverlapTargets(false);
    Master->atFight = true;
    if (const Ref<Body> body = Master->Get<Body>()) body->mass = 1;

    if (!Master->object->GetInChildren<UsableObject>()) return;
    if (const Ref<IUO> use = Master->object->GetInChildren<IUO>()) use->SetEnabled(false);
    GM->DisableIUO();
}

REGISTER_COMPONENT(Container, Component)

}  // namespace gm
