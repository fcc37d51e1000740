// Real games on a real server. One player is this process; the others are gravemire-playtest.

#include <gmock/gmock.h>

#include <fstream>
#include <list>

#include "coop/lossy_proxy.h"
#include "engine/gui/gui.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/creatures/creature_network.h"
#include "game/items/container.h"
#include "game/items/item_drop.h"
#include "game/mobs/ai_controller.h"
#include "game/mobs/mob.h"
#include "game/world/uo_stairs.h"
#include "game/world/usable_object.h"
#include "playtest/playtest.h"
#include "services/multiplayer/network.h"
#include "services/multiplayer/network_system.h"
#include "support/server_process.h"

namespace gm {
namespace {

using enum CharacterClasses;

const std::string kConnect = R"(
    start world
    wait ready ButtonConnect
    click ButtonConnect
    wait ready CreateRoom
)";
const std::string kCreateRoom = kConnect + R"(
    click CreateRoom
    wait ready UsePassword
    click UsePassword
    click NewRoom/Password
    type 4711
    click Counts/Four
    expect texts fit
    click NewRoom/Create
    wait ready Room/Leave
)";

std::string Knock(const std::string& password) {
    return fmt::format(R"(
        wait ready Rows/Join
        click Rows/Join
        wait ready PasswordPrompt/Yes
        type {}
        click PasswordPrompt/Yes
    )",
                       password);
}

std::string Profile(CharacterClasses hero) {
    return fmt::format("seed {0}\npref curChar {0}\npref playerName {1}\npref input 3\npref helloWorld 1\n",
                       ToInt(hero), EnumName(hero));
}

/// The lines that take a party to its first floor.
std::string AsHost(int players, int startFloor = 1) {
    return kCreateRoom + fmt::format(R"(
        click Room/Floor{1}
        meet room {0}
        wait players {0}
        click StartRun
        wait heroes {0}
    )",
                                     players, startFloor);
}
std::string AsGuest(int players) {
    return fmt::format("meet room {}", players) + kConnect + Knock("4711") +
           fmt::format("wait heroes {}\n", players);
}

std::vector<Ref<Mob>> SharedMonsters() {
    std::vector<Ref<Mob>> monsters = Scene::FindAll<Mob>();
    std::erase_if(monsters, [](const Ref<Mob>& mob) {
        return !mob->alive || mob->faction == c::Factions::Human || !mob->Get<NetworkView>()->IsShared();
    });
    return monsters;
}

/// Next to a monster that fights at close quarters: another every few seconds, since the spot beside any one
/// of them may lie in a wall.
Vec2 BesideAFighter() {
    constexpr float kSecondsEach = 6;
    std::vector<Ref<Mob>> fighters = SharedMonsters();
    std::erase_if(fighters, [](const Ref<Mob>& mob) { return !mob->Get<AIController>()->IsMelee(); });
    if (fighters.empty()) throw PlayError("no monster is left that fights at close quarters");
    return fighters[ToInt(Time::RealNow() / kSecondsEach) % fighters.size()]->Position() + Vec2(0.4f, 0);
}

/// Resident memory of a process.
long MegabytesOf(pid_t pid) {
    std::ifstream status(fmt::format("/proc/{}/status", pid));
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) return std::stol(line.substr(6)) / 1024;
    }
    return 0;
}

/// A member of the room that speaks the game's own messages, and tells of what its play never did.
class ForgedMessages {
public:
    using Kind = NetworkMessage::Kind;

    /// Returns the id that the object's first view would have.
    int Create(const std::string& key, Vec2 at) {
        Net().Send(Kind::create, {key, at, 0.f, nextId_});
        return std::exchange(nextId_, nextId_ + kIdsEach);
    }
    void Call(int view, const std::string& method, Value::List arguments = {}) {
        Net().Send(Kind::call, {view, method, std::move(arguments)});
    }
    void Call(const Component& on, const std::string& method, Value::List arguments = {}) {
        Call(on.Get<NetworkView>()->Id(), method, std::move(arguments));
    }
    void Garbage() { Net().transport->Send(Transport::kAllOthers, Delivery::reliable, "garbage"); }

    /// All of the attack at once, against some of what this peer sees of the floor: about a hundred messages,
    /// five rounds a second, stay within what the service lets one member send.
    void Round() {
        const Value::List flags(5, Value(false));
        const int ownHero = GameManager::LocalHero()->Get<NetworkView>()->Id();
        for (const Ref<Character>& other : Scene::FindAll<Character>()) {
            if (other == GameManager::LocalHero()) continue;
            const int bat = Create("monsters/bat", other->Position() + Vec2(0.5f, 0));
            const Component& victim = *other->Get<CreatureNetworkController>();
            for (const int striker : {bat, ownHero}) Call(victim, "HitRPC", {1e6f, 100.f, striker, 0, flags});
            Call(victim, "AfflictRPC",
                 {CreatureNetworkController::Affliction::poison, DebuffTypes::Poison, 1e6f, 600.f, true});
            Call(Create("gates/camp_gate", other->Position()), "OnUseRPC");
        }
        for (const Ref<Mob>& monster : Some(Scene::FindAll<Mob>())) {
            if (!monster->Get<NetworkView>()->IsShared()) continue;
            Create("monsters/bat", monster->Position() + Vec2(0.5f, 0));
            Call(*monster, "DamageReaction", {1e6f, true});
            Call(*monster, "Death");
        }
        for (const Ref<Container>& box : Some(Scene::FindAll<Container>())) {
            if (box->Get<NetworkView>() && box->Get<NetworkView>()->IsShared())
                Call(*box, "SetDamagePrivat", {1e6f, false, false});
        }
        for (const Ref<ItemDrop>& drop : Some(Scene::FindAll<ItemDrop>())) {
            if (!drop->Get<NetworkView>() || !drop->Get<NetworkView>()->IsShared()) continue;
            Call(*drop, "ThrownRPC", {drop->Position(), Vec2()});
            Call(*drop, "GetGoldEvent", {drop->Value + 100});
            Call(*drop, "GetGemEvenet");
            Call(*drop, "GetRecipe", {"fang_wolf", "a", "a"});
            Call(*drop, "DisableMe");
        }
        for (const Ref<UsableObject>& usable : Scene::FindAll<UsableObject>()) {
            if (usable->Get<NetworkView>() && usable->Get<NetworkView>()->IsShared())
                Call(*usable, "OnUseRPC");
        }
        for (int bytes = 0; bytes < 5; ++bytes) Garbage();
        ++round_;
    }

private:
    /// A few of them, others each round.
    template <class T>
    std::vector<Ref<T>> Some(std::vector<Ref<T>> all) {
        constexpr size_t kEach = 8;
        if (all.size() <= kEach) return all;
        std::rotate(all.begin(), all.begin() + ToInt(round_ * kEach % all.size()), all.end());
        all.resize(kEach);
        return all;
    }

    static constexpr int kIdsEach = 8;
    static NetworkSystem& Net() { return GetSystem<NetworkSystem>(); }
    int nextId_ = NetworkSystem::FirstIdOf(Network::LocalPlayer()) + NetworkSystem::kIdsPerPlayer / 2;
    size_t round_ = 0;
};

class Coop : public testing::Test {
protected:
    Coop() { current_path(meetings.Path()); }

    void Open(CharacterClasses hero, std::string address = "") {
        game.emplace("", address.empty() ? server.Address() : address);
        game->Run(Profile(hero));
    }
    void Play(const std::string& lines) { game->Run(lines); }
    ChildProcess& Launch(CharacterClasses hero, const std::string& lines, std::string address = "") {
        const std::string script = EnumName(hero) + ".play";
        std::ofstream(script) << Profile(hero) << lines;
        return others.emplace_back(std::vector<std::string>{ChildProcess::Program("gravemire-playtest"),
                                                            script, "--server",
                                                            address.empty() ? server.Address() : address});
    }

    /// Every line of the others' scripts held.
    void ExpectOthersToFinish() {
        game->WaitUntil([&] { return std::ranges::none_of(others, &ChildProcess::IsRunning); }, "the others");
        for (ChildProcess& other : others) EXPECT_EQ(other.Wait(), 0);
    }
    void TearDown() override {
        for (const ChildProcess& other : others) std::cout << "--- another player\n" << other.Output();
        std::cout << "--- the server\n" << server.Process().Output();
        game.reset();
    }

    static Character& Hero() { return *GameManager::LocalHero(); }
    /// Spares the test a walk across the floor. Monsters shove the hero off the stairs and loot takes the use
    /// button over, so each try steps onto them anew, and the bot deals with what was in the way.
    void TakeTheStairs() {
        const int loads = Scene::LoadCount();
        const int depth = PrefStore::GetInt(pref::kCurDeep, 1);
        const auto taken = [&] { return PrefStore::GetInt(pref::kCurDeep, 1) != depth; };
        const Vec2 stairs = Scene::Find<UO_Stairs>()->Position();
        for (int tries = 0; !taken(); ++tries) {
            if (tries == 30) throw PlayError("the stairs could not be used");
            Hero().object->SetPosition(stairs + Vec2(0, 3));
            Play("wait 0.1");
            Hero().object->SetPosition(stairs);
            Play("wait 0.1\nkey E");
            if (!taken()) Play("bot 1 stay");
        }
        game->WaitUntil([&] { return Scene::LoadCount() == loads + 2; }, "the next floor");
    }
    /// Stands by a monster, without striking, until that hurts.
    void BeHit() {
        Hero().ctrl->AlphaOff();
        const float before = Hero().HP = Hero().HP_max();
        game->WaitUntil(
            [&] {
                Hero().object->SetPosition(BesideAFighter());
                return Hero().HP < before;
            },
            "a monster's blow");
    }
    /// Returns when the party has killed some monsters.
    void Hunt(int kills) {
        const int left = Count(SharedMonsters()) - kills;
        for (int round = 0; Count(SharedMonsters()) > left; ++round) {
            ASSERT_LT(round, 15);
            Hero().object->SetPosition(BesideAFighter());
            Play("bot 3 stay");
        }
    }

    void FightLootAndDescend(const std::string& hostsWay, const std::string& guestsWay) {
        ChildProcess& guest =
            Launch(ARCHER,
                   "pref pet1 dog1\npref dog1 1\nmeet room 2" + kConnect + Knock("1234") + R"(
            wait ready Warning/Yes
            expect text Warning "Wrong password"
            click Warning/Yes)" +
                       Knock("4711") + R"(
            wait heroes 2
            sturdy
            agree start 2
            bot 12 stay
            agree fought 2
            expect shown Hud
            meet down 2
            wait heroes 2
            agree below 2
            expect pref curDeep == 2
            expect pref money > 0
            meet end 2)",
                   guestsWay);
        Open(WARRIOR, hostsWay);
        Play(AsHost(2) + "sturdy\nagree start 2");
        Hunt(3);
        Play("bot 5 stay\nagree fought 2");
        TakeTheStairs();
        Play(
            "meet down 2\nwait heroes 2\nagree below 2\nexpect shown dog\nexpect pref curDeep == 2\nmeet end "
            "2");
        ExpectOthersToFinish();
        EXPECT_THAT(guest.Output(), testing::Not(testing::HasSubstr("no such method")));
    }

    TemporaryFolder meetings;
    ServerProcess server;
    std::list<ChildProcess> others;
    std::optional<Playtest> game;
};

TEST_F(Coop, TwoPlayersFightLootAndDescend) {
    FightLootAndDescend("", "");
}

TEST_F(Coop, ThePeersAgreeOverALateAndLossyLine) {
    const LossyProxy line(server.Port());
    FightLootAndDescend("", line.Address());
}

// Both games are on a later line that stalls now and then: the one that goes down first is two scenes ahead
// when the other hears of it, and all that it says of its floor must wait for the other to get there. With
// one datagram in ten lost as well, the link itself is now and then given up.
TEST_F(Coop, ThePeersAgreeAndKeepEachOthersFloorOverALineThatStalls) {
    using namespace std::chrono_literals;
    const Line line{.delay = 300ms, .lossEvery = 20, .stall = 700ms, .stallEvery = 2s};
    const LossyProxy hostsLine(server.Port(), line), guestsLine(server.Port(), line);
    std::string hostsDrops;
    const Log::Listener log([&](Log::Level, std::string_view text) {
        if (text.starts_with("Dropped")) hostsDrops += std::string(text) + "\n";
    });
    FightLootAndDescend(hostsLine.Address(), guestsLine.Address());
    for (const std::string& output : {hostsDrops, others.front().Output()}) {
        EXPECT_THAT(output, testing::Not(testing::HasSubstr("no scene of that number")));
        EXPECT_THAT(output, testing::Not(testing::HasSubstr("too many are waiting")));
    }
}

TEST_F(Coop, FourClassesGoFromTheWaterDungeonToItsBoss) {
    const std::string location = "pref waterDung 1\npref CurLocation 8\n";
    const std::string fight = "sturdy\nexpect scene floor_waterDung\nbot 10 stay\nagree fought 4\n";
    const std::string arena =
        "wait scene floor_waterDungBoss\nwait heroes 4\nagree arena 4\nbot 8 stay\nmeet end 4";
    for (const CharacterClasses hero : {WIZARD, HUNTER, NECROM})
        Launch(hero, location + AsGuest(4) + fight + arena);
    Open(BERSERKER);
    Play(location + AsHost(4, 5) + fight);
    TakeTheStairs();
    Play(arena);
    ExpectOthersToFinish();
}

class CoopGuest : public Coop, public testing::WithParamInterface<CharacterClasses> {};

TEST_P(CoopGuest, KillsIsHitIsKnockedOutAndRises) {
    Launch(
        WIZARD,
        AsHost(2) + "sturdy\nagree killed 2\nmeet down 2\nagree out 2\nmeet up 2\nagree risen 2\nmeet end 2");
    Open(GetParam());
    Play(AsGuest(2));
    Hero().damageMod_Value = 60;
    Hero().defenceMod = 0.9f;
    Hunt(2);
    Play("agree killed 2");
    Hero().defenceMod = 0;
    BeHit();

    game->WaitUntil(
        [] {
            if (!Hero().alive) return true;
            Hero().HP = 0.01f;
            Hero().object->SetPosition(BesideAFighter());
            return false;
        },
        "the knock-out");
    Play("meet down 2\nagree out 2");
    EXPECT_FALSE(Hero().alive);
    game->WaitUntil([] { return Hero().alive; }, "the hero to rise");
    EXPECT_GT(Hero().HP, Hero().HP_max() / 3);
    Play("sturdy\nmeet up 2\nagree risen 2\nmeet end 2");
    ExpectOthersToFinish();
}
INSTANTIATE_TEST_SUITE_P(WithSwordAndBow, CoopGuest, testing::Values(WARRIOR, ARCHER));

TEST_F(Coop, PlayGoesOnAfterAGuestQuitsAndTheHostIsKilled) {
    ChildProcess& host = Launch(WIZARD, AsHost(3) + "sturdy\nagree start 3\nwait 200");
    Launch(HUNTER, AsGuest(3) + "agree start 3\nquit");
    Open(WARRIOR);
    Play(AsGuest(3) + "agree start 3\nwait heroes 2");
    host.Signal(SIGKILL);
    Play("wait heroes 1");
    EXPECT_TRUE(Network::IsHost());
    BeHit();
    Play("sturdy");
    Hunt(1);
    TakeTheStairs();
    Play("wait heroes 1\nexpect pref curDeep == 2");
}

/// What an honest game may grow by while a forger works on it, and what the address sanitizer, where it runs,
/// holds back of the memory freed meanwhile (its quarantine) and so counts as resident.
constexpr long kMostGrowth = 50;
#ifdef __SANITIZE_ADDRESS__
constexpr long kHeldBackFreed = 256;
#else
constexpr long kHeldBackFreed = 0;
#endif

// For a minute a member whose hero stands far off makes monsters and gates beside everything, and tells of
// blows, kills, poisons, coins, gems, recipes and travel that its play never made. The others' floor, heroes,
// monsters, gems and profiles stay as they were, their memory does not grow, and they play on together.
TEST_F(Coop, AForgedMemberBringsTheOthersNothing) {
    const std::string honest = R"(
        sturdy
        meet forging 3
        meet forged 3
        expect scene floor_catacombs
        expect pref curDeep == 1
        expect pref crystallsCounter == 0
        expect unset fang_wolf
        agree untouched 2
        bot 6 stay
        agree fought 2
        meet end 3
    )";
    Launch(WIZARD, AsHost(3) + honest);
    Launch(ARCHER, AsGuest(3) + honest);
    Open(BERSERKER);
    Play(AsGuest(3) + "sturdy\nmeet forging 3");
    std::vector<long> before;
    for (const ChildProcess& other : others) before.push_back(MegabytesOf(other.Pid()));
    const int monsters = Count(SharedMonsters());
    const auto othersHeroes = [] {
        std::vector<Ref<Character>> heroes = Scene::FindAll<Character>();
        std::erase(heroes, GameManager::LocalHero());
        return heroes;
    };
    ASSERT_EQ(othersHeroes().size(), 2);

    const Vec2 kFarOff(-500, -500);
    // The others must see the hero far off before the first forged word, or they judge it by where it stood.
    Hero().object->SetPosition(kFarOff);
    Play("wait 2");
    ForgedMessages forger;
    int knockOuts = 0;
    for (const float end = Time::RealNow() + 60; Time::RealNow() < end;) {
        Hero().object->SetPosition(kFarOff);
        forger.Round();
        Play("wait 0.2");
        ASSERT_TRUE(Network::InRoom()) << "the service sent the forger away";
        for (const Ref<Character>& other : othersHeroes()) knockOuts += !other->alive;
    }
    Play("wait 1");
    EXPECT_EQ(knockOuts, 0);
    EXPECT_EQ(Count(SharedMonsters()), monsters);
    EXPECT_EQ(Scene::Name(), "floor_catacombs");
    for (size_t i = 0; const ChildProcess& other : others)
        EXPECT_LT(MegabytesOf(other.Pid()) - before[i++], kMostGrowth + kHeldBackFreed);
    Play("meet forged 3\nmeet end 3");
    ExpectOthersToFinish();
}

TEST_F(Coop, AVanishedServerSendsEverybodyToTheMapWithTheirCoins) {
    const std::string before = "sturdy\nmeet playing 2\n";
    const std::string after = R"(
        wait scene world
        wait ready Warning/Yes
        expect text Warning connectionLost
        expect none Figure/Head
        expect pref money >= 500
        click Warning/Yes
        wait ready ButtonConnect
    )";
    Launch(ARCHER, "pref money 500\n" + AsGuest(2) + before + after + "restart\nexpect pref money >= 500");
    Open(WARRIOR);
    Play(AsHost(2) + before);
    GameManager::Instance->AddMoney(500, true);
    server.Process().Signal(SIGKILL);
    Play(after);
    ExpectOthersToFinish();
}

// Nobody presses anything: the lobby's list follows the rooms as they open.
TEST_F(Coop, AnOpenLobbyListsARoomThatOpensAfterIt) {
    Launch(ARCHER, kConnect + "meet listed 2" + Knock("4711") + "wait ready Room/Leave");
    Open(WARRIOR);
    Play("meet listed 2" + kCreateRoom + "wait players 2");
    ExpectOthersToFinish();
}

TEST_F(Coop, TheHostLocksUnlocksKicksAndTakesTheOthersAlongWhenItLeaves) {
    const std::string refused = "wait ready Warning/Yes\nexpect texts fit\nexpect text Warning ";
    const std::string goOn = "\nclick Warning/Yes\n";
    Launch(ARCHER, "pref lang 1\nmeet locked 2" + kConnect + Knock("4711") + refused + "свободных" + goOn +
                       "meet refused 2\nmeet unlocked 2" + Knock("4711") + refused + "исключил" + goOn +
                       Knock("4711") + "wait ready Room/Leave\nexpect texts fit\nmeet back 2\n" + refused +
                       "исключил" + goOn + "wait ready CreateRoom");
    Open(WARRIOR);
    Play(kCreateRoom);
    for (const int place : {3, 2, 1}) {
        Play(fmt::format("click Place{0}/Lock\nwait ready Place{0}/Unlock", place));
    }
    Play(R"(
        meet locked 2
        meet refused 2
        click Place1/Unlock
        wait ready Place1/Lock
        meet unlocked 2
        wait ready Place1/Kick
        expect text Place1 ARCHER
        click Place1/Kick
        meet back 2
        wait players 2
        key Escape
        wait ready Warning/Yes
        expect text Warning "the other players"
        click Warning/Yes
        wait ready CreateRoom
        wait hidden Warning
        call RoomList/Region SetValue 6
        wait 0.1
        wait hidden Lobby/Progress
        expect text RoomList/Region Japan
        wait ready CreateRoom
        key Escape
        wait ready ButtonConnect
        expect hidden Warning
    )");
    EXPECT_FALSE(Network::IsConnected());
    ExpectOthersToFinish();
}

}  // namespace
}  // namespace gm
