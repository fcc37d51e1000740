/*
 * Checks that a monster broken off in the middle of an attack gets back to a state from which it
 * can attack again. A table pairs a readable name with a function that strikes the monster; the
 * test waits for an attack, strikes, and polls until the monster is idle and able to move. It
 * keeps one monster through the whole table, so damage done by one interruption can surface in a
 * later round.
 */
#include "engine/animation/animator.h"
#include "monster_test.h"

namespace gm {
namespace {

struct Interruption {
    const char* name;
    void (*strike)(Mob& monster, Character& hero);
};

void Stun(Mob& monster) {
    monster.AddEffect(Debuff::Of(DebuffTypes::Stun, 0, 0.3f), false);
}

// The entries are plain function pointers, so a lambda here must capture nothing and gets the
// monster and hero as arguments.
const Interruption kInterruptions[] = {
    {"a stun", [](Mob& monster, Character&) { Stun(monster); }},
    {"a flinch at the stun factor of a recalled shield",
     [](Mob& monster, Character&) {
         monster.stunningMod = 0;
         monster.ctrl->anim->SetTrigger("GetDamage");
     }},
    {"a push, a stun and a flinch at once",
     [](Mob& monster, Character& hero) {
         monster.ctrl->PushMeFromPoint(hero.Position(), 1);
         Stun(monster);
         monster.ctrl->anim->SetTrigger("GetDamage");
     }},
    {"being hidden and shown while pushed and stunned",
     [](Mob& monster, Character&) {
         monster.ctrl->PushMe(1);
         Stun(monster);
         monster.object->SetActive(false);
         monster.object->SetActive(true);
     }},
};

class InterruptedMonster : public MonsterTest, public testing::WithParamInterface<const char*> {
protected:
    bool IsBusy() const {
        return ai->anim->StateName() != "Idle" || ai->runAttack || ai->continusAttack || ai->fireEffect;
    }
    bool IsFree() const {
        return ai->canMove && ai->staing == 1 && ai->anim->speed > 0 && ai->speed_mod >= 0.5f && !IsBusy();
    }
};

TEST_P(InterruptedMonster, AlwaysGetsFreeAndFightsOn) {
    Begin();
    Meet(GetParam());
    mob->hpMax = mob->HP = 1000;
    for (const auto& [name, strike] : kInterruptions) {
        // Zero strikes as soon as the attack is noticed, 0.35 s when it is further along.
        for (const float delay : {0.f, 0.35f}) {
            // From afar, so that leaps, charges and shots come up as well as blows.
            hero->object->SetPosition({10, 8});
            hero->HP = kHeroHealth;
            mob->object->SetPosition({13, 8});
            ASSERT_TRUE(Within(20, [this] { return IsBusy(); })) << "no attack before " << name;
            if (delay > 0) Wait(delay);
            strike(*mob, *hero);
            // Within tests its condition before it waits, so the strike first gets time to take
            // hold.
            Wait(0.1f);
            ASSERT_TRUE(Within(20, [this] { return IsFree(); }))
                << name << " after " << delay << " s, in " << ai->anim->StateName();
        }
    }
    // HeroIsHurt compares with full health, so blows from earlier rounds must be wiped out first.
    hero->HP = kHeroHealth;
    EXPECT_TRUE(Within(20, [this] { return HeroIsHurt(); }));
}

INSTANTIATE_TEST_SUITE_P(EveryWayOfFighting, InterruptedMonster,
                         testing::Values("skeleton", "skeleton_archer", "jailer", "pikeman", "hound", "boar",
                                         "shaman", "gazer", "imp", "manhunter", "spitter", "colossus"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace gm
