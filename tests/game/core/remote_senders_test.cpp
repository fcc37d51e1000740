// A forged member of a real room, that is no game at all, tries what only others may do.

#include "game/core/pref_store.h"
#include "game/items/item_drop.h"
#include "game/world/usable_object.h"
#include "services/multiplayer/remote_rules.h"
#include "support/fake_room.h"
#include "support/floor_test.h"

namespace gm {
namespace {

using Kind = NetworkMessage::Kind;

class ForgedMember : public FloorTest {
protected:
    static constexpr int kHost = 1;
    static constexpr int kForger = 3;

    void SetUp() override {
        FloorTest::SetUp();
        Start();
        room = &FakeRoom::Join(2, 3);
        hub->isConnected = true;
    }
    template <class T>
    Ref<T> Made(int from, const std::string& key, Vec2 offset) {
        const int view = room->Create(from, key, hero->Position() + offset);
        Wait(0.1f);
        return Network::FindView(view)->object->GetInChildren<T>();
    }
    int Dropped(int from) { return GetSystem<NetworkSystem>().dropped[from]; }

    FakeRoom* room = nullptr;
};

TEST_F(ForgedMember, CannotKillHurtTurnLeadUnlockOrCreateForOthers) {
    const Ref<Mob> monster = Made<Mob>(kHost, "creatures/training_dummy", {3, 0});
    const Ref<Character> hostsHero = Made<Character>(kHost, "heroes/archer", {-3, 0});
    const Ref<UsableObject> stairs = Made<UsableObject>(kHost, "passages/stairs", {0, 3});
    const Ref<ItemDrop> drop = Made<ItemDrop>(kHost, "_DropItem", {0, -3});
    const float hp = hostsHero->HP;
    const c::Factions side = hostsHero->faction;
    const int loads = Scene::LoadCount();

    room->Call(kForger, *monster, "Death");
    room->Call(kForger, *hostsHero, "DamageReaction", {40.f, true});
    room->Call(kForger, *hostsHero, "ChangeFaction", {c::Factions::_NoFaction});
    room->Call(kForger, *stairs, "OnUseRPC");
    room->Call(kForger, *drop, "GetRecipe", {"fang_wolf", "a", "a"});
    room->Create(kForger, "CAMERA", {});
    Wait(0.5f);

    EXPECT_TRUE(monster && monster->object->ActiveSelf());
    EXPECT_EQ(hostsHero->HP, hp);
    EXPECT_EQ(hostsHero->faction, side);
    EXPECT_EQ(Scene::LoadCount(), loads);
    EXPECT_FALSE(PrefStore::HasKey("fang_wolf"));
    EXPECT_EQ(Dropped(kForger), 6);

    // The same from those who could have done it.
    room->Call(kHost, *hostsHero, "ChangeFaction", {c::Factions::_NoFaction});
    room->Call(kHost, *monster, "Death");
    Wait(0.1f);
    EXPECT_EQ(hostsHero->faction, c::Factions::_NoFaction);
    EXPECT_FALSE(monster && monster->object->ActiveSelf());
    EXPECT_EQ(Dropped(kHost), 0);
}

TEST(RemoteRules, EveryRemoteMethodOfTheGameSaysWhoMaySendIt) {
    for (const ComponentClass* type : ComponentClass::All()) {
        for (const Method& method : type->remoteMethods)
            EXPECT_NE(RemoteRules::Find(*type, method.name), nullptr) << type->name << "." << method.name;
    }
}

}  // namespace
}  // namespace gm
