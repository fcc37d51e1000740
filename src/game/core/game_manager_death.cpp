/*
 * Handles the hero's fall and the ways back from it. `ReloadDungeon` starts it and either spends a
 * resurrection item, which leads to a short slow-motion revival, or opens the death screen. From
 * that screen, `Ressurect` resumes the same floor and `ButtonRestartDungeon` resets the run's
 * stored progress and leaves. `deathOnce` marks a fall in progress, and both revivals clear it
 * through `ReturnToLife`.
 */
#include "engine/animation/animator.h"
#include "engine/gui/gui.h"
#include "engine/render/sprite.h"
#include "game/combat/hit_rules.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/mobs/ai_controller.h"
#include "game/mobs/mob.h"
#include "game/ui/music_controller.h"
#include "game/ui/rumble.h"
#include "game/ui/settings_manager.h"
#include "game/ui/shown.h"
#include "services/games/games_service.h"

namespace gm {
namespace {

constexpr float kForgetRadius = 5;
constexpr float kRevivalBurstRadius = 1.5f;
constexpr float kRevivalBurstDamage = 50;

/// Whether the bag held a resurrection item.
bool SpendResurrectionItem(Character& hero) {
    for (const Asset<SO_Item>& entry : hero.inventory) {
        const Asset<SO_ItemUsable> item = entry.As<SO_ItemUsable>();
        if (!item || !item->effect || item->effect->buffType != BuffTypes::Ressurection) continue;
        // Removal changes the list being looped over, so the loop must end here. `item` is a
        // handle of its own and still serves to find the effect.
        RemoveFirst(hero.inventory, item);
        hero.RemoveEffect(item->effect);
        return true;
    }
    return false;
}

void MakeAttackersForget(const Character& hero) {
    for (const Ref<SceneObject>& near :
         combat::ObjectsInCircle(hero.Position(), kForgetRadius, hero.ctrl->targets)) {
        const Ref<AIController> attacker = near->Get<AIController>();
        // Only attackers aimed at this hero are reset; those fighting somebody else keep their
        // target.
        if (attacker && attacker->_target == hero.object) attacker->_target = nullptr;
    }
}

void HurtMobsAround(Vec2 centre) {
    for (const Ref<SceneObject>& near : combat::ObjectsInCircle(centre, kRevivalBurstRadius)) {
        if (const Ref<Mob> mob = near->Get<Mob>()) mob->SetDamage({.dmg = kRevivalBurstDamage});
    }
}

}  // namespace

void GameManager::ReloadDungeon() {
    // Further calls during the same fall do nothing, so a second hit can neither spend another
    // item nor open the death screen twice.
    if (deathOnce) return;
    deathOnce = true;
    Rumble(Haptic::heavy);
    if (const Ref<MusicController> music = MusicController::Instance) {
        music->ChangeStateEvent(music->musicList_EVENTS_OnDie);
    }

    const Ref<Character> hero = Player_Mine();
    hero->CreateBlood();
    hero->CreateBlood();
    MakeAttackersForget(*hero);
    if (SpendResurrectionItem(*hero)) {
        Run(RessurectionCoroutine());
        return;
    }
    // Reached only when no item saved the hero, so a fall undone by an item does not unlock the
    // achievement.
    if (GamesService::IsSignedIn()) GamesService::UnlockOnce("firstBlood", "firstBlood");
    hero->object->SetActive(false);
    Run(DeathScreen());
    UpdateLocationRecord();
}

/// The slow motion of a fall and a rise; no menu opens meanwhile, as `deathOnce` is set.
void GameManager::SetPlaySpeed(float scale) const {
    Time::SetScale(scale);
}

Routine GameManager::RessurectionCoroutine() {
    const Ref<Character> hero = Player_Mine();
    if (hero->bloodParticle) Scene::Create(hero->bloodParticle, hero->Position())->Destroy(1);
    hero->object->SetActive(false);
    SetPlaySpeed(0.2f);
    // Real time, since the game runs at a fifth of its speed here: 1.5 seconds of game time would
    // last 7.5. Only 0.3 seconds pass in the game.
    AWAIT(RealSeconds(1.5f));
    if (!hero) co_return;

    hero->object->SetActive(true);
    HurtMobsAround(hero->Position());
    HealMe();
    SetPlaySpeed(0.5f);
    AWAIT(RealSeconds(0.3f));
    if (!hero) co_return;

    SetPlaySpeed(1);
    ReturnToLife(*hero);
}

void GameManager::Ressurect() {
    const Ref<Character> hero = Player_Mine();
    if (!hero) return;
    DeathScreenAnim->SetBool("Show", false);
    hero->object->SetActive(true);
    // A swing that death cut short would hang in the air.
    if (const Ref<SceneObject> trail = Scene::FindByTag("AttackTrail")) trail->Get<Sprite>()->color.a = 0;
    ChangeState(ScreenStates::GAME);
    ClearDeathScreen();
    SetShown(DeathScreenAnim, false);

    // Health is refilled before `ReturnToLife` marks the hero alive, so the hero never counts as
    // alive with the health of the fall.
    hero->SetHP_cur(hero->HP_max());
    hero->Run(hero->ImmortalCoroutine());
    ReturnToLife(*hero);
}

// Clearing `deathOnce` lets the next fall be handled; without it `ReloadDungeon` would ignore
// every later death.
void GameManager::ReturnToLife(Character& hero) {
    deathOnce = false;
    hero.alive = true;
}

void GameManager::ButtonResurrect() {
    PlaySelectSound();
}

void GameManager::ButtonRestartDungeon() {
    // Comes first, while the stored depths still belong to the finished run; the lines below reset
    // them.
    RecordDepth();
    PrefStore::SetInt(pref::kReloadDung, 1);
    for (const char* key : {pref::kCurGems, pref::kNewItem, pref::kClearsList}) PrefStore::SetInt(key, 0);
    // The current depth starts from 1, unlike the other counters, which restart at 0.
    PrefStore::SetInt(pref::kCurDeep, 1);
    for (const char* key : {"clearFloors", pref::kNewDungeon, pref::kRealDeep}) PrefStore::SetInt(key, 0);
    ButtonLeave();
}

}  // namespace gm
