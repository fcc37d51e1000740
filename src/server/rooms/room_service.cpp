/*
 * Keeps the lobby, the rooms and the limits on what clients may ask, with no network code of its
 * own: packets come in through OnPacket and answers leave through links_. A packet is decoded,
 * checked against the greeting, paid for from the client's allowance and passed to the Handle
 * overload for its type. Rooms hold pointers to their members and clients point back to their
 * room, so Enter and Leave change both sides, and a client must leave before it is erased. Time is
 * the value in now_, which has to be set before the calls that depend on it.
 */
#include "server/rooms/room_service.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/base/enum_names.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "server/player_names.h"
#include "server/rooms/room_filter.h"

namespace gm {
namespace {

using namespace rooms;
using Cause = RoomUpdate::Cause;

/// What a kept message weighs besides its bytes.
constexpr size_t kKeptOverhead = 40;
constexpr int kLongestNickname = 32;

bool IsLobbyWork(const Request& request) {
    return std::holds_alternative<ListRooms>(request) || std::holds_alternative<CreateRoom>(request) ||
           std::holds_alternative<JoinRoom>(request);
}

// An unreliable relay that the client cannot pay for is dropped in silence, while other requests
// then cost it the connection.
bool MayBeLost(const Request& request) {
    const auto* relay = std::get_if<Relay>(&request);
    return relay != nullptr && relay->delivery == Delivery::unreliable;
}

/// Takes the changes in, up to the limit, and returns those that changed a value. The password's mark is not
/// the players' to set.
NetworkProperties Merge(NetworkProperties& properties, const NetworkProperties& changes) {
    NetworkProperties taken;
    for (const auto& [key, value] : changes) {
        const auto known = properties.find(key);
        // A known key can be changed even when the set is full; only new keys count against the
        // limit.
        const bool fits = known != properties.end() || properties.size() < kMostProperties;
        if (!fits || key == kPasswordMark || (known != properties.end() && known->second == value)) continue;
        properties[key] = value;
        taken[key] = value;
    }
    return taken;
}

/// A member's name, told apart from the others' that look like it, so that nobody passes for another.
std::string Distinct(const std::string& wanted, const std::vector<std::string>& others) {
    const auto taken = [&](const std::string& name) {
        const std::string key = PlayerNames::LookAlikeKey(name);
        return std::ranges::any_of(
            others, [&](const std::string& other) { return PlayerNames::LookAlikeKey(other) == key; });
    };
    std::string name = wanted;
    // If "Ann" is taken, "Ann (2)" is tried, then "Ann (3)". An empty name stays empty, however
    // many members have none.
    for (int number = 2; !wanted.empty() && taken(name); ++number)
        name = fmt::format("{} ({})", wanted, number);
    return name;
}

}  // namespace

// Connections

void RoomService::OnOpened(int link, std::string address) {
    // Clears what may be left of an earlier client under this number, so that no room keeps a
    // member that is about to be overwritten.
    OnClosed(link);
    // Counted before the newcomer is added: with a limit of 4 for an address, the fifth connection
    // is the one turned away.
    const auto neighbours =
        std::ranges::count_if(clients_, [&](const auto& entry) { return entry.second.address == address; });
    const bool crowded =
        std::ssize(clients_) >= limits_.connections || neighbours >= limits_.connectionsPerAddress;
    const double allowance = StartingAllowance(address);
    // Added even when crowded, since Dismiss looks the client up. The allowance is worked out
    // above because the address is moved away here.
    clients_[link] = {link, std::move(address), now_, allowance, now_};
    if (crowded) Dismiss(link, Dismissal::serverFull);
}

void RoomService::OnPacket(int link, std::string_view bytes) {
    const auto found = clients_.find(link);
    if (found == clients_.end()) return;
    Client& client = found->second;

    std::optional<Request> request = DecodeRequest(bytes);
    // True when exactly one of the two holds: a Hello from a client that has not greeted yet, or
    // another request from one that has. A second Hello is thus as wrong as a missing first one.
    const bool inTurn = request && std::holds_alternative<Hello>(*request) != client.gameVersion.has_value();
    if (!inTurn) return Dismiss(link, Dismissal::badMessage);
    if (Charge(client, *request, bytes.size())) {
        // While the request is handled, what is sent because of it is charged to this client. The
        // handler may dismiss the client and so erase it, hence client must not be used after the
        // visit.
        payer_ = &client;
        std::visit([&](auto& held) { Handle(client, held); }, *request);
        payer_ = nullptr;
    } else if (!MayBeLost(*request)) {
        Dismiss(link, Dismissal::tooFast);
    }
}

void RoomService::OnClosed(int link) {
    const auto found = clients_.find(link);
    if (found == clients_.end()) return;
    // Leaving comes before the erasing, because the room holds a pointer to this client, and
    // before KeepAllowance, because the news to the other members may still be charged to it. A
    // second call for the same link finds nothing and returns.
    Leave(found->second, "is gone");
    KeepAllowance(found->second);
    if (payer_ == &found->second) payer_ = nullptr;
    clients_.erase(found);
}

// The link must belong to a known client, or at() throws. The client is gone afterwards, so
// callers holding a reference to it have to return at once.
void RoomService::Dismiss(int link, Dismissal dismissal) {
    Log::Warning("dismissed {}: {}", clients_.at(link).address, EnumName(dismissal));
    links_.Close(link, dismissal);
    OnClosed(link);
}

void RoomService::DismissMutes() {
    ForgetOldGuesses();
    // An allowance that has refilled to the full is what an unknown address starts with, so
    // forgetting it changes nothing and keeps the map small.
    std::erase_if(allowanceByAddress_,
                  [&](const auto& entry) { return Refilled(entry.second) >= limits_.allowanceSaved; });
    // Links returns a copy of the numbers, which lets Dismiss erase from clients_ during the loop.
    for (const int link : Links()) {
        const Client& client = clients_.at(link);
        const bool overdue = now_ - client.openedAt > limits_.secondsToSayHello;
        if (overdue && !client.gameVersion) Dismiss(link, Dismissal::tooSlow);
    }
}

std::vector<int> RoomService::Links() const {
    std::vector<int> links;
    for (const auto& [link, client] : clients_) links.push_back(link);
    return links;
}

bool RoomService::Charge(Client& client, const Request& request, size_t bytes) const {
    // Credits the time since the last request and moves the mark on, so that no second is paid
    // twice. At 10 a second with a cap of 50, a client with 45 left has 50 after two seconds, not
    // 65. The credit stays even if the request is then refused.
    const double earned = (now_ - std::exchange(client.allowanceAt, now_)) * limits_.allowancePerSecond;
    client.allowance = std::min(client.allowance + earned, limits_.allowanceSaved);
    // Lobby work has a flat price whatever its length; other requests pay a base and their bytes.
    const double cost = IsLobbyWork(request) ? limits_.lobbyCost : limits_.messageCost + double(bytes);
    if (cost > client.allowance) return false;
    client.allowance -= cost;
    return true;
}

// A connection that closes passes what it had left on to the next from its address: reconnecting must not
// fill an allowance up that requests have spent.

double RoomService::Refilled(const Allowance& allowance) const {
    // Not capped: callers compare the result with the cap or cut it down themselves.
    return allowance.left + (now_ - allowance.at) * limits_.allowancePerSecond;
}

double RoomService::StartingAllowance(const std::string& address) const {
    const auto kept = allowanceByAddress_.find(address);
    return kept == allowanceByAddress_.end() ? limits_.allowanceSaved
                                             : std::min(Refilled(kept->second), limits_.allowanceSaved);
}

void RoomService::KeepAllowance(const Client& client) {
    // The lower of the two wins. If one connection closes with 5 left and its neighbour right
    // after with 40, the address keeps 5; otherwise the second closing would wipe out what the
    // first had spent.
    const double left =
        std::min(Refilled({client.allowance, client.allowanceAt}), StartingAllowance(client.address));
    if (left < limits_.allowanceSaved) allowanceByAddress_[client.address] = {left, now_};
}

void RoomService::Answer(const Client& client, const Reply& reply) {
    Send(client, Encode(reply));
}

void RoomService::Send(const Client& client, std::string_view bytes) {
    SendCharged({&client.link, 1}, bytes, true);
}

void RoomService::SendCharged(std::span<const int> links, std::string_view bytes, bool reliable) {
    links_.Send(links, bytes, reliable);
    // A packet of 200 bytes to 3 members costs 600. This may push the allowance below zero, and
    // further requests then fail until time has earned it back. Without a payer, as in the regular
    // clearing up, nobody is charged.
    if (payer_ != nullptr) payer_->allowance -= double(bytes.size() * links.size());
}

// The lobby

void RoomService::Handle(Client& client, Hello& hello) {
    if (hello.protocol != kProtocolVersion) return Dismiss(client.link, Dismissal::otherProtocol);
    client.gameVersion = std::move(hello.gameVersion);
    Answer(client, Welcome{});
}

void RoomService::Handle(Client& client, JoinLobby& request) {
    if (client.room) return Refuse(client, RoomRefusal::badRequest);
    client.lobby = std::move(request.name);
    Answer(client, LobbyJoined{});
}

void RoomService::Handle(Client& client, ListRooms& request) {
    const std::optional<RoomFilter> filter = RoomFilter::Parse(request.filter);
    if (!client.lobby || !filter) return Refuse(client, RoomRefusal::badRequest);

    std::vector<const Room*> matching;
    // Keys are sorted so that a lobby's rooms lie together, with the empty name before the others.
    // The walk begins there and ends at the first key that differs from the client's in more than
    // the name.
    for (auto entry = rooms_.lower_bound(client.KeyOf("")); entry != rooms_.end(); ++entry) {
        const auto& [key, room] = *entry;
        if (key != client.KeyOf(key.name)) break;
        if (filter->Matches(room.properties)) matching.push_back(&room);
    }
    // Rooms that do not fit are passed over, so that a few large ones do not push out those after them.
    RoomList list;
    size_t bytes = Encode(RoomList{}).size();
    for (const Room* room : FairOrder(std::move(matching))) {
        if (list.rooms.size() == kMostListings) break;
        RoomListing listing{room->key.name, int(room->members.size()), room->maxPlayers, room->open,
                            room->properties};
        // What the listing adds to the packet: if an empty list takes 4 bytes and a list of this
        // one 64, it weighs 60.
        const size_t weight = Encode(RoomList{{listing}}).size() - Encode(RoomList{}).size();
        if (bytes + weight > kLargestPacket) continue;
        bytes += weight;
        list.rooms.push_back(std::move(listing));
    }
    Answer(client, list);
}

// Open rooms first, since those can still be joined; within each, one room of every address in turn, so that
// when not all fit no address's rooms push the others' out.
std::vector<const RoomService::Room*> RoomService::FairOrder(std::vector<const Room*> rooms) {
    // Open rooms are moved forward before counting, so that an address's closed rooms do not raise
    // the rank of its open ones.
    std::ranges::stable_partition(rooms, &Room::open);
    std::map<std::string_view, int> shownOf;
    std::vector<std::pair<bool, int>> rank;
    // The rank is closed or not, then how many rooms of that address came before. With open rooms
    // a1, a2, a3 of one address and b1 of another, the ranks 0, 1, 2 and 0 give a1, b1, a2, a3.
    for (const Room* room : rooms) rank.push_back({!room->open, shownOf[room->creatorAddress]++});
    std::vector<size_t> order(rooms.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, {}, [&](size_t i) { return rank[i]; });
    std::vector<const Room*> fair;
    for (const size_t i : order) fair.push_back(rooms[i]);
    return fair;
}

void RoomService::Handle(Client& client, SetPlayer& request) {
    PlayerChanged changed{.player = client.player.id};
    // Cut after cleaning, so that characters that draw nothing do not use up the length. The
    // number that Distinct may add comes on top of it.
    std::string nickname = FirstChars(PlayerNames::Visible(request.nickname), kLongestNickname);
    // The client's own name is left out of the comparison, or sending the same name again would
    // rename it.
    if (client.room) nickname = Distinct(nickname, OthersNicknames(*client.room, client));
    if (nickname != client.player.nickname) changed.nickname = client.player.nickname = nickname;
    changed.properties = Merge(client.player.properties, request.properties);
    // Outside a room the changes are just stored; the others see them in the state that Enter
    // announces. In a room the sender gets the message too, and so learns the name it was really
    // given.
    if (client.room == nullptr || (!changed.nickname && changed.properties.empty())) return;
    const std::string bytes = Encode(PlayerChanged{std::move(changed)});
    for (const Client* member : client.room->members) Send(*member, bytes);
}

void RoomService::Handle(Client& client, CreateRoom& request) {
    const bool sensible =
        !Trim(request.name).empty() && request.maxPlayers >= 1 && request.maxPlayers <= kMostPlayers;
    if (!client.lobby || client.room || !sensible) return Refuse(client, RoomRefusal::badRequest);
    const RoomKey key = client.KeyOf(request.name);
    if (rooms_.contains(key)) return Refuse(client, RoomRefusal::nameTaken);
    if (rooms_.size() >= limits_.rooms) {
        Log::Warning("refused a room to {}: there are {} already", client.address, rooms_.size());
        return Refuse(client, RoomRefusal::serverFull);
    }
    // Rooms count for the address that created them, even after their creator has left.
    const auto fromThere = std::ranges::count_if(
        rooms_, [&](const auto& entry) { return entry.second.creatorAddress == client.address; });
    if (size_t(fromThere) >= limits_.roomsPerAddress) return Refuse(client, RoomRefusal::serverFull);

    if (Trim(request.password).empty()) request.password.clear();
    // The mark is set first, and Merge then skips that key, so a creator cannot claim or hide a
    // password through the properties.
    NetworkProperties properties{{kPasswordMark, request.password.empty() ? "" : "*"}};
    Merge(properties, request.properties);
    Log::Info("room \"{}\" opened in lobby \"{}\"", key.name, key.lobby);
    // The assignment yields the entry in rooms_, not the temporary, so the pointer that Enter
    // keeps is to the stored room.
    Enter(client,
          rooms_[key] = {key, client.address, request.password, request.maxPlayers, std::move(properties)});
}

void RoomService::Handle(Client& client, JoinRoom& request) {
    if (!client.lobby || client.room) return Refuse(client, RoomRefusal::badRequest);
    const auto found = rooms_.find(client.KeyOf(request.name));
    if (found == rooms_.end()) return Refuse(client, RoomRefusal::roomGone);
    Room& room = found->second;
    if (std::ssize(room.members) >= room.maxPlayers) return Refuse(client, RoomRefusal::roomFull);
    if (!room.open) return Refuse(client, RoomRefusal::roomClosed);
    if (!room.password.empty()) {
        Guesses& fromThere = guessesByAddress_[client.address];
        // During a wait even the right password is refused, with the same answer and without being
        // compared or counted.
        if (!MayGuess(fromThere)) return Refuse(client, RoomRefusal::wrongPassword);
        if (request.password != room.password) {
            CountWrongGuess(fromThere, client.address);
            return Refuse(client, RoomRefusal::wrongPassword);
        }
    }
    Enter(client, room);
}

// Password guesses. A guesser waits on its own, by its address, which covers each of its connections: a wait
// of the room's would lock the right password out as well.

bool RoomService::MayGuess(const Guesses& guesses) const {
    return now_ >= guesses.waitUntil;
}

void RoomService::CountWrongGuess(Guesses& guesses, std::string_view whose) {
    guesses.lastAt = now_;
    // With 3 free guesses the fourth wrong one waits firstGuessDelay, the fifth twice and the
    // sixth four times as long, up to longestGuessDelay. The exponent stops at 30 to keep the
    // power within bounds.
    const int beyondFree = ++guesses.wrong - limits_.freeGuesses;
    if (beyondFree <= 0) return;
    const double delay = std::min(limits_.firstGuessDelay * std::exp2(std::min(beyondFree - 1, 30)),
                                  limits_.longestGuessDelay);
    guesses.waitUntil = now_ + delay;
    // Once, not for every guess: a guesser must not fill the log.
    if (beyondFree == 1) Log::Warning("{}: wrong passwords now wait", whose);
}

void RoomService::ForgetOldGuesses() {
    std::erase_if(guessesByAddress_, [&](const auto& entry) {
        const Guesses& guesses = entry.second;
        // Both conditions are needed: a wait longer than guessMemory would otherwise be forgotten
        // before it is over.
        return now_ >= guesses.waitUntil && now_ - guesses.lastAt > limits_.guessMemory;
    });
}

// In a room

RoomService::Room* RoomService::HostedBy(const Client& client) {
    // The host is the member who has been there longest. When it leaves, the next one moves to the
    // front and is host without a further step.
    return client.room && client.room->members.front() == &client ? client.room : nullptr;
}

std::vector<std::string> RoomService::OthersNicknames(const Room& room, const Client& client) {
    std::vector<std::string> names;
    for (const Client* member : room.members) {
        if (member != &client) names.push_back(member->player.nickname);
    }
    return names;
}

int RoomService::NextPlayerId(Room& room) {
    // Round from 1 to the last, past the members': an id comes back only after hundreds of others.
    for (;;) {
        // After kLastPlayerId the remainder is 0 and the next id 1. Thus 0 is never given out,
        // which Relay needs as the sign for everybody.
        room.lastPlayerId = room.lastPlayerId % kLastPlayerId + 1;
        const auto inUse = [&](const Client* member) { return member->player.id == room.lastPlayerId; };
        if (std::ranges::none_of(room.members, inUse)) return room.lastPlayerId;
    }
}

void RoomService::Enter(Client& client, Room& room) {
    // Name and id are settled before the client joins the members, so that it is compared with the
    // others alone.
    client.player.nickname = Distinct(client.player.nickname, OthersNicknames(room, client));
    client.room = &room;
    client.player.id = NextPlayerId(room);
    room.members.push_back(&client);
    Log::Info("room \"{}\": player {} \"{}\" joined from {}", room.key.name, client.player.id,
              client.player.nickname, client.address);
    // The room's state goes out before the kept messages, so the newcomer knows the room when they
    // arrive.
    Announce(room, Cause::playerJoined, client.player.id);
    for (const Kept& kept : room.buffer) Send(client, kept.packet);
}

void RoomService::Leave(Client& client, std::string_view how) {
    // Cleared at once, so a client in no room, or one that has already left, falls through to the
    // return.
    Room* room = std::exchange(client.room, nullptr);
    if (room == nullptr) return;
    Log::Info("room \"{}\": player {} {}", room->key.name, client.player.id, how);
    std::erase(room->members, &client);
    if (room->members.empty()) {
        Log::Info("room \"{}\" closed", room->key.name);
        // The room and its kept messages are destroyed here, and the pointer must not be used
        // again.
        rooms_.erase(rooms_.find(room->key));
        return;
    }
    // Those who join later get no messages from a player who is no longer there.
    ForgetBuffered(*room, client.player.id);
    Announce(*room, Cause::playerLeft, client.player.id);
}

void RoomService::Announce(const Room& room, Cause cause, int player) {
    RoomState state{room.key.name, room.maxPlayers, room.open, room.properties, {}};
    for (const Client* member : room.members) state.players.push_back(member->player);
    // Needs at least one member, which Leave ensures by closing an empty room instead of
    // announcing it.
    state.hostPlayer = state.players.front().id;
    for (const Client* member : room.members) {
        state.localPlayer = member->player.id;
        // The state differs between members in localPlayer alone. The player whom the news is
        // about is told that it entered, where the others read that somebody joined.
        Answer(*member, RoomUpdate{player == state.localPlayer ? Cause::entered : cause, player, state});
    }
}

void RoomService::Handle(Client& client, LeaveRoom&) {
    if (!client.room) return;
    Leave(client, "left");
    Answer(client, RoomLeft{});
}

void RoomService::Handle(Client& client, ChangeRoom& change) {
    Room* room = HostedBy(client);
    if (room == nullptr) return;
    room->open = change.open.value_or(room->open);
    // The limit cannot fall below those present: with 3 members a wish for 2 gives 3. Joining
    // stops at maxPlayers, so the lower bound does not pass the upper one.
    room->maxPlayers =
        std::clamp(change.maxPlayers.value_or(room->maxPlayers), int(room->members.size()), kMostPlayers);
    Merge(room->properties, change.properties);
    Announce(*room, Cause::changed);
}

void RoomService::Handle(Client& client, Kick& request) {
    const Room* room = HostedBy(client);
    if (room == nullptr || request.player == client.player.id) return;
    const auto found = std::ranges::find(room->members, request.player,
                                         [](const Client* member) { return member->player.id; });
    if (found == room->members.end()) return;
    // Fetched before Leave, which erases from the members and so invalidates the iterator. The
    // client itself lives on and can still be answered; the host stays, so the room does too.
    Client& kicked = **found;
    Leave(kicked, "was kicked");
    Answer(kicked, RoomLeft{.kicked = true});
}

void RoomService::Handle(Client& client, Relay& relay) {
    Room* room = client.room;
    if (room == nullptr) return;
    // Large enough, since neither creating nor changing a room lets maxPlayers pass kMostPlayers.
    int receivers[kMostPlayers];
    size_t count = 0;
    for (const Client* member : room->members) {
        const bool meant = relay.receiver == 0 || relay.receiver == member->player.id;
        if (meant && member != &client) receivers[count++] = member->link;
    }
    std::string packet = Encode(Relayed{client.player.id, std::move(relay.payload)});
    SendCharged({receivers, count}, packet, relay.delivery != Delivery::unreliable);

    const size_t weight = packet.size() + kKeptOverhead;
    // A message that does not fit is still delivered to those present, but not kept for later
    // ones. The same holds for one meant for a single receiver.
    const bool fits = room->bufferedBytes + weight <= limits_.bufferedBytes;
    if (relay.delivery != Delivery::buffered || relay.receiver != 0 || !fits) return;
    room->bufferedBytes += weight;
    room->buffer.push_back({client.player.id, std::move(packet)});
}

void RoomService::Handle(Client& client, ClearBuffered&) {
    if (client.room) ForgetBuffered(*client.room, client.player.id);
}

void RoomService::ForgetBuffered(Room& room, int sender) {
    std::erase_if(room.buffer, [&](const Kept& kept) { return kept.sender == sender; });
    // Counted anew with the weight that Relay used: of two kept packets of 100 bytes, 280
    // together, dropping one leaves 140.
    room.bufferedBytes = 0;
    for (const Kept& kept : room.buffer) room.bufferedBytes += kept.packet.size() + kKeptOverhead;
}

}  // namespace gm
