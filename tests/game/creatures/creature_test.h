#pragma once

#include "engine/animation/animator.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/mobs/ai_controller.h"
#include "game/mobs/mob.h"
#include "game/player/player_controller.h"
#include "support/floor_test.h"

namespace gm {

/// A floor with a hero of round figures who faces +x, so that hits can be worked out by hand.
class CreatureTest : public FloorTest {
protected:
    static constexpr float kHeroHP = 200;
    static constexpr float kMonsterHP = 1000;

    void Begin(CharacterClasses heroClass = CharacterClasses::WARRIOR) {
        Start(heroClass);
        hero->object->SetRotation(0);
        hero->hpMax = hero->HP = kHeroHP;
        hero->stMax = hero->ST = 200;
        hero->hp_reg = 0;
    }

    /// A monster that stands still at that offset from the hero, facing it.
    Ref<Mob> Monster(Vec2 offset = {1, 0}) {
        const Ref<Mob> mob =
            Scene::Create(Scene::Template("training_dummy"), hero->Position() + offset, AngleOf(-offset))
                ->Get<Mob>();
        mob->hpMax = kMonsterHP;
        mob->Init();
        if (!Contains(hub->mobsAI, mob->ctrl->AsAI())) hub->AddMob(mob->ctrl->AsAI(), true);
        return mob;
    }

    /// The HP that a hit takes when it is not critical and finds the victim whole and unprotected.
    static float Taken(Ref<Creature> victim, Hit hit) {
        victim->StopAllRoutines();
        victim->SetHP_cur(victim->HP_max());
        hit.critical = 0;
        victim->SetDamage(hit);
        return victim->HP_max() - victim->HP;
    }

    template <class Effect, class Kind>
    static Asset<Effect> ItemEffectOf(Kind kind, Asset<Buff> buff = {}) {
        auto effect = Asset<Effect>::Make();
        effect->effect = kind;
        effect->effectBuff = std::move(buff);
        return effect;
    }
};

}  // namespace gm
