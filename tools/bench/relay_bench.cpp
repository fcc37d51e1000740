// A real gravemire-server under 250 rooms of four, each of which replays what a real fight sent.

#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <thread>

#include "bench/figures.h"
#include "engine/core.h"
#include "game/core/game_manager.h"
#include "game/creatures/character.h"
#include "playtest/playtest.h"
#include "services/multiplayer/network_system.h"
#include "services/wire/packet_host.h"

namespace gm {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRooms = 250;
constexpr int kThreads = 2;
constexpr int kSeconds = 15;
constexpr int kFrames = kSeconds * Playtest::kFramesPerSecond;
constexpr Clock::duration kFrame =
    std::chrono::nanoseconds(std::chrono::seconds(1)) / Playtest::kFramesPerSecond;
constexpr std::chrono::microseconds kRest{100};
constexpr std::chrono::seconds kServerStart{10};
constexpr std::chrono::milliseconds kLookAgain{10};

struct Message {
    Delivery delivery;
    size_t bytes;
    /// About the hero, so that every guest would send it too.
    bool herosOwn;
};
/// What the host sent, frame by frame.
using Recording = std::vector<std::vector<Message>>;

/// Puts the game into a room of its own and notes what it sends.
class Recorder : public Transport {
public:
    // Starts with one open frame, since Send writes to the last one.
    Recording frames{{}};
    int heroView = 0;

    bool IsConnected() const override { return true; }
    const RoomState* Room() const override { return &room_; }
    std::optional<TransportNotice> Poll() override { return std::nullopt; }
    // Keeps a message's size and drops its content. The first field is compared with heroView, so
    // every message has to decode and have a field.
    void Send(int, Delivery delivery, std::string bytes) override {
        const Value view = NetworkMessage::Decode(bytes)->fields.front();
        frames.back().push_back({delivery, bytes.size(), view.As<int>() == heroView});
    }
    // The game's flush ends a frame, so whatever is sent next goes into a new one.
    void Flush() override { frames.emplace_back(); }
    void ClearBuffered() override {}
    void LeaveRoom() override {}
    void Disconnect() override {}

private:
    RoomState room_{
        .name = "", .properties = {}, .players = {{1, "", {}}}, .localPlayer = 1, .hostPlayer = 1};
};

Recording RecordFight() {
    Playtest game;
    game.Game();
    auto owned = std::make_unique<Recorder>();
    Recorder& recorder = *owned;
    Network::SetTransport(std::move(owned));
    game.Run("pref helloWorld 1\nstart floor_catacombs\nsturdy\nwait 1");
    recorder.heroView = GameManager::LocalHero()->Get<NetworkView>()->Id();
    // Drops what was sent while the floor started; heroView was not set then, so herosOwn could
    // not be told.
    recorder.frames = {{}};
    game.Run(fmt::format("bot {} stay", kSeconds));
    return recorder.frames;
}

/// The port from the server's line that says it listens, once that line is whole.
std::optional<int> ListeningPort(const std::string& log) {
    std::ifstream file(log);
    for (std::string line; std::getline(file, line) && !file.eof();) {
        if (line.find("listening on ") != std::string::npos) return ParseInt(LastSegment(line, ':'));
    }
    return std::nullopt;
}

class Server {
public:
    Server() {
        const auto program =
            std::filesystem::read_symlink("/proc/self/exe").parent_path() / "gravemire-server";
        const std::string log = folder_.Path() / "log";
        const std::string database = folder_.Path() / "accounts.db";
        pid_ = fork();
        // Port 0 lets the system pick a free port, which the parent learns from the log that takes
        // the server's stderr.
        if (pid_ == 0 && std::freopen(log.c_str(), "w", stderr)) {
            // Every party speaks from loopback, where a real server sees 1000 machines.
            execl(program.c_str(), program.c_str(), "--port", "0", "--db", database.c_str(), "--limits",
                  "connectionsPerAddress=2048,roomsPerAddress=1024", nullptr);
        }
        // Only a child whose freopen or execl failed gets here. _exit ends it without running the
        // destructors and exit handlers that it copied from the parent.
        if (pid_ == 0) _exit(1);
        // A loaded machine may take longer than usual to start it.
        const Clock::time_point deadline = Clock::now() + kServerStart;
        std::optional<int> port;
        while (!(port = ListeningPort(log)) && Clock::now() < deadline)
            std::this_thread::sleep_for(kLookAgain);
        if (!port) {
            // A constructor that throws gets no destructor call, so the child has to be stopped
            // here.
            kill(pid_, SIGTERM);
            throw std::runtime_error("the relay server did not say which port it listens on");
        }
        address = {"127.0.0.1", *port};
    }
    ~Server() { kill(pid_, SIGTERM); }

    // Counts the CPU time of all the server's threads since it started, so a span is the
    // difference between two readings.
    double CpuSeconds() const {
        clockid_t clock{};
        timespec time{};
        clock_getcpuclockid(pid_, &clock);
        clock_gettime(clock, &time);
        return double(time.tv_sec) + double(time.tv_nsec) * 1e-9;
    }
    double PeakMib() const {
        std::ifstream status(fmt::format("/proc/{}/status", pid_));
        double kib = 0;
        for (std::string word; status >> word;) {
            // VmHWM is the peak of resident memory in KiB, so one reading at the end covers the
            // whole run; 20480 gives 20 MiB.
            if (word == "VmHWM:") status >> kib;
        }
        return kib / 1024;
    }

    ServerAddress address;

private:
    ScratchFolder folder_;
    pid_t pid_ = 0;
};

/// Four players on one socket; the first is the host.
class Party {
public:
    // Rooms start 37 frames apart, at 0, 37, 74 and so on, so that they do not all replay the same
    // moment together.
    Party(const ServerAddress& server, int number) : frame_(number * 37) {
        const std::string name = "room " + ToText(number);
        for (int player = 0; player < kMostPlayers; ++player) {
            // Players connect one at a time, so the host has had its answers before the first
            // guest asks to join.
            const int link = packets_.Connect(server).value();
            while (Next().kind != LinkEvent::Kind::opened) continue;
            packets_.Send(link, rooms::Encode(rooms::Hello{}));
            packets_.Send(link, rooms::Encode(rooms::JoinLobby{"bench"}));
            packets_.Send(link, player == 0 ? rooms::Encode(rooms::CreateRoom{name, "", kMostPlayers, {}})
                                            : rooms::Encode(rooms::JoinRoom{name, ""}));
            // Waits for as many events on this link as it sent requests. What arrives on earlier
            // links meanwhile adds zero and is dropped.
            for (int answers = 0; answers < 3;) answers += Next().link == link;
        }
    }

    /// Sends a frame's messages, each with the time in it, and returns how many should arrive.
    int SendFrame(const Recording& recording) {
        int sent = 0;
        for (int link = 0; link < kMostPlayers; ++link) {
            // The four links play the recording 101 frames apart: in room 1's first frame they
            // take frames 37, 138, 239 and 340, modulo its length.
            for (const Message& message : recording[(frame_ + link * 101) % recording.size()]) {
                if (link != 0 && !message.herosOwn) continue;
                const Clock::time_point now = Clock::now();
                // Padded so that the time always fits: with an eight-byte time_point, a message of
                // 3 bytes goes out as 8 and one of 40 stays 40.
                rooms::Relay relay{
                    0, message.delivery, {std::string(std::max(message.bytes, sizeof now), 0)}};
                std::memcpy(relay.payload.bytes.data(), &now, sizeof now);
                packets_.Send(link, rooms::Encode(relay), message.delivery != Delivery::unreliable);
                ++sent;
            }
        }
        ++frame_;
        packets_.Flush();
        // Each message should reach the other three players, so 11 sent make 33 expected.
        return sent * (kMostPlayers - 1);
    }

    void Receive(std::vector<double>& delaysMs) {
        while (const std::optional<LinkEvent> event = packets_.Poll()) {
            const std::optional<rooms::Reply> reply = rooms::DecodeReply(event->bytes);
            const auto* relayed = reply ? std::get_if<rooms::Relayed>(&*reply) : nullptr;
            if (relayed == nullptr) continue;
            Clock::time_point sent;
            // Copied, because the payload need not be aligned for a time_point. Sender and
            // receiver share one steady clock, so the difference is a true delay.
            std::memcpy(&sent, relayed->payload.bytes.data(), sizeof sent);
            delaysMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        }
    }

private:
    LinkEvent Next() { return packets_.Poll(5000).value(); }

    PacketHost packets_{kMostPlayers};
    size_t frame_;
};

/// One thread's rooms. Their frames are spread evenly over a frame's time.
struct Load {
    std::vector<std::unique_ptr<Party>> parties;
    // Written by one thread and read only after that thread has joined, so it needs no lock.
    std::vector<double> delaysMs;
    long expected = 0;

    void Run(const Recording& recording) {
        const Clock::time_point start = Clock::now();
        const long count = std::ssize(parties);
        // Runs a second longer than it sends, so that late messages still count as delivered.
        for (long turn = 0; Clock::now() < start + std::chrono::seconds(kSeconds + 1);) {
            for (const auto& party : parties) {
                // One turn is one party's frame. With 125 parties, turn 125 falls due one kFrame
                // after the start, and party 0 sends again. Due times count from the start, so a
                // late pass catches up instead of shifting the schedule.
                for (; turn < kFrames * count && start + kFrame * turn / count <= Clock::now(); ++turn) {
                    expected += parties[turn % count]->SendFrame(recording);
                }
                party->Receive(delaysMs);
            }
            std::this_thread::sleep_for(kRest);
        }
    }
};

}  // namespace

Figures MeasureRelay() {
    const Recording recording = RecordFight();
    // Declared before the loads, so that the parties are destroyed before the server is told to
    // stop.
    const Server server;
    Load loads[kThreads];
    for (int room = 0; room < kRooms; ++room) {
        loads[room % kThreads].parties.push_back(std::make_unique<Party>(server.address, room));
    }

    // Read once every party has joined, so that the set-up is not charged to the load.
    const double cpuBefore = server.CpuSeconds();
    {
        std::vector<std::jthread> threads;
        for (Load& load : loads) threads.emplace_back([&] { load.Run(recording); });
    }
    std::vector<double> delays;
    double expected = 0;
    for (const Load& load : loads) {
        delays.insert(delays.end(), load.delaysMs.begin(), load.delaysMs.end());
        expected += double(load.expected);
    }
    const auto delivered = double(delays.size());
    return {{"relay, 250 rooms of four: delivered", delivered / kSeconds, "a second"},
            {"  share of what was sent", 100 * delivered / expected, "%"},
            {"  delay from sender to receiver, p50", Percentile(delays, 0.5), "ms"},
            {"  p99", Percentile(delays, 0.99), "ms", 5},
            {"  server time", 100 * (server.CpuSeconds() - cpuBefore) / kSeconds, "% of a core", 100},
            {"  server memory", server.PeakMib(), "MiB"}};
}

}  // namespace gm
