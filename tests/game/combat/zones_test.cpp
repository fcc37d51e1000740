/*
 * Sets zones and hazards around a warrior and checks whom they touch, what they do to him and when
 * they stop. Every test starts from the same state: a running fight with hero, player and hub at
 * hand. From there it places a template or builds an object near the hero, lets game time pass
 * with Wait, and reads HP, pois, buffs, speed or position. Nearly every check has its opposite
 * beside it, such as a creature in the same zone that must stay untouched, so a zone that does
 * nothing and a zone that hits everyone both fail.
 */
#include "game/combat/zones.h"

#include "engine/render/particles.h"
#include "fight_test.h"
#include "game/combat/followers.h"
#include "game/combat/hit_rules.h"
#include "game/items/item_drop.h"
#include "services/multiplayer/network.h"
#include "support/fake_room.h"

namespace gm {
namespace {

class Zones : public FightTest {
protected:
    void SetUp() override { StartWith(CharacterClasses::WARRIOR); }
};

TEST_F(Zones, APuddlePoisonsHeroesAndTheClassesItLists) {
    const Ref<Mob> animal = Dummy({2, 0}), undead = Dummy({2, 1});
    animal->mobClass = Mob::MobClassess::animal;
    undead->mobClass = Mob::MobClassess::undead;
    // One puddle lies at each creature's spot, so the undead's zero further down cannot come from
    // standing out of reach.
    for (const Vec2& offset : {Vec2(0, 0), Vec2(2, 0), Vec2(2, 1)}) Place("effects/puddle", offset);
    EXPECT_EQ(hero->pois + animal->pois, 0);

    // Puddles do nothing until this flag is set; the sum above is read while it is still off.
    for (const Ref<PoisonTrigger>& puddle : Scene::FindAll<PoisonTrigger>()) puddle->UsePoisoning = true;
    Wait(0.1f);
    EXPECT_GT(hero->pois, 0);
    EXPECT_GT(animal->pois, 0);
    EXPECT_EQ(undead->pois, 0);
}

TEST_F(Zones, AFountainHealsTheLivingAndNotTheDead) {
    const Ref<Mob> living = Dummy({0.5f, 0}), dead = Dummy({-0.5f, 0});
    living->HP = dead->HP = 0.5f;
    // Has to come before the fountain is placed: a dummy that still counted as living would be
    // healed as well.
    dead->alive = false;
    Place("places/healing_fountain", {0, 0});
    Wait(0.5f);
    // From 0.5 to above 2 means a gain of more than 1.5 in half a second, so a slow natural
    // recovery would hardly pass. The dead one is compared exactly, since nothing may touch its
    // HP.
    EXPECT_GT(living->HP, 2);
    EXPECT_EQ(dead->HP, 0.5f);
}

// Each player's own game poisons its hero; a peer that did it too would poison him once more per peer.
TEST_F(Zones, APuddleLeavesAnotherPlayersHeroToHisOwnGame) {
    FakeRoom& room = FakeRoom::Join(1, 2);
    hub->isConnected = true;
    const int id = room.Create(2, "heroes/warrior", hero->Position() + Vec2(0, 3));
    // The guest's view is looked up only after some game time, once the creation has been played
    // out.
    Wait(0.1f);
    const Ref<Creature> guest = Network::FindView(id)->Get<Creature>();
    Place("effects/puddle", {0, 3})->Get<PoisonTrigger>()->UsePoisoning = true;
    // The second puddle is the control: it poisons this game's own hero in the same 0.1 seconds,
    // which proves that puddles work in a room.
    Place("effects/puddle", {0, 0})->Get<PoisonTrigger>()->UsePoisoning = true;
    Wait(0.1f);
    EXPECT_GT(hero->pois, 0);
    EXPECT_EQ(guest->pois, 0);
    // A zero on the guest is not enough, because the poison could also travel to his game as a
    // call.
    EXPECT_THAT(room.SentCalls(), testing::Not(testing::Contains("AfflictRPC")));
}

TEST_F(Zones, ACurseHoldsEnemiesWhileTheyAreInside) {
    const Ref<Mob> dummy = Dummy({1, 0});
    // The rune lies halfway between hero (0) and dummy (1), each 0.5 away, so only their sides can
    // explain why one is cursed and the other is not.
    Place("runes/blood_rune", {0.5f, 0});
    EXPECT_TRUE(dummy->BuffsContainsType(DebuffTypes::NecroLife));
    EXPECT_FALSE(hero->BuffsContainsType(DebuffTypes::NecroLife));
    // Now 3.5 from the rune's centre; the debuff has to go with the contact instead of running on.
    dummy->object->SetPosition(hero->Position() + Vec2(4, 0));
    Wait(0.1f);
    EXPECT_FALSE(dummy->BuffsContainsType(DebuffTypes::NecroLife));
}

TEST_F(Zones, APushZoneSparesOnlyItsOwner) {
    const Vec2 start = hero->Position();
    // The owned zone goes first because both passes measure from the same start, and the second
    // one moves the hero. It stays in the scene during the second pass, where it must still spare
    // him.
    for (const bool owned : {true, false}) {
        const Ref<SceneObject> zone = Scene::CreateEmpty("Zone", owned ? hero->object : nullptr);
        // With the zone's centre 0.4 to his left, the hero is pushed to the right, so a positive x
        // tells a push.
        zone->SetPosition(start - Vec2(0.4f, 0));
        zone->Add<CircleCollider>()->SetTrigger(true);
        zone->Add<PushOnTrigger>();
        Wait(0.3f);
        EXPECT_EQ(hero->Position().x - start.x > 0.2f, !owned);
    }
}

TEST_F(Zones, FollowersKeepToTheirBordersAndEndWithTheirTarget) {
    const Ref<FollowForCharacter> map = Scene::CreateEmpty("Map")->Add<FollowForCharacter>();
    map->useBorder = true;
    map->offset = {0, 1};
    // The hero's x lies beyond 4, so the map stops at 4, while y stays below 100 and is simply the
    // hero's y plus the offset of 1.
    map->maxBorder = {4, 100};
    const Ref<SceneObject> root = Scene::CreateEmpty("Root");
    Scene::CreateEmpty("Halo", root)->Add<FollowForObject>()->target = map->object;
    Wait(0.1f);
    EXPECT_EQ(root->Child(0)->Position(), Vec2(4, hero->Position().y + 1));
    // Losing the target ends the halo's whole root, not just the halo, and the Ref to that root
    // turns false.
    map->object->Destroy();
    Wait(0.1f);
    EXPECT_FALSE(root);
}

// In a room the scene may hold another player's hero, and the map would show that one's surroundings.
TEST_F(Zones, TheMapFollowsThisPlayersHeroEvenWhenAnotherWasFoundFirst) {
    const Ref<SceneObject> other = Scene::CreateEmpty("OtherHero");
    other->SetPosition(hero->Position() + Vec2(6, 0));
    const Ref<FollowForCharacter> map = Scene::CreateEmpty("Map")->Add<FollowForCharacter>();
    // The wrong target is set before the first frame. Had the map kept it, its x would be 6 too
    // large.
    map->target = other;
    Wait(0.1f);
    EXPECT_EQ(map->Position(), hero->Position());
}

TEST_F(Zones, AWraithsChillSlowsShots) {
    Place("monsters/wraith", {3, 1});
    const Ref<ArrowController> arrow = combat::Launch(*player, Scene::Template("projectiles/arrow"),
                                                      hero->Position(), combat::PlainShot(*player, 1));
    // Read before any time passes, so this is the launch speed without the chill. A speed of 10
    // would have to fall to between 4.4 and 4.6.
    const float speed = arrow->Get<Body>()->velocity.x;
    Wait(0.25f);
    EXPECT_NEAR(arrow->Get<Body>()->velocity.x, 0.45f * speed, 0.1f);
}

TEST_F(Zones, SpitLeavesOnePoolAtAWallUntilItDries) {
    combat::Launch(*player, Scene::Template("projectiles/venom_glob"), hero->Position(),
                   combat::PlainShot(*player, 1));
    game.WaitUntil([] { return static_cast<bool>(Scene::Find<PoisonTrigger>()); }, "the pool", 10);
    Wait(1);
    // Still one pool a second later: the glob must not leave another while it touches the wall.
    // Six seconds after that the pool must have dried.
    EXPECT_EQ(Count(Scene::FindAll<PoisonTrigger>()), 1);
    Wait(6);
    EXPECT_FALSE(Scene::Find<PoisonTrigger>());
}

TEST_F(Zones, SporesStingAndABlastPushesOnlyAtFirst) {
    const Vec2 start = hero->Position();
    const Ref<SceneObject> cloud = Place("monsters/effects/spore_cloud", {-0.6f, 0});
    Wait(1);
    EXPECT_GT(hero->Position().x, start.x + 0.1f);

    // Back on the very spot where the cloud pushed him before, so an unchanged position shows that
    // the push is over and not that he is out of reach.
    hero->object->SetPosition(start);
    const float health = hero->HP = hero->HP_max();
    // A burst of 100 makes a hit within half a second all but certain, whatever the cloud emits by
    // itself.
    cloud->Child("Spores")->Get<Particles>()->Emit(100);
    Wait(0.5f);
    EXPECT_LT(hero->HP, health);
    EXPECT_EQ(hero->Position(), start);
}

TEST_F(Zones, ASphereDriftsToANearHeroOnly) {
    const auto lay = [this](Vec2 offset) {
        // The flag is set through prepare, as part of the creation, so the drop counts as one that
        // already lies there.
        const auto asLying = [](SceneObject& drop) { drop.Get<ItemDrop>()->wasLoaded = true; };
        return Scene::Create(Scene::Template("Drop/HealthSphere"),
                             {.position = hero->Position() + offset, .prepare = asLying});
    };
    const Ref<SceneObject> near = lay({1.8f, 0}), far = lay({-3, 0});
    Wait(0.4f);
    EXPECT_LT(Distance(near->Position(), hero->Position()), 1.5f);
    EXPECT_NEAR(Distance(far->Position(), hero->Position()), 3, 0.01f);
}

}  // namespace
}  // namespace gm
