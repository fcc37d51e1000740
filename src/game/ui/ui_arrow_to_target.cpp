/*
 * Each late step places the arrow on the local hero and turns it towards Goal's answer, or hides
 * its sprite when there is none.
 */
#include "game/ui/ui_arrow_to_target.h"

#include "engine/render/sprite.h"
#include "game/core/game_manager.h"
#include "game/creatures/character.h"
#include "game/world/uo_stairs.h"

namespace gm {

REGISTER_COMPONENT(UIArrowToTarget, Component)

void UIArrowToTarget::ChangeTarget(Ref<SceneObject> newTarget) {
    notStairs = true;
    target = newTarget;
}

Ref<SceneObject> UIArrowToTarget::Goal(Vec2 from) {
    // Compared with a squared distance, so the arrow goes out at about 1.22 units from the target.
    constexpr float kArrivedSqrDistance = 1.5f;
    if (notStairs)
        return target && SqrDistance(from, target->Position()) > kArrivedSqrDistance ? target : nullptr;
    // Searched for again until found, then kept.
    if (!stairs) stairs = Scene::Find<Stairs>();
    return stairs && !stairs->visible ? stairs->object : nullptr;
}

void UIArrowToTarget::LateStep() {
    const Ref<Character> hero = GameManager::LocalHero();
    if (!hero) return;
    const Ref<SceneObject> goal = Goal(hero->Position());
    object->GetInChildren<Sprite>(Search::All)->object->SetActive(static_cast<bool>(goal));
    if (!goal) return;
    object->SetPosition(hero->Position());
    // Uses the arrow's own position, so it must follow the move to the hero.
    object->SetRotation(AngleOf(goal->Position() - Position()));
}

}  // namespace gm
