#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

#include "services/wire/room_protocol.h"

namespace gm {

/// What the service grants. A game uses a small part of each allowance.
struct RoomLimits {
    int connections = 2048;
    /// Loopback counts like any other address.
    int connectionsPerAddress = 16;
    size_t rooms = 1024;
    /// Open rooms that were made from one address.
    size_t roomsPerAddress = 8;
    double secondsToSayHello = 15;
    /// Wrong passwords that an address may have before each further guess of its own waits
    /// for a delay that doubles each time; a guess within the delay is refused unread.
    int freeGuesses = 3;
    double firstGuessDelay = 1;
    double longestGuessDelay = 600;
    /// Wrong guesses are forgotten after this long without one.
    double guessMemory = 600;
    /// A message costs its bytes plus `messageCost`; one that lists, creates or joins costs `lobbyCost`.
    double allowancePerSecond = 400'000;
    double allowanceSaved = 2'000'000;
    double messageCost = 100;
    double lobbyCost = 200'000;
    /// Of one room. What exceeds it is passed on, but not kept for later joiners.
    size_t bufferedBytes = 256 * 1024;
};

/// Where the service's packets go. A client is known by the number of its link.
class RoomLinks {
public:
    virtual void Send(std::span<const int> links, std::string_view bytes, bool reliable) = 0;
    virtual void Close(int link, Dismissal dismissal) = 0;

protected:
    ~RoomLinks() = default;
};

/// Lobbies, rooms and the relay between their members. It knows no game rules, no sockets and no clock.
class RoomService {
public:
    explicit RoomService(RoomLinks& links, RoomLimits limits = {}) : links_(links), limits_(limits) {}

    /// Comes before the calls below, with seconds that never run backwards.
    void SetTime(double now) { now_ = now; }
    void OnOpened(int link, std::string address);
    void OnPacket(int link, std::string_view bytes);
    void OnClosed(int link);

    /// Ends a connection from this side.
    void Dismiss(int link, Dismissal dismissal);
    /// Dismisses those that have had their time to say hello.
    void DismissMutes();
    std::vector<int> Links() const;
    size_t RoomCount() const { return rooms_.size(); }

private:
    struct Room;

    /// Players meet only within one game version and one lobby.
    struct RoomKey {
        std::string gameVersion;
        std::string lobby;
        std::string name;
        auto operator<=>(const RoomKey&) const = default;
    };
    /// Wrong passwords from an address.
    struct Guesses {
        int wrong = 0;
        double lastAt = 0;
        double waitUntil = 0;
    };
    struct Client {
        int link = 0;
        std::string address;
        double openedAt = 0;
        double allowance = 0;
        double allowanceAt = 0;
        std::optional<std::string> gameVersion{};
        std::optional<std::string> lobby{};
        NetworkPlayer player{};
        Room* room = nullptr;

        RoomKey KeyOf(const std::string& name) const { return {*gameVersion, *lobby, name}; }
    };
    /// What an address's last connection had left of its allowance, so that a new one does not start full.
    struct Allowance {
        double left = 0;
        double at = 0;
    };
    struct Kept {
        int sender;
        std::string packet;
    };
    struct Room {
        RoomKey key;
        std::string creatorAddress;
        std::string password;
        int maxPlayers = kMostPlayers;
        NetworkProperties properties;
        bool open = true;
        /// In the order of joining; the first is the host.
        std::vector<Client*> members{};
        int lastPlayerId = 0;
        std::vector<Kept> buffer{};
        size_t bufferedBytes = 0;
    };

    // Requests
    void Handle(Client& client, rooms::Hello& hello);
    void Handle(Client& client, rooms::JoinLobby& request);
    void Handle(Client& client, rooms::ListRooms& request);
    void Handle(Client& client, rooms::SetPlayer& request);
    void Handle(Client& client, rooms::CreateRoom& request);
    void Handle(Client& client, rooms::JoinRoom& request);
    void Handle(Client& client, rooms::LeaveRoom& request);
    void Handle(Client& client, rooms::ChangeRoom& change);
    void Handle(Client& client, rooms::Kick& request);
    void Handle(Client& client, rooms::Relay& relay);
    void Handle(Client& client, rooms::ClearBuffered& request);
    static std::vector<const Room*> FairOrder(std::vector<const Room*> rooms);
    bool Charge(Client& client, const rooms::Request& request, size_t bytes) const;
    double Refilled(const Allowance& allowance) const;
    double StartingAllowance(const std::string& address) const;
    void KeepAllowance(const Client& client);
    bool MayGuess(const Guesses& guesses) const;
    void CountWrongGuess(Guesses& guesses, std::string_view whose);
    void ForgetOldGuesses();

    // Rooms
    static std::vector<std::string> OthersNicknames(const Room& room, const Client& client);
    static int NextPlayerId(Room& room);
    void Enter(Client& client, Room& room);
    void Leave(Client& client, std::string_view how);
    void Announce(const Room& room, rooms::RoomUpdate::Cause cause, int player = 0);
    static Room* HostedBy(const Client& client);
    static void ForgetBuffered(Room& room, int sender);

    void Answer(const Client& client, const rooms::Reply& reply);
    void Send(const Client& client, std::string_view bytes);
    /// What a request makes the service send, to others and back to the sender, comes out of the sender's
    /// allowance.
    void SendCharged(std::span<const int> links, std::string_view bytes, bool reliable);
    void Refuse(const Client& client, RoomRefusal reason) { Answer(client, rooms::Refused{reason}); }

    RoomLinks& links_;
    const RoomLimits limits_;
    double now_ = 0;
    std::map<int, Client> clients_;
    std::map<RoomKey, Room> rooms_;
    std::map<std::string, Guesses> guessesByAddress_;
    std::map<std::string, Allowance> allowanceByAddress_;
    /// The client whose request is being handled.
    Client* payer_ = nullptr;
};

}  // namespace gm
